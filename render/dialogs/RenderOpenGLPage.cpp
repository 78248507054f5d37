#include "render/dialogs/RenderOpenGLPage.h"

#include "render/dialogs/OpenGLSettingsDlg.h"

namespace {

const DLG_ITEM kItems[] = {
    {CRenderOpenGLPage::IDC_OPENGL_SETTINGS, DlgKind::Button, "&Opengl Görüntüleme Ayarları"},
};

} // namespace

CRenderOpenGLPage::CRenderOpenGLPage() : CZelPropertyPage(IDD, kItems, "OpenGL") {}

bool CRenderOpenGLPage::OnCommand(int id, int code)
{
    if (id == IDC_OPENGL_SETTINGS && code == BN_CLICKED) {
        // The dialog writes its fields into the render settings the sheet's other pages edit.
        RunOpenGLSettingsDlg(this);
        return true;
    }
    return CZelPropertyPage::OnCommand(id, code);
}
