/*
 * Draws a level mark: a horizontal line, a triangle with its tip on that line, and the height
 * written out from the y of vertex 0. DrawMark works out the tip, triangle, number and text
 * position from the settings members, and DrawTextItem uses what DrawMark left behind, so DrawMark
 * has to run first; Draw keeps that order. A new mark takes its settings from the section level
 * record through LoadDefaults, while a mark read from a file takes them from its own record.
 * Lengths are millimetres in the settings and metres in the members.
 */
#include "drafting/SectionLevelMark.h"

#include "drafting/BoxGrips.h"

#include "model/DrawWnd.h"
#include "model/ObjectFactory.h"
#include "model/OutputDevice.h"
#include "model/Settings.h"
#include "model/SettingsFields.h"
#include "model/TextItem.h"
#include "model/TypeCodes.h"
#include "model/ZelFile.h"
#include "utilities/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Runs during static initialisation and ties the type code to ReadFromFile, so a stored record of
// this type can be turned back into a mark.
const bool registered = RegisterObjectClass(
    {OBJ_SECTION_LEVEL_MARK, "CSectionLevelMark", &CSectionLevelMark::ReadFromFile});

// Offsets of the fields inside the section level record of the settings; lengths there are
// in millimetres, the text offsets in metres.
namespace SelevField {
// The font takes 60 bytes, 4 to 63, so the letter height follows directly at 64.
constexpr size_t Font = 4;            // LOGFONT
constexpr size_t LetterHeight = 64;   // double, mm
// From here to Fill the int32 fields stand 8 bytes apart although each takes 4; the bytes between
// them are neither read nor written here.
constexpr size_t TextColour = 76;     // int32s
constexpr size_t LineColour = 84;
constexpr size_t TriangleColour = 92;
constexpr size_t TextStyle = 100;
constexpr size_t Proportion = 108;
constexpr size_t Side = 116;
constexpr size_t Fill = 124;
constexpr size_t TriangleSize = 128;  // doubles, mm
constexpr size_t LineLength = 136;
constexpr size_t LineExtension = 144;
constexpr size_t Decimals = 156;      // int32
constexpr size_t TextOffsetX = 160;   // doubles, m
constexpr size_t TextOffsetY = 168;
} // namespace SelevField

constexpr double kMillimetres = 0.001;
// The plus-minus sign, U+00B1.
constexpr const char* kPlusMinus = "\xC2\xB1";

// Shared by the setter, the file reader, the settings and LevelText, so a count from any of them
// ends up in range: -3 becomes 0 and 25 becomes 20.
int32_t ClampDecimals(int32_t decimals)
{
    return std::clamp(decimals, int32_t(0), CSectionLevelMark::kMaxDecimals);
}

// printf("%f") into a string as long as the number needs.
std::string PrintFixed(double value)
{
    // The first call only measures: with a null buffer snprintf returns the length without the
    // terminator.
    const int n = std::snprintf(nullptr, 0, "%f", value);
    if (n <= 0)
        return {};
    // One byte more than the length, because snprintf also writes a terminating zero; the resize
    // below drops it again.
    std::string text(size_t(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%f", value);
    text.resize(size_t(n));
    return text;
}

}  // namespace

// The record's values replace the member initialisers and the font set here, so a new mark looks
// like the last stored defaults. The tip position is not among them and starts at 0.
CSectionLevelMark::CSectionLevelMark(CDrawWnd* window) : CDrawObject(window, 1)
{
    (void)registered;
    SetType(OBJ_SECTION_LEVEL_MARK);
    InitDefaultLogFont(m_font);
    LoadDefaults();
}

// Fields are read in exactly the order Write puts them out; a field added to one must be added at
// the same place in the other. If the base part fails, the rest is not read and the members keep
// their initial values.
CSectionLevelMark::CSectionLevelMark(ZEL_FILE& file, CDrawWnd* window) : CDrawObject(window, 1)
{
    SetType(OBJ_SECTION_LEVEL_MARK);
    InitDefaultLogFont(m_font);
    if (!ReadBase(file))
        return;
    file.ReadInt(m_tipPosition);
    file.ReadCoordinate(m_letterHeight);
    file.ReadInt(m_textColour);
    file.ReadInt(m_lineColour);
    file.ReadInt(m_triangleColour);
    file.ReadInt(m_textStyle);
    file.ReadInt(m_proportion);
    file.ReadInt(m_side);
    file.ReadInt(m_fill);
    file.ReadCoordinate(m_triangleSize);
    file.ReadCoordinate(m_lineLength);
    file.ReadCoordinate(m_lineExtension);
    // The sign is stored beside the side and taken as read; SetSide is not called here.
    file.ReadInt(m_sideSign);
    file.ReadLogFont(m_font);
    // Nothing here computes with these two points, but they take up room in the record, so they
    // must be read to reach the tip that follows.
    file.ReadPoint2D(m_unusedPoints[0]);
    file.ReadPoint2D(m_unusedPoints[1]);
    file.ReadDouble(m_tipX);
    file.ReadDouble(m_tipY);
    file.ReadInt(m_decimals);
    file.ReadCoordinate(m_textOffsetX);
    file.ReadCoordinate(m_textOffsetY);
    m_decimals = ClampDecimals(m_decimals);
    // The geometry hangs on vertex 0 alone, so a record with another number of vertices counts as
    // damaged.
    if (GetVertexCount() != 1)
        file.SetDamaged();
}

CSectionLevelMark::~CSectionLevelMark() = default;

// The constructor cannot return a failure, so the error state of the stream is checked afterwards;
// a partly read mark is destroyed and null returned.
std::unique_ptr<CDrawObject> CSectionLevelMark::ReadFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                             int32_t /*typeCode*/)
{
    auto mark = std::make_unique<CSectionLevelMark>(file, window);
    if (file.GetError() != ZEL_FILE::ERR_NONE)
        return nullptr;
    return mark;
}

