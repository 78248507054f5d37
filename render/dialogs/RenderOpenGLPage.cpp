#include "render/dialogs/RenderOpenGLPage.h"

namespace {

const DLG_ITEM kItems[] = {
    {CRenderOpenGLPage::IDC_OPENGL_SETTINGS, DlgKind::Button, "&Opengl Görüntüleme Ayarları"},
};

} // namespace

CRenderOpenGLPage::CRenderOpenGLPage() : CZelPropertyPage(IDD, kItems, "OpenGL") {}

bool CRenderOpenGLPage::OnInitDialog()
{
    CZelPropertyPage::OnInitDialog();
    // The OpenGL view settings dialog is not there yet.
    EnableItem(IDC_OPENGL_SETTINGS, false);
    return true;
}
