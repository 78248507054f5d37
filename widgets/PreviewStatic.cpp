/*
 * Shows a picture file, a rendered thumbnail or a cross in a preview field. The public calls load
 * m_picture and choose through m_fit whether it is scaled, then end in Show, which records whether
 * the picture is valid and asks for a repaint. Project and block thumbnails come from two
 * renderers shared by all fields; until SetThumbnailRenderers installs them, those files give the
 * cross.
 */
#include "widgets/PreviewStatic.h"

#include "utilities/FileRoutines.h"

#include <QPainter>

namespace {

ThumbnailRenderer g_projectRenderer = nullptr;
ThumbnailRenderer g_blockRenderer = nullptr;

// The text after the last "." when the name has an extension; compared exactly (case matters).
bool HasExtension(const std::string& path, const char* extension)
{
    std::string found;
    if (!GetFileExtension(path, found))
        return false;
    // Only the part after the last dot counts: "a.b.prj" matches "prj", while "a.PRJ" does not.
    const size_t dot = path.rfind('.');
    return dot != std::string::npos && path.substr(dot + 1) == extension;
}

} // namespace

void SetThumbnailRenderers(ThumbnailRenderer project, ThumbnailRenderer block)
{
    g_projectRenderer = project;
    g_blockRenderer = block;
}

CPreviewStatic::CPreviewStatic(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(120, 120);
}

void CPreviewStatic::Show(bool valid)
{
    m_valid = valid;
    m_painted = true;
    update();
}

bool CPreviewStatic::ShowBitmapFile(const std::string& path)
{
    m_fit = true;
    if (!HasExtension(path, "bmp")) {
        Show(false);
        return false;
    }
    m_picture.Load(path);
    Show(!m_picture.IsEmpty());
    // True says that the extension matched; a load that leaves the picture empty shows the cross
    // and still returns true.
    return true;
}

bool CPreviewStatic::ShowThumbnail(const std::string& path, const char* extension, ThumbnailRenderer renderer,
                                   std::vector<uint8_t>* packed)
{
    m_fit = false;
    std::vector<uint8_t> bytes;
    // The tests run left to right, so a null renderer is never called. The thumbnail is made for
    // the field's present size and is not rendered again when the field is resized.
    if (!HasExtension(path, extension) || !renderer || !renderer(path, bytes, width(), height())) {
        Show(false);
        return false;
    }
    // The caller's copy has to be taken before the bytes are moved into the picture.
    if (packed)
        *packed = bytes;
    m_picture = CDib(std::move(bytes));
    Show(!m_picture.IsEmpty());
    return true;
}

bool CPreviewStatic::ShowProjectFile(const std::string& path, std::vector<uint8_t>* packed)
{
    return ShowThumbnail(path, "prj", g_projectRenderer, packed);
}

bool CPreviewStatic::ShowBlockFile(const std::string& path, std::vector<uint8_t>* packed)
{
    return ShowThumbnail(path, "blk", g_blockRenderer, packed);
}

bool CPreviewStatic::ShowPacked(std::vector<uint8_t> packed)
{
    m_fit = false;
    m_picture = CDib(std::move(packed));
    Show(!m_picture.IsEmpty());
    return !m_picture.IsEmpty();
}

void CPreviewStatic::Clear()
{
    // The picture itself is kept, so a later Redraw brings it back.
    Show(false);
}

void CPreviewStatic::Redraw()
{
    Show(!m_picture.IsEmpty());
}

void CPreviewStatic::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect().adjusted(1, 1, -1, -1), Qt::white);
    const QRect inner = rect().adjusted(2, 2, -2, -2);
    // A repaint by the system (not asked for by a show) draws the picture, so a field that
    // showed the cross stays white with an empty picture.
    const bool valid = m_painted ? m_valid : true;
    // Each show counts for one paint only; several shows before a paint leave just the last
    // result.
    m_painted = false;
    if (!valid) {
        painter.setPen(Qt::black);
        painter.drawLine(inner.topLeft(), inner.bottomRight());
        painter.drawLine(inner.topRight(), inner.bottomLeft());
    } else if (m_fit) {
        m_picture.DrawFit(painter, 0, 0, inner.width(), inner.height());
    } else {
        m_picture.Draw(painter, 0, 0);
    }
}
