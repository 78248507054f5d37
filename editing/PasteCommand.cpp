/*
 * Carries the clipboard's objects or its contour from a base point to their final place and puts
 * them into the window. Start chooses the mode and checks that there is something to paste; the
 * first point sets the reference, Update shifts the geometry along with the cursor, and the next
 * point commits it. The clipboard's own objects are what moves, so m_offset adds up the shifts and
 * both CommitObjects and Cancel must take them back. The contour moves as a private copy and needs
 * no such return.
 */
#include "editing/PasteCommand.h"

#include "editing/BlockFileDialog.h"
#include "editing/UndoGroupBuilder.h"
#include "model/BlockFile.h"
#include "model/CommandFactory.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/DuplicateIndex.h"
#include "model/LocalRegeneration.h"
#include "model/ObjectClassification.h"
#include "model/ObjectClipboard.h"
#include "model/OutputDevice.h"
#include "model/Settings.h"
#include "model/UndoRecords.h"
#include "platform/ModalDriver.h"
#include "platform/StatusBar.h"
#include "utilities/MessageBoxes.h"

namespace {

const bool registered = RegisterCommandClass<CPasteCommand>(
    "CPasteCommand", {{CPasteCommand::ID_PASTE_CONTOUR, "PASTE CONTOUR"},
                      {CPasteCommand::ID_PASTE, "PASTE"},
                      {CPasteCommand::ID_PASTE_FILE, "PASTE FILE"}});

bool PasteTakesCoordinates()
{
    return TheSettings().Record(DRAFTING_DEFAULTS).GetByte(DraftingField::PasteTakesCoordinates) != 0;
}

}  // namespace

CPasteCommand::CPasteCommand(CDrawWnd* window, const std::string& name) : CEditingCommand(window, name)
{
    (void)registered;
    m_objectSnapsAllowed = true;
    m_jointTrackingAllowed = true;
    m_coordinateLocksApply = true;
    m_cursorId = CURSOR_POINT;
}

CPasteCommand::~CPasteCommand() = default;

