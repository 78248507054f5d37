/*
 * Builds a slab from one click by finding the nearest member, walking from joint to joint until
 * the chain closes, and keeping the ids found. m_pointCount carries the state: 0 waits for the
 * click, 1 moves an inverted label box with the cursor, 2 shows the real label and takes name
 * keys. FirstPoint, NextPoint and OnKey advance it, and Commit, Cancel and Fail bring it back to 0
 * and set m_done. m_basePoint is where the box or label was last drawn, so whatever is on screen
 * has to be erased before that point, the name or the state changes.
 */
#include "structure/SlabCommand.h"

#include "geometry/ObjectSet.h"
#include "geometry/Tolerance.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/Node.h"
#include "model/ObjectFields.h"
#include "model/OutputDevice.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/ToolbarComboSeam.h"
#include "model/TypeCodes.h"
#include "model/UndoRecords.h"
#include "platform/Cp1254.h"
#include "platform/ModalDriver.h"
#include "platform/StatusBar.h"
#include "structure/ObjectNameStep.h"
#include "structure/Slab.h"
#include "structure/SlabDialogs.h"
#include "utilities/MessageBoxes.h"

#include <cmath>

namespace {

// Registration runs as a side effect of initialising this constant, and one class answers both
// command ids. The constructor mentions the constant only so that it counts as used.
const bool registered =
    RegisterCommandClass<CSlabCommand>("CSlabCommand", {{CSlabCommand::ID_SLAB, "SLAB"},
                                                        {CSlabCommand::ID_SLAB_SETTINGS, "SLAB SETTINGS"}});

constexpr int kInvert = 6;
constexpr uint32_t kBackspace = 8, kCtrlC = 3, kEnter = 13, kEsc = 27;

// Counts characters, not bytes, by skipping UTF-8 continuation bytes (10xxxxxx). "Dö1" is four
// bytes but gives 3.
size_t CharCount(const std::string& utf8)
{
    size_t n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

} // namespace

CSlabCommand::CSlabCommand(CDrawWnd* window, const std::string& name) : CCommand(window, name)
{
    (void)registered;
    m_cursorId = CURSOR_SLAB;
    m_contextToolbarId = TOOLBAR_SLAB;
    m_objectKind = OBJ_SLAB;
    m_objectSnapsAllowed = false;
    m_gridLockApplies = false;
}

CSlabCommand::~CSlabCommand() = default;

// Without a current project this is false, so the command then works with room slabs, walls and
// architectural edges.
bool CSlabCommand::FormworkMode() const
{
    const CProject* project = CurrentProject();
    return project && project->GetWorkingMode() == CProject::MODE_FORMWORK;
}

void CSlabCommand::Start()
{
    m_objectKind = OBJ_SLAB;
    m_slab.reset();
    m_members.clear();
    m_nameTyped = false;
    m_pointCount = 0;
    // The option is read after the reset, so the sheet opens with no pending slab left from an
    // earlier run.
    if (GetOptionWord(1) == "SETTINGS")
        OpenSettings();
    ShowStatusMessageId(IDS_CLICK_INTO_BAY);
}

void CSlabCommand::OpenSettings()
{
    // The defaults of the kind this mode draws; the command then waits for its click.
    RunSlabSettingsSheet(m_window, FormworkMode() ? CSlab::KIND_SLAB : CSlab::KIND_ROOM, nullptr);
    // From here on it is the slab command: Enter after the slab repeats placing, not the sheet.
    m_commandId = ID_SLAB;
    m_window->SetLastRepeatableCommand(ID_SLAB);
}

// Drops the pending slab, which was not yet added to the drawing, so there is nothing to undo.
void CSlabCommand::Fail()
{
    MessageBoxRes(IDS_NO_SLAB_MADE, MB_OK | MB_ICONINFORMATION);
    m_slab.reset();
    m_members.clear();
    m_pointCount = 0;
    m_done = true;
}

void CSlabCommand::FirstPoint()
{
    const POINT2D c = m_cursorPoint;
    const bool formwork = FormworkMode();
    if (auto* existing = static_cast<CSlab*>(m_window->HitTestTypes(&c, {OBJ_SLAB}))) {
        // Room mode asks only when the slab under the click is itself a room slab. Any answer but
        // Yes returns before m_pointCount changes, so the command still waits for a click.
        if (!formwork && existing->GetKind() == CSlab::KIND_ROOM &&
            MessageBoxRes(IDS_SLAB_HERE_ASK, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        if (formwork) {
            const double level =
                TheSettings().Record(SLAB_DEFAULTS2).GetDouble(Slab2Field::Level);
            // In formwork mode slabs may lie above one another, so only one at the default level,
            // within tolerance, blocks the click.
            if (std::fabs(existing->GetLevelOffset() - level) <= Tol(level)) {
                MessageBoxRes(IDS_SLAB_HERE, MB_OK | MB_ICONSTOP);
                return;
            }
        }
    }
    m_memberType = formwork ? OBJ_BEAM : OBJ_WALL;
    m_edgeType = formwork ? OBJ_STRUCT_SLAB_EDGE : OBJ_ARCH_SLAB_EDGE;
    // The slab has to exist before the search, because the level test for beams reads its level
    // and NextMember reads its kind.
    m_slab = std::make_unique<CSlab>(m_window, formwork ? CSlab::KIND_SLAB : CSlab::KIND_ROOM);
    m_slab->AssignNewId();
    m_nameTyped = false;
    CDrawObject* first = FindFirstMember(m_window, c, *m_slab, m_memberType, m_edgeType);
    if (!first) {
        Fail();
        return;
    }
    const int side = ChooseSide(*first, c);
    m_slab->SetSide(side);
    std::vector<CDrawObject*> walked;
    WalkBoundary(*first, *m_slab, side, &walked);
    // The result of WalkBoundary need not be read: a failed walk leaves fewer than two members.
    // The upper limit is separate, since a walk may close after more steps than kMaxMembers
    // allows.
    if (walked.size() < 2 || walked.size() > kMaxMembers) {
        Fail();
        return;
    }
    m_members.clear();
    // Ids are kept rather than pointers, and Commit looks each one up again, passing over those no
    // longer found.
    for (CDrawObject* member : walked)
        m_members.push_back(member->GetId());
    // The pending slab follows its members once, so its outline and label size are known;
    // it is not in the drawing yet, so no member takes it as a child.
    for (CDrawObject* member : walked)
        m_slab->AddParent(*member, false);
    m_slab->FollowParents();
    // Two members are enough to close a walk but need not give an area, so the outline itself is
    // tested too.
    if (m_slab->GetVertexCount() < 3) {
        Fail();
        return;
    }
    m_basePoint = c;
    // No box is on screen yet. Without this, the first Update would draw one at the click to erase
    // it and so leave it behind.
    m_rubberBandHidden = true;
    m_pointCount = 1;
    ShowStatusMessageId(IDS_PLACE_LABEL);
}

// What is drawn depends on m_pointCount: the real label at 2, the inverted box otherwise. Callers
// that want to erase the box must therefore do so while the count is still 1.
void CSlabCommand::DrawRubberBand()
{
    if (!m_slab)
        return;
    if (m_pointCount == 2) {
        m_slab->DrawLabel(m_basePoint.x, m_basePoint.y);
        return;
    }
    DrawLabelBox(m_window, *m_slab, m_basePoint);
}

void CSlabCommand::DrawLabelBox(CDrawWnd* window, const CSlab& slab, const POINT2D& at)
{
    COutputDevice* device = window ? window->GetOutputDevice() : nullptr;
    if (!device)
        return;
    // The point is the corner with the smallest x and y. At (2, 3) with a size of 1.5 by 0.8 the
    // box reaches (3.5, 3.8).
    double w = 0.0, h = 0.0;
    slab.GetLabelSize(&w, &h);
    const double x = at.x, y = at.y;
    // The earlier raster mode is put back at the end, or later drawing on this device would be
    // inverted too.
    const int previous = device->SetROP2(kInvert);
    device->DrawSolidLine(x, y, x + w, y);
    device->DrawSolidLine(x + w, y, x + w, y + h);
    device->DrawSolidLine(x + w, y + h, x, y + h);
    device->DrawSolidLine(x, y + h, x, y);
    device->SetROP2(previous);
}

void CSlabCommand::Update()
{
    if (!m_slab || m_pointCount != 1)
        return;
    // The old box is inverted away at the old m_basePoint, so this must come before the point
    // moves to the cursor.
    if (!m_rubberBandHidden)
        DrawRubberBand();
    m_basePoint = m_cursorPoint;
    DrawRubberBand();
    m_rubberBandHidden = false;
}

// The first call fixes the label and the next one commits. In fast drawing mode both happen on the
// same click, which leaves no name step.
void CSlabCommand::NextPoint()
{
    if (!m_slab)
        return;
    if (m_pointCount == 1) {
        PlaceLabel();
        if (FastDrawingMode())
            Commit();
        return;
    }
    if (m_pointCount == 2)
        Commit();
}

void CSlabCommand::PlaceLabel()
{
    // Erasing comes first, while m_basePoint and m_pointCount still describe the box; with the
    // count at 2, DrawRubberBand would draw the label instead.
    if (!m_rubberBandHidden)
        DrawRubberBand();
    m_rubberBandHidden = true;
    m_basePoint = m_cursorPoint;
    m_pointCount = 2;
    DrawRubberBand();
    ShowObjectNamePrompt(m_slab->GetName());
}

// Paints over the label with the name the slab holds now, so it has to run before SetName. The
// colours are put back afterwards for the next drawing.
void CSlabCommand::EraseLabel()
{
    const int32_t name = m_slab->GetNameColour(), area = m_slab->GetAreaColour();
    const int32_t background = m_window->GetBackgroundColour();
    m_slab->SetLabelColours(background, background);
    m_slab->DrawLabel(m_basePoint.x, m_basePoint.y);
    m_slab->SetLabelColours(name, area);
}

void CSlabCommand::Commit()
{
    // From here m_slab is null, so NextPoint and Cancel no longer see a pending slab.
    CSlab* slab = m_slab.release();
    // The walked members become parents in walk order and each keeps the slab as a child.
    slab->ClearParents();
    for (const int32_t id : m_members)
        if (CDrawObject* member = m_window->FindObjectById(id))
            slab->AddParent(*member, true);
    m_window->GetObjects().Add(slab);
    slab->Regenerate();
    slab->FollowParents();
    slab->FinishGeometry();
    const POINT2D centroid = slab->GetCentroid();
    // The label is stored relative to the centroid, so the outline must be settled first. A label
    // at (5, 4) with the centroid at (3, 3.5) gives the offset (2, 0.5).
    slab->SetLabelOffset({m_basePoint.x - centroid.x, m_basePoint.y - centroid.y});
    slab->UpdateExtents();
    slab->Render(false);
    // The counter moves on only when a structural slab kept its given name; a typed name uses up
    // no number.
    if (slab->GetKind() == CSlab::KIND_SLAB && !m_nameTyped)
        m_window->SetNamingCounter(COUNTER_SLAB, m_window->GetNamingCounter(COUNTER_SLAB) + 1);
    m_window->DiscardRedo();
    m_window->PushUndo(std::make_unique<CCreateUndoRecord>(slab, true));
    // Erasing text in the background colour leaves traces of its edges: repaint.
    m_window->Invalidate();
    RequestPictureRefresh();
    m_members.clear();
    m_pointCount = 0;
    m_done = true;
}

void CSlabCommand::OnKey(uint32_t ch)
{
    if (ch == kEsc || ch == kCtrlC) {
        Cancel();
        m_done = true;
        return;
    }
    // Until the label is placed there is no name to edit, so keys go to the base class.
    if (!m_slab || m_pointCount < 2) {
        CCommand::OnKey(ch);
        return;
    }
    if (ch == kEnter) {
        NextPoint();
        return;
    }
    std::string name = m_slab->GetName();
    if (ch == kBackspace) {
        if (name.empty())
            return;
        // Steps back over continuation bytes to remove a whole character. For "Aş" (41 C5 9F) end
        // goes from 2 to 1, and erasing from there leaves "A".
        size_t end = name.size() - 1;
        while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
            --end;
        name.erase(end);
    } else {
        // Only single-byte codes from 32 up, except 127, are accepted. The limit is counted in
        // characters, so a two-byte letter costs one place.
        if (ch < 32 || ch == 127 || ch > 255 || CharCount(name) >= kMaxSlabNameChars)
            return;
        name += Cp1254ToUtf8(std::string(1, char(ch)));
    }
    EraseLabel();
    m_slab->SetName(name);
    // Set by Backspace as well, so a shortened name also counts as typed in Commit.
    m_nameTyped = true;
    DrawRubberBand();
    ShowObjectNamePrompt(name);
}

void CSlabCommand::Cancel()
{
    if (m_slab) {
        // The box goes away by being inverted a second time, the label by being painted over, so
        // each state needs its own way of erasing.
        if (m_pointCount == 1 && !m_rubberBandHidden)
            DrawRubberBand();
        else if (m_pointCount == 2)
            EraseLabel();
    }
    m_rubberBandHidden = true;
    m_slab.reset();
    m_members.clear();
    m_pointCount = 0;
    m_done = true;
}

bool CSlabCommand::HoldsSlabLevel(const CDrawObject& member, const CSlab& slab)
{
    if (member.GetType() != OBJ_BEAM)
        return true;
    const double level = slab.GetLevelOffset();
    const double tolerance = Tol(level);
    const double beamLevel = member.GetElevation();
    const double depth = GetMemberHeight(member);
    // The elevation is the beam's top and its depth runs downwards. A beam at 0 with depth 0.5
    // holds a slab at -0.2 but not one at 0.3.
    return beamLevel - depth <= level + tolerance && level - tolerance <= beamLevel;
}

CDrawObject* CSlabCommand::FindFirstMember(CDrawWnd* window, const POINT2D& point,
                                           const CSlab& slab, int32_t typeA, int32_t typeB)
{
    if (!window)
        return nullptr;
    CDrawObject* best = nullptr;
    double bestDistance = kHuge;
    auto measure = [&](CDrawObject* object) {
        const int32_t type = object->GetType();
        if (type != typeA && type != typeB)
            return;
        if (!HoldsSlabLevel(*object, slab))
            return;
        const double d = object->DistanceTo(point.x, point.y, false);
        // The strict comparison keeps the first of equally near members, so set order decides
        // ties.
        if (d < bestDistance) {
            bestDistance = d;
            best = object;
        }
    };
    // A click falls inside a bay, whose members lie near: the members whose kept box comes
    // within the reach are measured first. Everything a member draws lies in its kept box,
    // so one nearer than the reach is nearer than any member passed over, and the nearest in
    // set order is the one a walk over every member finds.
    constexpr double kReach = 8.0;
    // The four limits together mean that the boxes overlap: for a click at (10, 10), XMIN and YMIN
    // are at most 18, XMAX and YMAX at least 2.
    CBoxFilter nearby;
    nearby.AtMost(CBoxFilter::XMIN, point.x + kReach)
        .AtMost(CBoxFilter::YMIN, point.y + kReach)
        .AtLeast(CBoxFilter::XMAX, point.x - kReach)
        .AtLeast(CBoxFilter::YMAX, point.y - kReach);
    for (CDrawObject* object : window->GetObjects().Passing(nearby))
        measure(object);
    // A distance at or just under the reach is not accepted here, so rounding at its edge cannot
    // hide a nearer member; the full walk decides.
    if (best && bestDistance < kReach * (1.0 - 1e-9))
        return best;
    best = nullptr;
    bestDistance = kHuge;
    for (CDrawObject* object : window->GetObjects())
        measure(object);
    return best;
}

int CSlabCommand::ChooseSide(const CDrawObject& member, const POINT2D& point)
{
    // Turning the axis by 90 degrees gives its left normal, and the sign of the dot product with
    // the direction from the midpoint gives the side. For an axis along x from (0, 0) to (4, 0)
    // and the point (1, 2), the product is about 0.89, so left. A point on the axis gives 0 and
    // counts as left.
    const double angle = (member.GetPlanAngle() + 90.0) * 0.01745329252;
    const double nx = std::cos(angle);
    const double ny = std::sin(angle);
    const double mx = (member.X(0) + member.X(1)) / 2.0;
    const double my = (member.Y(0) + member.Y(1)) / 2.0;
    double vx = point.x - mx;
    double vy = point.y - my;
    const double length = std::hypot(vx, vy);
    if (length > 0.0) {
        vx /= length;
        vy /= length;
    }
    return nx * vx + ny * vy >= 0.0 ? CSlab::SIDE_LEFT : CSlab::SIDE_RIGHT;
}

CDrawObject* CSlabCommand::NextMember(const CNode& node, const CDrawObject& current,
                                      const CSlab& slab, int side)
{
    CDrawWnd* window = node.GetWindow();
    if (!window)
        return nullptr;
    int list = NODE_LIST_WALLS;
    switch (current.GetType()) {
    case OBJ_BEAM:
    case OBJ_STRUCT_SLAB_EDGE:
        list = NODE_LIST_BEAMS;
        break;
    case OBJ_STRIP_FOUNDATION:
    case OBJ_RAFT_SLAB_EDGE:
        list = NODE_LIST_STRIP_FOUNDATIONS;
        break;
    default:
        break;
    }
    std::vector<CDrawObject*> members;
    int at = -1;
    for (const int32_t id : node.GetList(list)) {
        CDrawObject* member = window->FindObjectById(id);
        if (!member)
            continue;
        // Beams off the slab's level are left out before positions are counted, so the neighbour
        // taken is the nearest one in the list that fits the level.
        if (slab.GetKind() == CSlab::KIND_SLAB && !HoldsSlabLevel(*member, slab))
            continue;
        if (member == &current)
            at = int(members.size());
        members.push_back(member);
    }
    const int n = int(members.size());
    if (at < 0 || n == 0)
        return nullptr;
    // The list is treated as a ring. With three members and the current one at 0, left gives index
    // 2 and right gives 1. A member alone at the joint gets itself back, so the walk turns round
    // and returns along it.
    if (side == CSlab::SIDE_LEFT)
        return members[size_t(at == 0 ? n - 1 : at - 1)];
    return members[size_t(at == n - 1 ? 0 : at + 1)];
}

bool CSlabCommand::WalkBoundary(CDrawObject& first, const CSlab& slab, int side,
                                std::vector<CDrawObject*>* members)
{
    members->clear();
    CDrawWnd* window = first.GetWindow();
    if (!window || first.GetNodeCount() < 2)
        return false;
    CDrawObject* current = &first;
    int32_t from = first.GetNodeId(0);
    for (int step = 0; step < kMaxWalkSteps; ++step) {
        members->push_back(current);
        if (current->GetNodeCount() < 2)
            break;
        // Leaves by the end it did not come in through. The walk starts as if it had entered the
        // first member at node 0, so it heads for node 1.
        const int32_t joint =
            current->GetNodeId(0) == from ? current->GetNodeId(1) : current->GetNodeId(0);
        const CNode* node = window->FindNodeById(joint);
        CDrawObject* next = node ? NextMember(*node, *current, slab, side) : nullptr;
        if (!next)
            break;
        from = joint;
        current = next;
        // Reaching the first member again closes the chain, and it is not added a second time.
        // Breaking off or running out of steps falls through to the clearing below.
        if (current == &first)
            return members->size() >= 2;
    }
    members->clear();
    return false;
}
