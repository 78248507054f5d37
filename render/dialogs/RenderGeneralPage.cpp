/*
 * Gathers the cameras of the whole project into a list and turns the chosen one into the eye point
 * of the picture. OnInitDialog fills the list widget and m_cameras in step, so a row number is
 * also the index into m_cameras and the camera index kept in the settings. OnSetActive marks the
 * page as seen, and Apply does nothing until then. OnKillActive checks the picture sides before
 * the sheet's render command lets Apply store them. With no camera to render from, the page asks
 * the sheet to close instead.
 */
#include "render/dialogs/RenderGeneralPage.h"

#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/SettingsRanges.h"
#include "model/Story.h"
#include "model/TypeCodes.h"
#include "platform/ModalDriver.h"
#include "platform/StringTable.h"
#include "render/LightSource.h"
#include "render/Renderer.h"
#include "render/dialogs/RenderSettingsSheet.h"
#include "utilities/MessageBoxes.h"

#include <QListWidget>

#include <cstdio>
#include <cstdlib>

namespace {

using P = CRenderGeneralPage;

// The sun's angles may be negative; the picture sides may not.
constexpr const char* kSigned = "0123456789.-";
constexpr const char* kDigits = "0123456789";

const DLG_ITEM kItems[] = {
    {P::IDC_CAMERAS, DlgKind::ListBox, nullptr, 0, 0, nullptr, 220, 120, DLGF_OWNROW},
    {-1, DlgKind::Static, "X :"},
    {P::IDC_CAMERA_X, DlgKind::Static, ""},
    {-1, DlgKind::Static, "Y :"},
    {P::IDC_CAMERA_Y, DlgKind::Static, ""},
    {-1, DlgKind::Static, "Z :"},
    {P::IDC_CAMERA_Z, DlgKind::Static, ""},
    {P::IDC_NIGHT, DlgKind::Check, "Ge&ce"},
    {-1, DlgKind::Static, "&Güneşin izdüşümünün X ekseni ile açısı :"},
    {P::IDC_SUN_AZIMUTH, DlgKind::Edit, nullptr, 0, 0, kSigned},
    {-1, DlgKind::Static, "G&üneşin yatayla yaptığı açı :"},
    {P::IDC_SUN_ELEVATION, DlgKind::Edit, nullptr, 0, 0, kSigned},
    {P::IDC_SELECTED_ONLY, DlgKind::Check, "Sad&ece seçilen objeleri al"},
    {-1, DlgKind::Static, "&X çözünürlük :"},
    {P::IDC_X_RESOLUTION, DlgKind::Edit, nullptr, 0, 0, kDigits},
    {-1, DlgKind::Static, "&Y çözünürlük :"},
    {P::IDC_Y_RESOLUTION, DlgKind::Edit, nullptr, 0, 0, kDigits},
};

// Fetched anew at each use, so that the page works on what the other pages and the OpenGL dialog
// have stored meanwhile.
CRawRecord Record() { return TheSettings().Record(RENDER_DEFAULTS); }

// Three decimals, as in 2.5 shown as "2.500".
std::string Formatted(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%3.3f", value);
    return text;
}

} // namespace

CRenderGeneralPage::CRenderGeneralPage(CRenderSettingsSheet* sheet)
    : CZelPropertyPage(IDD, kItems, "Genel Ayarlar"), m_sheet(sheet)
{
}

