/*
 * Holds the data that all bars share in one KitState and gives access to it through free
 * functions. Menu and toolbar resources are stored by id, command texts come from a replaceable
 * source, and pictures live in one list that commands refer to by index. ApplyImageMapRule and
 * EnsureCommandImage sit on top of that list and its map. Nothing here notifies the bars, so a
 * change shows only when they next ask.
 */
#include "app/toolbars/ToolbarKit.h"

#include "app/toolbars/ZelMenuBar.h"

#include "model/StructuralCommandIds.h"
#include "platform/StringTable.h"

#include <QPainter>
#include <QPixmap>

#include <map>
#include <unordered_map>

namespace {

// The image list only grows until ResetToolbarImages, so an index handed out stays valid up to
// then. The customisation sheet is a plain pointer that is not owned.
struct KitState {
    std::map<int, MENU_TEMPLATE> menus;
    std::map<int, std::vector<unsigned>> toolbars;
    CommandStringSource strings;
    std::function<bool(unsigned)> excluded = [](unsigned command) {
        return IsStructuralCommandId(int32_t(command));
    };
    std::vector<QIcon> images;
    std::unordered_map<unsigned, int> commandImages;
    bool toolTips = true;
    CZelToolbarCustomize* customize = nullptr;
};

KitState& Kit()
{
    // Created on first use, so registration works even from another file's static initialisers.
    static KitState state;
    return state;
}

// A small pictogram for a command that has no image of its own: a framed tile whose colour
// and mark follow from the command id, so neighbouring buttons stay distinguishable.
QIcon DrawPlaceholderPictogram(unsigned command)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // The product wraps at 32 bits, and separate parts of it pick hue (0 to 359), saturation (90
    // to 169) and one of six marks. Command 1 gives hue 241, saturation 134 and the cross; command
    // 2 gives hue 226, saturation 131 and the square. The same id always draws the same picture.
    const unsigned h = command * 2654435761u;
    const QColor fill = QColor::fromHsv(int(h % 360), 90 + int((h >> 9) % 80), 200);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(fill);
    p.drawRect(1, 1, 13, 13);
    p.setPen(QPen(QColor(20, 20, 20), 1.5));
    p.setBrush(Qt::NoBrush);
    switch ((h >> 16) % 6) {
    case 0: p.drawLine(4, 11, 11, 4); break;
    case 1: p.drawEllipse(QRectF(4.5, 4.5, 6, 6)); break;
    case 2: p.drawRect(4, 4, 7, 7); break;
    case 3: p.drawLine(4, 8, 11, 8); p.drawLine(8, 4, 8, 11); break;
    case 4: p.drawPolyline(QPolygonF({QPointF(4, 11), QPointF(7.5, 4), QPointF(11, 11)})); break;
    default: p.drawLine(4, 5, 11, 5); p.drawLine(4, 10, 11, 10); break;
    }
    return QIcon(pixmap);
}

} // namespace

const char* const kToolbarButtonMimeType = "application/x-BCGToolbarButton";

void SetMenuResource(int resourceId, MENU_TEMPLATE menu)
{
    Kit().menus[resourceId] = std::move(menu);
}

// The pointer stays valid when other ids are registered, since map nodes do not move. Registering
// the same id again replaces the contents behind it.
const MENU_TEMPLATE* FindMenuResource(int resourceId)
{
    auto it = Kit().menus.find(resourceId);
    return it == Kit().menus.end() ? nullptr : &it->second;
}

void SetToolbarResource(int resourceId, std::vector<unsigned> commands)
{
    Kit().toolbars[resourceId] = std::move(commands);
}

const std::vector<unsigned>* FindToolbarResource(int resourceId)
{
    auto it = Kit().toolbars.find(resourceId);
    return it == Kit().toolbars.end() ? nullptr : &it->second;
}

void SetCommandStringSource(CommandStringSource source)
{
    Kit().strings = std::move(source);
}

std::string CommandString(unsigned command)
{
    // Window list entries get no text, whichever source is installed.
    if (IsWindowListEntry(command))
        return {};
    if (Kit().strings)
        return Kit().strings(command);
    // String ids are ints, so larger commands such as ID_POPUP_COMMAND give an empty text instead
    // of a negative id.
    return command <= 0x7FFFFFFFu ? ResText(int(command)) : std::string();
}

std::string CommandTipText(unsigned command)
{
    const std::string text = CommandString(command);
    const size_t br = text.find('\n');
    return br == std::string::npos ? std::string() : text.substr(br + 1);
}

std::string CommandPromptText(unsigned command)
{
    const std::string text = CommandString(command);
    // Without a line break, find returns npos and the whole text is the prompt. "Opens a
    // file\nOpen" gives "Opens a file" here and "Open" as the tip.
    return text.substr(0, text.find('\n'));
}

void SetExcludedCommandFilter(std::function<bool(unsigned)> filter)
{
    Kit().excluded = std::move(filter);
}

bool IsExcludedCommand(unsigned command)
{
    // An empty filter excludes nothing; it does not bring back the structural-command default.
    return Kit().excluded && Kit().excluded(command);
}

int AddToolbarImage(const QIcon& icon)
{
    Kit().images.push_back(icon);
    return int(Kit().images.size()) - 1;
}

QIcon ToolbarImage(int index)
{
    return index >= 0 && index < ToolbarImageCount() ? Kit().images[size_t(index)] : QIcon();
}

int ToolbarImageCount()
{
    return int(Kit().images.size());
}

void MapCommandImage(unsigned command, int image)
{
    // All separators share one id, so a picture mapped to it would belong to every one of them. A
    // negative index is ignored and leaves an earlier mapping in place.
    if (command != ID_SEPARATOR_COMMAND && image >= 0)
        Kit().commandImages[command] = image;
}

int CommandImage(unsigned command)
{
    auto it = Kit().commandImages.find(command);
    return it == Kit().commandImages.end() ? -1 : it->second;
}

// With image 5 the command is mapped to 5, replacing any earlier index, and 5 is returned. A later
// call with -1 then also returns 5, or -1 if nothing was ever mapped.
int ApplyImageMapRule(unsigned command, int image)
{
    if (command == ID_SEPARATOR_COMMAND)
        return image;
    if (image >= 0) {
        MapCommandImage(command, image);
        return image;
    }
    return CommandImage(command);
}

int EnsureCommandImage(unsigned command)
{
    // Every sub-menu entry has the same id, so a pictogram could not tell them apart.
    if (command == ID_SEPARATOR_COMMAND || command == ID_POPUP_COMMAND)
        return -1;
    int image = CommandImage(command);
    // Only the first call draws and appends a picture; later calls find the mapping and return the
    // same index.
    if (image < 0) {
        image = AddToolbarImage(DrawPlaceholderPictogram(command));
        MapCommandImage(command, image);
    }
    return image;
}

void ResetToolbarImages()
{
    // Both go together, because a mapping left behind would point at a missing or different
    // picture.
    Kit().images.clear();
    Kit().commandImages.clear();
}

bool ToolTipsEnabled()
{
    return Kit().toolTips;
}

void EnableToolTips(bool on)
{
    Kit().toolTips = on;
}

bool IsCustomizing()
{
    return Kit().customize != nullptr;
}

CZelToolbarCustomize* ActiveCustomizeSheet()
{
    return Kit().customize;
}

void SetActiveCustomizeSheet(CZelToolbarCustomize* sheet)
{
    // Setting a sheet turns customisation mode on and null turns it off, so the pointer must be
    // cleared before the sheet is destroyed.
    Kit().customize = sheet;
}
