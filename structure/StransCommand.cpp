/*
 * Converts picked slabs in two phases told apart by m_selecting. While it is true, FirstPoint
 * gathers slabs into the selection; OnRightButton then fixes them in m_slabs, clones them for undo
 * and lets NextPoint collect the rib directions. m_references counts the directions given so far,
 * and m_pointCount tells whether a click starts a reference (1) or completes one (2). Once
 * ReferencesNeeded is met, Convert rebuilds each slab and NextPoint pushes one undo group with the
 * earlier clones.
 */
#include "structure/StransCommand.h"

#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/OutputDevice.h"
#include "model/Settings.h"
#include "model/ToolbarComboSeam.h"
#include "model/TypeCodes.h"
#include "model/UndoRecords.h"
#include "platform/StatusBar.h"
#include "structure/Slab.h"

namespace {

const bool registered = RegisterCommandClass<CStransCommand>(
    "CStransCommand", {{CStransCommand::ID_STRANS_RIBBED, "STRANS NERVUR"},
                       {CStransCommand::ID_STRANS_WAFFLE, "STRANS CASETTE"}});

// Raster operation that inverts the screen, so the same line drawn twice leaves no mark.
constexpr int kInvert = 6;

// A slab the command can convert: a structural slab still in the drawing.
bool IsStructuralSlab(const CDrawObject* object)
{
    return object && object->GetType() == OBJ_SLAB &&
           static_cast<const CSlab*>(object)->GetKind() == CSlab::KIND_SLAB;
}

} // namespace

CStransCommand::CStransCommand(CDrawWnd* window, const std::string& name) : CCommand(window, name)
{
    (void)registered;
    m_cursorId = CURSOR_SELECTION;
    m_contextToolbarId = TOOLBAR_SLAB;
    m_coordinateLocksApply = true;
    m_jointTrackingAllowed = false;
    m_gridLockApplies = false;
}

CStransCommand::~CStransCommand() = default;

int CStransCommand::ReferencesNeeded() const
{
    return m_target == CSlab::WAFFLE ? 2 : 1;
}

void CStransCommand::Start()
{
    const std::string option = GetOptionWord(1);
    if (option == "NERVUR") {
        m_target = CSlab::RIBBED;
        ShowStatusMessageId(IDS_PICK_FOR_RIBBED);
    } else if (option == "CASETTE") {
        m_target = CSlab::WAFFLE;
        ShowStatusMessageId(IDS_PICK_FOR_WAFFLE);
    }
    SetCursor();
    m_selecting = true;
    m_references = 0;
    m_pointCount = 0;
}

void CStransCommand::FirstPoint()
{
    if (!m_selecting)
        return;
    const POINT2D p = m_cursorPoint;
    auto* slab = static_cast<CSlab*>(m_window->HitTestTypes(&p, {OBJ_SLAB}));
    if (!slab)
        return;
    if (slab->GetKind() != CSlab::KIND_SLAB) {
        ShowStatusMessageId(IDS_NOT_STRUCTURAL);
        slab->Deselect(true);
        return;
    }
    // The click reverts such a slab instead of selecting it, so picking goes on for the others.
    if (slab->GetConstruction() == m_target) {
        BackToPlain(*slab);
        return;
    }
    ToggleSelect(slab, false);
    ShowStatusMessageId(IDS_RIGHT_BUTTON_ENDS);
}

void CStransCommand::BringUpToDate(CSlab& slab)
{
    slab.Regenerate();
    slab.FollowParents();
    slab.FinishGeometry();
    slab.UpdateExtents();
    slab.Draw();
}

void CStransCommand::BackToPlain(CSlab& slab)
{
    std::vector<std::unique_ptr<CDrawObject>> copies;
    // The copy is made before SetConstruction, so undo brings the ribs back.
    copies.push_back(slab.Clone());
    m_window->DiscardRedo();
    m_window->PushUndo(std::make_unique<CCaptionUndoRecord>(IDS_UNDO_BACK_TO_PLAIN));
    m_window->PushUndo(std::make_unique<CObjectEditUndoRecord>(std::move(copies)));
    m_window->PushUndo(std::make_unique<CCaptionUndoRecord>(IDS_UNDO_BACK_TO_PLAIN));
    m_window->NumberUndoGroup(3);
    slab.Erase();
    slab.SetConstruction(CSlab::PLAIN);
    BringUpToDate(slab);
    // Rib lines erased in the background colour leave traces: repaint.
    m_window->Invalidate();
    RequestPictureRefresh();
}

