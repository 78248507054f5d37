/*
 * Turns one grid row into one axis of the drawing. The row opens prefilled from the window's axis
 * definition state; OnOK commits the open cell and calls GenerateAxis, which picks either the
 * offset from a named axis or the typed coordinates. Both ways end in CreateAxis, which adds the
 * object, records the undo step and stores the new axis in that same state, so the next run starts
 * from it. The naming advances only after a success.
 */
#include "structure/dialogs/DefineAxisDlg.h"

#include "widgets/GridListCtrl.h"
#include "widgets/RunModal.h"
#include "geometry/PlanRoutines.h"
#include "geometry/Tolerance.h"
#include "model/DrawWnd.h"
#include "model/ObjectClassification.h"
#include "model/TypeCodes.h"
#include "model/UndoRecords.h"
#include "platform/Cp1254.h"
#include "platform/ModalDriver.h"
#include "structure/Axis.h"
#include "utilities/MessageBoxes.h"
#include "view/DialogCommand.h"

#include <QTimer>

#include <cmath>
#include <memory>

namespace {

enum : int { IDS_COL_NAME = 27010, IDS_COL_REFERENCE = 27330, IDS_COL_DELTA = 27340, IDS_COL_TYPE = 27350 };

const DLG_ITEM kItems[] = {
    {.id = CDefineAxisDlg::IDC_GRID, .kind = DlgKind::Grid, .width = 600, .height = 64},
    {.id = IDOK, .kind = DlgKind::DefButton, .text = "Tamam"},
    {.id = IDCANCEL, .kind = DlgKind::Button, .text = "İptal"},
};

const bool registered = RegisterDialogAction(CDialogCommand::ID_DEFAXIS, "DEFAXIS", &RunDefineAxisDialog);

bool Near(double a, double b) { return std::fabs(a - b) <= Tol(b); }

} // namespace

CDefineAxisDlg::CDefineAxisDlg(CDrawWnd& window, QWidget* parent)
    : CZelDialog(parent, IDD, kItems), m_window(window)
{
    setWindowTitle(QString::fromUtf8("Aks Tanımla"));
}

CGridListCtrl* CDefineAxisDlg::Grid() const
{
    return Item<CGridListCtrl>(IDC_GRID);
}

bool CDefineAxisDlg::OnInitDialog()
{
    CZelDialog::OnInitDialog();
    CGridListCtrl* grid = Grid();
    const int text = CGridListCtrl::kTextColumn;
    // The first seven columns take 4 x 0.1 + 3 x 0.15 = 0.85 of the width, which leaves 0.15 for
    // Y2, inserted without a fraction.
    grid->InsertColumnRelative(IDS_COL_NAME, 0.1, false, CGridListCtrl::ALIGN_LEFT, text);
    grid->InsertColumnRelative(IDS_COL_REFERENCE, 0.1, false, CGridListCtrl::ALIGN_CENTER, text);
    grid->InsertColumnRelative(IDS_COL_DELTA, 0.1, false, CGridListCtrl::ALIGN_CENTER, text);
    grid->InsertColumnRelative(IDS_COL_TYPE, 0.1, false, CGridListCtrl::ALIGN_CENTER, text);
    grid->InsertColumnRelativeText("X1", 0.15, false, CGridListCtrl::ALIGN_CENTER, text);
    grid->InsertColumnRelativeText("Y1", 0.15, false, CGridListCtrl::ALIGN_CENTER, text);
    grid->InsertColumnRelativeText("X2", 0.15, false, CGridListCtrl::ALIGN_CENTER, text);
    grid->InsertColumn("Y2", false, CGridListCtrl::ALIGN_CENTER, text);
    grid->setFocus();
    grid->SetRowCount(1);
    AXIS_DEFINITION_STATE& state = m_window.GetAxisDefinition();
    grid->SetCellInt(0, COL_TYPE, 1);
    grid->SetCellText(0, COL_REFERENCE, state.text);
    const SEGMENT2D& last = state.reference;
    // The type is proposed from the direction of the last axis, in degrees: a reference from (0,
    // 0) to (10, 10) lies at 45 and gives type 3. An angle that fits no branch, such as 180, keeps
    // the type 1 set above.
    const double a = LineAngle(last.start.x, last.start.y, last.end.x, last.end.y);
    if (std::fabs(a) <= kEps)
        grid->SetCellInt(0, COL_TYPE, 1);
    else if (Near(a, 90.0))
        grid->SetCellInt(0, COL_TYPE, 2);
    else if (a > kEps && a < 89.9999909)
        grid->SetCellInt(0, COL_TYPE, 3);
    else if (a > kDeg270High && a < kDeg360Low)
        grid->SetCellInt(0, COL_TYPE, 4);
    grid->SetCellText(0, COL_NAME, NextAxisName(m_window));
    grid->SelectCell(0, COL_NAME);
    // Selected last, so the row opens on the distance, the one value still needed when the
    // reference name is already filled in.
    grid->SelectCell(0, COL_DELTA);
    return true;
}

