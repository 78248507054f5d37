// CCommand: the status text of the object under the cursor and the context menu, built afresh
// at every right click.

#include "model/Command.h"

#include "geometry/ClampedInt.h"
#include "geometry/PlaneGeometry.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/MainFrameServices.h"
#include "model/ObjectClassification.h"
#include "model/TypeCodes.h"
#include "platform/StatusBar.h"
#include "platform/StringTable.h"
#include "utilities/NumberText.h"

#include <cmath>
#include <cstdio>
#include <unordered_map>

namespace {

// Function-local, so the map is built at its first use even when a static initialiser of another
// file installs a reader first.
std::unordered_map<int32_t, SizeValuesReader>& SizeReaders()
{
    static std::unordered_map<int32_t, SizeValuesReader> readers;
    return readers;
}

std::unordered_map<int32_t, MenuKindReader>& MenuKindReaders()
{
    static std::unordered_map<int32_t, MenuKindReader> readers;
    return readers;
}

// Metres to whole centimetres, half away from zero.
int Cm(double metres)
{
    return RoundedInt(metres * 100.0);
}

// The tolerance grows with b: against 90 degrees it is 91 * 1e-7, about 0.000009 degrees.
bool SameAngle(double a, double b)
{
    return std::fabs(a - b) <= (std::fabs(b) + 1.0) * 1e-7;
}

// The values go through C varargs, so each must match its format letter and a std::string cannot
// be passed. Text beyond 127 characters is cut, not overrun.
void Append(std::string& text, const char* format, auto... values)
{
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, values...);
    text += buffer;
}

// Context-menu labels: command id and string id.
struct MENU_ENTRY {
    int32_t commandId;
    int32_t labelId;
};

// Indexed directly by type code, so the position of a row is its meaning: a new type needs its row
// at exactly its code, with {0, 0} filling the gaps. A command id of 0 means that the table gives
// no draw item.
constexpr MENU_ENTRY kDrawItems[] = {
    {0, 0},                 // 0
    {0, 0},                 // 1
    {14100, 57780},         // 2 wall
    {12980, 57781},         // 3 text
    {0, 0},                 // 4 column: its own group
    {12910, 57782},         // 5 beam
    {12590, 57783},         // 6 axis
    {12570, 57784},         // 7 slab
    {12930, 57785},         // 8 line
    {12960, 57786},         // 9 arc
    {12950, 57787},         // 10 circle
    {13400, 57788},         // 11 hatch
    {12690, 57789},         // 12 strip foundation
    {13110, 57790},         // 13 slab opening
    {12990, 57791},         // 14 library object
    {14170, 57792},         // 15 tie beam
    {0, 0},                 // 16
    {13810, 57793},         // 17 panel
    {12770, 57794},         // 18 door/window
    {14050, 57795},         // 19 roof
    {13270, 57796},         // 20 inside dimension
    {13290, 57797},         // 21 outside dimension
    {13300, 57798},         // 22 free dimension
    {13380, 57799},         // 23 section level mark
    {12760, 57800},         // 24 level mark
    {0, 0},                 // 25
    {0, 0},                 // 26
    {0, 0},                 // 27
    {12710, 57801},         // 28 single footing
    {0, 0},                 // 29 light: by its kind
    {13560, 57802},         // 30 camera path
    {12780, 57803},         // 31 label
    {14070, 57804},         // 32 roof plane
    {13710, 57805},         // 33 bitmap
    {0, 0},                 // 34
    {13700, 57834},         // 35 block
    {0, 0},                 // 36
    {0, 0},                 // 37
    {0, 0},                 // 38
    {0, 0},                 // 39
    {13830, 57806},         // 40 stair
    {0, 0},                 // 41 curve: by its kind
    {14330, 57807},         // 42 freehand line
    {14350, 57808},         // 43 slab edges
    {14350, 57808},         // 44
    {14350, 57808},         // 45
};