bool CStransCommand::OnRightButton()
{
    if (!m_selecting)
        return false;
    ShowStatusMessageId(IDS_FIRST_REFERENCE);
    m_gridLockApplies = true;
    m_pointCount = 1;
    ClearSelection();
    m_slabs.clear();
    m_copies.clear();
    for (CDrawObject* object : m_selected) {
        if (!IsStructuralSlab(object))
            continue;
        m_slabs.push_back(static_cast<CSlab*>(object));
        m_copies.push_back(object->Clone());
    }
    // Refused before any layout: one message for the first slab that would take too long.
    for (const CSlab* slab : m_slabs)
        if (!AcceptDefaultRibSizes(*slab, m_target)) {
            // One refusal drops the whole batch; the empty list then ends the command below with
            // no slab converted.
            m_slabs.clear();
            m_copies.clear();
            break;
        }
    if (m_slabs.empty())
        m_done = true;
    m_selecting = false;
    m_cursorId = CURSOR_POINT;
    SetCursor();
    return true;
}

bool CStransCommand::SetReference(CDrawObject* object, CSlab& slab)
{
    // Directions are numbered from 1: with no reference given yet this fills direction 1, after
    // the first one direction 2.
    const int direction = m_references + 1;
    // Cleared before the type test, so an old parent index does not outlive a new reference or a
    // refused object.
    slab.SetReferenceMember(direction, CSlab::kNoReference);
    if (!object || (object->GetType() != OBJ_BEAM && object->GetType() != OBJ_STRIP_FOUNDATION))
        return false;
    // The index is stored only if the object is a parent of the slab; otherwise kNoReference stays
    // and the face line below is all that is set.
    for (int i = 0; i < slab.GetParentCount(); ++i)
        if (slab.GetParentId(i) == object->GetId())
            slab.SetReferenceMember(direction, i);
    LINE2D line;
    if (NearerFaceLine(*object, slab.GetCentroid(), true, &line))
        slab.SetReferenceLine(direction, line);
    if (m_target == CSlab::WAFFLE && m_references == 0)
        ShowStatusMessageId(IDS_SECOND_REFERENCE);
    return true;
}

void CStransCommand::Update()
{
    // The old line is inverted away before m_bandEnd moves; afterwards its end would be lost.
    if (!m_rubberBandHidden)
        DrawRubberBand();
    m_bandEnd = m_cursorPoint;
    DrawRubberBand();
    m_rubberBandHidden = false;
}

void CStransCommand::DrawRubberBand()
{
    if (m_pointCount != 2 || !m_lineMode)
        return;
    COutputDevice* device = m_window->GetOutputDevice();
    if (!device)
        return;
    const int previous = device->SetROP2(kInvert);
    device->DrawSolidLine(m_lineStart.x, m_lineStart.y, m_bandEnd.x, m_bandEnd.y);
    device->SetROP2(previous);
}

// Handles both clicks of a reference. With m_pointCount 1, a beam or strip foundation under the
// cursor gives a whole reference at once, and anything else starts a two-point line; with 2 the
// reference is complete. A ribbed slab referred to a beam goes from 0 to 1 and converts; a waffle
// needs a second round to reach 2.
void CStransCommand::NextPoint()
{
    if (m_selecting || m_slabs.empty())
        return;
    const POINT2D p = m_cursorPoint;
    if (m_pointCount == 1) {
        m_lineMode = false;
        CDrawObject* object = m_window->HitTest(&p);
        bool accepted = false;
        // SetReference stands left of the ||, so it runs for each slab even after one has
        // accepted.
        for (CSlab* slab : m_slabs)
            accepted = SetReference(object, *slab) || accepted;
        if (accepted)
            ++m_references;
        if (m_references >= ReferencesNeeded()) {
            // Enough objects were picked: the nested call takes the completing path at once, with
            // m_lineMode false so that no line is stored.
            m_pointCount = 2;
            NextPoint();
        } else if (!accepted) {
            m_lineMode = true;
            // No line is on the screen yet, so the first Update must not try to invert one away.
            m_rubberBandHidden = true;
            ShowStatusMessageId(m_target == CSlab::WAFFLE ? IDS_WAFFLE_DIRECTION : IDS_RIB_DIRECTION);
            m_lineStart = p;
            m_bandEnd = p;
            m_pointCount = 2;
        }
        return;
    }
    // The direction's line is on the screen until the second point is given.
    if (!m_rubberBandHidden)
        DrawRubberBand();
    m_rubberBandHidden = true;
    m_pointCount = 1;
    bool converted = false;
    for (CSlab* slab : m_slabs) {
        if (m_lineMode) {
            LINE2D line;
            if (line.FromPoints(m_lineStart, p) == 0 && line.Normalize() == 0)
                slab->SetReferenceLine(m_references + 1, line);
            // Raised for this slab's test and lowered again below, so each slab of the batch sees
            // the same count; the increment after the loop counts the line once. For a waffle's
            // second line the count goes 1, 2, 1 per slab.
            ++m_references;
        }
        if (m_references == ReferencesNeeded()) {
            Convert(*slab);
            converted = true;
        }
        if (m_lineMode)
            --m_references;
    }
    ++m_references;
    m_lineMode = false;
    if (m_target == CSlab::WAFFLE && m_references == 1)
        ShowStatusMessageId(IDS_SECOND_REFERENCE);
    // The first of a waffle's two directions ends here: no slab is converted yet, so no undo is
    // recorded.
    if (!converted)
        return;
    m_window->DiscardRedo();
    const int captionId = m_target == CSlab::WAFFLE ? IDS_UNDO_WAFFLE : IDS_UNDO_RIBBED;
    m_window->PushUndo(std::make_unique<CCaptionUndoRecord>(captionId));
    // The clones date from OnRightButton, before any reference or size was set, which is why the
    // records may be pushed after the conversion.
    m_window->PushUndo(std::make_unique<CObjectEditUndoRecord>(std::move(m_copies)));
    m_window->PushUndo(std::make_unique<CCaptionUndoRecord>(captionId));
    m_window->NumberUndoGroup(3);
    m_copies.clear();
    m_done = true;
    m_window->Invalidate();
    RequestPictureRefresh();
}