bool CRenderGeneralPage::OnInitDialog()
{
    CZelPropertyPage::OnInitDialog();
    const CRawRecord record = Record();
    SetDlgItemDouble(IDC_SUN_AZIMUTH, record.GetDouble(RenderField::SunAzimuth));
    SetDlgItemDouble(IDC_SUN_ELEVATION, record.GetDouble(RenderField::SunElevation));
    SetDlgItemInt(IDC_X_RESOLUTION, record.GetInt(RenderField::ResolutionX));
    SetDlgItemInt(IDC_Y_RESOLUTION, record.GetInt(RenderField::ResolutionY));
    CheckDlgButton(IDC_NIGHT, record.GetByte(RenderField::Night) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_SELECTED_ONLY, record.GetByte(RenderField::SelectedOnly) ? BST_CHECKED : BST_UNCHECKED);
    // Emptied first, so that a second initialisation does not keep pointers from the first. The
    // vector borrows the cameras and stories and deletes neither.
    m_cameras.clear();
    auto* list = Item<QListWidget>(IDC_CAMERAS);
    if (const CProject* project = CurrentProject())
        for (int32_t i = 0; i < project->GetStoryCount(); ++i) {
            CStory* story = project->GetStory(i);
            // A story without a window has no objects to search and is passed over.
            CDrawWnd* window = story ? story->GetWindow() : nullptr;
            if (!window)
                continue;
            for (CDrawObject* object : window->GetObjects()) {
                // Lights and cameras share one type code and class, so IsCamera has to tell them
                // apart after the cast.
                auto* camera = object->GetType() == OBJ_LIGHT ? dynamic_cast<CLightSource*>(object) : nullptr;
                if (!camera || !camera->IsCamera())
                    continue;
                // Added whether or not the list widget exists; the row is added in the same pass,
                // which keeps both in the same order. A filter or sort on one side alone would
                // make Apply take the wrong camera.
                m_cameras.push_back({camera, story});
                if (list) {
                    char text[64];
                    std::snprintf(text, sizeof text, "%d - ", camera->GetNumber());
                    list->addItem(QString::fromStdString(text + story->GetName()));
                }
            }
        }
    // The sheet reads the flag in DoModal and answers IDCANCEL without opening. A sheet for
    // settings only goes on with an empty list.
    if (m_cameras.empty() && !m_sheet->IsSettingsOnly()) {
        MessageBoxResFor(HostWindow(), IDS_NO_CAMERA, MB_ICONEXCLAMATION);
        m_sheet->SetCloseAtOnce();
        return true;
    }
    if (list && !m_cameras.empty()) {
        // The index counts cameras across all stories, so adding or erasing one can shift it. With
        // three cameras a stored 2 is still good, while 3 falls back to 0.
        int index = record.GetInt(RenderField::CameraIndex);
        // A camera erased since: the first one.
        if (index < 0 || index >= int(m_cameras.size()))
            index = 0;
        list->setCurrentRow(index);
    }
    ShowCameraPosition();
    // Line pictures do without night and sun. The fields are greyed but keep their values, and
    // Apply stores them again unchanged.
    if (m_sheet->GetMode() == CRenderSettingsSheet::MODE_PERSPECTIVE)
        for (int id : {IDC_NIGHT, IDC_SUN_AZIMUTH, IDC_SUN_ELEVATION})
            EnableItem(id, false);
    return true;
}

bool CRenderGeneralPage::OnSetActive()
{
    // Not reset when the user leaves the page, so a page seen once is stored even if another one
    // is in front at the end.
    m_shown = true;
    return CZelPropertyPage::OnSetActive();
}

bool CRenderGeneralPage::OnCommand(int id, int code)
{
    if (id == IDC_CAMERAS && code == LBN_SELCHANGE) {
        ShowCameraPosition();
        return true;
    }
    return CZelPropertyPage::OnCommand(id, code);
}

// Returning false keeps the user on the page. The sheet's render command calls this as well and
// stops on false, before anything is stored.
bool CRenderGeneralPage::OnKillActive()
{
    for (int id : {IDC_X_RESOLUTION, IDC_Y_RESOLUTION}) {
        // Read wide, so that a long row of digits is seen as too large, not wrapped round.
        const long long side = std::strtoll(GetDlgItemText(id).c_str(), nullptr, 10);
        if (side > kMaxPictureSide) {
            MessageBoxOutOfRange(1, kMaxPictureSide, this);
            return false;
        }
    }
    return CZelPropertyPage::OnKillActive();
}

