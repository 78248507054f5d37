/*
 * Shows the building level at one point as a symbol with a text. FollowParents asks LevelAt for
 * the level of the object under the point and keeps it in m_level, and Draw puts symbol, text and
 * frame together. All drawing is laid out in local axes with their origin at vertex 0, turned by
 * the plan angle; Local converts them to drawing coordinates. The mark hangs on a joint through
 * node slot 0 and follows it at a stored offset. The file constructor and Write must keep the same
 * field order, while StoreDefaults and LoadDefaults exchange the look of the mark with the
 * settings record.
 */
#include "drafting/LevelMark.h"

#include "drafting/BoxGrips.h"

#include "architecture/DoorWindow.h"
#include "architecture/Wall.h"
#include "geometry/ClampedInt.h"
#include "model/DrawWnd.h"
#include "model/SettingsRanges.h"
#include "model/LevelCarriers.h"
#include "model/Node.h"
#include "model/ObjectFactory.h"
#include "model/OutputDevice.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/SettingsFields.h"
#include "model/Story.h"
#include "model/TextItem.h"
#include "model/TypeCodes.h"
#include "model/ZelFile.h"
#include "structure/Column.h"
#include "structure/Slab.h"
#include "utilities/NumberText.h"

#include <cmath>
#include <cstdio>

namespace {

const bool registered =
    RegisterObjectClass({OBJ_LEVEL_MARK, "CLevelMark", &CLevelMark::ReadFromFile});

// Offsets of the fields inside the level mark record of the settings; sizes there are whole
// millimetres, the angle whole degrees.
namespace LevelField {
constexpr size_t Font = 4;            // LOGFONT
constexpr size_t LetterHeight = 68;   // int32, mm
constexpr size_t Frame = 79;          // byte
constexpr size_t ShowSign = 87;       // byte
constexpr size_t Angle = 92;          // int32, degrees
constexpr size_t SymbolSize = 100;    // int32, mm (twice the radius)
constexpr size_t SymbolType = 108;    // int32
constexpr size_t TextColour = 116;    // int32
constexpr size_t SymbolColour = 124;  // int32
constexpr size_t TextOffsetX = 128;   // double
constexpr size_t TextOffsetY = 136;   // double
} // namespace LevelField

constexpr double kDegToRad = 0.01745329252;
// The plus-minus sign, U+00B1.
constexpr const char* kPlusMinus = "\xC2\xB1";

// The negated test also catches NaN, which fails every comparison. A value out of range gives 0,
// not the nearest limit: 350.7 becomes 350, but 3e9 becomes 0.
int32_t WholeNumber(double value)
{
    // Truncated like a C conversion, kept inside the int32 range.
    if (!(std::fabs(value) < 2147483647.0))
        return 0;
    return int32_t(value);
}

}  // namespace

CLevelMark::CLevelMark(CDrawWnd* window) : CDrawObject(window, 1)
{
    (void)registered;
    SetType(OBJ_LEVEL_MARK);
    AddNodeSlots(1);
    InitDefaultLogFont(m_font);
    // Comes last because it replaces the default font and the look of the mark with the values
    // from the settings.
    LoadDefaults();
}

// Reads the fields in the order in which Write puts them out; a field added to one must be added
// at the same place in the other. The level is not among them, so FollowParents has to find it
// again.
CLevelMark::CLevelMark(ZEL_FILE& file, CDrawWnd* window) : CDrawObject(window, 1)
{
    SetType(OBJ_LEVEL_MARK);
    InitDefaultLogFont(m_font);
    if (!ReadBase(file))
        return;
    file.ReadCoordinate(m_letterHeight);
    file.ReadByte(m_frame);
    file.ReadByte(m_showSign);
    file.ReadCoordinate(m_radius);
    file.ReadInt(m_textColour);
    file.ReadInt(m_symbolColour);
    file.ReadCoordinate(m_textWidth);
    file.ReadCoordinate(m_jointOffsetX);
    file.ReadCoordinate(m_jointOffsetY);
    file.ReadInt(m_workingMode);
    file.ReadInt(m_symbolType);
    file.ReadLogFont(m_font);
    file.ReadCoordinate(m_textOffsetX);
    file.ReadCoordinate(m_textOffsetY);
    // A mark has exactly one vertex. Any other count marks the stream as damaged, and ReadFromFile
    // then returns null.
    if (GetVertexCount() != 1)
        file.SetDamaged();
    // The joint functions work with slot 0, so a record that came without node slots gets one
    // here.
    if (GetNodeCount() < 1)
        AddNodeSlots(1 - GetNodeCount());
}

