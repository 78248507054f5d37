#pragma once
// The application object: one per program, reachable from everywhere through TheApp().
// Later subsystems add their fields here (settings blocks, colour and pen tables,
// layer table, the open project).

#include "app/AppDialogKitHost.h"
#include "app/AppProjectHost.h"
#include "app/PrintView.h"
#include "app/SettingsFile.h"
#include "render/PreviewCamera.h"
#include "stair/StairSwitches.h"
#include "render/SectionJob.h"
#include "editing/ArrayDuplication.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class QWidget;
class CMainFrame;
class CLayerTable;

class CDesignerApp {
public:
    CDesignerApp();
    ~CDesignerApp();
    CDesignerApp(const CDesignerApp&) = delete;
    CDesignerApp& operator=(const CDesignerApp&) = delete;

    // The text of a string id, at most 511 characters; empty for an unknown id.
    std::string LoadStringAlloc(int id) const;
    // Copies the text of a string id, at most 255 characters, into the buffer.
    void LoadStringTo(int id, std::string& buffer) const;

    // Message boxes and the progress dialog are owned by this window until reset.
    void SetMessageOwner(QWidget* window);
    // The owner becomes the main frame again.
    void ResetMessageOwner();

    // Number of colour indexes (0..500) of the colour and pen thickness tables.
    static constexpr int kColorCount = 501;
    // The colour of an index as red, green and blue bytes (0x00BBGGRR); an index outside
    // 0..500 is taken as the nearest end.
    uint32_t GetColorRef(int index) const { return m_colorTable[ClampColorIndex(index)]; }
    static int ClampColorIndex(int index) { return index < 0 ? 0 : index >= kColorCount ? kColorCount - 1 : index; }
    // Millimetres of the printed pen of each colour index (0.5 at start).
    double GetPenThickness(int index) const { return m_penThickness[ClampColorIndex(index)]; }
    void SetPenThickness(int index, double mm) { m_penThickness[ClampColorIndex(index)] = mm; }
    std::array<double, kColorCount>& PenThicknessTable() { return m_penThickness; }

    // The camera of each kind of 3D preview (PREVIEW_KIND), kept while the program runs;
    // null for an unknown kind.
    PREVIEW_CAMERA* PreviewCamera(int kind)
    {
        return kind >= 0 && kind < kPreviewKinds ? &m_previewCameras[size_t(kind)] : nullptr;
    }

    // The stair node display and node-drag switches (all off at start), which stairs draw by.
    STAIR_SWITCHES& StairSwitches() { return m_stairSwitches; }

    // The application's layer table (new drawing windows copy it); null until the settings
    // file gives one or an empty table is made at start-up.
    CLayerTable* GetLayerTable() const { return m_layerTable.get(); }
    void SetLayerTable(std::unique_ptr<CLayerTable> table);

    // The print view: lays pages out and prints the window to print.
    CPrintView& PrintView() { return m_printView; }

    // The folder the program's files lie in (no trailing separator), and the folder the user
    // last worked in (made current at start-up).
    const std::string& GetProgramFolder() const { return m_programFolder; }
    const std::string& GetStartFolder() const { return m_startFolder; }

    // Reads a settings file (in the program folder when the flag is set) and takes its blocks,
    // pen table and layer table only when the whole file was read. With the message flag a
    // file of another kind is reported with message 22940 and a damaged one likewise.
    SettingsReadResult ReadSettingsFile(const std::string& name, bool inProgramFolder, bool showFormatMessage);
    // Writes the settings as they are now; the current folder becomes the start folder. False
    // (the previous file kept) when it cannot be written.
    bool WriteSettingsFile(const std::string& name, bool inProgramFolder);
    // The result of the read at construction (a damaged file is reported once the frame shows).
    SettingsReadResult StartupSettingsResult() const { return m_startupSettings; }

    // Start-up after construction: the start folder becomes current, the main frame is made
    // and shown (maximised unless the state is hidden or minimised), the shortcuts and the
    // image-menu items are read, and an empty layer table is made when the file gave none.
    // Show states: 0 hidden, 1 normal, 3 maximised, 7 minimised and not active.
    bool InitInstance(int showState = 1);
    // Destroys the main frame (after its close handler ran).
    void ExitInstance();

    CMainFrame* MainFrame() const { return m_pMainFrame; }
    // Set when the main frame is created, cleared when it is destroyed.
    void SetMainFrame(CMainFrame* frame);

    // The show state the frame gets for a requested one: hidden and minimised stay, any other
    // state becomes maximised.
    static int FrameShowState(int requested) { return requested == 0 || requested == 7 ? requested : 3; }

    // Help contents: the program has no help file; it says so.
    void OnHelpContents();
    void OnAbout();

private:
    void FillColorTable();
    std::string SettingsPath(const std::string& name, bool inProgramFolder) const;

    std::string m_programFolder;
    std::string m_startFolder;
    SettingsReadResult m_startupSettings = SettingsReadResult::Missing;
    std::unique_ptr<CMainFrame> m_ownedFrame;

    CMainFrame* m_pMainFrame = nullptr;
    std::array<uint32_t, kColorCount> m_colorTable{};
    std::array<double, kColorCount> m_penThickness{};
    std::unique_ptr<CLayerTable> m_layerTable;
    STAIR_SWITCHES m_stairSwitches;
    std::array<PREVIEW_CAMERA, kPreviewKinds> m_previewCameras{DoorWindowPreviewCamera(), StairPreviewCamera()};
    // The project reaches the tables above through it.
    CAppProjectHost m_projectHost;
    // The dialog kit reaches the colour and pen tables and the active drawing widget through it.
    CAppDialogKitHost m_dialogKitHost;
    // The section runs' progress that was installed before this application.
    SectionProgressFactory m_previousSectionProgress = nullptr;
    ArrayProgressMaker m_previousArrayProgress = nullptr;
    CPrintView m_printView;
};

// The application object; exactly one exists while the program runs.
CDesignerApp& TheApp();
bool HasApp();