// Without a reader the kind is 0, which lies outside both ranges that AddDrawItemForObject accepts
// (1..4 and 100..103), so no item is added.
int32_t MenuKindOf(const CDrawObject& object)
{
    const auto reader = MenuKindReaders().find(object.GetType());
    return reader != MenuKindReaders().end() && reader->second ? reader->second(object) : 0;
}

} // namespace

void SetSizeValuesReader(int32_t typeCode, SizeValuesReader reader)
{
    // An empty function removes the reader of the type instead of storing something that cannot be
    // called.
    if (reader)
        SizeReaders()[typeCode] = std::move(reader);
    else
        SizeReaders().erase(typeCode);
}

void SetMenuKindReader(int32_t typeCode, MenuKindReader reader)
{
    if (reader)
        MenuKindReaders()[typeCode] = std::move(reader);
    else
        MenuKindReaders().erase(typeCode);
}

// Appends to the text and leaves it as it was when the type has no reader or the reader returns
// false. The reader fills v, whose fields start at zero, and the layer kind then picks which of
// them are shown.
void AppendObjectSizeText(const CDrawObject& object, std::string& text)
{
    const auto reader = SizeReaders().find(object.GetType());
    OBJECT_SIZE_VALUES v;
    if (reader == SizeReaders().end() || !reader->second || !reader->second(object, v))
        return;
    switch (GetLayerKind(object)) {
    case 2: {
        // The two sides of a wall may differ in height. With thickness 0.2, left side 0 to 3 and
        // right side 0 to 2.5 the text is " 20/300 - 250"; with equal sides the HEIGHT value is
        // shown instead of either difference.
        const double left = v.leftElevation2 - v.leftElevation1;
        const double right = v.rightElevation2 - v.rightElevation1;
        if (std::fabs(left - right) > (std::fabs(right) + 1.0) * 1e-7)
            Append(text, " %d/%d - %d", Cm(v.thickness), Cm(left), Cm(right));
        else
            Append(text, " %d/%d", Cm(v.thickness), Cm(v.height));
        break;
    }
    case 4:
        Append(text, " %d/%d", Cm(v.xLength), Cm(v.yLength));
        break;
    case 5:
    case 15:
        Append(text, " %d/%d %.0f", Cm(v.thickness), Cm(v.height), v.wallLoad);
        break;
    case 6: {
        // X(0) and Y(0) below need a first vertex.
        if (object.GetVertexCount() < 1)
            break;
        double offset = 0.0;
        // Only an axis parallel to a coordinate axis has a single offset: at 90 or 270 degrees its
        // x is constant, at 0 or 180 its y. An axis at another angle adds nothing.
        if (SameAngle(v.axisAngle, 90.0) || SameAngle(v.axisAngle, 270.0))
            offset = object.X(0);
        else if (SameAngle(v.axisAngle, 0.0) || SameAngle(v.axisAngle, 180.0))
            offset = object.Y(0);
        else
            break;
        // An axis through the origin shows no offset. Otherwise 3.5 gives " 350" with the
        // centimetre flag, and a text with two decimals without it.
        if (std::fabs(offset) <= 1e-7)
            break;
        if (v.axisCentimetres)
            Append(text, " %d", Cm(offset));
        else
            text += " " + DecimalText(offset, 2);
        break;
    }
    case 7:
    case 16:
    case 38:
    case 39:
        // Type 0 shows material and area, types 1 and 2 thickness and loads; other values, among
        // them the initial -1, add nothing.
        if (v.slabType == 0) {
            text += v.material;
            Append(text, " %.2fm²", v.area);
        } else if (v.slabType == 1 || v.slabType == 2) {
            Append(text, " d=%d G=%d Q=%d", Cm(v.thickness), ClampedInt(v.deadLoad), ClampedInt(v.liveLoad));
        }
        break;
    case 12:
        // The third number is the sum of the three thicknesses: 0.3 with 0.1 under and 0.1 upper
        // gives 50.
        Append(text, " %d/%d/%d", Cm(v.thickness), Cm(v.height),
               Cm(v.underThickness + v.upperThickness + v.thickness));
        break;
    case 17:
        // Objects of different types share this layer kind, so the type code decides here. One
        // that is not a column shows the distance between its first two vertices as its length,
        // and nothing with fewer than two.
        if (object.GetType() == OBJ_COLUMN) {
            Append(text, " %d/%d", Cm(v.xLength), Cm(v.yLength));
        } else if (object.GetVertexCount() >= 2) {
            const double length =
                Distance2D({object.X(0), object.Y(0)}, {object.X(1), object.Y(1)});
            Append(text, " %d/%d", Cm(v.thickness), Cm(length));
        }
        break;
    case 18:
        Append(text, " %d/%d", Cm(v.width), Cm(v.height));
        break;
    case 28:
        Append(text, " %d/%d/%d", Cm(v.width), Cm(v.height), Cm(v.heightByColumn));
        break;
    default:
        break;
    }
}

