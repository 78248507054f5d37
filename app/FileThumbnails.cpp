#include "app/FileThumbnails.h"

#include "widgets/PreviewStatic.h"
#include "model/BlockFile.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/ObjectClipboard.h"
#include "model/ObjectFactory.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/ZelFile.h"
#include "geometry/ColorPalette.h"
#include "platform/Dib.h"
#include "view/WindowDevice.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr int32_t kPlainWindowIcon = 1004;

// The settings blocks of the program, put back when the scope ends: reading a file for a
// look may touch counters that live there.
class CSettingsSnapshot {
public:
    CSettingsSnapshot() : m_settings(TheSettings()), m_extra(TheSettingsExtra()), m_general(TheGeneralOptions()) {}
    ~CSettingsSnapshot()
    {
        TheSettings() = m_settings;
        TheSettingsExtra() = m_extra;
        TheGeneralOptions() = m_general;
    }

private:
    CSettings m_settings;
    CSettingsExtra m_extra;
    GENERAL_OPTIONS m_general;
};

// The open project comes back as the current project when the scope ends.
class CCurrentProjectScope {
public:
    explicit CCurrentProjectScope(CProject* project) : m_previous(CurrentProject()) { SetCurrentProject(project); }
    ~CCurrentProjectScope() { SetCurrentProject(m_previous); }

private:
    CProject* m_previous;
};

// Draws the window into an image of the size, zoomed to its extents; steps 4 to 6 of both
// thumbnails. The window gets its client size and device back afterwards.
bool DrawWindowThumbnail(CDrawWnd& window, std::vector<uint8_t>& packed, int width, int height)
{
    width = std::max(1, width);
    height = std::max(1, height);
    int32_t oldWidth = 0, oldHeight = 0;
    window.GetClientSize(&oldWidth, &oldHeight);
    window.SetClientSize(width, height);
    window.Regenerate();
    QImage image(width, height, QImage::Format_RGB32);
    uint8_t r = 255, g = 255, b = 255;
    ColorIndexToRGB(window.GetBackgroundColour(), r, g, b);
    image.fill(QColor(r, g, b));
    {
        QPainter painter(&image);
        CPrinterDevice device(&window, &painter);
        COutputDevice* own = window.SetOutputDevice(&device);
        window.ZoomExtents(false, false);
        window.Draw();
        window.SetOutputDevice(own);
    }
    window.SetClientSize(oldWidth, oldHeight);
    packed = DDBToDIB(image);
    return !packed.empty();
}

} // namespace

std::vector<uint8_t> DDBToDIB(const QImage& image, int compression)
{
    if (compression == 3 || image.isNull())
        return {};
    std::vector<uint8_t> file = CDib::EncodeBmp24(image.convertToFormat(QImage::Format_RGB32));
    // A BMP file less its 14-byte file header is the packed bitmap.
    constexpr size_t kFileHeader = 14;
    if (file.size() <= kFileHeader)
        return {};
    return std::vector<uint8_t>(file.begin() + kFileHeader, file.end());
}

bool RenderProjectThumbnail(const std::string& path, std::vector<uint8_t>& packed, int width, int height,
                            std::string* name)
{
    CSettingsSnapshot settings;
    // The file is read and drawn with no link to the open project, which comes back after.
    CCurrentProjectScope current(nullptr);
    CProject project(false, path, false);
    if (project.GetStoryCount() == 0)
        return false;
    if (name)
        *name = project.GetName();
    SetCurrentProject(&project);
    CDrawWnd* window = project.GetWindow(project.activeWindowIndex);
    const bool drawn = window && DrawWindowThumbnail(*window, packed, width, height);
    // The temporary project is no longer current when it goes.
    SetCurrentProject(nullptr);
    return drawn;
}

bool RenderBlockThumbnail(const std::string& path, std::vector<uint8_t>& packed, int width, int height)
{
    CSettingsSnapshot settings;
    CCurrentProjectScope current(nullptr);
    ZEL_FILE file(path, ZEL_FILE::MODE_READ, CBlockFile::kHeader, true);
    if (!file.IsOpen() || file.GetError() != ZEL_FILE::ERR_NONE)
        return false;
    CDrawWnd window(nullptr, kPlainWindowIcon, "");
    CObjectClipboard read;
    if (!CBlockFile::ReadEntries(file, &window, read)) {
        file.ReportUnreadable();
        return false;
    }
    for (CLIPBOARD_ENTRY& entry : read.TakeEntries())
        window.GetObjects().Add(entry.object.release());
    for (CDrawObject* object : window.GetObjects())
        object->Reconnect();
    return DrawWindowThumbnail(window, packed, width, height);
}

void InstallFileThumbnails()
{
    SetThumbnailRenderers(
        [](const std::string& path, std::vector<uint8_t>& packed, int w, int h) {
            return RenderProjectThumbnail(path, packed, w, h);
        },
        &RenderBlockThumbnail);
}