CLevelMark::~CLevelMark() = default;

std::unique_ptr<CDrawObject> CLevelMark::ReadFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                      int32_t /*typeCode*/)
{
    auto mark = std::make_unique<CLevelMark>(file, window);
    if (file.GetError() != ZEL_FILE::ERR_NONE)
        return nullptr;
    return mark;
}

// The sign is chosen from the level itself, with 1e-7 as the tolerance for zero. If DecimalText
// gives "2.80", the result is "+2.80" with the sign shown and "2.80" without; a zero level gets
// the plus-minus sign. A negative level keeps its minus when signs are shown and loses it when
// they are not.
std::string CLevelMark::LevelText(double level, bool showSign)
{
    std::string text = DecimalText(level, 2);
    if (showSign) {
        if (level > 1e-7)
            text = "+" + text;
        else if (std::fabs(level) <= 1e-7)
            text = kPlusMinus + text;
    } else if (level < -1e-7 && !text.empty() && text[0] == '-') {
        text.erase(0, 1);
    }
    return text;
}

// Adds up the level from the story floor E, the story height H and the object hit at the point.
// With E = 3 and H = 2.8, a wall with elevation 0 and height 2.5 gives 5.5, and a beam with
// elevation -0.2 gives 5.6. Without a story the level is 0.
double CLevelMark::LevelAt(const CDrawWnd& window, const POINT2D& point)
{
    const CStory* story = window.GetStory();
    if (!story)
        return 0.0;
    const double E = story->GetElevation();
    const double H = story->GetHeight();
    const CProject* project = CurrentProject();
    const bool formwork = project && project->GetWorkingMode() == 1;
    CDrawObject* object = window.HitTestTypes(&point, kLevelCarrierKinds, int(std::size(kLevelCarrierKinds)));
    // Over empty space the mark shows the story floor, or the story top in working mode 1: 3 or
    // 5.8 with the numbers above.
    if (!object)
        return formwork ? E + H : E;
    const double e = object->GetElevation();
    switch (object->GetType()) {
    case OBJ_WALL:
        // If the type code and the class do not agree, the cast gives null and the object's
        // elevation is used without its height.
        if (const auto* wall = dynamic_cast<const CWall*>(object))
            return E + e + wall->GetHeight();
        return E + e;
    case OBJ_DOOR_WINDOW:
        if (const auto* door = dynamic_cast<const CDoorWindow*>(object))
            return E + e + door->GetHeight();
        return E + e;
    case OBJ_COLUMN:
        // The upper elevation counts from the story top, and the column's own elevation plays no
        // part.
        if (const auto* column = dynamic_cast<const CColumn*>(object))
            return E + H + column->GetUpperElevation();
        return E + H;
    case OBJ_BEAM:
        return E + H + e;
    case OBJ_SLAB:
        // A slab's elevation field holds its thickness; its top lies at the level offset,
        // from the story floor for rooms and raft slabs, from the story top otherwise.
        if (const auto* slab = dynamic_cast<const CSlab*>(object)) {
            // With E = 3, H = 2.8 and a level offset of -0.05, a room or raft gives 2.95 and any
            // other kind 5.75.
            const int32_t kind = slab->GetKind();
            const double top = slab->GetLevelOffset();
            return kind == CSlab::KIND_ROOM || kind == CSlab::KIND_RAFT ? E + top : E + H + top;
        }
        return E + H + e;
    default:   // tie beams, strip foundations, single footings
        return E + e;
    }
}

