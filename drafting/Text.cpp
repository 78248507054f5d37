/*
 * Holds a text of one or more lines in UTF-8, split at kLineBreak, with its font, height, spacing
 * and angle. Vertex 0 is the start of the first baseline, and LineStart derives the other lines
 * from it. m_lineCount is the number of breaks, so the last line has that index; SetText,
 * AppendText and RemoveLastCharacter recount it because Draw and GetBox loop by it. Draw also
 * serves typing: it wipes removed characters, moves the cursor mark and remembers the last
 * character for the next wipe, so it changes members as well as the screen.
 */
#include "drafting/Text.h"

#include "geometry/PlanRoutines.h"
#include "model/DrawWnd.h"
#include "model/GpdFile.h"
#include "model/ObjectFactory.h"
#include "model/OutputDevice.h"
#include "model/Settings.h"
#include "model/SettingsFields.h"
#include "model/TextItem.h"
#include "model/TypeCodes.h"
#include "model/ZelFile.h"
#include "platform/Cp1254.h"

#include <algorithm>
#include <cmath>

namespace {

// The two calls are joined by &&, so the keyword creator is registered only if the class
// registration succeeded.
const bool registered = RegisterObjectClass({OBJ_TEXT, "CText", &CText::ReadFromFile}) &&
                        RegisterGpdCreator("TEXT", &CText::CreateFromGpd);

// The start of the text and a second point that gives its direction.
constexpr int kVertices = 2;
constexpr double kDegToRad = 0.01745329252;

// The byte length of the last character of a UTF-8 text (0 for an empty one).
size_t LastCharacterBytes(std::string_view text)
{
    if (text.empty())
        return 0;
    size_t i = text.size() - 1;
    // UTF-8 continuation bytes have the form 10xxxxxx. For the two bytes C3 A9 the loop steps back
    // from A9 to C3 and the result is 2. The test on i stops it at the first byte even if no lead
    // byte is found.
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
        --i;
    return text.size() - i;
}

} // namespace

// The values come from the general drafting record, so the colour is the drafting colour and not
// one kept for texts alone.
TEXT_DEFAULTS GetTextDefaults()
{
    const CRawRecord record = TheSettings().Record(DRAFTING_DEFAULTS);
    TEXT_DEFAULTS defaults;
    defaults.font = record.GetLogFont(DraftingField::TextFont);
    defaults.height = record.GetDouble(DraftingField::TextHeight);
    defaults.colour = record.GetInt(DraftingField::DraftColour);
    defaults.lineSpacing = record.GetDouble(DraftingField::TextLineSpacing);
    return defaults;
}

void SetTextDefaults(const TEXT_DEFAULTS& defaults)
{
    CRawRecord record = TheSettings().Record(DRAFTING_DEFAULTS);
    record.SetLogFont(DraftingField::TextFont, defaults.font);
    record.SetDouble(DraftingField::TextHeight, defaults.height);
    record.SetInt(DraftingField::DraftColour, defaults.colour);
    record.SetDouble(DraftingField::TextLineSpacing, defaults.lineSpacing);
}

CText::CText(CDrawWnd* window) : CDrawObject(window, kVertices)
{
    (void)registered;
    SetType(OBJ_TEXT);
    InitDefaultLogFont(m_font);
    LoadDefaults();
}

// Reads the fields in the order Write puts them out. The typing bytes and the cursor have to be
// read although they mean nothing now, since the line spacing comes after them.
CText::CText(ZEL_FILE& file, CDrawWnd* window) : CDrawObject(window, kVertices)
{
    SetType(OBJ_TEXT);
    InitDefaultLogFont(m_font);
    if (!ReadBase(file))
        return;
    file.ReadLogFont(m_font);
    std::optional<std::string> text = file.ReadStringAlloc();
    // The stored count is not trusted: the lines are counted in the text itself.
    int32_t storedLineCount = 0;
    file.ReadByte(m_erasePending);
    file.ReadInt(storedLineCount);
    file.ReadCoordinate(m_letterHeight);
    file.ReadByte(m_typing);
    file.ReadByte(m_eraseAll);
    file.ReadCoordinate(m_cursorX);
    file.ReadCoordinate(m_cursorY);
    file.ReadCoordinate(m_lineSpacing);
    // A missing string becomes an empty text; SetText also counts the lines.
    SetText(text ? std::move(*text) : std::string());
    // The typing state belongs to a command that is long gone when a file is read.
    m_erasePending = 0;
    m_typing = 0;
    m_eraseAll = 0;
    // GetSegment reads vertex 1 as well as vertex 0, so a record must bring exactly two.
    if (GetVertexCount() != kVertices)
        file.SetDamaged();
}

