/*
 * Lets the user type a text into the drawing, edit selected texts through a dialog, and place the
 * contents of a text file. The placing commands go through stages counted by m_pointCount:
 * position, then direction, and for TEXT the typing after that. Until the direction click the
 * command owns the new text; that click hands it to the window's object list. Rubber bands are
 * drawn by inversion, so each must be drawn a second time with unchanged values before any of them
 * change. Dialogs and the file chooser are function pointers installed from outside, and without
 * one the matching step reports false.
 */
#include "drafting/TextCommands.h"

#include "drafting/Text.h"
#include "geometry/PlanRoutines.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/OutputDevice.h"
#include "model/Settings.h"
#include "model/TypeCodes.h"
#include "model/UndoRecords.h"
#include "platform/Cp1254.h"
#include "platform/ModalDriver.h"
#include "platform/StatusBar.h"
#include "utilities/MessageBoxes.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <utility>

namespace {

// Evaluated while the program's static objects are set up, so the classes are registered before
// any command is looked up by name. The && chain stops at the first registration that returns
// false.
const bool registered =
    RegisterCommandClass<CTextCommand>("CTextCommand", {{CTextCommand::ID_TEXT, "TEXT"},
                                                        {CTextCommand::ID_TEXT_SETTINGS,
                                                         "TEXT SETTINGS"}}) &&
    RegisterCommandClass<CChangeTextCommand>("CChangeTextCommand",
                                             {{CChangeTextCommand::ID_CHANGE_TEXT,
                                               "CHANGE TEXT"}}) &&
    RegisterCommandClass<CImportTextCommand>("CImportTextCommand",
                                             {{CImportTextCommand::ID_IMPORT_TEXT,
                                               "IMPORTTEXT"}});

TextSettingsDialog g_settingsDialog = nullptr;
ChangeTextDialog g_changeDialog = nullptr;
TextFileChooser g_fileChooser = nullptr;

constexpr double kDegToRad = 0.01745329252;
// Inverting the same pixels twice restores them, so a second identical drawing removes a rubber
// band without a repaint.
constexpr int kInvert = 6;   // R2_NOT
// Applies to each line separately, not to the joined text.
constexpr size_t kMaxEditedLineChars = 1022;

// Draws between the device's Begin and End, inverting, and puts the previous mode back.
class CInvertScope {
public:
    // A null device makes the whole scope do nothing; users of Device() must still test it before
    // drawing.
    explicit CInvertScope(CDrawWnd& window) : m_device(window.GetOutputDevice())
    {
        if (m_device) {
            m_device->Begin();
            m_previous = m_device->SetROP2(kInvert);
        }
    }
    ~CInvertScope()
    {
        // Undoes the constructor in reverse order: the drawing mode goes back while the device is
        // still between Begin and End.
        if (m_device) {
            m_device->SetROP2(m_previous);
            m_device->End();
        }
    }
    COutputDevice* Device() const { return m_device; }

private:
    COutputDevice* m_device;
    int m_previous = 13;
};

void DrawBox(COutputDevice& device, const CText& text)
{
    POINT2D corners[4];
    text.GetBox(corners);
    for (int i = 0; i < 4; ++i) {
        const POINT2D& p = corners[i];
        // The modulo closes the outline: for i = 3 the side runs from corner 3 back to corner 0.
        const POINT2D& q = corners[(i + 1) % 4];
        device.DrawSolidLine(p.x, p.y, q.x, q.y);
    }
}

// The steps that bring a new or changed text up to date and show it.
void FinishText(CText& text)
{
    // The last step draws at once, so callers put this function between Begin and End of the
    // device, or between BeginDeviceDraw and EndDeviceDraw.
    text.Regenerate();
    text.FollowParents();
    text.FinishGeometry();
    text.UpdateExtents();
    text.Draw();
}

// A character the text may hold: a printable character of code page 1254. Line breaks are the
// text's own business, and byte 5 stands for a line break in the files.
bool IsTypableCharacter(uint32_t ch)
{
    if (ch < 32 || ch == 127 || ch > 255)   // kUnholdableCharacter among them
        return false;
    // Converting the single byte shows whether the code page defines it. Byte 0x81 comes back as
    // C2 81 and is refused, while 0xA0 comes back as C2 A0 and passes.
    const std::string utf8 = Cp1254ToUtf8(std::string(1, char(ch)));
    // The bytes the code page leaves undefined come back as C1 controls.
    return !(utf8.size() == 2 && uint8_t(utf8[0]) == 0xC2 && uint8_t(utf8[1]) < 0xA0);
}

// Walks the bytes one sequence at a time. hasNonAscii lets the caller tell real UTF-8 from plain
// ASCII, which is valid too; it means something only when the result is true. Empty input is valid
// with hasNonAscii false.
bool IsValidUtf8(std::string_view bytes, bool& hasNonAscii)
{
    hasNonAscii = false;
    size_t i = 0;
    while (i < bytes.size()) {
        const uint8_t c = uint8_t(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        hasNonAscii = true;
        size_t n = 0;
        uint32_t cp = 0;
        // The lead byte gives the number n of continuation bytes and the top bits of the code
        // point. For C3 87, n is 1 and cp starts as 3; the loop below makes it (3 << 6) | 7 =
        // 0xC7.
        if ((c & 0xE0) == 0xC0) {
            n = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        for (size_t k = 1; k <= n; ++k) {
            // A sequence cut off by the end of the input makes the whole input invalid.
            if (i + k >= bytes.size())
                return false;
            const uint8_t d = uint8_t(bytes[i + k]);
            if ((d & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
        static constexpr uint32_t kSmallest[4] = {0, 0x80, 0x800, 0x10000};
        // n is 1 to 3 here and picks the smallest value that needs that many continuation bytes.
        // C0 80 decodes to 0, which is below 0x80, so it is refused as overlong.
        if (cp < kSmallest[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

} // namespace

// Returns the dialog installed before, so that a caller can put it back later. The two setters
// below work the same way.
TextSettingsDialog SetTextSettingsDialog(TextSettingsDialog dialog)
{
    return std::exchange(g_settingsDialog, dialog);
}
bool RunTextSettingsDialog(CDrawWnd* window)
{
    return g_settingsDialog && g_settingsDialog(window);
}
ChangeTextDialog SetChangeTextDialog(ChangeTextDialog dialog)
{
    return std::exchange(g_changeDialog, dialog);
}
// The dialog gets the texts themselves and changes them in place; a caller that needs the old
// state must copy it first.
bool RunChangeTextDialog(const std::vector<CText*>& texts)
{
    return g_changeDialog && g_changeDialog(texts);
}
TextFileChooser SetTextFileChooser(TextFileChooser chooser)
{
    return std::exchange(g_fileChooser, chooser);
}
bool ChooseTextFile(std::string& path)
{
    return g_fileChooser && g_fileChooser(path);
}

// Works on single bytes whose result is then read as code page 1254, so it must not be applied to
// UTF-8 text. Bytes without a case pass unchanged, and a tab becomes a space.
unsigned char ConvertTurkishDosByte(unsigned char byte)
{
    switch (byte) {
    case 0x80: return 0xC7;
    case 0x81: return 0xFC;
    case 0x87: return 0xE7;
    case 0x8D: return 0xFD;
    case 0x94: return 0xF6;
    case 0x98: return 0xDD;
    case 0x99: return 0xD6;
    case 0x9A: return 0xDC;
    case 0x9E: return 0xDE;
    case 0x9F: return 0xFE;
    case 0xA6: return 0xD0;
    case 0xA7: return 0xF0;
    case 0x09: return 0x20;
    default: return byte;
    }
}

// Leaves the output text untouched when it returns false. An empty file is a success and gives an
// empty text.
bool ReadTextFile(const std::string& path, bool convertTurkish, std::string& text)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    // tellg gives -1 on failure, so the sign is tested before the size is converted to unsigned
    // and compared with the limit.
    if (size < 0 || uint64_t(size) > kMaxImportTextBytes)
        return false;
    file.seekg(0, std::ios::beg);
    std::string bytes(size_t(size), '\0');
    if (size > 0 && !file.read(bytes.data(), size))
        return false;

    // Line ends become carriage returns; NUL and byte 5 go.
    std::string lines;
    lines.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        // Byte 5 would be taken for a line break once the text is stored in a "TEXT" block, so it
        // cannot stay in the string.
        if (c == '\0' || c == CText::kStoredLineBreak)
            continue;
        if (c == '\r') {
            // CR LF counts as one break: "A\r\nB\nC" becomes "A\rB\rC".
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            lines += CText::kLineBreak;
        } else if (c == '\n') {
            lines += CText::kLineBreak;
        } else {
            lines += c;
        }
    }
    // The final line end of a file would otherwise add an empty last line. Only one is dropped, so
    // "A\r\r" keeps one break.
    if (!lines.empty() && lines.back() == CText::kLineBreak)
        lines.pop_back();

    bool hasNonAscii = false;
    // Bytes that form valid UTF-8 with at least one non-ASCII character are taken as UTF-8;
    // everything else is read as single bytes below. The byte table would break multi-byte
    // sequences, so this branch repeats only its change of tabs to spaces.
    if (IsValidUtf8(lines, hasNonAscii) && hasNonAscii) {
        if (convertTurkish)
            for (char& c : lines)
                if (c == '\t')
                    c = ' ';
        // Only what the code page holds stays; the rest becomes "?".
        text = Cp1254ToUtf8(Utf8ToCp1254(lines));
        return true;
    }
    if (convertTurkish)
        for (char& c : lines)
            c = char(ConvertTurkishDosByte(uint8_t(c)));
    text = Cp1254ToUtf8(lines);
    return true;
}

// Wipes the text, replaces its content and height, and draws it again, in that order, so that the
// erasing still meets the old state. The lines {"A", "B"} are stored as "A\rB"; an empty list
// gives an empty text. A text without a window skips only the bracketing calls.
void StoreEditedText(CText& text, const std::vector<std::string>& lines, double height)
{
    CDrawWnd* window = text.GetWindow();
    if (window)
        window->BeginDeviceDraw();
    text.Erase();
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i != 0)
            joined += CText::kLineBreak;
        joined += Utf8Truncate(lines[i], kMaxEditedLineChars);
    }
    text.SetText(std::move(joined));
    text.SetLetterHeight(height);
    text.Draw();
    if (window)
        window->EndDeviceDraw();
}

// ---------------------------------------------------------------------------------------------
// TEXT

CTextCommand::CTextCommand(CDrawWnd* window, const std::string& name) : CCommand(window, name)
{
    (void)registered;
    m_cursorId = CURSOR_TEXT;
    m_contextToolbarId = TOOLBAR_TEXT;
    m_coordinateLocksApply = true;
}

CTextCommand::~CTextCommand() = default;

void CTextCommand::Start()
{
    m_objectKind = OBJ_TEXT;
    // The settings variant shows the dialog and then goes on as an ordinary TEXT command, whatever
    // the dialog returned.
    if (GetOptionWord(1) == "SETTINGS") {
        RunTextSettingsDialog(m_window);
        // Enter in the idle command repeats TEXT, not the dialog.
        m_commandId = ID_TEXT;
        m_window->SetLastRepeatableCommand(ID_TEXT);
    }
    m_text = nullptr;
    ShowStatusMessageId(IDS_PLACE);
}

void CTextCommand::FirstPoint()
{
    m_pointCount = 1;
    m_basePoint = m_cursorPoint;
    // m_owned holds the text until the direction click; m_text is a plain pointer to the same
    // object and stays in use after ownership has moved on.
    m_owned = std::make_unique<CText>(m_window);
    m_text = m_owned.get();
    m_text->SetText(std::string());
    m_text->SetVertexXY(0, m_cursorPoint.x, m_cursorPoint.y);
    // Nothing is on the screen yet, so the first Update must not try to draw an old band away.
    m_rubberBandHidden = true;
    ShowStatusMessageId(IDS_DIRECTION);
}

void CTextCommand::Update()
{
    if (!m_text)
        return;
    // The old band goes first, because DrawRubberBand uses the current points and height; after
    // the changes below it would no longer hit the same pixels.
    if (!m_rubberBandHidden)
        DrawRubberBand();
    if (m_pointCount == 1) {
        m_secondPoint = m_cursorPoint;
        m_text->SetVertexXY(1, m_cursorPoint.x, m_cursorPoint.y);
    }
    // A locked length takes precedence over the mouse. Otherwise the height is the distance from
    // vertex 0: with vertex 0 at (0, 0), a cursor at (3, 4) gives 5.
    if (m_heightDrag) {
        const COORDINATE_INPUT& input = m_window->GetCoordinateInput();
        if (input.locks[COORDINATE_INPUT::LENGTH])
            m_height = input.values[COORDINATE_INPUT::LENGTH];
        else
            m_height = std::hypot(m_cursorPoint.x - m_text->X(0), m_cursorPoint.y - m_text->Y(0));
        m_text->SetLetterHeight(m_height);
        m_squareShown = 1;
    }
    DrawRubberBand();
    m_rubberBandHidden = false;
}

void CTextCommand::NextPoint()
{
    if (!m_text)
        return;
    if (!m_rubberBandHidden)
        DrawRubberBand();
    // While nothing has been typed, a click switches dragging of the letter height on or off. The
    // direction click passes here too, and its switch is overridden by m_heightDrag = 0 further
    // down.
    if (m_text->GetText().empty()) {
        m_heightDrag = m_heightDrag ? 0 : 1;
        m_rubberBandHidden = true;
    }
    if (m_pointCount != 1)
        return;
    // The direction click: the text enters the drawing and typing begins.
    ShowStatusMessageId(IDS_TYPE);
    m_pointCount = 2;
    m_text->SetFont(GetTextDefaults().font);
    m_secondPoint = m_cursorPoint;
    m_text->SetPlanAngle(LineAngle(m_basePoint.x, m_basePoint.y, m_secondPoint.x, m_secondPoint.y));
    m_text->AssignNewId();
    // The object list takes over ownership here. m_text remains valid for typing, and Cancel has
    // to take the text out of the list again.
    m_window->GetObjects().Add(m_owned.release());
    m_text->SetTyping(true);
    m_text->SetVertexXY(1, m_secondPoint.x, m_secondPoint.y);
    m_heightDrag = 0;
    m_height = m_text->GetLetterHeight();
    m_squareShown = 1;
    DrawRubberBand();
    m_rubberBandHidden = false;
}

void CTextCommand::OnKey(uint32_t ch)
{
    if (ch == 3 || ch == 27) {
        Cancel();
        return;
    }
    // Keys become text only after the direction click and outside a height drag; in the other
    // stages the base class handles them.
    if (m_pointCount != 2 || m_heightDrag || !m_text) {
        CCommand::OnKey(ch);
        return;
    }
    if (ch == 8)
        Backspace();
    else if (ch == 13)
        Enter();
    else
        TypeCharacter(ch);
}

void CTextCommand::DrawText()
{
    COutputDevice* device = m_window->GetOutputDevice();
    if (device)
        device->Begin();
    m_text->Draw();
    if (device)
        device->End();
}

void CTextCommand::TypeCharacter(uint32_t ch)
{
    if (!IsTypableCharacter(ch)) {
        ModalDriver().Beep();
        return;
    }
    m_text->AppendText(Cp1254ToUtf8(std::string(1, char(ch))));
    m_text->SetTyping(true);
    DrawText();
    m_heightDrag = 0;
    // Removes the letter-height square after the first character.
    DrawRubberBand();
    // Cleared only after the call above, which needs it set to draw the square; from then on
    // DrawRubberBand draws nothing while typing goes on.
    m_squareShown = 0;
}

void CTextCommand::Backspace()
{
    if (m_text->GetText().empty())
        return;
    // A line break goes together with the character before it.
    if (m_text->EndsWithLineBreak())
        m_text->RemoveLastCharacter();
    // With "ab\r" the break has just gone and this removes the "b", leaving "a". With "a\r" the
    // text becomes empty.
    m_text->RemoveLastCharacter();
    m_text->SetErasePending(true);
    m_text->SetTyping(true);
    DrawText();
    if (!m_text->GetText().empty())
        return;
    // An emptied text returns to the height drag: mouse moves set the letter height again, and
    // typing resumes after a click has ended the drag. The extra drawing below wipes the cursor
    // that the previous one left.
    m_heightDrag = 1;
    m_rubberBandHidden = true;
    m_text->SetEraseAll(true);
    DrawText();
    m_text->SetEraseAll(false);
    m_text->SetTyping(false);
}

void CTextCommand::Enter()
{
    if (m_text->GetText().empty())
        return;
    // The first Enter after a character starts a new line; a second one finds the break at the end
    // and finishes. "A", Enter, Enter therefore ends as "A", because the trailing break is removed
    // below.
    if (!m_text->EndsWithLineBreak()) {
        m_text->AppendText(std::string(1, CText::kLineBreak));
        DrawText();
        return;
    }
    // Enter on an empty new line finishes the text.
    m_text->SetEraseAll(true);
    // Wiping comes before the break is removed and typing is switched off, while the text still
    // has the state in which it was last drawn.
    DrawText();
    m_text->SetEraseAll(false);
    m_text->RemoveLastCharacter();
    m_text->SetTyping(false);
    m_pointCount = 0;
    m_window->DiscardRedo();
    m_window->PushUndo(std::make_unique<CCreateUndoRecord>(m_text, true));
    COutputDevice* device = m_window->GetOutputDevice();
    if (device)
        device->Begin();
    FinishText(*m_text);
    if (device)
        device->End();
    // Wiping by drawing in the background colour leaves traces on what lay under the text
    // (grid lines, the soft edges of the letters): one repaint when the text is done.
    m_window->Invalidate();
    // Only the pointer is dropped; the text belongs to the window's object list by now.
    m_text = nullptr;
    m_done = true;
}

void CTextCommand::Cancel()
{
    if (m_text && m_pointCount == 2) {
        if (!m_rubberBandHidden)
            DrawRubberBand();
        m_text->SetEraseAll(true);
        // During a height drag the text is empty and its cursor is not shown, so there is nothing
        // to wipe.
        if (!m_heightDrag)
            DrawText();
        // Remove has to unlink the text without deleting it, since m_owned takes it back on the
        // next line and frees it below. Before the direction click the text never left m_owned.
        m_window->GetObjects().Remove(m_text);
        m_owned.reset(m_text);
        m_window->Invalidate();
    } else if (m_pointCount == 1 && !m_rubberBandHidden) {
        DrawRubberBand();
    }
    m_owned.reset();
    m_text = nullptr;
    m_pointCount = 0;
    m_done = true;
}

void CTextCommand::DrawRubberBand()
{
    if (!m_text)
        return;
    CInvertScope scope(*m_window);
    COutputDevice* device = scope.Device();
    if (!device)
        return;
    // Without a square the band is the line from the base point to the cursor, shown only until
    // the direction click; during typing nothing is drawn.
    if (!m_heightDrag && !m_squareShown) {
        if (m_pointCount != 2)
            device->DrawSolidLine(m_basePoint.x, m_basePoint.y, m_secondPoint.x, m_secondPoint.y);
        return;
    }
    const double a = m_text->GetPlanAngle() * kDegToRad;
    const double x0 = m_text->X(0), y0 = m_text->Y(0);
    // The square's base runs one letter height along the text angle: from (1, 1) with angle 0 and
    // height 2 it ends at (3, 1).
    const double x1 = x0 + m_height * std::cos(a), y1 = y0 + m_height * std::sin(a);
    double x[4], y[4];
    // The whole square on the left of the direction.
    MakeStripCorners(x, y, x0, y0, x1, y1, m_height, m_height);
    for (int i = 0; i < 4; ++i)
        device->DrawSolidLine(x[i], y[i], x[(i + 1) % 4], y[(i + 1) % 4]);
}

void CTextCommand::Redraw()
{
    // A full repaint drew the text being typed as typing draws it, its last line only: the
    // lines above it are put back.
    if (m_text && m_pointCount == 2 && m_text->IsTyping() && m_text->GetLineCount() > 0) {
        // The typing flag is off only for this one drawing; the next key again needs the last line
        // alone and the cursor.
        m_text->SetTyping(false);
        m_text->Draw();
        m_text->SetTyping(true);
    }
    CCommand::Redraw();
}

// ---------------------------------------------------------------------------------------------
// CHANGE TEXT

CChangeTextCommand::CChangeTextCommand(CDrawWnd* window, const std::string& name)
    : CCommand(window, name)
{
    m_cursorId = CURSOR_SELECTION;
}

void CChangeTextCommand::Start()
{
    m_objectKind = OBJ_TEXT;
    BeginSelection({OBJ_TEXT});
    ShowStatusMessageId(IDS_SELECT);
}

void CChangeTextCommand::ObjectsSelected()
{
    m_done = true;
    std::vector<CText*> texts;
    // The type test protects the cast below and also skips null entries.
    for (CDrawObject* object : GetSelectedObjects())
        if (object && object->GetType() == OBJ_TEXT)
            texts.push_back(static_cast<CText*>(object));
    if (texts.empty())
        return;
    m_window->DiscardRedo();
    m_window->PushUndo(std::make_unique<CCaptionUndoRecord>(IDS_UNDO));
    std::vector<std::unique_ptr<CDrawObject>> copies;
    copies.reserve(texts.size());
    // The copies hold the state before the edit, so they are made before the dialog changes the
    // texts in place. Each text is deselected before it is cloned.
    for (CText* text : texts) {
        text->Deselect(true);
        copies.push_back(text->Clone());
    }
    if (RunChangeTextDialog(texts)) {
        m_window->BeginDeviceDraw();
        for (CText* text : texts)
            FinishText(*text);
        m_window->EndDeviceDraw();
    }
    // Pushed whatever the dialog returned. The copies sit between two caption records, which makes
    // the group of three numbered below.
    m_window->PushUndo(std::make_unique<CObjectEditUndoRecord>(std::move(copies)));
    m_window->PushUndo(std::make_unique<CCaptionUndoRecord>(IDS_UNDO));
    m_window->NumberUndoGroup(3);
}

// ---------------------------------------------------------------------------------------------
// IMPORTTEXT

CImportTextCommand::CImportTextCommand(CDrawWnd* window, const std::string& name)
    : CCommand(window, name)
{
    m_cursorId = CTextCommand::CURSOR_TEXT;
    m_contextToolbarId = CTextCommand::TOOLBAR_TEXT;
    m_coordinateLocksApply = true;
}

CImportTextCommand::~CImportTextCommand() = default;

void CImportTextCommand::Start()
{
    m_objectKind = OBJ_TEXT;
    m_text.reset();
    std::string path;
    if (!ChooseTextFile(path)) {
        m_done = true;
        return;
    }
    m_window->SetCursorId(CURSOR_READING);
    const bool convert =
        TheSettings().Record(DRAFTING_DEFAULTS).GetByte(DraftingField::ConvertTurkish) != 0;
    const bool read = ReadTextFile(path, convert, m_contents);
    m_window->SetCursorId(m_cursorId);
    if (!read) {
        // Nothing to place; the command waits to be cancelled.
        MessageBoxRes(IDS_BAD_FILE, MB_ICONINFORMATION);
        return;
    }
    m_haveContents = true;
    // Must be counted before FirstPoint, which moves the contents into the text.
    m_lineBreaks = int32_t(std::count(m_contents.begin(), m_contents.end(), CText::kLineBreak));
    // Called directly, so the text hangs from the cursor without a first click.
    FirstPoint();
}

void CImportTextCommand::FirstPoint()
{
    if (!m_haveContents)
        return;
    m_pointCount = 1;
    m_rubberBandHidden = true;
    m_text = std::make_unique<CText>(m_window);
    m_text->SetText(std::move(m_contents));
    // A moved-from string has an unspecified value, so it is emptied explicitly. With
    // m_haveContents false, a further call returns early and keeps the text already being placed.
    m_contents.clear();
    m_haveContents = false;
    m_text->SetPlanAngle(0.0);
    ShowStatusMessageId(CTextCommand::IDS_PLACE);
}

void CImportTextCommand::Update()
{
    if (!m_text)
        return;
    if (!m_rubberBandHidden)
        DrawRubberBand();
    // In the first stage the whole text follows the cursor; in the second only the direction point
    // moves, and DrawRubberBand turns the text towards it.
    if (m_pointCount == 1) {
        // The text hangs from the cursor: the top of its first line there.
        m_text->SetVertexXY(0, m_cursorPoint.x, m_cursorPoint.y - GetTextDefaults().height);
    } else if (m_pointCount == 2) {
        m_secondPoint = m_cursorPoint;
    }
    DrawRubberBand();
    m_rubberBandHidden = false;
}

void CImportTextCommand::NextPoint()
{
    if (!m_text)
        return;
    if (!m_rubberBandHidden)
        DrawRubberBand();
    m_rubberBandHidden = true;
    if (m_pointCount == 1) {
        m_basePoint = m_cursorPoint;
        // Vertex 0 lies on the baseline, so it goes one default letter height below the click: y =
        // 10 with a height of 0.5 gives 9.5. The direction is still measured from the click
        // itself, kept in m_basePoint.
        m_text->SetVertexXY(0, m_cursorPoint.x, m_cursorPoint.y - GetTextDefaults().height);
        m_pointCount = 2;
        ShowStatusMessageId(CTextCommand::IDS_DIRECTION);
        return;
    }
    m_secondPoint = m_cursorPoint;
    m_text->SetPlanAngle(
        LineAngle(m_basePoint.x, m_basePoint.y, m_secondPoint.x, m_secondPoint.y));
    m_text->AssignNewId();
    // Ownership passes to the object list; the local pointer serves the undo record and the
    // drawing that follow.
    CText* text = m_text.release();
    m_window->GetObjects().Add(text);
    m_pointCount = 0;
    m_window->DiscardRedo();
    m_window->PushUndo(std::make_unique<CCreateUndoRecord>(text, true));
    m_window->BeginDeviceDraw();
    FinishText(*text);
    m_window->EndDeviceDraw();
    m_done = true;
}

void CImportTextCommand::Cancel()
{
    if (m_text && !m_rubberBandHidden && m_pointCount != 0)
        DrawRubberBand();
    // The text joins the drawing only with the last click, so until then this frees it and nothing
    // has to be taken out of the object list.
    m_text.reset();
    m_contents.clear();
    m_haveContents = false;
    m_pointCount = 0;
    m_done = true;
}

void CImportTextCommand::DrawRubberBand()
{
    if (!m_text)
        return;
    // In the direction stage drawing also sets the text's angle from m_secondPoint. The call that
    // removes a box must therefore come before m_secondPoint changes, as in Update and NextPoint.
    CInvertScope scope(*m_window);
    if (!scope.Device())
        return;
    if (m_pointCount == 2)
        m_text->SetPlanAngle(
            LineAngle(m_basePoint.x, m_basePoint.y, m_secondPoint.x, m_secondPoint.y));
    DrawBox(*scope.Device(), *m_text);
}
