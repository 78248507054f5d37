#include "widgets/TextureButton.h"

#include "platform/Dib.h"
#include "platform/PaintRoutines.h"
#include "render/TextureDefinitions.h"
#include "utilities/FileRoutines.h"
#include "widgets/DlgItemHost.h"

#include <QPainter>

#include <utility>

namespace {

TextureChooser g_chooser = nullptr;

} // namespace

TextureChooser SetTextureChooser(TextureChooser chooser)
{
    return std::exchange(g_chooser, chooser);
}

CTextureButton::CTextureButton(QWidget* parent) : QAbstractButton(parent)
{
    // After the dialog's own handling of the click.
    connect(this, &QAbstractButton::clicked, this, [this] { Choose(); });
}

bool CTextureButton::SubclassDlgItem(int id, CDlgItemHost* dialog)
{
    m_owner = dialog ? dialog->HostWindow() : nullptr;
    return SubclassDlgItemHelper(this, dialog, id);
}

void CTextureButton::SetTexture(const std::string& name)
{
    m_name = name;
    m_picture = QImage();
    // Only a plain file name of the folder: a name from a project file never reaches elsewhere.
    const std::string path = TextureFilePath(name);
    if (!path.empty() && FileExists(path))
        m_picture.load(QString::fromStdString(path));
    update();
}

void CTextureButton::ClearTexture()
{
    m_name.clear();
    m_picture = QImage();
    update();
}

void CTextureButton::Choose()
{
    if (!m_clickable || !g_chooser)
        return;
    std::string name = m_name;
    if (g_chooser(m_owner ? m_owner : window(), name))
        SetTexture(name);
    if (m_owner)
        m_owner->setFocus();
    update();
}

void CTextureButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    // Without a picture the swatch shows the button face, against which the light edges of
    // its pressed frame stay visible (on white the box looked cut off at the bottom).
    p.fillRect(r, palette().color(QPalette::Button));
    if (!m_picture.isNull()) {
        p.setClipRect(r);
        for (const QRect& tile : CDib::TileRects(r.width(), r.height(), uint32_t(m_picture.width()),
                                                 uint32_t(m_picture.height())))
            p.drawImage(tile, m_picture);
        p.setClipping(false);
    } else if (!m_name.empty()) {
        p.drawText(r.adjusted(2, 2, -2, -2), Qt::AlignCenter | Qt::TextWordWrap, QString::fromStdString(m_name));
    }
    Draw3DFrame(p, r, true, false);
    if (hasFocus()) {
        p.setPen(QPen(Qt::blue, 1, Qt::DotLine));
        p.drawRect(r.adjusted(2, 2, -3, -3));
    }
}
