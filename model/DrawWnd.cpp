#include "model/DrawWnd.h"

#include "geometry/ClampedInt.h"
#include "model/Command.h"
#include "geometry/ItemList.h"
#include "geometry/ObjectSetGrid.h"
#include "utilities/MessageBoxes.h"
#include "model/DrawObject.h"
#include "model/FixedJoints.h"
#include "model/LayerTable.h"
#include "model/Node.h"
#include "model/ObjectFields.h"
#include "model/ObjectsById.h"
#include "model/RegenerationHold.h"
#include "model/RegenerationSteps.h"
#include "model/SelectedObjectIds.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/Story.h"
#include "model/UndoRecord.h"
#include "platform/StatusBar.h"
#include "model/DrawTables.h"
#include "model/OutputDevice.h"
#include "model/SketchState.h"
#include "model/ViewSetup.h"
#include "geometry/FetchAhead.h"

#include <algorithm>

#include <cmath>
#include <cstring>
#include <tuple>

namespace {

bool g_printing = false;

constexpr const char* kNamingCounterKeywords[NAMING_COUNTER_COUNT] = {
    "COLUMN_COUNTER", "WINDOW_COUNTER", "SFOUND_COUNTER",  "CONBEAM_COUNTER",
    "BEAM_COUNTER",   "PANEL_COUNTER",  "FOUND_COUNTER",   "SLAB_COUNTER",
    "FOUNDSLAB_COUNTER"};

// The page layout of the plot settings that replaces the window's transform while printing.
struct PAGE_LAYOUT {
    double offsetX, offsetY;   // A, B
    double originX, originY;   // C, D
    int32_t height;            // H
    double scaleX, scaleY;     // pixels per drawing unit
};

PAGE_LAYOUT PageLayout()
{
    const CRawRecord view = TheSettings().Record(VIEW_SETTINGS);
    return {view.GetDouble(16), view.GetDouble(24), view.GetDouble(48), view.GetDouble(56),
            view.GetInt(12),    view.GetDouble(64), view.GetDouble(72)};
}

} // namespace

namespace {
double g_penScale = 600.0 * 0.03937007874;
WINDOW_DEVICE_FACTORY g_windowDeviceFactory = nullptr;
} // namespace

double PenScale()
{
    return g_penScale;
}

void SetPenScale(double pixelsPerMm)
{
    g_penScale = pixelsPerMm;
}

void SetWindowDeviceFactory(WINDOW_DEVICE_FACTORY factory)
{
    g_windowDeviceFactory = factory;
}

bool IsPrinting()
{
    return g_printing;
}

void SetPrinting(bool on)
{
    g_printing = on;
}

const char* NamingCounterKeyword(int counter)
{
    return counter >= 0 && counter < NAMING_COUNTER_COUNT ? kNamingCounterKeywords[counter] : "";
}

// ---------------------------------------------------------------------------------------------
// Construction and destruction

CDrawWnd::CDrawWnd(CStory* story, int32_t iconId, const std::string& title,
                   const CLayerTable* layers)
    : m_windowKind(story ? KIND_STORY_PLAN : KIND_PLAIN_2D), m_story(story), m_iconId(iconId),
      m_title(title), m_drawTables(std::make_unique<CDrawTables>()),
      m_layerTable(layers ? layers->Clone() : std::make_unique<CLayerTable>())
{
    ShowAllObjectKinds(m_kindFilter);

    // The seeded settings.
    const CRawRecord drafting = TheSettings().Record(DRAFTING_DEFAULTS);
    m_pickPixels = drafting.GetInt(DraftingField::PickDistance);
    m_gridShown = drafting.GetByte(DraftingField::GridShown) != 0;
    m_contourShown = drafting.GetByte(DraftingField::ContourShown) != 0;
    m_axisBorderShown = drafting.GetByte(DraftingField::AxisBorderShown) != 0;
    m_nodesShown = drafting.GetByte(DraftingField::JointsShown) != 0;
    m_gridSpacingX = drafting.GetDouble(DraftingField::GridSpacingX);
    m_gridSpacingY = drafting.GetDouble(DraftingField::GridSpacingY);
    m_markerSize = drafting.GetInt(DraftingField::JointRadius);
    m_markerColour = drafting.GetInt(DraftingField::JointColour);
    m_nodeLock = drafting.GetByte(DraftingField::JointLock) != 0;
    m_trackingAperture = drafting.GetDouble(DraftingField::JointSnapFactor);
    m_columnAxesShown = drafting.GetByte(DraftingField::DrawColumnAxes) != 0;
    m_columnAxisColour = drafting.GetInt(DraftingField::ColumnAxisColour);
    m_backgroundColour = drafting.GetInt(DraftingField::BackgroundColour);
    m_selectionColour = drafting.GetInt(DraftingField::SelectionColour);
    m_gridColour = drafting.GetInt(DraftingField::GridColour);
    m_borderColour = drafting.GetInt(DraftingField::AxisBorderColour);
    DRAWING_SETTINGS& settings = m_drawTables->GetDrawingSettings();
    settings.ortho = drafting.GetByte(DraftingField::Ortho);
    settings.gridLock = drafting.GetByte(DraftingField::GridLock);

    m_contour = {{0.0, 0.0}, {22.0, 0.0}, {22.0, 16.0}, {0.0, 16.0}};
    ComputeAxisBorder();
    SetExtents(m_extentsMin, m_extentsMax);

    // The view window is the drawing limits; zoom record 0 shows it.
    const double xmin = drafting.GetDouble(DraftingField::LimitMinX);
    const double ymin = drafting.GetDouble(DraftingField::LimitMinY);
    const double xmax = drafting.GetDouble(DraftingField::LimitMaxX);
    const double ymax = drafting.GetDouble(DraftingField::LimitMaxY);
    m_drawTables->SetLimits({xmin, ymin}, {xmax, ymax});
    VIEW_RECORD& view = m_drawTables->GetView();
    view.pixelWidth = m_clientWidth;
    view.pixelHeight = m_clientHeight;
    SetViewWindow(&view, xmin, ymin, xmax, ymax);
    m_zoomHistory.push_back({1.0, xmin, ymin, xmax, ymax});
    UpdateTransform();
    if (g_windowDeviceFactory)
        SetOwnDevice(g_windowDeviceFactory(*this));
    InitCommands();
}

CDrawWnd::~CDrawWnd()
{
    if (m_host)
        m_host->WindowDestroyed();
    // Commands may still refer to objects and joints.
    ReleaseCommands();
    // Records may hold objects and joints of this window: they go before the sets.
    m_undo.clear();
    if (m_flattenDevice)
        EndFlatten();
}

void CDrawWnd::SetName(const std::string& title)
{
    m_title = title;
    if (m_frameExists && m_host)
        m_host->TitleChanged(m_title);
}