// Keeps the excluded mode in step with the mark's own: mode 0 excludes 1, and every other mode
// excludes 0. Setting m_workingMode alone would leave the two apart.
void CLevelMark::SetWorkingMode(int32_t mode)
{
    m_workingMode = mode;
    SetExcludedMode(mode == 0 ? 1 : 0);
}

// Turns the local point (u, v) by the plan angle and moves it to vertex 0. At 90 degrees, (1, 0)
// lands one unit above the vertex.
POINT2D CLevelMark::Local(double u, double v) const
{
    const double a = m_planAngle * kDegToRad;
    const double c = std::cos(a);
    const double s = std::sin(a);
    return {X(0) + u * c - v * s, Y(0) + u * s + v * c};
}

void CLevelMark::LocalLine(double u1, double v1, double u2, double v2) const
{
    COutputDevice* device = m_window->GetOutputDevice();
    const POINT2D p = Local(u1, v1);
    const POINT2D q = Local(u2, v2);
    device->DrawSolidLine(p.x, p.y, q.x, q.y);
}

// Gives the left end of the text's baseline in local axes, before the user's text offset is added.
// With radius 0.15 and letter height 0.35, types 1 and 2 give (0.3, 0.025), just above their
// underline; type 3 gives (0.33, -0.175), which centres the letters on the axis; type 5 falls to
// the default (0.15, 0.3), above its leader at 0.225.
POINT2D CLevelMark::TextAnchor() const
{
    const double r = m_radius;
    const double h = m_letterHeight;
    switch (m_symbolType) {
    case 1:
    case 2:
        return {2 * r, 0.025};
    case 3:
        return {2.2 * r, -h / 2};
    case 4:
        return {r, r};
    default:
        return {r, 2 * r};
    }
}

void CLevelMark::FillQuarters() const
{
    COutputDevice* device = m_window->GetOutputDevice();
    double cx = 0.0, cy = 0.0;
    m_window->WorldToClient(X(0), Y(0), &cx, &cy);
    // The box around the circle is worked out in double and turned into integers only at the end,
    // so a centre far outside the view cannot overflow the sums.
    const int32_t pr = m_window->WorldLengthToPixels(m_radius);
    const int32_t left = ClampedInt(std::round(cx) - double(pr));
    const int32_t top = ClampedInt(std::round(cy) - double(pr));
    const int32_t right = ClampedInt(std::round(cx) + double(pr));
    const int32_t bottom = ClampedInt(std::round(cy) + double(pr));
    // Radial points at the quarter's two directions, in pixels (y grows downwards).
    for (const double start : {m_planAngle, m_planAngle + 180.0}) {
        // The plan angle is taken off because Local adds it again. What remains is 0 and 180, so
        // the filled quarters run from 0 to 90 and from 180 to 270 degrees of the turned axes.
        const POINT2D a = Local(m_radius * std::cos((start - m_planAngle) * kDegToRad),
                                m_radius * std::sin((start - m_planAngle) * kDegToRad));
        const POINT2D b = Local(m_radius * std::cos((start + 90.0 - m_planAngle) * kDegToRad),
                                m_radius * std::sin((start + 90.0 - m_planAngle) * kDegToRad));
        double ax = 0.0, ay = 0.0, bx = 0.0, by = 0.0;
        m_window->WorldToClient(a.x, a.y, &ax, &ay);
        m_window->WorldToClient(b.x, b.y, &bx, &by);
        device->Pie(left, top, right, bottom, RoundedInt(ax), RoundedInt(ay), RoundedInt(bx),
                    RoundedInt(by));
    }
}