// "%f" gives six decimals, and CutDecimals then shortens the text to the wanted count. The
// plus-minus sign goes on before the cut and depends on the height itself, not on the digits left:
// with two decimals a height of 0.001 counts as non-zero and gets no sign.
std::string CSectionLevelMark::LevelText(double y, int32_t decimals)
{
    std::string text = PrintFixed(y);
    if (std::fabs(y) <= 1e-7)
        text = kPlusMinus + text;
    CutDecimals(text, ClampDecimals(decimals));
    return text;
}

void CSectionLevelMark::SetDecimals(int32_t decimals)
{
    m_decimals = ClampDecimals(decimals);
}

// Recomputes everything from the current members on each call, even without a device or with draw
// off, so the getters for tip, triangle and text are valid after DrawMark(false).
void CSectionLevelMark::DrawMark(bool draw)
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (draw && device) {
        device->SetPen(m_lineColour, 0, 1);
        device->SetFillColour(m_lineColour);
    }
    const double x0 = X(0);
    const double y0 = Y(0);
    const double h = m_letterHeight;
    const double a = m_triangleSize;
    const double b = m_lineLength;
    const double c = m_lineExtension;
    const double m = m_proportion;
    const double s = m_sideSign;

    // With the initial line length 2.0 and extension 0.2 the tip sits at x0, x0 + 2.0 or x0 + 2.2
    // for positions 0, 1 and 2. After FlipLine both lengths are negative and the tip moves left
    // with the line.
    m_tipX = m_tipPosition == 1 ? x0 + b : m_tipPosition == 2 ? x0 + b + c : x0;
    m_tipY = y0;
    m_text = LevelText(y0, m_decimals);
    m_textWidth = MeasureTextWidth(m_text.c_str(), -1, m_font, h, 0.0);
    const double w = m_textWidth;
    // The proportion enters the height once and the half width squared. With size 0.4, proportion
    // 1 gives a height of 0.4 and a half width of 0.2; proportion 2 gives 0.8 and 0.8.
    const double half = m * m * a / 2;
    const double top = y0 + s * m * a;
    m_triangle[0] = {m_tipX, m_tipY};
    m_triangle[1] = {m_tipX - half, top};
    // Style 5 puts the third corner straight above or below the tip, which leaves only the left
    // half of the triangle.
    m_triangle[2] = m_textStyle == 5 ? POINT2D{m_tipX, top} : POINT2D{m_tipX + half, top};

    // On the lower side the text hangs below its line.
    const double k = s > 0 ? 0.0 : -1.0;
    double tx = 0.0, ty = 0.0;
    switch (m_textStyle) {
    case 1:
        tx = m_tipX + half;
        ty = top + k * h;
        break;
    case 2:
        tx = m_tipX - w / 2;
        ty = top + k * h;
        break;
    // Beside the triangle at half its height; the number has no line of its own here, so the lower
    // side needs no shift by the letter height.
    case 3:
        tx = m_tipX + half;
        ty = y0 + s * m * a / 2;
        break;
    // Twice the half width and twice the height lie on the triangle's edge from the tip through
    // the third corner, so with zero offsets the leader drawn below simply prolongs that edge.
    case 4:
        tx = m_tipX + 2 * half;
        ty = y0 + 2 * s * m * a + k * h;
        break;
    default:
        tx = m_tipX;
        ty = top + k * h;
        break;
    }
    // Added before the lines are drawn, because styles 4 and 5 build their lines from tx and ty.
    tx += m_textOffsetX;
    ty += m_textOffsetY;
    // Kept for DrawTextItem, which does no geometry of its own.
    m_textPosition = {tx, ty};

    if (!draw || !device)
        return;
    device->SetPen(m_triangleColour, 0, 1);
    device->SetFillColour(m_triangleColour);
    if (m_fill == 2)
        device->FillPolygon(m_triangle.data(), 3);
    // The modulo closes the outline by joining corner 2 to corner 0.
    for (int i = 0; i < 3; ++i) {
        const POINT2D& p = m_triangle[size_t(i)];
        const POINT2D& q = m_triangle[size_t((i + 1) % 3)];
        device->DrawSolidLine(p.x, p.y, q.x, q.y);
    }
    device->SetPen(m_lineColour, 0, 1);
    const POINT2D& p2 = m_triangle[2];
    if (m_textStyle == 4) {
        // Undoes the shift by the letter height on the lower side, so the line runs along the top
        // of the hanging text there and along its baseline on the upper side.
        const double lineY = s > 0 ? ty : ty + h;
        device->DrawSolidLine(p2.x, p2.y, tx, lineY);
        device->DrawSolidLine(tx, lineY, tx + w, lineY);
    } else if (m_textStyle == 5) {
        // The line stays at the triangle's edge and only its length follows the text: the x offset
        // stretches it, the y offset lifts the number off it.
        device->DrawSolidLine(p2.x, p2.y, tx + w, p2.y);
        // Carries the upright edge on to twice the triangle's height, 0.8 from the level line for
        // size 0.4 and proportion 1.
        device->DrawSolidLine(p2.x, p2.y, m_tipX, y0 + 2 * s * m * a);
    }
    device->DrawSolidLine(x0 + b + c, y0, x0, y0);
}