void CPasteCommand::Start()
{
    m_rubberBandHidden = true;
    CObjectClipboard& clipboard = ObjectClipboard();
    // The registered names differ in their second word, which selects the mode here.
    if (GetOptionWord(1) == "CONTOUR") {
        m_contourMode = true;
        if (clipboard.Contour().empty()) {
            m_done = true;
            return;
        }
        // Following the cursor changes this copy, so the clipboard's contour keeps its coordinates
        // for another paste.
        m_contourCopy = clipboard.Contour();
        if (!PasteTakesCoordinates()) {
            CommitContour();
            return;
        }
        ShowStatusMessageId(IDS_BASE_POINT);
        return;
    }
    m_offset = {0.0, 0.0};
    m_placement.Clear();
    const bool fromFile = GetOptionWord(1) == "FILE";
    if (fromFile) {
        // The old objects go before the dialog opens, so they are gone even if the dialog is
        // cancelled or the read fails.
        clipboard.ClearObjects();
        std::string path;
        if (!RunBlockFileDialog(true, path) || !CBlockFile::Read(path, m_window, clipboard)) {
            m_done = true;
            return;
        }
    }
    if (!m_window->GetStory() && !clipboard.IsFromPlainDrawing()) {
        MessageBoxRes(IDS_ONLY_STORY_WINDOWS, MB_ICONEXCLAMATION);
        m_done = true;
        return;
    }
    if (clipboard.IsEmpty()) {
        if (!fromFile)
            MessageBoxRes(IDS_NOTHING_COPIED, MB_ICONEXCLAMATION);
        m_done = true;
        return;
    }
    const bool takesCoordinates = PasteTakesCoordinates();
    // Without coordinates no click follows in which the user could still cancel, so the question
    // is asked first.
    if (!takesCoordinates && MessageBoxRes(IDS_ARE_YOU_SURE, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        m_done = true;
        return;
    }
    // The entries are tied to this window and its layers before they are first drawn as a band or
    // cloned. An entry without a layer name skips the layer step.
    for (const CLIPBOARD_ENTRY& entry : clipboard.Entries()) {
        SetObjectDrawing(*entry.object, m_window);
        if (!entry.layerName.empty())
            SetObjectLayerByName(*entry.object, entry.layerName);
    }
    if (takesCoordinates) {
        ShowStatusMessageId(IDS_BASE_POINT);
        return;
    }
    // Stands in for both clicks. The offset stays zero, so the objects land at their stored
    // coordinates.
    m_cursorPoint = {0.0, 0.0};
    m_basePoint = m_cursorPoint;
    m_secondPoint = m_cursorPoint;
    m_pointCount = 1;
    NextPoint();
}

void CPasteCommand::FirstPoint()
{
    m_basePoint = m_cursorPoint;
    m_secondPoint = m_cursorPoint;
    // Stored object coordinates are relative to the base point, so the first shift is measured
    // from the origin: a cursor at (300, 200) moves them by exactly that. The contour has
    // coordinates of its own and moves by the distance from the click.
    m_lastPoint = m_contourMode ? m_cursorPoint : POINT2D{0.0, 0.0};
    m_pointCount = 1;
    m_rubberBandHidden = true;
    ShowStatusMessageId(IDS_OFFSET_POINT);
}

void CPasteCommand::FollowCursor()
{
    const double dx = m_cursorPoint.x - m_lastPoint.x;
    const double dy = m_cursorPoint.y - m_lastPoint.y;
    if (m_contourMode) {
        for (POINT2D& p : m_contourCopy) {
            p.x += dx;
            p.y += dy;
        }
    } else {
        ObjectClipboard().MoveAll(dx, dy);
        m_offset.x += dx;
        m_offset.y += dy;
    }
    m_lastPoint = m_cursorPoint;
}

void CPasteCommand::Update()
{
    if (!MayFollowCursor())
        return;
    // The band is drawn from the geometry itself, so it must be erased before FollowCursor moves
    // that geometry.
    EraseBand();
    m_secondPoint = m_cursorPoint;
    FollowCursor();
    ShowBand();
}

void CPasteCommand::NextPoint()
{
    if (m_contourMode)
        CommitContour();
    else
        CommitObjects();
}

// Takes the objects where the last Update left them; the final click adds no shift of its own.
void CPasteCommand::CommitObjects()
{
    EraseBand();
    CObjectClipboard& clipboard = ObjectClipboard();
    const std::vector<CDrawObject*> objects = clipboard.Objects();
    // Every paste gives fresh ids, the links inside the clipboard following them.
    CCopyPlacement::RenumberIds(objects);
    m_placement.Clear();
    {
        // The index is not named again: it exists for its lifetime, which covers the offers and
        // ends before Connect.
        CDuplicateIndex index(*m_window);
        for (const CDrawObject* object : objects)
            m_placement.Offer(object->Clone(), *m_window);
    }
    m_placement.Connect();
    // A large paste reaches the notes' limit and regenerates the whole window.
    CLocalRegeneration around;
    for (const CDrawObject* object : m_placement.NewObjects())
        around.Note(*object);
    around.RegenerateAround(*m_window);
    m_window->UpdateExtents();
    m_window->BeginDeviceDraw();
    // Read before the group is pushed, so that KeepOpeningsInWalls gets the undo position from
    // before this paste.
    const int32_t undoBefore = m_window->GetUndoCurrent();
    {
        CUndoGroupBuilder group(*m_window, IDS_UNDO_PASTE);
        m_placement.PushCreations(group);
        group.Finish();
    }
    // A pasted opening that joined a standing wall must fit it, as after any other step.
    std::vector<int32_t> pasted;
    for (const CDrawObject* object : m_placement.NewObjects())
        pasted.push_back(object->GetId());
    KeepOpeningsInWalls(undoBefore, pasted);
    // The clipboard holds coordinates relative to the base point again.
    clipboard.MoveAll(-m_offset.x, -m_offset.y);
    // The shift has been taken back, so the sum must be zero too, or a later return would move the
    // objects a second time.
    m_offset = {0.0, 0.0};
    m_window->EndDeviceDraw();
    m_pointCount = 0;
    RequestViewRefresh();
    m_done = true;
}

void CPasteCommand::CommitContour()
{
    EraseBand();
    m_window->DiscardRedo();
    // The record takes the present contour, so it must be made before SetContour replaces it.
    m_window->PushUndo(std::make_unique<CContourUndoRecord>(m_window->GetContour()));
    m_window->SetContour(std::move(m_contourCopy));
    // A moved-from vector has no specified content; clearing makes it surely empty.
    m_contourCopy.clear();
    m_window->ComputeAxisBorder();
    m_window->Regenerate();
    m_pointCount = 0;
    m_done = true;
}

void CPasteCommand::Cancel()
{
    // No band is drawn before the base point is set.
    if (m_pointCount != 0)
        EraseBand();
    if (!m_contourMode) {
        ObjectClipboard().MoveAll(-m_offset.x, -m_offset.y);
        m_offset = {0.0, 0.0};
    }
    m_contourCopy.clear();
    m_pointCount = 0;
    m_done = true;
}

void CPasteCommand::DrawObjectBands()
{
    if (!m_contourMode) {
        for (CDrawObject* object : ObjectClipboard().Objects())
            object->DrawRubberBand();
        return;
    }
    COutputDevice* device = m_window->GetOutputDevice();
    const size_t n = m_contourCopy.size();
    for (size_t i = 0; device && i < n; ++i) {
        const POINT2D& a = m_contourCopy[i];
        // The modulo closes the outline: with four points, the last edge runs from point 3 to
        // point 0.
        const POINT2D& b = m_contourCopy[(i + 1) % n];
        device->DrawSolidLine(a.x, a.y, b.x, b.y);
    }
}