void CLevelMark::Draw()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device)
        return;
    const CProject* project = CurrentProject();
    // A mark is drawn only in the working mode it belongs to; without a project it is drawn
    // whatever its mode.
    if (project && project->GetWorkingMode() != m_workingMode)
        return;
    device->SetPen(m_symbolColour, 0, 1);
    const std::string text = GetText();
    const double h = m_letterHeight;
    // The width is measured again at each drawing, because the underline, the leader and the frame
    // below depend on the present text and font. Write stores the last measured value.
    m_textWidth = MeasureTextWidth(text.c_str(), -1, m_font, h, 0.0);
    const double r = m_radius;
    const double w = m_textWidth;
    const int32_t type = m_symbolType;
    // The circle belongs to types 1 to 4, while the cross that follows is drawn for every type.
    if (type >= 1 && type <= 4)
        device->DrawSolidCircle(X(0), Y(0), r);
    LocalLine(-2 * r, 0, 2 * r, 0);
    LocalLine(0, -2 * r, 0, 2 * r);
    if (type == 1 || type == 2)
        LocalLine(2 * r, 0, 2 * r + w + kTextGap, 0);
    if (type >= 2 && type <= 4) {
        device->SetFillColour(m_symbolColour);
        FillQuarters();
    }
    if (type == 5) {
        LocalLine(0, 0, r, 1.5 * r);
        LocalLine(r, 1.5 * r, r + w + kTextGap, 1.5 * r);
    }

    // The offset is added in local axes, so it turns with the mark. It moves the text and its
    // frame, but not the underline or the leader drawn above.
    const POINT2D anchor = TextAnchor();
    const double u = anchor.x + m_textOffsetX;
    const double v = anchor.y + m_textOffsetY;
    TEXT_ITEM item;
    InitTextItem(item);
    const POINT2D at = Local(u, v);
    item.x = at.x;
    item.y = at.y;
    item.font = m_font;
    item.height = h;
    item.angle = m_planAngle;
    item.colour = m_textColour;
    item.text = text.c_str();
    device->DrawText(&item);

    if (m_frame && std::fabs(h) > 1e-7) {
        // The frame's lower and upper edges follow the baseline that TextAnchor gives for the
        // type, so a change there needs one here. For types 1 and 2 the baseline is at 0.025 and
        // the frame runs from 0.015 to h + 0.035, which leaves 0.01 below the baseline and above
        // the letter height.
        double v1 = 0.0, v2 = 0.0;
        switch (type) {
        case 1:
        case 2:
            v1 = 0.015;
            v2 = h + 0.035;
            break;
        case 3:
            v1 = -h / 2 - kTextGap;
            v2 = h / 2 + kTextGap;
            break;
        case 4:
            v1 = r - kTextGap;
            v2 = r + h + kTextGap;
            break;
        default:
            v1 = 2 * r - kTextGap;
            v2 = 2 * r + h + kTextGap;
            break;
        }
        const double u1 = anchor.x - kTextGap + m_textOffsetX;
        const double u2 = anchor.x + w + kTextGap + m_textOffsetX;
        v1 += m_textOffsetY;
        v2 += m_textOffsetY;
        device->SetPen(m_symbolColour, 0, 1);
        LocalLine(u1, v1, u2, v1);
        LocalLine(u2, v1, u2, v2);
        LocalLine(u2, v2, u1, v2);
        LocalLine(u1, v2, u1, v1);
    }
}

// Draws only the circle and the cross, whatever the symbol type, with no text, fill or mode test.
void CLevelMark::DrawRubberBand()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device)
        return;
    const double r = m_radius;
    device->DrawSolidCircle(X(0), Y(0), r);
    // Two lines of four radii: along the angle and at the angle minus 90 degrees.
    LocalLine(-2 * r, 0, 2 * r, 0);
    LocalLine(0, 2 * r, 0, -2 * r);
}