// Copies the rib sizes, colour and typicals of the target kind from the settings record into the
// slab, then lays the ribs out to count them. The two lists are local, so only the counts taken
// from them are kept.
void CStransCommand::Convert(CSlab& slab)
{
    const CRawRecord r = TheSettings().Record(SLAB_DEFAULTS2);
    // Entries stand 8 bytes apart, so index 3 is read 24 bytes past RibSizes.
    auto size = [&r](int i) { return r.GetDouble(Slab2Field::RibSizes + 8 * size_t(i)); };
    auto typical = [&r](int i) { return r.GetInt(Slab2Field::Typicals + 8 * size_t(i)); };
    SLAB_RIB_LIST first, second;
    if (m_target == CSlab::RIBBED) {
        for (int i = CSlab::NERVURD1; i <= CSlab::NERVURH; ++i)
            slab.SetRibSize(CSlab::RibSize(i), size(i));
        slab.SetRibColour(r.GetInt(Slab2Field::RibColour));
        for (int i : {CSlab::TYPICALNERVUR1, CSlab::TYPICALNERVUR2})
            slab.SetTypical(CSlab::Typical(i), typical(i));
    } else {
        for (int i = CSlab::CASETTED1A; i <= CSlab::CASETTEH; ++i)
            slab.SetRibSize(CSlab::RibSize(i), size(i));
        slab.SetWaffleColour(r.GetInt(Slab2Field::WaffleColour));
        for (int i : {CSlab::TYPICALCASETTEX, CSlab::TYPICALCASETTEY})
            slab.SetTypical(CSlab::Typical(i), typical(i));
    }
    slab.Deselect(true);
    slab.SetConstruction(m_target);
    slab.Erase();
    // The counting run lays out without the nudge; the layout refuses sizes that could not
    // advance, so it always ends.
    if (m_target == CSlab::RIBBED) {
        GenerateRibLines(slab, 1, first, slab.GetRibSize(CSlab::NERVURD1),
                         slab.GetRibSize(CSlab::NERVURD2), slab.GetRibSize(CSlab::NERVURW),
                         slab.GetTypical(CSlab::TYPICALNERVUR1), slab.GetTypical(CSlab::TYPICALNERVUR2),
                         false, true);
        slab.SetTypicalCount(CSlab::TYPICALNERVUR1, int32_t(first.size() / 2));
        slab.SetTypicalCount(CSlab::TYPICALNERVUR2, 0);
    } else {
        GenerateRibLines(slab, 1, first, slab.GetRibSize(CSlab::CASETTED1A),
                         slab.GetRibSize(CSlab::CASETTED2A), slab.GetRibSize(CSlab::CASETTEWA),
                         slab.GetTypical(CSlab::TYPICALCASETTEY), 0, false, true);
        GenerateRibLines(slab, 2, second, slab.GetRibSize(CSlab::CASETTED1B),
                         slab.GetRibSize(CSlab::CASETTED2B), slab.GetRibSize(CSlab::CASETTEWB),
                         slab.GetTypical(CSlab::TYPICALCASETTEX), 0, false, true);
        slab.SetTypicalCount(CSlab::TYPICALCASETTEX, int32_t(first.size() / 2));
        slab.SetTypicalCount(CSlab::TYPICALCASETTEY, int32_t(second.size() / 2));
    }
    BringUpToDate(slab);
}

void CStransCommand::Cancel()
{
    if (!m_rubberBandHidden)
        DrawRubberBand();
    m_rubberBandHidden = true;
    m_done = true;
}