int CDefineAxisDlg::OnCellInfo(CCellInfo& info)
{
    CGridListCtrl* grid = Grid();
    if (!grid || !CGridListCtrl::IsCheckNotify(info) || !grid->IsFromControl(info))
        return 0;
    const int c = info.column;
    const int type = grid->GetCellInt(0, COL_TYPE);
    const bool offset = !grid->GetCellText(0, COL_REFERENCE).empty();
    // The focus moves to OK once the last cell the row needs is committed: Delta with a reference,
    // Y1 for type 1, X1 for type 2, Y2 otherwise. The button is also the timer's context object,
    // so the call is dropped if the button is destroyed first.
    if ((offset && c == COL_DELTA) || (type == 1 && c == COL_Y1) || (type == 2 && c == COL_X1) || c == COL_Y2)
        if (QWidget* ok = GetDlgItem(IDOK))
            // After the list has taken the focus back at the end of the commit.
            QTimer::singleShot(0, ok, [ok] { ok->setFocus(); });
    return 1;
}

void CDefineAxisDlg::OnOK()
{
    CGridListCtrl* grid = Grid();
    // Must come before GenerateAxis, which reads the cells and not the editor still open over one
    // of them.
    grid->EndCellEdit(false);
    if (!GenerateAxis()) {
        // Disabled while the message is up; it has to be enabled again before setFocus, since a
        // disabled widget cannot take the focus.
        setEnabled(false);
        MessageBoxRes(IDS_BAD_INPUT, MB_OK | MB_ICONINFORMATION);
        setEnabled(true);
        setFocus();
        return;
    }
    AdvanceAxisNaming(m_window);
    CZelDialog::OnOK();
}

bool CDefineAxisDlg::GenerateAxis()
{
    CGridListCtrl* grid = Grid();
    const std::string reference = grid->GetCellText(0, COL_REFERENCE);
    if (!reference.empty()) {
        // Names are compared in Turkish upper case, so "a" finds the axis "A". The first match
        // decides the result, even when its offset fails; a name that matches no axis falls
        // through to the coordinates below.
        const std::string wanted = ToUpperTurkish(reference);
        for (CDrawObject* object : m_window.GetObjectsOfType(OBJ_AXIS))
            if (ToUpperTurkish(object->GetName()) == wanted)
                return OffsetFromAxis(static_cast<const CAxis&>(*object));
    }
    const int type = grid->GetCellInt(0, COL_TYPE);
    if (type < 1 || type > 4)
        return false;
    const double x1 = grid->GetCellDouble(0, COL_X1), y1 = grid->GetCellDouble(0, COL_Y1);
    const double x2 = grid->GetCellDouble(0, COL_X2), y2 = grid->GetCellDouble(0, COL_Y2);
    POINT2D p{x1, y1}, q{x2, y2};
    // Types 1 and 2 ignore the other cells and build a segment ten units long: type 1 with Y1 = 5
    // runs from (0, 5) to (10, 5). Types 3 and 4 use both typed points as they are.
    if (type == 1) {
        p = {0.0, y1};
        q = {10.0, y1};
    } else if (type == 2) {
        p = {x1, 0.0};
        q = {x1, 10.0};
    }
    // Coinciding points give no direction for an axis.
    if (PointsEqual2D(p, q))
        return false;
    return CreateAxis(p.x, p.y, q.x, q.y);
}

bool CDefineAxisDlg::OffsetFromAxis(const CAxis& reference)
{
    const double d = Grid()->GetCellDouble(0, COL_DELTA);
    // A distance of zero would put the new axis on top of its reference. A negative one is
    // accepted, and its sign goes on to OffsetAxisSegment.
    if (std::fabs(d) <= kEps || reference.GetVertexCount() < 2)
        return false;
    const SEGMENT2D placed = OffsetAxisSegment(
        {{reference.X(0), reference.Y(0)}, {reference.X(1), reference.Y(1)}}, d);
    return CreateAxis(placed.start.x, placed.start.y, placed.end.x, placed.end.y);
}

bool CDefineAxisDlg::CreateAxis(double x1, double y1, double x2, double y2)
{
    auto axis = std::make_unique<CAxis>(&m_window);
    axis->AssignNewId();
    axis->SetVertexXY(0, x1, y1);
    axis->SetVertexXY(1, x2, y2);
    axis->SetName(Grid()->GetCellText(0, COL_NAME));
    CAxis* added = axis.release();
    // A true result means a duplicate that the window did not take, so the axis is still owned
    // here and must be deleted. Otherwise it belongs to the drawing, and the raw pointer stays
    // usable below.
    if (AddObjectUnlessDuplicate(added, m_window)) {
        delete added;
        return false;
    }
    // Stored only once the axis is in the drawing, so a rejected row leaves the previous reference
    // in place.
    AXIS_DEFINITION_STATE& state = m_window.GetAxisDefinition();
    state.text = added->GetName();
    added->GetSegment(&state.reference);
    // The redo records go before the new undo record is pushed, and the group count of 1 makes
    // this single record one undo step.
    m_window.DiscardRedo();
    m_window.PushUndo(std::make_unique<CCreateUndoRecord>(added, true));
    m_window.NumberUndoGroup(1);
    m_window.Regenerate();
    return true;
}

void RunDefineAxisDialog(CDrawWnd& window)
{
    (void)registered;
    CDefineAxisDlg dialog(window, MainFrameWindow());
    // The result is not needed, since OnOK has already made the axis.
    RunModal(dialog);
}
