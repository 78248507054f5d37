/*
 * Joins the two geometry check pages into a wizard and carries the choices from one to the other.
 * The options page writes the switches and the length, and Options() packs them for the check run.
 */
#include "editing/dialogs/GeometryCheckSheet.h"

#include "model/DrawWnd.h"
#include "platform/ModalDriver.h"
#include "view/DialogCommand.h"

namespace {

const bool g_registered =
    RegisterDialogAction(CDialogCommand::ID_GCHECK, "GCHECK", &RunGeometryCheckSheet);

}  // namespace

CGeometryCheckSheet::CGeometryCheckSheet(CDrawWnd& window, QWidget* parent)
    : CZelPropertySheet(IDS_CAPTION, nullptr, parent), m_window(window)
{
    (void)g_registered;
    // All checks start switched on, in line with the ticked boxes.
    m_switches.fill(1);
    // The order of adding is the order of the wizard's steps.
    AddPage(&m_options);
    AddPage(&m_results);
}

CGeometryCheck::OPTIONS CGeometryCheckSheet::Options() const
{
    CGeometryCheck::OPTIONS options;
    for (int i = 0; i < CGeometryCheck::kCheckCount; ++i)
        options.on[size_t(i)] = m_switches[size_t(i)] != 0;
    options.minLength = m_minLength;
    return options;
}

void RunGeometryCheckSheet(CDrawWnd& window)
{
    CGeometryCheckSheet sheet(window, MainFrameWindow());
    sheet.RunWizard();
}