// The item only points at the characters of m_text, so m_text must not change until DrawText has
// returned.
void CSectionLevelMark::DrawTextItem()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device)
        return;
    TEXT_ITEM item;
    InitTextItem(item);
    item.x = m_textPosition.x;
    item.y = m_textPosition.y;
    item.font = m_font;
    item.height = m_letterHeight;
    item.angle = 0.0;
    item.colour = m_textColour;
    item.text = m_text.c_str();
    device->DrawText(&item);
}

void CSectionLevelMark::Draw()
{
    DrawMark(true);
    DrawTextItem();
}

// Leaves the number out; only the triangle and the lines follow the cursor keys while the mark is
// being placed.
void CSectionLevelMark::DrawRubberBand()
{
    DrawMark(true);
}

void CSectionLevelMark::DrawGrips()
{
    DrawBoxCornerGrips(*this, m_window);
}

// The new mark starts with the current defaults, so each setting has to be copied over them; a
// setting added to the class must be added here too. The triangle, text position and text width
// are not copied, as DrawMark works them out again.
std::unique_ptr<CDrawObject> CSectionLevelMark::Clone() const
{
    auto copy = std::make_unique<CSectionLevelMark>(m_window);
    CopyBaseTo(*copy);
    copy->m_letterHeight = m_letterHeight;
    copy->m_textColour = m_textColour;
    copy->m_lineColour = m_lineColour;
    copy->m_triangleColour = m_triangleColour;
    copy->m_textStyle = m_textStyle;
    copy->m_proportion = m_proportion;
    copy->m_side = m_side;
    copy->m_fill = m_fill;
    copy->m_triangleSize = m_triangleSize;
    copy->m_lineLength = m_lineLength;
    copy->m_lineExtension = m_lineExtension;
    copy->m_font = m_font;
    copy->m_sideSign = m_sideSign;
    copy->m_unusedPoints[0] = m_unusedPoints[0];
    copy->m_unusedPoints[1] = m_unusedPoints[1];
    copy->m_tipPosition = m_tipPosition;
    copy->m_tipX = m_tipX;
    copy->m_tipY = m_tipY;
    copy->m_text = m_text;
    copy->m_decimals = m_decimals;
    copy->m_textOffsetX = m_textOffsetX;
    copy->m_textOffsetY = m_textOffsetY;
    return copy;
}

// Paints the mark over itself in the background colour and then puts the colours back. Draw works
// from the current members, so Erase must be called before the mark is changed, or it paints at
// the new place.
void CSectionLevelMark::Erase()
{
    if (!m_window)
        return;
    const int32_t colours[4] = {m_textColour, m_lineColour, m_triangleColour, m_colour};
    const int32_t background = m_window->GetBackgroundColour();
    m_textColour = m_lineColour = m_triangleColour = m_colour = background;
    Draw();
    m_textColour = colours[0];
    m_lineColour = colours[1];
    m_triangleColour = colours[2];
    m_colour = colours[3];
}

