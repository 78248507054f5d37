/*
 * Sets up and tears down the program around one application object. The constructor publishes
 * itself, fills the colour and pen tables and installs its members as the hosts other subsystems
 * call; the destructor undoes this after the main frame is gone. InitInstance() finds the program
 * folder, reads the settings from it and then builds and shows the frame, in that order, because
 * the settings path depends on the folder. Reading and writing settings go through one content
 * block that is copied to or from the global settings, the pen table and the layer table.
 */
#include "app/DesignerApp.h"

#include "app/AboutDlg.h"
#include "app/ArrayProgressDlg.h"
#include "app/MainFrame.h"
#include "app/SectionProgressDlg.h"
#include "widgets/RunModal.h"
#include "app/ToolbarManager.h"
#include "geometry/ColorPalette.h"
#include "utilities/FileRoutines.h"
#include "utilities/MessageBoxes.h"
#include "model/LayerTable.h"
#include "platform/Cp1254.h"
#include "platform/ModalDriver.h"
#include "platform/StringTable.h"

#include <cassert>
#include <filesystem>
#include <system_error>

namespace {
CDesignerApp* g_app = nullptr;
}

CDesignerApp::CDesignerApp()
{
    assert(!g_app && "one application object only");
    g_app = this;
    FillColorTable();
    m_penThickness.fill(0.5);
    // The hosts and switches are handed out as pointers to members, so they are valid only while
    // this object lives; the destructor takes them back.
    SetProjectHost(&m_projectHost);
    SetDialogKitHost(&m_dialogKitHost);
    SetStairSwitches(&m_stairSwitches);
    m_previousSectionProgress = SetSectionProgressFactory(&MakeSectionProgressDlg);
    m_previousArrayProgress = SetArrayProgressMaker(&MakeArrayProgressDlg);
}

void CDesignerApp::FillColorTable()
{
    for (int i = 0; i < kColorCount; ++i) {
        uint8_t r = 0, g = 0, b = 0;
        ColorIndexToRGB(i, r, g, b);
        // Red goes in the low byte: r = 255, g = 128, b = 0 gives 0x000080FF.
        m_colorTable[size_t(i)] = uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
    }
}

CDesignerApp::~CDesignerApp()
{
    ExitInstance();
    if (g_app == this)
        g_app = nullptr;
    // A host is cleared only if it is still this object's own; one installed since then stays.
    if (&ProjectHost() == &m_projectHost)
        SetProjectHost(nullptr);
    if (DialogKitHost() == &m_dialogKitHost)
        SetDialogKitHost(nullptr);
    if (&::StairSwitches() == &m_stairSwitches)
        SetStairSwitches(nullptr);
    SetSectionProgressFactory(m_previousSectionProgress);
    SetArrayProgressMaker(m_previousArrayProgress);
}

std::string CDesignerApp::LoadStringAlloc(int id) const
{
    return ResText(id);
}

void CDesignerApp::LoadStringTo(int id, std::string& buffer) const
{
    buffer = Utf8Truncate(ResText(id), 255);
}

void CDesignerApp::SetMessageOwner(QWidget* window)
{
    SetMessageOwnerWindow(window);
}

void CDesignerApp::ResetMessageOwner()
{
    SetMessageOwnerWindow(nullptr);
}

void CDesignerApp::SetLayerTable(std::unique_ptr<CLayerTable> table)
{
    m_layerTable = std::move(table);
}

void CDesignerApp::SetMainFrame(CMainFrame* frame)
{
    m_pMainFrame = frame;
    SetMainFrameWindow(frame);
}

namespace {

std::string CurrentFolder()
{
    std::error_code error;
    std::string folder = std::filesystem::current_path(error).string();
    return error ? std::string() : folder;
}

std::string ProgramFileFolder()
{
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : exe.parent_path().string();
}

} // namespace

std::string CDesignerApp::SettingsPath(const std::string& name, bool inProgramFolder) const
{
    if (!inProgramFolder)
        return name;
    return m_programFolder.empty() ? name : m_programFolder + "/" + name;
}

SettingsReadResult CDesignerApp::ReadSettingsFile(const std::string& name, bool inProgramFolder,
                                                  bool showFormatMessage)
{
    const std::string path = SettingsPath(name, inProgramFolder);
    SETTINGS_FILE_CONTENT content;
    const SettingsReadResult result = ::ReadSettingsFile(path, content);
    if (result != SettingsReadResult::Read) {
        if (showFormatMessage && result != SettingsReadResult::Missing) {
            std::string text;
            FormatResString(text, 22940, path.c_str());
            MessageBoxText(text, MB_ICONINFORMATION);
        }
        return result;
    }
    // The file was read whole: only now does anything change.
    m_startFolder = content.startFolder;
    TheSettings() = content.settings;
    TheSettingsExtra() = content.extra;
    TheGeneralOptions() = content.options;
    std::copy(content.pens.begin(), content.pens.end(), m_penThickness.begin());
    // The table held before is destroyed here, so pointers taken earlier from GetLayerTable() must
    // not be used afterwards.
    m_layerTable = std::move(content.layers);
    return result;
}

bool CDesignerApp::WriteSettingsFile(const std::string& name, bool inProgramFolder)
{
    SETTINGS_FILE_CONTENT content;
    // Changes even if the write below fails. If the current folder cannot be read this is empty,
    // and InitInstance() then changes no folder.
    m_startFolder = Utf8Truncate(CurrentFolder(), 259);
    content.startFolder = m_startFolder;
    content.settings = TheSettings();
    content.extra = TheSettingsExtra();
    content.options = TheGeneralOptions();
    std::copy(m_penThickness.begin(), m_penThickness.end(), content.pens.begin());
    content.layers = m_layerTable ? m_layerTable->Clone() : nullptr;
    return ::WriteSettingsFile(SettingsPath(name, inProgramFolder), content);
}

bool CDesignerApp::InitInstance(int showState)
{
    m_programFolder = FindProgramFolder(CurrentFolder(), ProgramFileFolder());
    ::SetProgramFolder(m_programFolder);
    m_startupSettings = ReadSettingsFile(kSettingsFileName, true, false);

    if (!m_startFolder.empty()) {
        std::error_code error;
        // A start folder that no longer exists is no error: the current folder just stays as it
        // was.
        std::filesystem::current_path(m_startFolder, error);
    }
    m_ownedFrame = std::make_unique<CMainFrame>();
    CMainFrame* frame = m_ownedFrame.get();
    frame->OnCreate();
    // The requested state is mapped first: 1 becomes 3 and so reaches the default branch, while 0
    // leaves the frame unshown.
    switch (FrameShowState(showState)) {
    case 0: break;
    case 7: frame->showMinimized(); break;
    default: frame->showMaximized(); break;
    }
    frame->CreateShortcutManager();
    ReadImageMenuItems(frame->ImageMenuItems());
    if (!m_layerTable)
        m_layerTable = std::make_unique<CLayerTable>();
    return true;
}

void CDesignerApp::ExitInstance()
{
    // Does nothing on a second call, as when the destructor runs after an explicit exit.
    m_ownedFrame.reset();
}

void CDesignerApp::OnHelpContents()
{
    MessageBoxRes(22523, MB_ICONINFORMATION);
}

void CDesignerApp::OnAbout()
{
    CAboutDlg dialog(m_pMainFrame);
    RunModal(dialog);
}

CDesignerApp& TheApp()
{
    // The check is gone in builds with NDEBUG, so code that may run without an application asks
    // HasApp() first.
    assert(g_app);
    return *g_app;
}

bool HasApp() { return g_app != nullptr; }