CText::~CText() = default;

// A record that left the stream in error gives null, and the partly read text is destroyed.
std::unique_ptr<CDrawObject> CText::ReadFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                 int32_t /*typeCode*/)
{
    auto text = std::make_unique<CText>(file, window);
    if (file.GetError() != ZEL_FILE::ERR_NONE)
        return nullptr;
    return text;
}

// The window must not be null, as its object list takes the text over. The raw pointer is fetched
// before release and stays usable because the list now holds the object; the parents are followed
// only once it is in the list.
CDrawObject* CText::CreateFromGpd(GPD_FILE& file, CDrawWnd* window)
{
    auto text = std::make_unique<CText>(window);
    text->ReadKeywords(file);
    CText* result = text.get();
    window->GetObjects().Add(text.release());
    result->FollowParents();
    return result;
}

void CText::ReadKeywords(const GPD_FILE& file)
{
    m_erasePending = 0;
    m_eraseAll = 0;
    CDrawObject::ReadKeywords(file);
    // The block may list any number of vertices; the text needs two, so missing ones are added and
    // surplus ones removed.
    if (GetVertexCount() < kVertices)
        AddVertices(kVertices - GetVertexCount());
    else if (GetVertexCount() > kVertices)
        RemoveVertices(GetVertexCount() - kVertices);
    // The constructor has loaded the user's default font; it is reset here so that what the block
    // leaves out does not depend on those settings.
    InitDefaultLogFont(m_font);
    // A block without a face keeps the default one rather than a nameless face.
    if (const std::string face = file.GetStringAlloc("FONT"); !face.empty())
        m_font.SetFaceName(face);
    file.GetByte("ITALIC", m_font.italic, 0);
    file.GetByte("UNDERLINED", m_font.underline, 0);
    file.GetByte("STRIKEOUT", m_font.strikeOut, 0);
    m_font.weight = 0;
    file.GetInt("WEIGHT", m_font.weight);
    std::string text = file.GetStringAlloc("TEXTSTR");
    // Must come before SetText, because CountLines knows only kLineBreak; with the stored break
    // left in, the text would count as a single line.
    std::replace(text.begin(), text.end(), kStoredLineBreak, kLineBreak);
    SetText(std::move(text));
    file.GetCoordinate("HEIGHT", m_letterHeight);
    file.GetCoordinate("LINESPACE", m_lineSpacing);
}

void CText::SetText(std::string text)
{
    m_text = std::move(text);
    CountLines();
}

void CText::AppendText(const std::string& utf8)
{
    m_text += utf8;
    CountLines();
}

// Takes off a whole character, not a byte, so no broken UTF-8 is left behind. Removing a line
// break joins the cursor to the line before, hence the recount. False means the text was already
// empty.
bool CText::RemoveLastCharacter()
{
    const size_t n = LastCharacterBytes(m_text);
    if (n == 0)
        return false;
    m_text.resize(m_text.size() - n);
    CountLines();
    return true;
}

void CText::CountLines()
{
    // Counts breaks, not lines: a text without a break gives 0, and two lines followed by a
    // closing break give 2, with an empty line as index 2.
    m_lineCount = int32_t(std::count(m_text.begin(), m_text.end(), kLineBreak));
}