void CCommand::ShowStatusText(CDrawObject* object)
{
    // The string id is the base plus the type code, so type 5 reads string 10005; without an
    // object it is the base itself. An object's own name, when it has one, replaces the type name
    // before the sizes are added.
    std::string text = ResText(IDS_TYPE_NAMES + (object ? object->GetType() : 0));
    if (object) {
        if (!object->GetName().empty())
            text = object->GetName();
        AppendObjectSizeText(*object, text);
    }
    ShowStatusDescription(text);
}

// Works in a fixed order: find the object under the last mouse position, adjust the selection,
// append the groups, let the derived command add its items, then show the menu. The order of the
// calls is the order of the items on screen.
void CCommand::BuildContextMenu()
{
    CDrawWnd& window = *m_window;
    window.NewPopupMenu();
    int32_t px = 0, py = 0;
    window.GetLastMousePosition(&px, &py);
    POINT2D at{};
    window.ClientToWorld(px, py, &at.x, &at.y);
    CDrawObject* object = window.HitTest(&at);
    // A hidden object counts as an empty spot: it is not selected and the general group appears.
    if (object && object->HasFlags(OBJF_HIDDEN))
        object = nullptr;
    if (object) {
        // Without Shift the clicked object replaces the selection; with Shift it joins it. A click
        // on an empty spot does not come here and leaves the selection alone.
        if (!MainFrameServices().IsKeyDown(CMainFrameServices::KEY_SHIFT))
            window.DeselectAllObjects();
        object->Select();
        // Holding Control selects the object alone, without the chains it belongs to.
        if (!MainFrameServices().IsKeyDown(CMainFrameServices::KEY_CONTROL))
            SelectChains(object, true);
    }
    // Over a slab or a hatch both the general group and the object group below appear; over other
    // objects just the second.
    const bool general = !object || object->GetType() == OBJ_SLAB || object->GetType() == OBJ_HATCH;

    // A running command offers to cancel, the idle one to repeat, and the latter only once there
    // is a repeatable command to repeat.
    if (!IsIdle()) {
        window.AppendMenuItem(ID_CANCEL, 57810);
        window.AppendSeparator();
    } else if (window.GetLastRepeatableCommand() != 0) {
        window.AppendMenuItem(ID_REPEAT_LAST, 57811);
        window.AppendSeparator();
    }
    if (general) {
        window.AppendMenuItem(13020, 57752);
        window.AppendMenuItem(13040, 57753);
        window.AppendMenuItem(13030, 57754);
        window.AppendMenuItem(11170, 57755);
        window.AppendSeparator();
        window.AppendMenuItem(11210, 57757);
        window.AppendMenuItem(11220, 57758);
        window.AppendSeparator();
        window.AppendMenuItem(13600, 57778);
        window.AppendMenuItem(13610, 57779);
        // Offered only while the command has set its local undo flag.
        if (m_localUndoAvailable)
            window.AppendMenuItem(11540, 57825);
        window.AppendSeparator();
        if (IsIdle())
            window.AppendMenuItem(13130, 57823);
        if (MainFrameServices().ClipboardHasObjects())
            window.AppendMenuItem(12540, 57773);
        window.AppendMenuItem(11340, 57756);
        window.AppendSeparator();
        // Each submenu is filled first and then moved into the window's menu, so items must be
        // appended to it before AppendSubMenu.
        CONTEXT_MENU snaps;
        snaps.AppendItem(11250, 57765);
        snaps.AppendItem(11280, 57766);
        snaps.AppendItem(11260, 57767);
        snaps.AppendItem(11270, 57768);
        window.AppendSubMenu(std::move(snaps), 57764);
        CONTEXT_MENU references;
        references.AppendItem(13450, 57769);
        references.AppendItem(13460, 57770);
        window.AppendSubMenu(std::move(references), 57771);
    }
    if (object) {
        window.AppendMenuItem(13190, 57759);
        window.AppendMenuItem(13260, 57760);
        window.AppendMenuItem(14360, 57762);
        window.AppendMenuItem(13070, 57772);
        window.AppendMenuItem(14290, 57775);
        window.AppendMenuItem(12490, 57774);
        window.AppendSeparator();
        window.AppendMenuItem(12610, 57761);
        AddDrawItemForObject(*object);
        window.AppendSeparator();
        window.AppendMenuItem(13470, 57776);
    }
    // Runs after the fixed groups, so a derived command's items stand at the bottom, and before
    // the menu is shown.
    AddMenuItems();
    window.ShowContextMenu();
}

