// The project file: reading a project (CProject(loadSettings, path)) and saving it
// (CProject::Save).

#include "model/Project.h"

#include "utilities/FileRoutines.h"
#include "utilities/MessageBoxes.h"
#include "model/DrawObject.h"
#include "model/LayerTable.h"
#include "model/ModelLimitGuard.h"
#include "model/ProjectHost.h"
#include "model/SafeFileSave.h"
#include "model/Settings.h"
#include "model/Story.h"
#include "model/TypeCodes.h"
#include "model/ZelFile.h"
#include "platform/ModalDriver.h"
#include "platform/StatusBar.h"
#include "platform/StringTable.h"
#include "platform/WaitCursor.h"
#include "model/DrawWnd.h"


// What a read takes from the file for the program: it takes effect only when the whole file
// was read.
struct CProject::READ_GLOBALS {
    CSettings settings;
    CSettingsExtra settingsExtra;
    CProjectHost::PEN_TABLE pens{};
    std::unique_ptr<CLayerTable> layers;
    int32_t lightCounter = 0;
    int32_t lightSecondCounter = 0;
};

namespace {

// Puts the settings read from a file in force while the windows and objects of the file
// are made (they seed themselves from the settings), and the program's own back unless the
// read is committed.
class CSettingsInForce {
public:
    CSettingsInForce(const CSettings& settings, const CSettingsExtra& extra)
        : m_settings(TheSettings()), m_extra(TheSettingsExtra())
    {
        TheSettings() = settings;
        TheSettingsExtra() = extra;
    }
    ~CSettingsInForce()
    {
        if (!m_committed) {
            TheSettings() = m_settings;
            TheSettingsExtra() = m_extra;
        }
    }
    CSettingsInForce(const CSettingsInForce&) = delete;
    CSettingsInForce& operator=(const CSettingsInForce&) = delete;
    void Commit() { m_committed = true; }

private:
    CSettings m_settings;
    CSettingsExtra m_extra;
    bool m_committed = false;
};

bool StreamOk(const ZEL_FILE& file)
{
    return file.GetError() == ZEL_FILE::ERR_NONE;
}

} // namespace

// ---- reading ----------------------------------------------------------------------------

CProject::CProject(bool loadSettings, const std::string& path, bool reportUnreadable) : m_path(path)
{
    ZEL_FILE file(path, ZEL_FILE::MODE_READ, kFileHeader, false);
    READ_GLOBALS globals;
    bool ok = StreamOk(file) && file.IsOpen();
    std::unique_ptr<CSettingsInForce> inForce;
    if (ok && loadSettings) {
        ok = globals.settings.Read(file) && globals.settingsExtra.Read(file) &&
             globals.settings.SizesInRange();
        for (double& pen : globals.pens)
            ok = ok && file.ReadDouble(pen);
        if (ok)
            inForce = std::make_unique<CSettingsInForce>(globals.settings, globals.settingsExtra);
    } else if (ok) {
        ok = file.Skip(kRawBlocksSize);
    }
    ok = ok && ReadFile(file, globals);
    file.Close();
    if (!ok) {
        // Nothing of the program changes: the settings go back (inForce), the tables read
        // are dropped, and the caller discards the project without stories.
        inForce.reset();
        m_stories.clear();
        m_windows.clear();
        sectionLines.clear();
        if (reportUnreadable)
            file.ReportUnreadable();
        return;
    }

    CProjectHost& host = ProjectHost();
    if (loadSettings) {
        inForce->Commit();
        host.PenThicknessTable() = globals.pens;
        host.SetLayerTable(std::move(globals.layers));
    }
    CRawRecord light = TheSettings().Record(LIGHT_DEFAULTS);
    light.SetInt(LightField::Counter, globals.lightCounter);
    light.SetInt(LightField::SecondCounter, globals.lightSecondCounter);
}