// Skips i breaks from the start and returns what lies before the next one. An index past the end
// gives an empty string, just like an empty line, so the caller has to compare with the line count
// to tell them apart.
std::string CText::GetLine(int32_t i) const
{
    size_t begin = 0;
    for (int32_t k = 0; k < i; ++k) {
        const size_t end = m_text.find(kLineBreak, begin);
        if (end == std::string::npos)
            return {};
        begin = end + 1;
    }
    const size_t end = m_text.find(kLineBreak, begin);
    return m_text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

POINT2D CText::LineStart(int32_t i) const
{
    const double a = m_planAngle * kDegToRad;
    const double step = i * (m_lineSpacing + m_letterHeight);
    return {X(0) + step * std::sin(a), Y(0) - step * std::cos(a)};
}

// The length is in characters, not bytes. The item only borrows the text, so the caller's string
// must live until the item has been drawn.
void CText::FillItem(TEXT_ITEM& item, int32_t i, const char* text, int32_t length) const
{
    InitTextItem(item);
    const POINT2D start = LineStart(i);
    item.x = start.x;
    item.y = start.y;
    item.font = m_font;
    item.height = m_letterHeight;
    item.angle = m_planAngle;
    item.colour = m_colour;
    item.text = text;
    item.length = length;
}

// Corners run round the box, at angle 0 from top left to bottom left, bottom right and top right,
// so that neighbours in the array share an edge; DrawRubberBand relies on this.
void CText::GetBox(POINT2D corners[4]) const
{
    // The first of the lines with the most characters is measured.
    std::string longest;
    size_t longestChars = 0;
    bool first = true;
    for (int32_t i = 0; i <= m_lineCount; ++i) {
        std::string line = GetLine(i);
        const size_t chars = Utf8Length(line);
        if (first || chars > longestChars) {
            longest = std::move(line);
            longestChars = chars;
            first = false;
        }
    }
    const double h = m_letterHeight;
    const double w = longest.empty()
                         ? 0.0
                         : MeasureTextWidth(longest.c_str(), -1, m_font, h, m_planAngle);
    const double n = m_lineCount + 1;
    // One spacing fewer than lines: three lines of height 0.2 with spacing 0.1 give 2 * 0.1 + 3 *
    // 0.2 = 0.8. Of this 0.2 lies above the first baseline and 0.6 below it, which is just where
    // the last baseline runs.
    const double total = (n - 1) * m_lineSpacing + n * h;
    const double a = m_planAngle * kDegToRad;
    const double c = std::cos(a);
    const double s = std::sin(a);
    // Left of the direction is (-s, c): h above the first baseline, the rest below it.
    const POINT2D left{X(0) - h * s, Y(0) + h * c};
    const POINT2D right{X(0) + (total - h) * s, Y(0) - (total - h) * c};
    corners[0] = left;
    corners[1] = right;
    corners[2] = {right.x + w * c, right.y + w * s};
    corners[3] = {left.x + w * c, left.y + w * s};
}

// While typing, only the last line is drawn and the others stay as they are on the screen. A
// pending erase wipes the last line once; m_eraseAll wipes each line. Texts with a height of
// practically zero are not drawn.
void CText::Draw()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device || std::fabs(m_letterHeight) <= 1e-7)
        return;
    const int32_t last = m_lineCount;
    const int32_t background = m_window->GetBackgroundColour();
    const double a = m_planAngle * kDegToRad;
    TEXT_ITEM item;
    // Shares item with the line drawing, so both sides fill it afresh before each use.
    auto drawCursor = [&](int32_t colour) {
        InitTextItem(item);
        item.x = m_cursorX;
        item.y = m_cursorY;
        item.font = m_font;
        item.height = m_letterHeight;
        item.angle = m_planAngle;
        item.colour = colour;
        item.text = "_";
        device->DrawText(&item);
    };

    // Walks through the breaks once instead of calling GetLine for each index, which would search
    // from the start every time.
    size_t begin = 0;
    std::string_view lastLine;
    for (int32_t i = 0; i <= last; ++i) {
        size_t end = m_text.find(kLineBreak, begin);
        if (end == std::string::npos)
            end = m_text.size();
        const std::string_view line(m_text.data() + begin, end - begin);
        const int32_t chars = int32_t(Utf8Length(line));
        if ((i == last && m_erasePending) || m_eraseAll) {
            // The line as it was shown: with the character that was removed after it.
            std::string shown(line);
            shown += m_lastCharacter;
            FillItem(item, i, shown.c_str(), chars + 1);
            item.colour = background;
            device->DrawText(&item);
            // The wipe is needed only once, so the request is cleared as soon as it is served.
            m_erasePending = 0;
        }
        // The old cursor has to be wiped here, while its position is still stored; further down
        // the position is overwritten.
        if ((i == last && m_typing) || m_eraseAll)
            drawCursor(background);
        // With typing and m_eraseAll both on nothing is drawn again, so the text stays wiped; with
        // typing off the line is drawn anew after the wipe.
        if (!m_typing || (i == last && !m_eraseAll)) {
            const std::string text(line);
            FillItem(item, i, text.c_str(), chars);
            device->DrawText(&item);
        }
        if (i == last && m_typing) {
            const std::string text(line);
            const double w = MeasureTextWidth(text.c_str(), -1, m_font, m_letterHeight,
                                              m_planAngle);
            // Negative, since it is measured upwards from the first baseline; together with the
            // width it puts the cursor right behind the last line, at the same baseline LineStart
            // gives.
            const double down = -last * (m_lineSpacing + m_letterHeight);
            m_cursorX = X(0) + w * std::cos(a) - down * std::sin(a);
            m_cursorY = Y(0) + w * std::sin(a) + down * std::cos(a);
            if (!m_eraseAll)
                drawCursor(m_colour);
        }
        if (i == last)
            lastLine = line;
        // On the last line this points past the end of the text, which does no harm only because
        // the loop ends there; it depends on m_lineCount matching the breaks in m_text.
        begin = end + 1;
    }
    // Remembered for the next wipe: the last character of the last line, or the one before
    // the last line break when the last line is empty.
    if (!lastLine.empty()) {
        m_lastCharacter.assign(lastLine.substr(lastLine.size() - LastCharacterBytes(lastLine)));
    } else if (m_text.size() >= 2 && EndsWithLineBreak()) {
        // For "ab" followed by one break this remembers "b". If another break stands before the
        // last one, the character remembered earlier is kept.
        const std::string_view before(m_text.data(), m_text.size() - 1);
        if (!before.empty() && before.back() != kLineBreak)
            m_lastCharacter.assign(before.substr(before.size() - LastCharacterBytes(before)));
    }
}