void CDrawWnd::Invalidate()
{
    if (m_frameExists && m_host)
        m_host->Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Objects and joints

const std::vector<CDrawObject*>& CDrawWnd::GetObjectsOfType(int32_t type) const
{
    return m_objects.OfKind(type);
}

CDrawObject* CDrawWnd::FindObjectById(int32_t id) const
{
    if (id == 0)
        return nullptr;
    if (CDrawObject* object = CObjectsById::Resolved(m_objects, id))
        return object;
    return m_objects.Lookup(id);
}

CNode* CDrawWnd::FindNodeById(int32_t id) const
{
    if (m_jointsById.Covers(m_nodes))
        return m_jointsById.At(id);
    return m_nodes.Lookup(id);
}

CDrawObject* CDrawWnd::GetCurrentListObject(const CItemList* list) const
{
    if (!list || !list->current || !list->current->data)
        return nullptr;
    return FindObjectById(*static_cast<const int32_t*>(list->current->data));
}

// ---- the joint index ----

namespace {

constexpr double kIndexReach = 1e9;   // coordinates beyond this are looked up by walking the set

bool Indexable(double v)
{
    return std::isfinite(v) && std::fabs(v) <= kIndexReach;
}

uint64_t CellKey(double cx, double cy)
{
    return (uint64_t(uint32_t(int32_t(cx))) << 32) | uint64_t(uint32_t(int32_t(cy)));
}

// A joint's place inside its cell, filed beside it in the index: each coordinate's distance
// from the cell's lower side (exact in double) in 65536ths of the cell, rounded down, x in the
// upper half.
constexpr double kPlaceSteps = 65536.0;

uint32_t PlaceInCell(double x, double y)
{
    const auto steps = [](double v) {
        return std::min(uint32_t((v - std::floor(v)) * kPlaceSteps), uint32_t(kPlaceSteps) - 1);
    };
    return (steps(x) << 16) | steps(y);
}

// More than the point's offset from a cell can be off by rounding (its coordinates lie within
// a few cells of the cell's lower side): a joint whose filed place, widened by this and the
// tolerance, does not reach the point lies surely outside the tolerance.
constexpr double kPlaceSlack = 1.0 / (1 << 30);

}  // namespace

bool CDrawWnd::NodeIndexCurrent() const
{
    // Joints of this window note their moves here; the shared stamp of every joint's moves is
    // heeded only while the set may hold a joint of another window.
    return m_nodeIndex.setChanges == m_nodes.GetChangeCount() &&
           m_nodeIndex.ownMoves == m_ownJointMoves &&
           (!m_nodeIndex.heedsAllJoints || m_nodeIndex.positionStamp == CNode::PositionStamp());
}

void CDrawWnd::SyncNodeIndex() const
{
    m_nodeIndex.setChanges = m_nodes.GetChangeCount();
    m_nodeIndex.positionStamp = CNode::PositionStamp();
    m_nodeIndex.ownMoves = m_ownJointMoves;
}

void CDrawWnd::IndexNode(CNode* node) const
{
    if (Indexable(node->GetX()) && Indexable(node->GetY()))
        m_nodeIndex.cells.Insert(CellKey(std::floor(node->GetX()), std::floor(node->GetY())), node,
                                 PlaceInCell(node->GetX(), node->GetY()));
}

void CDrawWnd::UnindexNode(CNode* node) const
{
    if (!Indexable(node->GetX()) || !Indexable(node->GetY()))
        return;
    m_nodeIndex.cells.Remove(CellKey(std::floor(node->GetX()), std::floor(node->GetY())), node);
}

void CDrawWnd::RebuildNodeIndex() const
{
    m_nodeIndex.cells.Clear();
    m_nodeIndex.cells.Reserve(size_t(m_nodes.GetCount()));
    m_nodeIndex.heedsAllJoints = false;
    for (CNode* node : m_nodes) {
        IndexNode(node);
        if (node->GetWindow() != this)
            m_nodeIndex.heedsAllJoints = true;
    }
    SyncNodeIndex();
}

bool CDrawWnd::CollectNodesAt(double x, double y, std::vector<CNode*>& found) const
{
    const double tx = (std::fabs(x) + 1.0) * 1e-7;
    const double ty = (std::fabs(y) + 1.0) * 1e-7;
    if (!Indexable(x) || !Indexable(y))
        return false;
    const double x0 = std::floor(x - tx), x1 = std::floor(x + tx);
    const double y0 = std::floor(y - ty), y1 = std::floor(y + ty);
    if (x1 - x0 > 2.0 || y1 - y0 > 2.0)
        return false;
    if (!NodeIndexCurrent())
        RebuildNodeIndex();
    // A joint of the cell whose filed place is clearly away from the point is passed over
    // unread: the others of its cell are mostly elsewhere in memory than the one asked for.
    // One of another cell met under the same mark is left to the look-up of its own cell.
    const double reachX = tx + kPlaceSlack, reachY = ty + kPlaceSlack;
    for (double cx = x0; cx <= x1; cx += 1.0)
        for (double cy = y0; cy <= y1; cy += 1.0) {
            const double ox = (x - cx) * kPlaceSteps, oy = (y - cy) * kPlaceSteps;
            const double rx = reachX * kPlaceSteps, ry = reachY * kPlaceSteps;
            const uint64_t key = CellKey(cx, cy);
            m_nodeIndex.cells.ForEachNotedOf(key, [&](void* held, uint32_t place) {
                const double px = double(place >> 16), py = double(place & 0xFFFFu);
                if (ox < px - rx || ox > px + 1.0 + rx || oy < py - ry || oy > py + 1.0 + ry)
                    return;
                CNode* node = static_cast<CNode*>(held);
                if (std::fabs(node->GetX() - x) <= tx && std::fabs(node->GetY() - y) <= ty &&
                    CellKey(std::floor(node->GetX()), std::floor(node->GetY())) == key)
                    found.push_back(node);
            });
        }
    return true;
}

void CDrawWnd::RemoveNodeFromSet(CNode* node)
{
    const uint64_t changes = m_nodes.GetChangeCount();
    const int32_t id = node->GetId();
    std::vector<CNode*> putBack;
    while (CNode* taken = m_nodes.RemoveByKey(id)) {
        if (taken == node)
            break;
        putBack.push_back(taken);
    }
    for (CNode* back : putBack)
        m_nodes.Add(back);
    FREE_JOINT_SWEEP& sweep = m_freeJointSweep;
    sweep.ownNodeChanges += m_nodes.GetChangeCount() - changes;
    // Joints put back moved in set order; a selected joint leaves the list of selected ones.
    if (!putBack.empty())
        sweep.known = false;
    if (!putBack.empty() || node->IsSelected())
        sweep.selectionKnown = false;
}

void CDrawWnd::MoveNode(CNode* node, double x, double y)
{
    if (!node || (x == node->GetX() && y == node->GetY()))
        return;
    // Only a joint the set finds by its own id is surely in the index; a record's copy, or a
    // joint whose id another joint has, leaves the index stale and it is rebuilt.
    const bool inPlace = NodeIndexCurrent() && node->GetWindow() == this &&
                         m_nodes.Lookup(node->GetId()) == node;
    if (inPlace)
        UnindexNode(node);
    node->SetPosition(x, y);
    if (inPlace) {
        IndexNode(node);
        SyncNodeIndex();
    }
}

bool CDrawWnd::IsNodeIndexSound() const
{
    if (!NodeIndexCurrent())
        return false;
    // Every joint of the set once, under its cell's mark with its place there, and nothing else.
    std::vector<std::tuple<uint32_t, const void*, uint32_t>> rebuilt, held;
    for (CNode* node : m_nodes)
        if (Indexable(node->GetX()) && Indexable(node->GetY()))
            rebuilt.emplace_back(CPointerMultiMap::MarkOf(CellKey(std::floor(node->GetX()), std::floor(node->GetY()))),
                                 node, PlaceInCell(node->GetX(), node->GetY()));
    m_nodeIndex.cells.ForEachNoted(
        [&](uint32_t mark, const void* node, uint32_t place) { held.emplace_back(mark, node, place); });
    std::sort(rebuilt.begin(), rebuilt.end());
    std::sort(held.begin(), held.end());
    return rebuilt == held;
}

// ---- look-ups ----

CNode* CDrawWnd::FindNodeAt(double x, double y) const
{
    std::vector<CNode*> found;
    if (CollectNodesAt(x, y, found)) {
        if (found.empty())
            return nullptr;
        if (found.size() == 1)
            return found.front();
        // Several joints at the point: the first in set order, as the walk below finds it.
    }
    const double tx = (std::fabs(x) + 1.0) * 1e-7;
    const double ty = (std::fabs(y) + 1.0) * 1e-7;
    for (CNode* node : m_nodes)
        if (std::fabs(node->GetX() - x) <= tx && std::fabs(node->GetY() - y) <= ty)
            return node;
    return nullptr;
}

void CDrawWnd::FindNodesAt(double x, double y, std::vector<CNode*>& found) const
{
    found.clear();
    if (CollectNodesAt(x, y, found))
        return;
    const double tx = (std::fabs(x) + 1.0) * 1e-7;
    const double ty = (std::fabs(y) + 1.0) * 1e-7;
    for (CNode* node : m_nodes)
        if (std::fabs(node->GetX() - x) <= tx && std::fabs(node->GetY() - y) <= ty)
            found.push_back(node);
}

CNode* CDrawWnd::FindOrCreateNode(double x, double y)
{
    if (CNode* node = FindNodeAt(x, y))
        return node;
    return CreateNode(x, y);
}

CNode* CDrawWnd::CreateNode(double x, double y, const CDrawObject* a, const CDrawObject* b)
{
    // Made off the set first: no joint of the set moved, so the index stays as current as it was.
    const bool indexed = NodeIndexCurrent();
    auto node = std::make_unique<CNode>(this, x, y, a, b);
    // A redo makes the joints its step made under the ids the step gave them.
    if (const int32_t id = m_rejoin.made.empty() ? 0 : TakeMadeJointId(node->GetX(), node->GetY()))
        node->SetId(id);
    else
        node->AssignNewId();
    if (indexed)
        SyncNodeIndex();
    CNode* result = node.release();
    AddNode(result);
    // Only a watched step's own: an undo or redo makes the joints of a state the history holds.
    if (m_step.depth > 0 && m_historyWalk == 0)
        m_step.made.push_back({result->GetId(), result->GetX(), result->GetY(), m_undo.size()});
    return result;
}

std::unique_ptr<CNode> CDrawWnd::CopyNodeOffSet(const CNode& node) const
{
    const bool indexed = NodeIndexCurrent();
    std::unique_ptr<CNode> copy = node.Clone();
    copy->SetWindow(const_cast<CDrawWnd*>(this));
    copy->AssignNewId();
    if (indexed)
        SyncNodeIndex();
    return copy;
}

void CDrawWnd::AddNode(CNode* node)
{
    const bool indexed = NodeIndexCurrent();
    const uint64_t changes = m_nodes.GetChangeCount();
    if (node->GetWindow() != this)
        m_nodeIndex.heedsAllJoints = true;
    m_nodes.Add(node);
    // A new joint may be free from the start; one whose id another joint has is found by
    // no look-up of its id, so only a walk over every joint would find it.
    FREE_JOINT_SWEEP& sweep = m_freeJointSweep;
    sweep.ownNodeChanges += m_nodes.GetChangeCount() - changes;
    NoteJointChanged(node->GetId());
    if (m_nodes.Lookup(node->GetId()) != node)
        sweep.known = false;
    if (indexed) {
        IndexNode(node);
        SyncNodeIndex();
    }
}

CNode* CDrawWnd::FindNearestNode(const POINT2D& point) const
{
    const double tolerance = m_pickTolerance + (std::fabs(m_pickTolerance) + 1.0) * 1e-7;
    CNode* nearest = nullptr;
    double best = 1.7e200;
    for (CNode* node : m_nodes) {
        const double d = node->DistanceTo(point.x, point.y);
        if (d > tolerance)
            continue;
        // Among equal distances the later joint wins.
        if (d <= best + (std::fabs(best) + 1.0) * 1e-7) {
            best = d;
            nearest = node;
        }
    }
    return nearest;
}

void CDrawWnd::MoveNodeAttachments(CNode* from, CNode* to)
{
    if (!from || !to || from == to)
        return;
    const int32_t fromId = from->GetId();
    for (int list = 0; list < NODE_LIST_COUNT; ++list) {
        // A copy: attaching to 'to' never touches 'from', but the ids are read as they were.
        const NODE_LIST ids = from->GetList(list);
        for (int32_t id : ids) {
            CDrawObject* object = FindObjectById(id);
            if (!object)
                continue;
            for (int i = 0; i < object->GetNodeCount(); ++i)
                if (object->GetNodeId(i) == fromId)
                    object->SetNodeId(i, to->GetId());
            to->Attach(*object);
        }
    }
}

CNode* CDrawWnd::MergeDuplicateNodes(CNode* node)
{
    if (!node)
        return nullptr;
    const double x = node->GetX();
    const double y = node->GetY();
    std::vector<CNode*> twins;
    // Two or more others are merged in set order, which a cell of the index need not keep
    // (joints made or moved in place join the end of their cell).
    if (!CollectNodesAt(x, y, twins) || twins.size() > 2) {
        twins.clear();
        const double tx = (std::fabs(x) + 1.0) * 1e-7;
        const double ty = (std::fabs(y) + 1.0) * 1e-7;
        for (CNode* other : m_nodes)
            if (std::fabs(other->GetX() - x) <= tx && std::fabs(other->GetY() - y) <= ty)
                twins.push_back(other);
    }
    for (CNode* other : twins) {
        if (other == node)
            continue;
        NoteSweptJoint(*other, true);
        MoveNodeAttachments(other, node);
        // The defining objects of an axis crossing are not lost to a plain twin.
        if (other->GetDefiningObjectA() != 0 || other->GetDefiningObjectB() != 0)
            node->SetDefiningObjects(other->GetDefiningObjectA(), other->GetDefiningObjectB());
        if (m_snappedNode == other)
            m_snappedNode = nullptr;
        const bool indexed = NodeIndexCurrent();
        RemoveNodeFromSet(other);
        if (indexed) {
            UnindexNode(other);
            SyncNodeIndex();
        }
        delete other;
    }
    return node;
}

void CDrawWnd::NoteJointChanged(int32_t id)
{
    FREE_JOINT_SWEEP& sweep = m_freeJointSweep;
    if (sweep.overflow)
        return;
    // Past the limit a walk over every joint costs no more than the look-ups would: a look-up
    // by id costs a few times what the walk spends on one joint, and a joint is noted once for
    // every list change (an undo of a step over a thousand walls notes well over 4096).
    if (sweep.changed.size() >= std::max(kNotedJointLimit, size_t(m_nodes.GetCount()) / 2)) {
        sweep.overflow = true;
        sweep.changed.clear();
        return;
    }
    sweep.changed.push_back(id);
}

bool CDrawWnd::CanSweepNotedJoints() const
{
    const FREE_JOINT_SWEEP& sweep = m_freeJointSweep;
    if (!sweep.known || sweep.overflow)
        return false;
    if (m_nodes.GetChangeCount() != sweep.nodeChanges + sweep.ownNodeChanges)
        return false;
    // An object that leaves the object set has the joints it names noted (CDrawObjectSet);
    // a set cleared at once tells its objects nothing.
    return m_objects.GetCount() > 0 || sweep.objectCount == 0;
}

void CDrawWnd::RemoveFreeNode(CNode* node, bool drawing, bool indexed)
{
    NoteSweptJoint(*node);
    if (drawing)
        node->Erase();
    if (m_snappedNode == node)
        m_snappedNode = nullptr;
    RemoveNodeFromSet(node);
    if (indexed)
        UnindexNode(node);
    delete node;
}

void CDrawWnd::EndFreeJointSweep(bool sharedIds)
{
    FREE_JOINT_SWEEP& sweep = m_freeJointSweep;
    sweep.known = !sharedIds;
    sweep.overflow = false;
    sweep.changed.clear();
    sweep.nodeChanges = m_nodes.GetChangeCount();
    sweep.ownNodeChanges = 0;
    sweep.objectChanges = m_objects.GetChangeCount();
    sweep.objectCount = m_objects.GetCount();
}

namespace {

// The ids of the set's selected joints in set order, from its kept list: the cost of what is
// selected, not of the plan.
void ListSelectedJoints(const CNodeSet& nodes, std::vector<int32_t>& ids)
{
    ids.clear();
    if (CountSelectedJoints() == 0)
        return;
    std::vector<CNode*> selected;
    CSelectedObjectIds::CollectJoints(nodes, selected);
    for (const CNode* node : selected)
        ids.push_back(node->GetId());
}

} // namespace

void CDrawWnd::RemoveFreeNodes()
{
    const bool drawing = m_frameExists;
    if (drawing)
        BeginDeviceDraw();
    const bool indexed = NodeIndexCurrent();
    FREE_JOINT_SWEEP& sweep = m_freeJointSweep;
    bool sharedIds = false;
    if (CanSweepNotedJoints()) {
        std::vector<int32_t> noted;
        noted.swap(sweep.changed);
        // A joint fixed by two axes is let go when they no longer cross, which moving an axis
        // brings about without touching the joint's lists: the fixed joints (a few) are
        // looked at every time.
        for (const CNode* fixed : FixedJointsOf(*this))
            noted.push_back(fixed->GetId());
        std::sort(noted.begin(), noted.end());
        noted.erase(std::unique(noted.begin(), noted.end()), noted.end());
        for (int32_t id : noted) {
            CNode* node = m_nodes.Lookup(id);
            if (node && node->IsUnused())
                RemoveFreeNode(node, drawing, indexed);
        }
    } else {
        for (CNode* node : m_nodes) {
            // A joint that shares its id is not found by a look-up of the id.
            if (m_nodes.Lookup(node->GetId()) != node)
                sharedIds = true;
            if (node->IsUnused())
                RemoveFreeNode(node, drawing, indexed);
        }
        sweep.selectionKnown = false;
    }
    if (indexed)
        SyncNodeIndex();
    if (drawing)
        EndDeviceDraw();
    EndFreeJointSweep(sharedIds);
    // The list is as a walk would make it while no joint was selected or deselected and no
    // selected joint left the set (RemoveNodeFromSet) since it was last made.
    if (sweep.selectionKnown && sweep.selectionStamp == CNode::SelectionStamp())
        return;
    ListSelectedJoints(m_nodes, m_selectedNodes);
    sweep.selectionKnown = true;
    sweep.selectionStamp = CNode::SelectionStamp();
}

void CDrawWnd::ClearMarks()
{
    for (CDrawObject* object : m_objects)
        object->SetFlags(OBJF_RUBBER_BAND_DRAWN, false);
}

// ---------------------------------------------------------------------------------------------
// Selection

int32_t CDrawWnd::RebuildSelection()
{
    // The set's kept list, not a walk over the plan: a selection starts at the cost of what
    // was selected.
    std::vector<CDrawObject*> selected;
    CSelectedObjectIds::Collect(m_objects, selected);
    m_selectedObjects.clear();
    for (const CDrawObject* object : selected)
        m_selectedObjects.push_back(object->GetId());
    ListSelectedJoints(m_nodes, m_selectedNodes);
    m_freeJointSweep.selectionKnown = true;
    m_freeJointSweep.selectionStamp = CNode::SelectionStamp();
    m_selectedCount = int32_t(m_selectedObjects.size());
    return m_selectedCount;
}

void CDrawWnd::RedrawSelectionSets()
{
    std::vector<int32_t> objects;
    std::vector<int32_t> nodes;
    objects.swap(m_selectedObjects);
    nodes.swap(m_selectedNodes);
    for (int32_t id : objects)
        if (CDrawObject* object = FindObjectById(id))
            object->Deselect(true);
    for (int32_t id : nodes)
        if (CNode* node = FindNodeById(id))
            node->Deselect();
}

int32_t CDrawWnd::CountSelected() const
{
    // From the kept list: every editing command asks at its start.
    std::vector<CDrawObject*> selected;
    CSelectedObjectIds::Collect(m_objects, selected);
    return int32_t(selected.size());
}

// ---------------------------------------------------------------------------------------------
// Layers

void CDrawWnd::SetLayerTable(std::unique_ptr<CLayerTable> table)
{
    if (table)
        m_layerTable = std::move(table);
}

std::unique_ptr<CLayerTable> CDrawWnd::ExchangeLayerTable(std::unique_ptr<CLayerTable> table)
{
    if (!table)
        return table;
    std::swap(table, m_layerTable);
    return table;
}

void CDrawWnd::FillLayerCombo()
{
    if (m_host)
        m_host->LayerTableChanged();
}

// ---------------------------------------------------------------------------------------------
// Devices

COutputDevice* CDrawWnd::SetOutputDevice(COutputDevice* device)
{
    COutputDevice* previous = m_outputDevice;
    m_outputDevice = device;
    return previous;
}

void CDrawWnd::SetOwnDevice(std::unique_ptr<COutputDevice> device)
{
    if (m_outputDevice == m_ownDevice.get())
        m_outputDevice = device.get();
    m_ownDevice = std::move(device);
}

void CDrawWnd::BeginDeviceDraw()
{
    if (m_outputDevice)
        m_outputDevice->Begin();
}

void CDrawWnd::EndDeviceDraw()
{
    if (m_outputDevice)
        m_outputDevice->End();
}

void CDrawWnd::BeginFlatten(std::unique_ptr<COutputDevice> flatten)
{
    if (!flatten || m_flattenDevice)
        return;
    m_savedDevice = m_outputDevice;
    m_flattenDevice = std::move(flatten);
    m_outputDevice = m_flattenDevice.get();
}

void CDrawWnd::EndFlatten()
{
    if (!m_flattenDevice)
        return;
    m_outputDevice = m_savedDevice;
    m_savedDevice = nullptr;
    m_flattenDevice.reset();
}

void CDrawWnd::DrawLocalLine(double originX, double originY, double angle, const POINT2D& p1,
                             const POINT2D& p2)
{
    if (!m_outputDevice)
        return;
    const double a = angle * 0.01745329252;
    const double c = std::cos(a);
    const double s = std::sin(a);
    m_outputDevice->DrawSolidLine(p1.x * c - p1.y * s + originX, p1.x * s + p1.y * c + originY,
                                  p2.x * c - p2.y * s + originX, p2.x * s + p2.y * c + originY);
}

void CDrawWnd::UpdatePickTolerance()
{
    m_pickTolerance = PixelsToWorldLength(m_pickPixels);
}

// ---------------------------------------------------------------------------------------------
// Contour and axis border

void CDrawWnd::SetContour(std::vector<POINT2D> contour)
{
    m_contour = std::move(contour);
    ComputeAxisBorder();
}

std::vector<POINT2D> CDrawWnd::ExchangeContour(std::vector<POINT2D> contour)
{
    std::swap(contour, m_contour);
    return contour;
}

void CDrawWnd::ComputeAxisBorder()
{
    double xmin = 1.7e200, ymin = 1.7e200, xmax = -1.7e200, ymax = -1.7e200;
    for (const POINT2D& p : m_contour) {
        if (p.x < xmin - (std::fabs(xmin) + 1.0) * 1e-7)
            xmin = p.x;
        if (p.y < ymin - (std::fabs(ymin) + 1.0) * 1e-7)
            ymin = p.y;
        if (p.x > xmax + (std::fabs(xmax) + 1.0) * 1e-7)
            xmax = p.x;
        if (p.y > ymax + (std::fabs(ymax) + 1.0) * 1e-7)
            ymax = p.y;
    }
    if (m_contour.empty())
        xmin = ymin = xmax = ymax = 0.0;
    const double left = m_margins[0], right = m_margins[1];
    const double top = m_margins[2], bottom = m_margins[3];
    m_axisBorder = {{xmin - left, ymax + top},
                    {xmin - left, ymin - bottom},
                    {xmax + right, ymin - bottom},
                    {xmax + right, ymax + top}};
}

// ---------------------------------------------------------------------------------------------
// Extents

void CDrawWnd::SetExtents(const POINT3D& minimum, const POINT3D& maximum)
{
    m_extentsStale = false;
    m_extentsMin = minimum;
    m_extentsMax = maximum;
    m_drawTables->SetExtents(minimum, maximum);
}

void CDrawWnd::UpdateExtents()
{
    m_extentsStale = true;
}

void CDrawWnd::EnsureExtents() const
{
    if (m_extentsStale)
        const_cast<CDrawWnd*>(this)->ComputeExtents();
}

void CDrawWnd::ComputeExtents()
{
    // The hull of the boxes of the visible objects (lights and camera paths left out). The set
    // passes over the objects whose box lies strictly inside the hull found so far, and an
    // object whose box would leave the hull as it is needs no other test once the hull holds
    // one object: either way the hull comes out bit for bit as a test of every object makes it.
    BOX2D hull{1.7e200, 1.7e200, -1.7e200, -1.7e200};
    bool any = false;
    m_objects.ForEachBeyond(hull, [&hull, &any](void* item) {
        const CDrawObject* object = static_cast<const CDrawObject*>(item);
        const BOX2D& box = object->GetBox();
        const BOX2D widened{std::fmin(hull.xmin, box.xmin), std::fmin(hull.ymin, box.ymin),
                            std::fmax(hull.xmax, box.xmax), std::fmax(hull.ymax, box.ymax)};
        if (any && std::memcmp(&widened, &hull, sizeof(BOX2D)) == 0)
            return;
        const int32_t type = object->GetType();
        if (type == OBJ_LIGHT || type == OBJ_CAMERA_PATH || !object->IsVisible())
            return;
        hull = widened;
        any = true;
    });
    POINT3D maximum{hull.xmax, hull.ymax, -1.7e200};
    POINT3D minimum{hull.xmin, hull.ymin, 1.7e200};
    // Widened by 0.3 %; an empty drawing keeps the sentinels.
    if (any) {
        const double halfX = (maximum.x - minimum.x) * 1.003 * 0.5;
        const double centreX = (maximum.x + minimum.x) * 0.5;
        const double halfY = (maximum.y - minimum.y) * 1.003 * 0.5;
        const double centreY = (maximum.y + minimum.y) * 0.5;
        maximum.x = centreX + halfX;
        minimum.x = centreX - halfX;
        maximum.y = centreY + halfY;
        minimum.y = centreY - halfY;
    }
    SetExtents(minimum, maximum);
}

// ---------------------------------------------------------------------------------------------
// Transform

namespace {

// Device coordinates stay within +-2^30, so that a caller may convert them to int32 and add
// a grip's or marker's size without overflow; a value that is not a number goes to the
// lower end (off the surface).
double ClampToDevice(double v)
{
    constexpr double kLimit = 1073741824.0;
    if (!(v >= -kLimit))
        return -kLimit;
    return v > kLimit ? kLimit : v;
}

}  // namespace

void CDrawWnd::WorldToClient(double x, double y, double* px, double* py) const
{
    if (g_printing) {
        const PAGE_LAYOUT page = PageLayout();
        *px = ClampToDevice(page.scaleX * x + page.originX + page.offsetX);
        *py = ClampToDevice((page.offsetY - page.originY + page.height) - page.scaleY * y);
        return;
    }
    *px = ClampToDevice(std::floor((x - m_originX) * m_scaleX + 0.1));
    *py = ClampToDevice(std::floor(double(m_clientHeight) - (y - m_originY) * m_scaleY + 0.1));
}

void CDrawWnd::ClientToWorld(double px, double py, double* x, double* y) const
{
    if (g_printing) {
        const PAGE_LAYOUT page = PageLayout();
        *x = page.scaleX != 0.0 ? (px - page.offsetX - page.originX) / page.scaleX : 0.0;
        *y = page.scaleY != 0.0
                 ? ((page.offsetY - page.originY + page.height) - py) / page.scaleY
                 : 0.0;
        return;
    }
    *x = px / m_scaleX + m_originX;
    *y = (double(m_clientHeight) - py) / m_scaleY + m_originY;
}

int32_t CDrawWnd::WorldLengthToPixels(double length) const
{
    if (std::fabs(length) <= 1e-7)
        return 0;
    double px1 = 0.0, px0 = 0.0, py = 0.0;
    WorldToClient(length, 0.0, &px1, &py);
    WorldToClient(0.0, 0.0, &px0, &py);
    // Within +-INT_MAX, so that a caller may negate it.
    return ClampedInt(std::clamp(px1 - px0, -2147483647.0, 2147483647.0));
}

double CDrawWnd::PixelsToWorldLength(int32_t pixels) const
{
    if (pixels == 0)
        return 0.0;
    double x1 = 0.0, x0 = 0.0, y = 0.0;
    ClientToWorld(double(pixels), 0.0, &x1, &y);
    ClientToWorld(0.0, 0.0, &x0, &y);
    return x1 - x0;
}

void CDrawWnd::SetTransform(double scaleX, double scaleY, double originX, double originY)
{
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    m_originX = originX;
    m_originY = originY;
}

void CDrawWnd::SetClientSize(int32_t width, int32_t height)
{
    m_clientWidth = width;
    m_clientHeight = height;
}

void CDrawWnd::GetClientSize(int32_t* width, int32_t* height) const
{
    *width = m_clientWidth;
    *height = m_clientHeight;
}

void CDrawWnd::MoveCursorTo(double x, double y)
{
    double px = 0.0, py = 0.0;
    WorldToClient(x, y, &px, &py);
    if (m_host)
        m_host->MoveCursor(int32_t(px), int32_t(py));
}

void CDrawWnd::DrawPointMarker(double x, double y)
{
    if (!m_outputDevice)
        return;
    double px = 0.0;
    double py = 0.0;
    WorldToClient(x, y, &px, &py);
    // The size comes from the file: summed in double, so that any size draws.
    const double m = double(m_markerSize) + double(m_markerSize / 2);
    const int32_t left = ClampedInt(std::trunc(px) - m), right = ClampedInt(std::trunc(px) + m);
    const int32_t top = ClampedInt(std::trunc(py) - m), bottom = ClampedInt(std::trunc(py) + m);
    m_outputDevice->MoveTo(left, top);
    m_outputDevice->LineTo(right, top);
    m_outputDevice->LineTo(right, bottom);
    m_outputDevice->LineTo(left, bottom);
    m_outputDevice->LineTo(left, top);
}

// ---------------------------------------------------------------------------------------------
// Scrolling, timer, cursor, stored state

void CDrawWnd::SetScrollPosition(bool vertical, int32_t position)
{
    m_scrollPosition[vertical ? 1 : 0] = position;
}

void CDrawWnd::CenterScrollBars()
{
    m_scrollPosition = {50, 50};
}

void CDrawWnd::SetSnap(SnapKind kind, bool on)
{
    if (on)
        m_snaps.fill(0);
    m_snaps[size_t(kind)] = on ? 1 : 0;
}

void CDrawWnd::GetLastMousePosition(int32_t* px, int32_t* py) const
{
    *px = m_lastMouseX;
    *py = m_lastMouseY;
}

void CDrawWnd::SetLastMousePosition(int32_t px, int32_t py)
{
    m_lastMouseX = px;
    m_lastMouseY = py;
}

void CDrawWnd::SetCursorId(int32_t id)
{
    if (id == m_cursorId)
        return;
    m_cursorId = id;
    if (m_host)
        m_host->CursorChanged(id);
}

int32_t CDrawWnd::GetNamingCounter(int counter) const
{
    return counter >= 0 && counter < NAMING_COUNTER_COUNT ? m_namingCounters[size_t(counter)] : 0;
}

void CDrawWnd::SetNamingCounter(int counter, int32_t value)
{
    if (counter >= 0 && counter < NAMING_COUNTER_COUNT)
        m_namingCounters[size_t(counter)] = value;
}

// ---------------------------------------------------------------------------------------------
// Regeneration

namespace {

// How far ahead of a regeneration pass its stages run, in set slots (measured on drawings of
// 1M lines: nearer stages left the joints' reads waiting, farther ones gained nothing): the
// object itself first, then the index slots of its joints, the array slots they name and the
// joints themselves, each stage reading what the one before fetched.
constexpr size_t kFetchObject = 40;
constexpr size_t kFetchJointIndex = 30;
constexpr size_t kFetchJointSlot = 20;
constexpr size_t kFetchJoint = 10;
// Passes that read only an item's first lines fetch it this far ahead.
constexpr size_t kFetchItem = 24;
// Sets smaller than this stay in the caches from one pass to the next: fetching ahead would
// only cost time.
constexpr int kFetchFromCount = 32768;

// What each pass reads of a joint: its defining ids and lists (the rest only when it is fixed
// by objects), its position, its ordered lists and window.
constexpr size_t kJointCrossingFirst = 4;
constexpr size_t kJointCrossingEnd = 88;
constexpr size_t kJointPosition = 96;
constexpr size_t kJointListsFirst = 16;
constexpr size_t kJointListsEnd = 96;
static_assert(kJointPosition % 16 == 0, "the position lies in one cache line");

// What the first pass reads of an object: the base's fields up to its plan angle and, for
// most kinds, the first of their own, which lie past the base's.
constexpr size_t kBaseFirstPassEnd = 168;
constexpr size_t kOwnFieldsFirst = sizeof(CDrawObject);
constexpr size_t kOwnFieldsEnd = kOwnFieldsFirst + 16;

// A line's first pass reads nothing of its own (its drawn box is that of its points); every
// other kind reads its own fields. Lines make up the bulk of a large drawing, and the line
// past the base's is one more each would wait for.
bool ReadsOwnFieldsInFirstPass(const CDrawObject& object)
{
    return object.GetType() != OBJ_LINE;
}

// The joints an object follows: those of its first joint ids (a line has two).
template <class Fn>
void ForJointsFollowed(const CDrawObject& object, Fn fn)
{
    const int count = std::min(object.GetNodeCount(), 4);
    for (int i = 0; i < count; ++i)
        fn(object.GetNodeId(i));
}

// A regeneration pass over a set: the plain walk for a small set, with the stages for a
// large one (the same items in the same order either way).
template <class Set, class Body, class... Stage>
void RegenerationPass(const Set& set, Body body, Stage... stages)
{
    if (set.GetCount() < kFetchFromCount) {
        for (auto* item : set)
            body(item);
        return;
    }
    // The stages ask for what the pass reads; the walk's own fetch would only add lines.
    ForEachAsking(set.WithoutFetching(), body, stages...);
}

// A pass over the items an earlier pass noted (in set order), each asked for ahead.
template <size_t FirstByte, size_t EndByte, class Item, class Body>
void NotedPass(const std::vector<Item*>& items, Body body)
{
    for (size_t i = 0; i < items.size(); ++i) {
        if (i + kFetchItem < items.size())
            FetchBytes<FirstByte, EndByte>(items[i + kFetchItem]);
        body(items[i]);
    }
}

// A pass over noted items in which every stage runs on the item its distance ahead, as
// ForEachAsking does for a walk of a set.
template <class Item, class Body, size_t... Distance, class... Fn>
void NotedPassAsking(const std::vector<Item*>& items, Body body,
                     AheadStage<Distance, Fn>... stages)
{
    const size_t count = items.size();
    for (size_t i = 0; i < count; ++i) {
        (
            [&] {
                if (i + Distance < count)
                    stages.fn(items[i + Distance]);
            }(),
            ...);
        body(items[i]);
    }
}

// The lists of members a joint joins and trims, in the order its passes read them.
constexpr int kMemberLists[] = {NODE_LIST_WALLS, NODE_LIST_BEAMS, NODE_LIST_STRIP_FOUNDATIONS,
                                NODE_LIST_COLUMNS};

// The ids of the objects a joint joins or trims.
template <class Fn>
void ForMembersOf(const CNode& node, Fn fn)
{
    for (int list : kMemberLists)
        for (int32_t id : node.GetList(list))
            fn(id);
}

// The noted joints' pass: the joints' members are looked up by id, three dependent reads
// each (the set's index, its array, the object) that in a large drawing would each wait for
// memory. They are asked for in stages ahead of the pass: the joint (its lists, window and
// position), the ids of a list that outgrew the joint, then the member's look-up in its three
// steps. A small drawing stays in the caches: only the joints are asked for.
template <class Body>
void JointMembersPass(const std::vector<CNode*>& joints, const CDrawObjectSet& objects,
                      const CObjectsById* byId, Body body)
{
    if (objects.GetCount() < kFetchFromCount) {
        NotedPass<0, kJointPosition + 16>(joints, body);
        return;
    }
    // Whichever way members are looked up, the joint and the id lists that outgrew it come first.
    const auto askJoint = Ahead<kFetchObject + 10>(FetchBytes<0, kJointPosition + 16>);
    const auto askLongLists = Ahead<kFetchObject>([](const CNode* node) {
        for (int list : kMemberLists)
            if (const NODE_LIST& ids = node->GetList(list); ids.size() > 2)
                FetchLine(ids.data());
    });
    // With the objects noted by id a look-up is two reads: the entry, then the object.
    if (byId && byId->Answers(objects)) {
        NotedPassAsking(
            joints, body,
            askJoint, askLongLists,
            Ahead<kFetchJointSlot>([byId](const CNode* node) {
                ForMembersOf(*node, [byId](int32_t id) { byId->FetchEntryOf(id); });
            }),
            Ahead<kFetchJoint>([&objects](const CNode* node) {
                ForMembersOf(*node, [&objects](int32_t id) {
                    if (const CDrawObject* object = CObjectsById::Resolved(objects, id))
                        FetchBytes<0, 160>(object);
                });
            }));
        return;
    }
    NotedPassAsking(
        joints, body,
        askJoint, askLongLists,
        Ahead<kFetchJointIndex>([&objects](const CNode* node) {
            ForMembersOf(*node, [&objects](int32_t id) { objects.FetchIndexOf(id); });
        }),
        Ahead<kFetchJointSlot>([&objects](const CNode* node) {
            ForMembersOf(*node, [&objects](int32_t id) { objects.FetchSlotOf(id); });
        }),
        Ahead<kFetchJoint>([&objects](const CNode* node) {
            ForMembersOf(*node, [&objects](int32_t id) {
                if (const CDrawObject* object = objects.Lookup(id))
                    FetchBytes<0, 160>(object);
            });
        }));
}

} // namespace

void CDrawWnd::Regenerate()
{
    if (PutOffRegeneration(*this))
        return;
    if (!m_story) {
        RegeneratePlain();
        return;
    }
    // This pass may move every box: the grid follows without folding changes in, and is laid
    // out afresh at the end if it was dropped.
    HoldObjectSetGrid(m_objects);
    // Every pass walks a set whose items lie scattered in memory; in a large drawing each
    // asks for the items (and for the joints an object follows) well before it reaches them.
    const CNodeSet& nodes = m_nodes;
    // Only joints with members to join have anything to sort, mitre or trim after the
    // objects followed their joints: they are noted, in set order, while this pass reads
    // their lists anyway. So are the joints this pass has work for: while the set and every
    // joint's lists and defining objects stay as they were, the next regeneration visits
    // only those (the others it would only read).
    REGENERATION_NOTE& note = m_regenerationNote;
    std::vector<CNode*> joining;
    if (CNode::ListStamp() == note.listStamp && nodes.GetChangeCount() == note.setChanges) {
        NotedPass<kJointCrossingFirst, kJointCrossingEnd>(
            note.crossing, [](CNode* node) { node->MoveToCrossing(); });
        joining = note.joining;
    } else {
        // This pass reads every joint's id anyway: the joints by id are taken down in it when
        // joints came or went since.
        CJointsById* byId = m_jointsById.Covers(nodes) ? nullptr : &m_jointsById;
        if (byId)
            byId->StartNoting(nodes);
        std::vector<CNode*> crossing;
        RegenerationPass(
            nodes,
            [&crossing, &joining, byId](CNode* node) {
                if (byId)
                    byId->Note(node, node->GetId());
                node->MoveToCrossing();
                if (node->HasCrossingWork())
                    crossing.push_back(node);
                if (node->HasMembersToJoin())
                    joining.push_back(node);
            },
            Ahead<kFetchItem>(FetchBytes<kJointCrossingFirst, kJointCrossingEnd>));
        if (byId)
            byId->FinishNoting(nodes);
        note.crossing = std::move(crossing);
        note.joining = joining;
    }
    const uint64_t listStamp = CNode::ListStamp();
    const uint64_t nodeChanges = nodes.GetChangeCount();
    note.listStamp = listStamp;
    note.setChanges = nodeChanges;
    // Objects final after this pass take their box in it, while they are at hand; the others
    // are noted in set order for the passes after the joints'.
    // From the window's list of them: a walk over every object would cost a pass.
    PlaceColumnsFirst(GetObjectsOfType(OBJ_COLUMN));
    const uint64_t objectChanges = m_objects.GetChangeCount();
    UNFINISHED_OBJECTS unfinished;
    // A small drawing's look-ups stay in the caches: only a large one takes its objects down
    // by id, and only when no object came or went since the table was last taken down.
    const CObjectsById* byId = nullptr;
    CObjectsById* noting = nullptr;
    if (m_objects.GetCount() >= kFetchFromCount) {
        byId = &m_objectsById;
        if (!m_objectsById.Covers(m_objects)) {
            noting = &m_objectsById;
            noting->StartNoting(m_objects);
        }
    }
    const CObjectsById::Scope byIdScope(byId);
    auto regenerate = [&unfinished, noting](CDrawObject* object) {
        if (noting)
            noting->Note(object, object->GetId());
        RegenerateFollowingJoints(object, unfinished);
    };
    // Every kind reads the base's fields up to its plan angle; all but a line also read
    // their own, past the base's: asked for once the object's type is at hand.
    const auto askObject = Ahead<kFetchObject>([](const CDrawObject* object) {
        FetchBytes<0, kBaseFirstPassEnd>(object);
    });
    const auto askOwnFields = [](const CDrawObject* object) {
        if (ReadsOwnFieldsInFirstPass(*object))
            FetchBytes<kOwnFieldsFirst, kOwnFieldsEnd>(object);
    };
    // With the joints taken down by id a look-up is two reads: the entry, then the joint.
    const CJointsById& jointsById = m_jointsById;
    if (jointsById.Covers(nodes)) {
        RegenerationPass(
            m_objects, regenerate, askObject,
            Ahead<kFetchJointSlot>([&jointsById, askOwnFields](const CDrawObject* object) {
                askOwnFields(object);
                ForJointsFollowed(*object, [&jointsById](int32_t id) { jointsById.FetchEntryOf(id); });
            }),
            Ahead<kFetchJoint>([&jointsById, &nodes](const CDrawObject* object) {
                // An object met earlier may have added or removed a joint.
                if (!jointsById.Covers(nodes))
                    return;
                ForJointsFollowed(*object, [&jointsById](int32_t id) {
                    if (const CNode* node = jointsById.At(id))
                        FetchBytes<kJointPosition, kJointPosition + 16>(node);
                });
            }));
    } else {
        RegenerationPass(
            m_objects, regenerate, askObject,
            Ahead<kFetchJointIndex>([&nodes](const CDrawObject* object) {
                ForJointsFollowed(*object, [&nodes](int32_t id) { nodes.FetchIndexOf(id); });
            }),
            Ahead<kFetchJointSlot>([&nodes, askOwnFields](const CDrawObject* object) {
                askOwnFields(object);
                ForJointsFollowed(*object, [&nodes](int32_t id) { nodes.FetchSlotOf(id); });
            }),
            Ahead<kFetchJoint>([&nodes](const CDrawObject* object) {
                ForJointsFollowed(*object, [&nodes](int32_t id) {
                    if (const CNode* node = nodes.Lookup(id))
                        FetchBytes<kJointPosition, kJointPosition + 16>(node);
                });
            }));
    }
    if (noting)
        noting->FinishNoting(m_objects);
    // Only joints holding columns or beams cut outlines: they are noted, in set order, while
    // this pass has them at hand, and trimmed after the strip outlines without another walk
    // over every joint (nothing before the trim adds joints or members to them).
    std::vector<CNode*> cutting;
    const uint64_t endMarks = CNode::EndMarkStamp();
    {
        // Both ways go over the joints in set order.
        CNode::CJoinPass pass;
        auto join = [&cutting, &pass](CNode* node) {
            pass.At(node);
            node->SortLists();
            node->RecomputeJoints();
            if (node->HasCuttingMembers())
                cutting.push_back(node);
        };
        // The joints noted by the first pass stand for the set while no joint came or went and
        // no joint's lists changed since; otherwise every joint is visited as the set holds it.
        if (CNode::ListStamp() == listStamp && nodes.GetChangeCount() == nodeChanges)
            JointMembersPass(joining, m_objects, byId, join);
        else
            RegenerationPass(nodes, join, Ahead<kFetchItem>(FetchBytes<kJointListsFirst, kJointListsEnd>));
    }
    // Strip foundations in set order, from the window's list of them rather than a walk
    // over every object (rebuilding an outline adds and removes no object).
    const std::vector<CDrawObject*> strips = GetObjectsOfType(OBJ_STRIP_FOUNDATION);
    for (CDrawObject* object : strips)
        if (const OBJECT_FIELDS* fields = GetObjectFields(*object);
            fields && fields->regenerateOutline)
            fields->regenerateOutline(*object);
    JointMembersPass(cutting, m_objects, byId,
                     [](CNode* node) { node->TrimOutlinesAtColumns(); });
    auto followParents = [](CDrawObject* object) { object->FollowParents(); };
    // Drawing into the extents device reads a kind's own fields, beyond the base's.
    auto finish = [](CDrawObject* object) {
        object->FinishGeometry();
        object->UpdateExtents();
    };
    // The followers after the others, the searchers last, as the first pass sorted them. The
    // noted objects stand for the set only while no pass has added or removed one; otherwise a
    // pass walks every object as the set holds it then (for a final object both steps repeat
    // what it already has).
    for (const FINISHING_TURN turn : {TURN_OTHERS, TURN_FOLLOWERS, TURN_SEARCHERS}) {
        const std::vector<CDrawObject*>& noted = turn == TURN_OTHERS      ? unfinished.others
                                                 : turn == TURN_FOLLOWERS ? unfinished.followers
                                                                          : unfinished.searchers;
        auto inTurn = [turn](auto step) {
            return [turn, step](CDrawObject* object) {
                if (FinishingTurn(*object) == turn)
                    step(object);
            };
        };
        if (m_objects.GetChangeCount() == objectChanges)
            NotedPass<0, 64>(noted, followParents);
        else
            RegenerationPass(m_objects, inTurn(followParents), Ahead<kFetchItem>(FetchBytes<0, 64>));
        if (m_objects.GetChangeCount() == objectChanges)
            NotedPass<0, 320>(noted, finish);
        else
            RegenerationPass(m_objects, inTurn(finish), Ahead<kFetchItem>(FetchBytes<0, 320>));
    }
    UpdateExtents();
    // Boxes moved in numbers drop the set's grid: laid out again here, after a walk over
    // every object, not at the next pick.
    LayOutObjectSetGrid(m_objects);
    SetProjectChanged(true);
    Invalidate();
    NoteStepRegenerated(m_step.touched.size());
    // A join that marked an end free left the members it had met before built without the
    // mark; the rebuild around the freed end (RecomputeJoints) mends what it reaches, but a
    // joint already joined and joined again keeps a side drawn out to the old crossing.
    // Regenerated once more, the plan is built by the marks throughout, as every later
    // regeneration builds it. Marks are only ever set, so this ends, and it comes once per
    // end marked, not with every step.
    if (CNode::EndMarkStamp() != endMarks)
        Regenerate();
}

void CDrawWnd::RegeneratePlain()
{
    HoldObjectSetGrid(m_objects);
    for (CDrawObject* object : m_objects)
        object->FollowNodes();
    for (CDrawObject* object : m_objects)
        object->Regenerate();
    // The followers after the others, the searchers last, as in a story's regeneration.
    for (const FINISHING_TURN turn : {TURN_OTHERS, TURN_FOLLOWERS, TURN_SEARCHERS}) {
        for (CDrawObject* object : m_objects)
            if (FinishingTurn(*object) == turn)
                object->FollowParents();
        for (CDrawObject* object : m_objects)
            if (FinishingTurn(*object) == turn) {
                object->FinishGeometry();
                object->UpdateExtents();
            }
    }
    UpdateExtents();
    // Boxes moved in numbers drop the set's grid: laid out again here, after a walk over
    // every object, not at the next pick.
    LayOutObjectSetGrid(m_objects);
    SetProjectChanged(true);
    Invalidate();
    NoteStepRegenerated(m_step.touched.size());
}

// ---------------------------------------------------------------------------------------------
// The story

namespace {

CDrawWnd* StoryWindowAt(const CStory* story, int offset)
{
    const CProject* project = story ? story->GetProject() : nullptr;
    if (!project)
        return nullptr;
    const int32_t index = project->GetBaseStoryIndex() - story->GetNumber() + offset;
    if (index < 0 || index >= project->GetStoryCount())
        return nullptr;
    const CStory* other = project->GetStory(index);
    return other ? other->GetWindow() : nullptr;
}

} // namespace

CDrawWnd* CDrawWnd::GetUpperStoryWindow() const
{
    return StoryWindowAt(m_story, -1);
}

CDrawWnd* CDrawWnd::GetLowerStoryWindow() const
{
    return StoryWindowAt(m_story, +1);
}

void CDrawWnd::RefreshStoryTitle()
{
    if (!m_story)
        return;
    std::string title;
    FormatResString(title, IDS_STORY_TITLE, m_story->GetName().c_str(),
                    m_story->GetElevation() + m_story->GetHeight());
    SetName(title);
    m_referenceSegments.clear();
    m_referenceNodes.clear();
    const CDrawWnd* sources[2] = {GetUpperStoryWindow(), this};
    for (const CDrawWnd* window : sources) {
        if (!window)
            continue;
        for (const CDrawObject* object : window->m_objects) {
            if (object->GetType() == OBJ_WALL) {
                for (const OUTLINE_SEGMENT& piece : object->GetOutline())
                    if (piece.visible)
                        m_referenceSegments.push_back(piece.segment);
                for (int i = 0; i < 2; ++i)
                    if (const CNode* node = object->GetNode(i))
                        m_referenceNodes.push_back({node->GetX(), node->GetY()});
            } else if (object->GetType() == OBJ_SLAB && GetSlabKind(*object) == 0) {
                for (const SEGMENT2D& edge : object->GetClosedEdges())
                    m_referenceSegments.push_back(edge);
            }
        }
    }
}

void CDrawWnd::ResetStoryTitle()
{
    if (m_story)
        SetName(m_story->GetName());
    m_lastRepeatableCommand = 0;
    m_referenceSegments.clear();
    m_referenceNodes.clear();
}