bool CProject::ReadFile(ZEL_FILE& file, READ_GLOBALS& globals)
{
    globals.layers = CLayerTable::Read(file);
    if (!globals.layers)
        return false;

    file.ReadString(m_name, kNameField);
    file.ReadInt(m_baseStoryIndex);
    int32_t storyCount = 0;
    file.ReadInt(storyCount);
    file.ReadInt(m_workingMode);
    file.ReadInt(m_nextObjectId);
    file.ReadInt(m_nextNodeId);
    for (std::string& text : infoTexts)
        file.ReadString(text, kInfoField);
    file.ReadDouble(constructionArea);
    file.ReadDouble(footprintArea);
    file.ReadDouble(totalFloorArea);
    file.ReadInt(totalStories);
    file.ReadInt(storiesAboveGround);
    file.ReadInt(globals.lightCounter);
    file.ReadInt(globals.lightSecondCounter);

    int32_t sectionCount = 0;
    if (!file.ReadInt(sectionCount))
        return false;
    // A section line takes at least its count and its settings copy.
    if (sectionCount < 0 || size_t(sectionCount) > file.BytesLeft() / (4 + SECTION_LINE::kSettingsSize)) {
        file.SetDamaged();
        return false;
    }
    sectionLines.resize(size_t(sectionCount));
    for (SECTION_LINE& line : sectionLines) {
        if (!file.ReadPoint2DArray(line.points) ||
            !file.ReadRaw(line.settings.data(), line.settings.size()))
            return false;
    }

    // A story takes far more than 100 bytes; a count beyond that is damage.
    if (storyCount < 0 || size_t(storyCount) > file.BytesLeft() / 100) {
        file.SetDamaged();
        return false;
    }
    m_stories.reserve(size_t(storyCount));
    for (int32_t i = 0; i < storyCount; ++i) {
        m_stories.push_back(std::make_unique<CStory>(file, this));
        if (!StreamOk(file))
            return false;
    }

    int32_t windowCount = 0;
    if (!file.ReadInt(windowCount))
        return false;
    if (windowCount < 0 || size_t(windowCount) > file.BytesLeft() / 100) {
        file.SetDamaged();
        return false;
    }
    for (int32_t i = 0; i < windowCount; ++i) {
        auto window = std::make_shared<CDrawWnd>(nullptr, kPlainWindowIconId, std::string(),
                                                 ProjectHost().GetLayerTable());
        window->SetWindowKind(CDrawWnd::KIND_PLAIN_2D);
        if (!window->ReadBinary(file))
            return false;
        m_windows.push_back(std::move(window));
    }

    file.ReadInt(activeWindowIndex);
    if (!tableA.Read(file) || !tableB.Read(file))
        return false;
    for (int32_t& v : reservedValues)
        file.ReadInt(v);
    for (uint8_t& v : reservedFlags)
        file.ReadByte(v);
    file.ReadInt(nextSectionNumber);
    // A project without stories cannot be shown.
    return StreamOk(file) && !m_stories.empty();
}

// ---- saving -----------------------------------------------------------------------------

std::string CProject::BackupPath(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.find_last_of('.');
    // A dot before the file name belongs to a folder; a leading dot makes a hidden name.
    if (dot == std::string::npos || dot <= nameStart)
        return path + ".bak";
    return path.substr(0, dot) + ".bak";
}

void CProject::EndStepsUnderWay()
{
    for (int32_t i = 0; i < GetWindowCount(); ++i)
        if (CDrawWnd* window = GetWindow(i))
            window->EndStepUnderWay();
}

bool CProject::Save(const std::string& path, bool autosave)
{
    CWaitCursor wait;
    EndStepsUnderWay();
    // An autosave runs from the timer: its failures go to the status bar, never into a box.
    auto report = [autosave](int id, const std::string* file) {
        std::string text;
        if (file)
            FormatResString(text, id, file->c_str());
        else
            LoadResString(text, id);
        if (autosave)
            ShowStatusMessage(text);
        else
            MessageBoxText(text, MB_ICONINFORMATION);
    };

    // The reader takes a coordinate beyond the model limit for damage: such a file is not
    // written at all, and the previous one and its backup stay as they are.
    if (const std::string beyond = FindBeyondModelLimit(); !beyond.empty()) {
        if (autosave)
            ShowStatusMessage(beyond);
        else
            MessageBoxText(beyond, MB_ICONEXCLAMATION);
        return false;
    }

    if (TheGeneralOptions().GetByte(GENERAL_OPTIONS::MakeBackup) && FileExists(path)) {
        const std::string backup = BackupPath(path);
        if (backup != path && !BackUpFile(path, backup))
            report(IDS_BACKUP_FAILED, nullptr);
    }

    CSafeFileSave save(path);
    bool written = false;
    if (save.IsOpen()) {
        ZEL_FILE file(save.GetTempPath(), ZEL_FILE::MODE_WRITE, kFileHeader, false);
        if (file.IsOpen()) {
            try {
                WriteFile(file);
                written = file.Close();
            } catch (ZEL_FILE*) {
                file.Close();
            }
        }
    }
    if (!save.IsOpen()) {
        // The folder does not take a new file (missing, read-only): nothing was written.
        report(IDS_CANNOT_WRITE_FILE, &path);
        return false;
    }
    if (!written) {
        save.Abandon();
        report(IDS_NOT_ENOUGH_DISK, nullptr);
        return false;
    }
    if (!save.Commit()) {
        report(IDS_CANNOT_WRITE_FILE, &path);
        return false;
    }

    std::string text;
    FormatResString(text, IDS_PROJECT_SAVED, path.c_str());
    ShowStatusMessage(text);
    // The drawings count as saved only now that the file is complete; an autosave does not
    // take the user's changes for saved.
    if (!autosave)
        for (int32_t i = 0; i < GetWindowCount(); ++i)
            if (CDrawWnd* window = GetWindow(i))
                window->MarkSaved();
    return true;
}