// Shows only the outline of the box instead of the letters. An object flagged as already drawn is
// skipped.
void CText::DrawRubberBand()
{
    if (HasFlags(OBJF_RUBBER_BAND_DRAWN))
        return;
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device)
        return;
    POINT2D corners[4];
    GetBox(corners);
    for (int i = 0; i < 4; ++i) {
        const POINT2D& p = corners[i];
        const POINT2D& q = corners[(i + 1) % 4];
        device->DrawSolidLine(p.x, p.y, q.x, q.y);
    }
}

void CText::DrawGrips()
{
    if (!m_window)
        return;
    POINT2D corners[4];
    GetBox(corners);
    for (const POINT2D& p : corners)
        m_window->DrawPointMarker(p.x, p.y);
}

// The line count is copied along with the text, which keeps the two in step without a recount. The
// typing state goes with it, so a copy made during typing continues in that state.
std::unique_ptr<CDrawObject> CText::Clone() const
{
    auto copy = std::make_unique<CText>(m_window);
    CopyBaseTo(*copy);
    copy->m_font = m_font;
    copy->m_text = m_text;
    copy->m_erasePending = m_erasePending;
    copy->m_lineCount = m_lineCount;
    copy->m_letterHeight = m_letterHeight;
    copy->m_typing = m_typing;
    copy->m_eraseAll = m_eraseAll;
    copy->m_lastCharacter = m_lastCharacter;
    copy->m_cursorX = m_cursorX;
    copy->m_cursorY = m_cursorY;
    copy->m_lineSpacing = m_lineSpacing;
    return copy;
}

void CText::Rotate(double angle, const POINT2D* centre)
{
    CDrawObject::Rotate(angle, centre);
    // Letters and line positions follow m_planAngle, not the vertices, so the angle has to be
    // turned along with them.
    m_planAngle += angle;
    NormalizeAngle(m_planAngle);
}

void CText::StoreDefaults()
{
    // Starts from the stored values, so a field added to the struct later would keep its stored
    // value until it is set here.
    TEXT_DEFAULTS defaults = GetTextDefaults();
    defaults.font = m_font;
    defaults.colour = m_colour;
    defaults.lineSpacing = m_lineSpacing;
    defaults.height = m_letterHeight;
    SetTextDefaults(defaults);
}