// Gives -1 for a missing list, no current row or a row beyond m_cameras, so callers may index with
// any result from 0 up.
int CRenderGeneralPage::SelectedCamera() const
{
    const auto* list = Item<QListWidget>(IDC_CAMERAS);
    const int row = list ? list->currentRow() : -1;
    return row >= 0 && row < int(m_cameras.size()) ? row : -1;
}

void CRenderGeneralPage::ShowCameraPosition()
{
    const int index = SelectedCamera();
    if (index < 0) {
        for (int id : {IDC_CAMERA_X, IDC_CAMERA_Y, IDC_CAMERA_Z})
            SetDlgItemText(id, "");
        return;
    }
    const CLightSource& camera = *m_cameras[size_t(index)].camera;
    SetDlgItemText(IDC_CAMERA_X, Formatted(camera.Vertex(0).x));
    SetDlgItemText(IDC_CAMERA_Y, Formatted(camera.Vertex(0).y));
    // This is the height within the story; Apply adds the story's elevation for the eye. A camera
    // at 1.7 in a story at 3.0 shows 1.700 here but looks from 4.7.
    SetDlgItemText(IDC_CAMERA_Z, Formatted(camera.GetHeight()));
}

// Stores the camera part first, then the sun, size and switches.
void CRenderGeneralPage::Apply()
{
    if (!m_shown)
        return;
    const int index = SelectedCamera();
    const bool settingsOnly = m_sheet->IsSettingsOnly();
    // Without a selected camera a render sheet stores nothing from this page, not even the sun; a
    // sheet for settings only goes on to the fields below.
    if (index < 0 && !settingsOnly)
        return;
    CRawRecord record = Record();
    // Settings only: the stored camera index and eye, the sheet's chosen camera and the title all
    // stay as they were.
    if (!settingsOnly) {
        const CAMERA& chosen = m_cameras[size_t(index)];
        const CLightSource& camera = *chosen.camera;
        record.SetInt(RenderField::CameraIndex, index);
        m_sheet->SetChosenCamera(chosen.camera);
        if (std::string* title = m_sheet->GetTitleBuffer()) {
            // The OpenGL mode shares the title word of the ray-traced picture. Camera 3 adds " 3,
            // " between the word for camera and the story's name.
            const int kind = m_sheet->GetMode() == CRenderSettingsSheet::MODE_PERSPECTIVE ? IDS_PERSPECTIVE : IDS_RENDER;
            char number[16];
            std::snprintf(number, sizeof number, " %d, ", camera.GetNumber());
            *title = ResText(kind) + ", " + ResText(IDS_CAMERA) + number + chosen.story->GetName();
        }
        // The eye is copied into the record as numbers, so moving the camera later does not move
        // it until the page is stored again.
        SetRenderEye(record, {camera.Vertex(0).x, camera.Vertex(0).y, camera.GetHeight() + chosen.story->GetElevation()},
                     camera.GetUpAngle(), camera.GetTilt(), camera.GetDirection());
    }
    // Seeded with the stored angle, so a read that leaves the variable alone writes the old angle
    // back. The elevation reuses the variable and must be seeded again, or it could take over the
    // azimuth.
    double value = record.GetDouble(RenderField::SunAzimuth);
    GetDlgItemDouble(IDC_SUN_AZIMUTH, &value);
    record.SetDouble(RenderField::SunAzimuth, value);
    value = record.GetDouble(RenderField::SunElevation);
    GetDlgItemDouble(IDC_SUN_ELEVATION, &value);
    record.SetDouble(RenderField::SunElevation, value);
    record.SetInt(RenderField::ResolutionX, GetDlgItemInt(IDC_X_RESOLUTION));
    record.SetInt(RenderField::ResolutionY, GetDlgItemInt(IDC_Y_RESOLUTION));
    record.SetByte(RenderField::Night, IsDlgButtonChecked(IDC_NIGHT) == BST_CHECKED ? 1 : 0);
    record.SetByte(RenderField::SelectedOnly, IsDlgButtonChecked(IDC_SELECTED_ONLY) == BST_CHECKED ? 1 : 0);
}