void CLevelMark::DrawGrips()
{
    DrawBoxCornerGrips(*this, m_window);
}

std::unique_ptr<CDrawObject> CLevelMark::Clone() const
{
    // The constructor fills the copy from the settings, so a new field left out below would take
    // the default there instead of this mark's value.
    auto copy = std::make_unique<CLevelMark>(m_window);
    CopyBaseTo(*copy);
    copy->m_level = m_level;
    copy->m_font = m_font;
    copy->m_letterHeight = m_letterHeight;
    copy->m_symbolType = m_symbolType;
    copy->m_frame = m_frame;
    copy->m_showSign = m_showSign;
    copy->m_radius = m_radius;
    copy->m_textColour = m_textColour;
    copy->m_symbolColour = m_symbolColour;
    copy->m_textWidth = m_textWidth;
    copy->m_jointOffsetX = m_jointOffsetX;
    copy->m_jointOffsetY = m_jointOffsetY;
    copy->m_workingMode = m_workingMode;
    copy->m_textOffsetX = m_textOffsetX;
    copy->m_textOffsetY = m_textOffsetY;
    return copy;
}

void CLevelMark::Disconnect()
{
    // A joint that is gone is never reached.
    if (CNode* node = GetNodeCount() > 0 ? GetNode(0) : nullptr)
        node->Detach(*this);
}

// Puts the point at the joint plus the stored offset: a joint at (5, 2) with offset (0.3, 0) gives
// (5.3, 2).
void CLevelMark::FollowNodes()
{
    // A mark whose joint is gone keeps its point.
    if (CNode* node = GetNodeCount() > 0 ? GetNode(0) : nullptr)
        SetVertexXY(0, node->GetX() + m_jointOffsetX, node->GetY() + m_jointOffsetY);
}

// Paints the mark over in the background colour by way of Draw, so the same mode test applies and
// nothing is painted in another mode. The colours are members that Write stores, so they must be
// put back afterwards.
void CLevelMark::Erase()
{
    if (!m_window)
        return;
    const int32_t textColour = m_textColour;
    const int32_t symbolColour = m_symbolColour;
    m_textColour = m_symbolColour = m_window->GetBackgroundColour();
    Draw();
    m_textColour = textColour;
    m_symbolColour = symbolColour;
}

// Must run again whenever the point or the objects below it change, since the level is kept and
// not worked out on drawing. Without a window the old level stays.
void CLevelMark::FollowParents()
{
    if (m_window)
        m_level = LevelAt(*m_window, POINT2D{X(0), Y(0)});
}

void CLevelMark::ConnectRestored()
{
    if (!m_window)
        return;
    if (GetNodeCount() < 1)
        AddNodeSlots(1);
    // The joint is looked up from the present position, so the vertex must be right before this
    // call. If there is none, the slot stays as it was.
    CNode* node = m_window->JointForEnd(*this, 0, X(0), Y(0));
    if (!node)
        return;
    // The link has two sides: the slot holds the joint's id, and the joint is told of the mark.
    // Disconnect reaches the joint through this slot.
    SetNodeId(0, node->GetId());
    node->Attach(*this);
}

void CLevelMark::ConnectToNodes()
{
    ConnectRestored();
}

void CLevelMark::ConnectNew()
{
    ConnectRestored();
}

void CLevelMark::Reconnect()
{
    // The old joint must be left first; once ConnectRestored overwrites the slot, it could no
    // longer be reached from here.
    Disconnect();
    ConnectRestored();
}