namespace {

// The fields StoreDefaults and LoadDefaults carry, for an edit of several texts.
const bool textFieldsRegistered = RegisterSettingsFields(
    DRAFTING_DEFAULTS, {{DraftingField::TextFont, 60}, {DraftingField::TextHeight, 8},
                        {DraftingField::DraftColour, 4}, {DraftingField::TextLineSpacing, 8}});

}  // namespace

void CText::LoadDefaults()
{
    const TEXT_DEFAULTS defaults = GetTextDefaults();
    m_font = defaults.font;
    m_colour = defaults.colour;
    m_lineSpacing = defaults.lineSpacing;
    m_letterHeight = defaults.height;
}

// Gives the direction of the text, not its extent: CreateTextObject puts vertex 1 one unit from
// the start however long the text is. The segment must not be null.
bool CText::GetSegment(SEGMENT2D* segment) const
{
    segment->Set(X(0), Y(0), X(1), Y(1));
    return true;
}

// Either target may be null, and both can be written in one call. The binary fields must stay in
// the order the reading constructor expects.
void CText::Write(ZEL_FILE* file, GPD_FILE* text) const
{
    if (file) {
        WriteBase(*file);
        file->WriteLogFont(m_font);
        file->WriteString(m_text);
        file->WriteByte(m_erasePending);
        file->WriteInt(m_lineCount);
        file->WriteDouble(m_letterHeight);
        file->WriteByte(m_typing);
        file->WriteByte(m_eraseAll);
        file->WriteDouble(m_cursorX);
        file->WriteDouble(m_cursorY);
        file->WriteDouble(m_lineSpacing);
    }
    if (text) {
        // Line breaks go into the block as byte 5, in a copy: the text itself never changes.
        std::string stored = m_text;
        for (char& c : stored)
            if (c == kLineBreak || c == '\n')
                c = kStoredLineBreak;
        text->BeginObjectBlock(*this);
        WriteKeywords(*text);
        text->WriteString("FONT", m_font.GetFaceName());
        text->WriteBool("ITALIC", m_font.italic);
        text->WriteBool("UNDERLINED", m_font.underline);
        text->WriteInt("WEIGHT", m_font.weight);
        text->WriteBool("STRIKEOUT", m_font.strikeOut);
        text->WriteString("TEXTSTR", stored);
        // ReadKeywords does not read this count back; it counts the breaks in the text instead.
        text->WriteInt("LINECOUNT", m_lineCount);
        text->WriteDouble("HEIGHT", m_letterHeight);
        text->WriteDouble("LINESPACE", m_lineSpacing);
        text->EndObjectBlock(*this);
    }
}

// Turns a text item into a text object in the window's drawing, which then owns it. Without a
// window or with a null or empty text nothing is created and null is returned.
CText* CreateTextObject(CDrawWnd* window, TEXT_ITEM item)
{
    if (!window || !item.text || !*item.text)
        return nullptr;
    double sx = 0.0, sy = 0.0;
    // Two steps: first the start point is derived from the item, then the baseline point from a
    // copy moved to that start, because vertex 0 has to lie on the baseline.
    TextItemStartPoint(item, sx, sy);
    TEXT_ITEM start = item;
    start.x = sx;
    start.y = sy;
    double bx = 0.0, by = 0.0;
    TextItemBaselinePoint(start, bx, by);
    // The constructor loads the defaults; colour, font and height are then replaced by the item's,
    // while the line spacing stays the default one.
    auto text = std::make_unique<CText>(window);
    const double a = item.angle * kDegToRad;
    text->SetVertexXY(0, bx, by);
    // One unit along the text direction: at 0 degrees this is (bx + 1, by), at 90 degrees (bx, by
    // + 1).
    text->SetVertexXY(1, bx + std::cos(a), by + std::sin(a));
    text->SetColour(item.colour);
    text->SetFont(item.font);
    text->SetLetterHeight(item.height);
    // The item's length counts characters, while the string needs bytes, so it is converted first.
    text->SetText(std::string(item.text, TextPrefixBytes(item.text, item.length)));
    text->SetPlanAngle(item.angle);
    text->AssignNewId();
    CText* result = text.get();
    window->GetObjects().Add(text.release());
    // The geometry is brought up to date only after the text has joined the object list, and the
    // extents come last, once the parents have been followed.
    result->Regenerate();
    result->FollowParents();
    result->FinishGeometry();
    result->UpdateExtents();
    return result;
}