std::string CProject::FindBeyondModelLimit() const
{
    for (int32_t i = 0; i < GetWindowCount(); ++i) {
        const CDrawWnd* window = GetWindow(i);
        if (!window)
            continue;
        std::string kind;
        if (const CDrawObject* object = CModelLimitGuard::ObjectNotReadable(*window))
            kind = GetTypeDisplayName(object->GetType());
        else if (CModelLimitGuard::JointBeyond(*window))
            kind = ResText(IDS_JOINT_KIND);
        else if (!CModelLimitGuard::ContourFits(*window))
            kind = ResText(IDS_CONTOUR_KIND);
        else
            continue;
        const CStory* story = i < GetStoryCount() ? GetStory(i) : nullptr;
        const std::string& where = story ? story->GetName() : window->GetTitle();
        std::string text;
        FormatResString(text, IDS_BEYOND_MODEL_LIMIT, where.c_str(), kind.c_str());
        return text;
    }
    return {};
}

void CProject::WriteFile(ZEL_FILE& file) const
{
    CProjectHost& host = ProjectHost();
    TheSettings().Write(file);
    TheSettingsExtra().Write(file);
    for (double pen : host.PenThicknessTable())
        file.WriteDouble(pen);
    if (const CLayerTable* layers = host.GetLayerTable())
        layers->Write(file);
    else
        CLayerTable().Write(file);

    file.WriteString(m_name, kNameField);
    file.WriteInt(m_baseStoryIndex);
    file.WriteInt(GetStoryCount());
    file.WriteInt(m_workingMode);
    file.WriteInt(m_nextObjectId);
    file.WriteInt(m_nextNodeId);
    for (const std::string& text : infoTexts)
        file.WriteString(text, kInfoField);
    file.WriteDouble(constructionArea);
    file.WriteDouble(footprintArea);
    file.WriteDouble(totalFloorArea);
    file.WriteInt(totalStories);
    file.WriteInt(storiesAboveGround);
    const CRawRecord light = TheSettings().Record(LIGHT_DEFAULTS);
    file.WriteInt(light.GetInt(LightField::Counter));
    file.WriteInt(light.GetInt(LightField::SecondCounter));

    file.WriteInt(int32_t(sectionLines.size()));
    for (const SECTION_LINE& line : sectionLines) {
        file.WritePoint2DArray(line.points);
        file.WriteRaw(line.settings.data(), line.settings.size());
    }

    const CDrawWnd* active = host.GetActiveDrawWnd();
    int32_t activeIndex = 0;
    for (int32_t i = 0; i < GetStoryCount(); ++i) {
        const CDrawWnd* window = m_stories[size_t(i)]->GetWindow();
        if (active && window == active)
            activeIndex = i;
        m_stories[size_t(i)]->Write(file);
    }
    file.WriteInt(int32_t(m_windows.size()));
    for (size_t j = 0; j < m_windows.size(); ++j) {
        if (active && m_windows[j].get() == active)
            activeIndex = GetStoryCount() + int32_t(j);
        m_windows[j]->WriteBinary(file);
    }
    file.WriteInt(activeIndex);
    tableA.Write(file);
    tableB.Write(file);
    for (int32_t v : reservedValues)
        file.WriteInt(v);
    for (uint8_t v : reservedFlags)
        file.WriteByte(v);
    file.WriteInt(nextSectionNumber);
}
