/*
 * Binds three pages into one sheet over the shared render settings and hands back the answer and
 * chosen camera. The general page reports to the sheet through its setters: a missing camera stops
 * the sheet from opening, and a stored one becomes the result. The render command checks the
 * active page, stores the pages and ends the sheet, in that order.
 */
#include "render/dialogs/RenderSettingsSheet.h"

#include "render/dialogs/RenderGeneralPage.h"
#include "render/dialogs/RenderOpenGLPage.h"
#include "render/dialogs/RenderRayTracePage.h"
#include "widgets/RunModal.h"

namespace {

// Outlives the sheets, as each is handed its address.
int g_lastPage = 0;

} // namespace

CRenderSettingsSheet::CRenderSettingsSheet(QWidget* parent, int32_t mode, std::string* title, bool settingsOnly)
    : CZelPropertySheet(IDS_CAPTION, &g_lastPage, parent), m_mode(mode), m_title(title), m_settingsOnly(settingsOnly)
{
    m_general = std::make_unique<CRenderGeneralPage>(this);
    m_rayTrace = std::make_unique<CRenderRayTracePage>(this);
    m_openGl = std::make_unique<CRenderOpenGLPage>();
    AddPage(m_general.get());
    AddPage(m_rayTrace.get());
    AddPage(m_openGl.get());
}

// Defined here, where the page classes held by unique_ptr are complete.
CRenderSettingsSheet::~CRenderSettingsSheet() = default;

bool CRenderSettingsSheet::OnInitDialog()
{
    CZelPropertySheet::OnInitDialog();
    if (!m_closeAtOnce && !m_settingsOnly)
        AddButton(IDOK, ID_RENDER, IDS_RENDER);
    return true;
}

int CRenderSettingsSheet::DoModal()
{
    // Has to come first: the flag is tested straight after it.
    PrepareModal();
    if (m_closeAtOnce)
        return IDCANCEL;
    return CZelPropertySheet::DoModal();
}

// The OpenGL page is left out, since its dialog stores for itself.
void CRenderSettingsSheet::ApplyShownPages()
{
    m_general->Apply();
    m_rayTrace->Apply();
}

bool CRenderSettingsSheet::OnCommand(int id, int code)
{
    if (id == ID_RENDER) {
        CZelPropertyPage* active = GetActivePage();
        if (active && !active->OnKillActive())
            return true;
        ApplyShownPages();
        EndDialog(ID_RENDER);
        return true;
    }
    return CZelPropertySheet::OnCommand(id, code);
}

int RunRenderSettingsSheet(int32_t mode, std::string* title, bool settingsOnly, CLightSource** camera)
{
    CRenderSettingsSheet sheet(MainFrameWindow(), mode, title, settingsOnly);
    const int answer = RunModal(sheet);
    // Null after Cancel or for settings only; the sheet does not own the camera.
    if (camera)
        *camera = sheet.ChosenCamera();
    return answer;
}
