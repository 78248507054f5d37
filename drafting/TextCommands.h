#pragma once
// The text commands: TEXT (and TEXT SETTINGS) places a text and takes what is typed straight
// into the drawing; CHANGE TEXT edits the wording and letter height of selected texts in a
// dialog; IMPORTTEXT reads a text file into one text and lets the user place and turn it.
//
// Their dialogs live in drafting/dialogs/ and install themselves here.

#include "model/Command.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CText;

// ---- dialogs, installed by the application ----
// The text settings dialog on the text defaults; true on OK.
using TextSettingsDialog = bool (*)(CDrawWnd* window);
// Each setter returns the one installed before.
TextSettingsDialog SetTextSettingsDialog(TextSettingsDialog dialog);
bool RunTextSettingsDialog(CDrawWnd* window);
// The change-text dialog over the texts, in order; true on OK.
using ChangeTextDialog = bool (*)(const std::vector<CText*>& texts);
ChangeTextDialog SetChangeTextDialog(ChangeTextDialog dialog);
bool RunChangeTextDialog(const std::vector<CText*>& texts);
// Asks for the text file to import; true with the chosen path.
using TextFileChooser = bool (*)(std::string& path);
TextFileChooser SetTextFileChooser(TextFileChooser chooser);
bool ChooseTextFile(std::string& path);

// ---- reading a text file ----
// Files larger than this are refused.
inline constexpr size_t kMaxImportTextBytes = 1024 * 1024;
// The contents of a text file as one text (UTF-8, lines separated by carriage returns, the
// last line break dropped). CR LF, LF and a lone CR end a line; NUL bytes (and byte 5, which
// the files use for line breaks) are dropped. A valid UTF-8 file holding non-ASCII text is read
// as UTF-8, characters that code page 1254 cannot hold becoming "?"; any other file is read as
// code page 1254 bytes, the Turkish DOS characters converted when convertTurkish is set. With
// convertTurkish a tab becomes a blank. False when the file cannot be read or is too large.
bool ReadTextFile(const std::string& path, bool convertTurkish, std::string& text);
// The Turkish DOS (857) byte of the table turned into its code page 1254 byte, and tab into a
// blank; any other byte unchanged.
unsigned char ConvertTurkishDosByte(unsigned char byte);

// ---- the change-text dialog's store ----
// The text takes the edited lines (each cut to 1,022 characters) and the letter height; it is
// erased from the screen before and drawn after.
void StoreEditedText(CText& text, const std::vector<std::string>& lines, double height);

class CTextCommand : public CCommand {
public:
    enum : int32_t {
        ID_TEXT = 12980,
        ID_TEXT_SETTINGS = 13010,
        CURSOR_TEXT = 24070,
        TOOLBAR_TEXT = 15111,
        IDS_PLACE = 21670,
        IDS_DIRECTION = 21680,
        IDS_TYPE = 22810,
    };

    CTextCommand(CDrawWnd* window, const std::string& name);
    ~CTextCommand() override;

    void Start() override;
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;
    void OnKey(uint32_t ch) override;
    void Cancel() override;
    void DrawRubberBand() override;
    void Redraw() override;

    // The text being made (null before the first click and after the command let it go).
    CText* GetText() const { return m_text; }
    bool IsHeightDrag() const { return m_heightDrag != 0; }
    double GetHeight() const { return m_height; }

private:
    void TypeCharacter(uint32_t ch);
    void Backspace();
    void Enter();
    // Draws the text with the flags set, between the device's Begin and End.
    void DrawText();

    CText* m_text = nullptr;
    // Owns the text until it enters the drawing.
    std::unique_ptr<CText> m_owned;
    uint8_t m_heightDrag = 0;
    uint8_t m_squareShown = 0;
    double m_height = 0.0;
};

class CChangeTextCommand : public CCommand {
public:
    enum : int32_t { ID_CHANGE_TEXT = 12480, IDS_SELECT = 22800, IDS_UNDO = 3280 };

    CChangeTextCommand(CDrawWnd* window, const std::string& name);

    void Start() override;
    void ObjectsSelected() override;
};

class CImportTextCommand : public CCommand {
public:
    enum : int32_t { ID_IMPORT_TEXT = 13780, CURSOR_READING = 24470, IDS_BAD_FILE = 20130 };

    CImportTextCommand(CDrawWnd* window, const std::string& name);
    ~CImportTextCommand() override;

    // Asks for the file and reads it; placing begins (FirstPoint) once it is read.
    void Start() override;
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;
    void Cancel() override;
    void DrawRubberBand() override;

    CText* GetText() const { return m_text.get(); }

private:
    std::unique_ptr<CText> m_text;
    std::string m_contents;
    bool m_haveContents = false;
    int32_t m_lineBreaks = 0;
};
