/*
 * Places one library item by pointer, keeping the stage in m_pointCount: 1 while the item follows
 * the pointer, 2 once it is set down, 0 when nothing is being placed. Start builds the item,
 * Update drags or turns it, and NextPoint goes through SetDown at stage 1 and Commit at stage 2,
 * where the item passes to the window's object list. The item is drawn by inverting the screen, so
 * its shape may change only between EraseBand and ShowBand, with m_rubberBandHidden telling which
 * of the two comes next.
 */
#include "architecture/LibraryCommand.h"

#include "architecture/LibraryDialogs.h"
#include "architecture/LibraryObject.h"
#include "geometry/PlanRoutines.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/OutputDevice.h"
#include "model/ToolbarComboSeam.h"
#include "model/TypeCodes.h"
#include "model/UndoRecords.h"
#include "platform/ModalDriver.h"
#include "platform/StatusBar.h"
#include "structure/ObjectNameStep.h"
#include "utilities/MessageBoxes.h"

namespace {

const bool registered = RegisterCommandClass<CLibraryCommand>(
    "CLibraryCommand", {{CLibraryCommand::ID_LIBRARY, "LIBRARY"},
                        {CLibraryCommand::ID_LIBRARY_SETTINGS, "LIBRARY SETTINGS"}});

// Raster mode for the dragged picture: drawing the same picture a second time restores the screen
// beneath it.
constexpr int kInvert = 6;
constexpr uint32_t kCtrlC = 3, kEnter = 13, kEsc = 27, kSpace = 32;
constexpr int32_t kInsertionModes = 9;

} // namespace

CLibraryCommand::CLibraryCommand(CDrawWnd* window, const std::string& name) : CCommand(window, name)
{
    (void)registered;
    m_cursorId = CURSOR_LIBRARY;
    m_contextToolbarId = TOOLBAR_LIBRARY;
    m_coordinateLocksApply = true;
    m_objectSnapsAllowed = true;
}

// Defined here because the header only declares CLibraryObject, and unique_ptr needs the full type
// to delete it.
CLibraryCommand::~CLibraryCommand() = default;

void CLibraryCommand::Start()
{
    m_objectKind = OBJ_LIBRARY_OBJECT;
    // The dialog's answer is not used: placing follows after Cancel as well as after OK.
    if (GetOptionWord(1) == "SETTINGS") {
        RunLibrarySettingsDlg(m_window);
        // Enter in the idle command then repeats the placing, not the dialog.
        m_commandId = ID_LIBRARY;
        m_window->SetLastRepeatableCommand(ID_LIBRARY);
    }
    m_pointCount = 1;
    m_enterCount = 0;
    // Built in a local first, so m_object stays null on both refusals below and the other methods
    // then have nothing to draw, move or commit.
    auto object = std::make_unique<CLibraryObject>(m_window);
    if (object->IsLibraryMissing()) {
        m_pointCount = 0;
        MessageBoxRes(IDS_BAD_LIBRARY, MB_ICONEXCLAMATION);
        m_done = true;
        return;
    }
    if (!object->FitsModelLimit()) {
        // Scaled beyond the limit at the origin: it fits nowhere.
        m_pointCount = 0;
        MessageBoxRes(IDS_BEYOND_LIMIT, MB_ICONEXCLAMATION);
        m_done = true;
        return;
    }
    m_object = std::move(object);
    ShowStatusMessageId(IDS_PICK_POINT);
    // The item's insertion point starts at the origin: the first pointer move brings it
    // under the pointer.
    m_basePoint = {m_object->X(0), m_object->Y(0)};
    // The angle is measured from the pointer to the insertion point, so a pointer straight to the
    // right of it reads 180 and the first turn is 0.
    m_previousAngle = kStartPointerAngle;
    m_rubberBandHidden = true;
    m_rotating = false;
    m_insertionMode = m_object->GetInsertionMode();
}

void CLibraryCommand::EraseBand()
{
    // Inverting again removes the picture. Without the flag, a second call in a row would bring it
    // back.
    if (!m_rubberBandHidden) {
        DrawRubberBand();
        m_rubberBandHidden = true;
    }
}