void CLevelMark::StoreDefaults()
{
    CRawRecord record = TheSettings().Record(LEVEL_DEFAULTS);
    record.SetLogFont(LevelField::Font, m_font);
    // Sizes and the angle lose their fractions here: a letter height of 0.3507 is stored as 350,
    // and 22.5 degrees as 22. The symbol type and colours are stored without passing through this.
    const auto held = [](size_t field, double value) {
        return HeldSettingsInt(LEVEL_DEFAULTS, field, WholeNumber(value));
    };
    record.SetInt(LevelField::LetterHeight, held(LevelField::LetterHeight, m_letterHeight * 1000.0));
    record.SetByte(LevelField::Frame, m_frame);
    record.SetByte(LevelField::ShowSign, m_showSign);
    record.SetInt(LevelField::Angle, held(LevelField::Angle, m_planAngle));
    // The record holds the diameter in millimetres, hence 2000: a radius of 0.15 is stored as 300.
    record.SetInt(LevelField::SymbolSize, held(LevelField::SymbolSize, m_radius * 2000.0));
    record.SetInt(LevelField::SymbolType, m_symbolType);
    record.SetInt(LevelField::TextColour, m_textColour);
    record.SetInt(LevelField::SymbolColour, m_symbolColour);
    record.SetDouble(LevelField::TextOffsetX, m_textOffsetX);
    record.SetDouble(LevelField::TextOffsetY, m_textOffsetY);
}

namespace {

// The fields StoreDefaults and LoadDefaults carry, for an edit of several level marks.
const bool levelFieldsRegistered = [] {
    namespace F = LevelField;
    // Each entry is an offset and a length in bytes; the font, for example, takes 60 bytes from 4
    // and ends at 64, before the letter height at 68. A field added to StoreDefaults and
    // LoadDefaults needs its entry here too.
    return RegisterSettingsFields(
        LEVEL_DEFAULTS,
        {{F::Font, 60}, {F::LetterHeight, 4}, {F::Frame, 1}, {F::ShowSign, 1}, {F::Angle, 4},
         {F::SymbolSize, 4}, {F::SymbolType, 4}, {F::TextColour, 4}, {F::SymbolColour, 4},
         {F::TextOffsetX, 8}, {F::TextOffsetY, 8}});
}();

}  // namespace

// Reverses the scaling of StoreDefaults: 350 becomes a letter height of 0.35, and a symbol size of
// 300 a radius of 0.15. It also replaces the plan angle, so a mark already turned loses its
// direction.
void CLevelMark::LoadDefaults()
{
    const CRawRecord record = TheSettings().Record(LEVEL_DEFAULTS);
    m_font = record.GetLogFont(LevelField::Font);
    m_letterHeight = record.GetInt(LevelField::LetterHeight) * 0.001;
    m_frame = record.GetByte(LevelField::Frame);
    m_showSign = record.GetByte(LevelField::ShowSign);
    m_planAngle = record.GetInt(LevelField::Angle);
    m_radius = record.GetInt(LevelField::SymbolSize) * 0.0005;
    m_symbolType = record.GetInt(LevelField::SymbolType);
    m_textColour = record.GetInt(LevelField::TextColour);
    m_symbolColour = record.GetInt(LevelField::SymbolColour);
    m_textOffsetX = record.GetDouble(LevelField::TextOffsetX);
    m_textOffsetY = record.GetDouble(LevelField::TextOffsetY);
}

void CLevelMark::Write(ZEL_FILE* file, GPD_FILE* /*text*/) const
{
    // Level marks have no block in the model file.
    if (!file)
        return;
    // The base part comes first, as the file constructor calls ReadBase before it reads the mark's
    // own fields.
    WriteBase(*file);
    file->WriteDouble(m_letterHeight);
    file->WriteByte(m_frame);
    file->WriteByte(m_showSign);
    file->WriteDouble(m_radius);
    file->WriteInt(m_textColour);
    file->WriteInt(m_symbolColour);
    file->WriteDouble(m_textWidth);
    file->WriteDouble(m_jointOffsetX);
    file->WriteDouble(m_jointOffsetY);
    file->WriteInt(m_workingMode);
    file->WriteInt(m_symbolType);
    file->WriteLogFont(m_font);
    file->WriteDouble(m_textOffsetX);
    file->WriteDouble(m_textOffsetY);
}
