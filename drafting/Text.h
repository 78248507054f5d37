#pragma once
// CText: a text of one or more lines (type 3) written from an insertion point (vertex 0) along
// the plan angle, in its own font, letter height, line spacing and colour. Lines are separated
// by carriage returns in the text; each line stands one letter height plus the line spacing
// below the previous one (to the right of the text direction).
//
// While the TEXT command types into it, a text shows a "_" cursor after its last character,
// draws only its last line, and can wipe a removed character by drawing the longer line again
// in the background colour, so that typing never needs a full repaint.
//
// Its binary record follows the base record (font, text, flags, line count, sizes, cursor);
// its GPD2 block is "TEXT", where line breaks are written as the byte 5.

#include "model/DrawObject.h"
#include "platform/LogFont.h"

#include <cstdint>
#include <memory>
#include <string>

class GPD_FILE;
class ZEL_FILE;
struct TEXT_ITEM;

// The defaults that new texts take, kept in the drafting defaults of the program's settings.
// The colour is the one field that the plain drafting objects share.
struct TEXT_DEFAULTS {
    LOGFONT font;
    double height = 0.5;
    int32_t colour = 1;
    double lineSpacing = 0.2;
};
TEXT_DEFAULTS GetTextDefaults();
void SetTextDefaults(const TEXT_DEFAULTS& defaults);

class CText : public CDrawObject {
public:
    // The line break of the text in memory.
    static constexpr char kLineBreak = '\r';
    // How a line break is written in a "TEXT" block.
    static constexpr char kStoredLineBreak = 5;

    // An empty text with the text defaults, no id yet.
    explicit CText(CDrawWnd* window);
    // Reads the record that follows the type code; a damaged record leaves the stream damaged.
    CText(ZEL_FILE& file, CDrawWnd* window);
    ~CText() override;
    static std::unique_ptr<CDrawObject> ReadFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                     int32_t typeCode);
    // The "TEXT" block that is the file's current block, read and added to the window.
    static CDrawObject* CreateFromGpd(GPD_FILE& file, CDrawWnd* window);
    void ReadKeywords(const GPD_FILE& file);

    // ---- the text ----
    const std::string& GetText() const { return m_text; }
    // Takes the text (UTF-8, lines separated by carriage returns); the line count follows it.
    void SetText(std::string text);
    // Appends one character (UTF-8) or a line break.
    void AppendText(const std::string& utf8);
    // Removes the last character; false for an empty text.
    bool RemoveLastCharacter();
    bool EndsWithLineBreak() const { return !m_text.empty() && m_text.back() == kLineBreak; }
    // Number of line breaks; the text has one line more.
    int32_t GetLineCount() const { return m_lineCount; }
    // Line i (from 0) without its line break; empty beyond the last line.
    std::string GetLine(int32_t i) const;

    const LOGFONT& GetFont() const { return m_font; }
    void SetFont(const LOGFONT& font) { m_font = font; }
    double GetLetterHeight() const { return m_letterHeight; }
    void SetLetterHeight(double height) { m_letterHeight = height; }
    double GetLineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(double spacing) { m_lineSpacing = spacing; }

    // ---- the typing state ----
    bool IsTyping() const { return m_typing != 0; }
    void SetTyping(bool on) { m_typing = on ? 1 : 0; }
    // The next drawing first wipes the last line with the character that was removed.
    void SetErasePending(bool on) { m_erasePending = on ? 1 : 0; }
    bool IsErasePending() const { return m_erasePending != 0; }
    // The next drawing wipes every line and the cursor and draws nothing.
    void SetEraseAll(bool on) { m_eraseAll = on ? 1 : 0; }
    bool IsEraseAll() const { return m_eraseAll != 0; }
    const std::string& GetLastCharacter() const { return m_lastCharacter; }
    POINT2D GetCursor() const { return {m_cursorX, m_cursorY}; }

    // The start of line i's baseline.
    POINT2D LineStart(int32_t i) const;
    // The corners of the box over all lines: left start, right start, right end, left end
    // (left is above the first baseline, by one letter height). GetBox() is the object's
    // bounding box, as for every object.
    void GetBox(POINT2D corners[4]) const;
    using CDrawObject::GetBox;

    void Draw() override;
    void DrawRubberBand() override;
    void DrawGrips() override;
    std::unique_ptr<CDrawObject> Clone() const override;
    void Rotate(double angle, const POINT2D* centre) override;
    void StoreDefaults() override;
    void LoadDefaults() override;
    bool GetSegment(SEGMENT2D* segment) const override;
    void Write(ZEL_FILE* file, GPD_FILE* text) const override;

private:
    // An item for line i at its baseline start, in the text's font, height and angle.
    void FillItem(TEXT_ITEM& item, int32_t i, const char* text, int32_t length) const;
    void CountLines();

    LOGFONT m_font;
    std::string m_text;
    uint8_t m_erasePending = 0;
    int32_t m_lineCount = 0;
    double m_letterHeight = 0.5;
    uint8_t m_typing = 0;
    uint8_t m_eraseAll = 0;
    // The character the last drawing found at the end of the text (UTF-8; not stored).
    std::string m_lastCharacter;
    double m_cursorX = 0.0;
    double m_cursorY = 0.0;
    double m_lineSpacing = 0.2;
};

// A new text in the window made from a text item (the 2D transfer): vertex 0 at the item's
// start moved to its baseline, vertex 1 one unit further along the angle; colour, font, height
// and angle from the item, a new id, added to the window and brought up to date. Null for an
// item without text.
CText* CreateTextObject(CDrawWnd* window, TEXT_ITEM item);