void CLibraryCommand::ShowBand()
{
    // Draws unconditionally, so the picture must be hidden when this is called.
    DrawRubberBand();
    m_rubberBandHidden = false;
}

void CLibraryCommand::Update()
{
    if (!m_object)
        return;
    // While dragging, m_basePoint is the last pointer position, and the item moves by the
    // difference. From (0, 0), pointer positions (3, 2) and (5, 2) give moves of (3, 2) and then
    // (2, 0); without the update below the moves would add up wrongly.
    if (m_pointCount == 1) {
        EraseBand();
        m_object->Move(m_cursorPoint.x - m_basePoint.x, m_cursorPoint.y - m_basePoint.y, false);
        ShowBand();
        m_basePoint = m_cursorPoint;
    }
    if (m_rotating) {
        // The old line has to be erased before m_rotationEnd changes, or a different line would be
        // inverted and the old one would stay.
        EraseBand();
        m_rotationEnd = m_cursorPoint;
        const double angle = LineAngle(m_cursorPoint.x, m_cursorPoint.y, m_basePoint.x, m_basePoint.y);
        const double delta = angle - m_previousAngle;
        // Mesh and object angle take the same step: a reading of 210 after 180 turns both by 30.
        // The mesh turns about its own origin, where the current reference point lies.
        if (LIBRARY_FILE* mesh = m_object->GetMesh())
            mesh->Rotate(delta);
        m_object->SetAngle(m_object->GetAngle() + delta);
        // Kept through a freeze, so when turning resumes the first step also covers what the
        // pointer moved meanwhile.
        m_previousAngle = angle;
        ShowBand();
    }
}

void CLibraryCommand::NextPoint()
{
    if (!m_object)
        return;
    if (m_pointCount == 1) {
        // SetDown has left m_pointCount at 2, so the nested call goes straight to Commit. After a
        // refusal the count stays 1 and the item keeps following the pointer.
        if (SetDown() && FastDrawingMode())
            NextPoint();
        return;
    }
    if (m_pointCount == 2)
        Commit();
}

bool CLibraryCommand::SetDown()
{
    CLibraryObject& object = *m_object;
    // Checked before anything is changed, so a refused click leaves no parent and no new id
    // behind.
    if (!object.FitsModelLimit()) {
        ShowStatusMessageId(IDS_BEYOND_LIMIT);
        return false;
    }
    object.AssignNewId();
    // A click on a hatch counts for the hatch's first parent. Over anything else, or a hatch
    // without a parent, the item gets no parent here.
    if (CDrawObject* hit = m_window->HitTest(&m_cursorPoint)) {
        if (hit->GetType() == OBJ_SLAB)
            object.AddParent(*hit, true);
        else if (hit->GetType() == OBJ_HATCH && hit->GetParent(0))
            object.AddParent(*hit->GetParent(0), true);
    }
    object.Regenerate();
    object.FollowParents();
    object.FinishGeometry();
    object.UpdateExtents();
    // The insertion point as regeneration left it is kept for Commit. Until then the item is shown
    // at the clicked point, which also becomes the fixed end of the rotation line.
    m_storedInsertion = {object.X(0), object.Y(0)};
    object.SetVertexXY(0, m_cursorPoint.x, m_cursorPoint.y);
    m_basePoint = m_cursorPoint;
    m_pointCount = 2;
    return true;
}

void CLibraryCommand::Commit()
{
    const POINT2D shown{m_object->X(0), m_object->Y(0)};
    // The limit is tested at the position that will be stored. On a refusal the shown point comes
    // back and the stage stays 2, so the user can turn the item further and click again.
    m_object->SetVertexXY(0, m_storedInsertion.x, m_storedInsertion.y);
    // The turn may have carried a corner beyond the limit.
    if (!m_object->FitsModelLimit()) {
        m_object->SetVertexXY(0, shown.x, shown.y);
        ShowStatusMessageId(IDS_BEYOND_LIMIT);
        return;
    }
    m_object->Rejoin();
    // The rotation line, when there is one, leaves the screen with the picture.
    EraseBand();
    // The object list takes over here and m_object becomes null. DrawRubberBand needs m_object, so
    // the erasing cannot come after this line.
    CLibraryObject* object = m_object.release();
    m_window->GetObjects().Add(object);
    RequestPictureRefresh();
    // Space changed only the mesh and m_insertionMode; the object itself learns the chosen mode
    // here, ahead of its regeneration.
    object->SetInsertionMode(m_insertionMode);
    object->Regenerate();
    object->FollowParents();
    object->FinishGeometry();
    object->UpdateExtents();
    object->Render(false);
    RefreshSlabHatches(*object);
    m_window->DiscardRedo();
    m_window->PushUndo(std::make_unique<CCreateUndoRecord>(object, true));
    m_window->NumberUndoGroup(1);
    m_rotating = false;
    m_pointCount = 0;
    m_done = true;
    m_window->UpdateExtents();
}