// Lengths are divided by 0.001, so a letter height of 0.2 m is stored as 200; the text offsets go
// in unscaled. The side sign is left out because it can be derived from the side.
void CSectionLevelMark::StoreDefaults()
{
    CRawRecord record = TheSettings().Record(SECTION_LEVEL_DEFAULTS);
    record.SetLogFont(SelevField::Font, m_font);
    record.SetDouble(SelevField::LetterHeight, m_letterHeight / kMillimetres);
    record.SetInt(SelevField::TextColour, m_textColour);
    record.SetInt(SelevField::LineColour, m_lineColour);
    record.SetInt(SelevField::TriangleColour, m_triangleColour);
    record.SetInt(SelevField::TextStyle, m_textStyle);
    record.SetInt(SelevField::Proportion, m_proportion);
    record.SetInt(SelevField::Side, m_side);
    record.SetInt(SelevField::Fill, m_fill);
    record.SetDouble(SelevField::TriangleSize, m_triangleSize / kMillimetres);
    record.SetDouble(SelevField::LineLength, m_lineLength / kMillimetres);
    record.SetDouble(SelevField::LineExtension, m_lineExtension / kMillimetres);
    record.SetInt(SelevField::Decimals, m_decimals);
    record.SetDouble(SelevField::TextOffsetX, m_textOffsetX);
    record.SetDouble(SelevField::TextOffsetY, m_textOffsetY);
}

namespace {

// The fields StoreDefaults and LoadDefaults carry, for an edit of several section level marks.
const bool sectionLevelFieldsRegistered = [] {
    namespace F = SelevField;
    // Each pair is an offset and a byte size; the size must match what is stored there: 60 for the
    // font, 8 for a double, 4 for an int32.
    return RegisterSettingsFields(
        SECTION_LEVEL_DEFAULTS,
        {{F::Font, 60}, {F::LetterHeight, 8}, {F::TextColour, 4}, {F::LineColour, 4},
         {F::TriangleColour, 4}, {F::TextStyle, 4}, {F::Proportion, 4}, {F::Side, 4}, {F::Fill, 4},
         {F::TriangleSize, 8}, {F::LineLength, 8}, {F::LineExtension, 8}, {F::Decimals, 4},
         {F::TextOffsetX, 8}, {F::TextOffsetY, 8}});
}();

}  // namespace

void CSectionLevelMark::LoadDefaults()
{
    const CRawRecord record = TheSettings().Record(SECTION_LEVEL_DEFAULTS);
    m_font = record.GetLogFont(SelevField::Font);
    m_letterHeight = record.GetDouble(SelevField::LetterHeight) * kMillimetres;
    m_textColour = record.GetInt(SelevField::TextColour);
    m_lineColour = record.GetInt(SelevField::LineColour);
    m_triangleColour = record.GetInt(SelevField::TriangleColour);
    m_textStyle = record.GetInt(SelevField::TextStyle);
    m_proportion = record.GetInt(SelevField::Proportion);
    // Goes through SetSide because the record has no sign: side 1 gives +1, any other value -1.
    SetSide(record.GetInt(SelevField::Side));
    m_fill = record.GetInt(SelevField::Fill);
    m_triangleSize = record.GetDouble(SelevField::TriangleSize) * kMillimetres;
    m_lineLength = record.GetDouble(SelevField::LineLength) * kMillimetres;
    m_lineExtension = record.GetDouble(SelevField::LineExtension) * kMillimetres;
    // The settings may hold any integer, so the count is clamped on the way in.
    m_decimals = ClampDecimals(record.GetInt(SelevField::Decimals));
    m_textOffsetX = record.GetDouble(SelevField::TextOffsetX);
    m_textOffsetY = record.GetDouble(SelevField::TextOffsetY);
}

// The counterpart of the reading constructor: same fields, same order. Lengths go out in metres,
// unlike in the settings.
void CSectionLevelMark::Write(ZEL_FILE* file, GPD_FILE* /*text*/) const
{
    // Section level marks have no block in the model file.
    if (!file)
        return;
    WriteBase(*file);
    file->WriteInt(m_tipPosition);
    file->WriteDouble(m_letterHeight);
    file->WriteInt(m_textColour);
    file->WriteInt(m_lineColour);
    file->WriteInt(m_triangleColour);
    file->WriteInt(m_textStyle);
    file->WriteInt(m_proportion);
    file->WriteInt(m_side);
    file->WriteInt(m_fill);
    file->WriteDouble(m_triangleSize);
    file->WriteDouble(m_lineLength);
    file->WriteDouble(m_lineExtension);
    file->WriteInt(m_sideSign);
    file->WriteLogFont(m_font);
    // Written back as they were read, which keeps the record's layout.
    for (const POINT2D& p : m_unusedPoints) {
        file->WriteDouble(p.x);
        file->WriteDouble(p.y);
    }
    file->WriteDouble(m_tipX);
    file->WriteDouble(m_tipY);
    file->WriteInt(m_decimals);
    file->WriteDouble(m_textOffsetX);
    file->WriteDouble(m_textOffsetY);
}