// Columns, lights and curves have groups of their own and return early; the remaining types take
// their single item from kDrawItems.
void CCommand::AddDrawItemForObject(const CDrawObject& object)
{
    CDrawWnd& window = *m_window;
    const int32_t type = object.GetType();
    // Keeps codes outside the drawing types away from the table, which is indexed without a
    // further check. Raising OBJ_LAST_CODE therefore calls for more rows in kDrawItems.
    if (type < OBJ_WALL || type > OBJ_LAST_CODE)
        return;
    if (type == OBJ_COLUMN) {
        window.AppendSeparator();
        window.AppendMenuItem(11640, 57763);
        window.AppendMenuItem(14260, 57777);
        window.AppendSeparator();
        window.AppendMenuItem(12820, 57809);
        return;
    }
    if (type == OBJ_LIGHT) {
        static constexpr MENU_ENTRY kLights[] = {
            {13480, 57817}, {13490, 57818}, {13500, 57819}, {13510, 57820}};
        window.AppendSeparator();
        const int32_t kind = MenuKindOf(object);
        // Kinds count from 1 and the array from 0: kind 3 takes row 2, command 13500.
        if (kind >= 1 && kind <= 4)
            window.AppendMenuItem(kLights[kind - 1].commandId, kLights[kind - 1].labelId);
        return;
    }
    if (type == OBJ_CURVE) {
        static constexpr MENU_ENTRY kCurves[] = {
            {13990, 57813}, {14000, 57814}, {14010, 57815}, {14020, 57816}};
        window.AppendSeparator();
        const int32_t kind = MenuKindOf(object);
        // The same shift by the first kind: 101 takes row 1, command 14000.
        if (kind >= 100 && kind <= 103)
            window.AppendMenuItem(kCurves[kind - 100].commandId, kCurves[kind - 100].labelId);
        return;
    }
    const MENU_ENTRY& entry = kDrawItems[type];
    // Returns before the separator, so a type without an item leaves no empty group.
    if (entry.commandId == 0)
        return;
    window.AppendSeparator();
    window.AppendMenuItem(entry.commandId, entry.labelId);
}