void CLibraryCommand::RefreshSlabHatches(CLibraryObject& object)
{
    // The hatches of the slab leave the item out at once, not only after the next
    // regeneration.
    CDrawObject* slab = object.GetParent(0);
    // An item placed off any slab has no first parent and leaves nothing to refresh.
    if (!slab)
        return;
    bool changed = false;
    for (int i = 0; i < slab->GetChildCount(); ++i) {
        CDrawObject* child = slab->GetChild(i);
        if (child && child->GetType() == OBJ_HATCH) {
            child->FinishGeometry();
            child->UpdateExtents();
            changed = true;
        }
    }
    if (changed)
        m_window->Invalidate();
}

void CLibraryCommand::StepInsertionMode()
{
    LIBRARY_FILE* mesh = m_object ? m_object->GetMesh() : nullptr;
    if (!mesh)
        return;
    const bool wasShown = !m_rubberBandHidden && m_pointCount != 0;
    if (wasShown)
        EraseBand();
    // Back to the library's own origin, then the next mode's point under the insertion point.
    const double angle = m_object->GetAngle();
    // Both reference points must use the same angle, as the mesh is already turned. With width 60,
    // depth 40 and angle 0, going from mode 3 to 4 shifts by (0, 0) and then (-60, 0). Mode 8
    // wraps to 0.
    const POINT2D reference = mesh->GetReferencePoint(m_insertionMode, angle);
    mesh->Translate(reference.x, reference.y);
    m_insertionMode = (m_insertionMode + 1) % kInsertionModes;
    mesh->MoveReferenceToOrigin(m_insertionMode, angle);
    if (wasShown)
        ShowBand();
}

void CLibraryCommand::OnKey(uint32_t ch)
{
    switch (ch) {
    case kCtrlC:
    case kEsc:
        Cancel();
        m_done = true;
        return;
    case kEnter:
        if (m_pointCount != 2)
            return;
        if (!m_rotating) {
            // The first Enter adds the rotation line to the picture, so the picture without it
            // must be erased before the flags change. The next pointer move shows it again.
            EraseBand();
            m_rotating = true;
            if (m_enterCount == 0)
                m_rotationEnd = m_basePoint;
        } else {
            // The turned item stays on the screen, rotation line included, until the next
            // Enter or the click.
            m_rotating = false;
        }
        ++m_enterCount;
        return;
    case kSpace:
        StepInsertionMode();
        return;
    default:
        CCommand::OnKey(ch);
        return;
    }
}

void CLibraryCommand::DrawRubberBand()
{
    COutputDevice* device = m_window->GetOutputDevice();
    if (!device || !m_object || m_pointCount == 0)
        return;
    // Drawing and erasing both come through here and must produce the same lines. The device's
    // former mode is put back for other drawing.
    const int previous = device->SetROP2(kInvert);
    // The rotation line belongs to the picture from the first Enter on.
    if (m_rotating || m_enterCount != 0)
        device->DrawSolidLine(m_basePoint.x, m_basePoint.y, m_rotationEnd.x, m_rotationEnd.y);
    m_object->DrawRubberBand();
    device->SetROP2(previous);
}

void CLibraryCommand::Cancel()
{
    // Erasing and disconnecting need the object alive, so both precede the reset. After a commit
    // m_object is null and the placed item is left alone.
    if (m_object) {
        EraseBand();
        m_object->Disconnect();
        m_object.reset();
        m_window->RemoveFreeNodes();
    }
    m_rubberBandHidden = true;
    m_rotating = false;
    m_pointCount = 0;
    m_done = true;
}
