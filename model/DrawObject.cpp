#include "model/DrawObject.h"

#include "geometry/ItemList.h"
#include "geometry/NanKeepingWiden.h"
#include "geometry/ObjectSet.h"
#include "geometry/PlanRoutines.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Polygons.h"
#include "model/GpdFile.h"
#include "model/LayerTable.h"
#include "model/Node.h"
#include "model/Project.h"
#include "model/TypeCodes.h"
#include "model/ZelFile.h"
#include "model/ZelRecord.h"
#include "platform/Cp1254.h"
#include "model/DrawWnd.h"
#include "model/DuplicateIndex.h"
#include "model/ExtentsDevice.h"
#include "model/ObjectFields.h"
#include "model/ObjectsByKind.h"
#include "model/OutputDevice.h"
#include "model/PickDevice.h"
#include "model/SelectedObjectIds.h"
#include "model/WindowHitDevice.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <cmath>

// The window's object set, keyed by object id; it deletes its objects.
int32_t ObjectSetKey(const CDrawObject& object)
{
    return object.GetId();
}

// The kinds follow the set from its start: counting each change as it comes costs little,
// and a kind's count is then at hand without a walk of the set (a list of a kind is made by
// one walk, at its first query).
CDrawObjectSet::CDrawObjectSet()
    : CTypedObjectSet<CDrawObject>(1000, true), m_kinds(std::make_unique<CObjectsByKind>(*this))
{
}

CDrawObjectSet::~CDrawObjectSet() = default;

const std::vector<CDrawObject*>& CDrawObjectSet::OfKind(int32_t type) const
{
    return m_kinds->OfKind(type);
}

size_t CDrawObjectSet::CountOfKind(int32_t type) const
{
    return m_kinds->CountOf(type);
}

void CDrawObjectSet::KindChanged(const CDrawObject& object, int32_t oldType)
{
    m_kinds->KindChanged(object, oldType);
}

BOX2D CDrawObjectSet::GetItemBox(const void* item) const
{
    return static_cast<const CDrawObject*>(item)->GetSetBox();
}

void CDrawObjectSet::SetItemPlace(void* item, CObjectSet* set, uint32_t slot)
{
    auto* object = static_cast<CDrawObject*>(item);
    // An object leaving its window's set may leave the joints it names unused: the window's
    // sweep of free joints looks at them, not at every joint.
    if (!set)
        if (CDrawWnd* window = object->GetWindow(); window && &window->GetObjects() == this)
            for (int i = 0; i < object->GetNodeCount(); ++i)
                if (const int32_t id = object->GetNodeId(i); id != 0)
                    window->NoteJointChanged(id);
    if (set && object->IsSelected())
        CSelectedObjectIds::Note(*this, ObjectSetKey(*object));
    // A place given to an object already here is a move within its bucket (holes closed).
    if (!set)
        m_kinds->Removed(*object);
    else if (object->GetSet() != set)
        m_kinds->Added(*object);
    if (set && object->GetSet() != set)
        if (CDrawWnd* window = object->GetWindow(); window && &window->GetObjects() == this)
            window->NoteStepObject(object->GetId());
    object->SetSetPlace(set, slot);
}

void CDrawObject::SetBox(const BOX2D& box)
{
    // Regeneration sets most boxes to what they were: such a call writes nothing, so the
    // object's and the set's cache lines stay clean (bitwise, so a NaN side still counts as
    // a change).
    if (m_boxGiven && std::memcmp(&m_box, &box, sizeof(BOX2D)) == 0)
        return;
    m_box = box;
    m_boxGiven = true;
    // Not a write of the vertices: the plan angle still follows them.
    if (m_set)
        PassSetBox();
    if (m_window && m_set == &m_window->GetObjects())
        m_window->NoteStepObject(m_id);
}

BOX2D CDrawObject::GetSetBox() const
{
    BOX2D box = m_box;
    if (!m_boxGiven && !m_points.empty())
        box = BOX2D{m_points[0].x, m_points[0].y, m_points[0].x, m_points[0].y};
    for (const POINT3D& p : m_points)
        WidenKeepingNaN(box, p.x, p.y);
    return box;
}

void CDrawObject::PassSetBox()
{
    m_set->UpdateBox(ObjectSetKey(*this), m_setSlot, this, GetSetBox());
}

namespace {

// The stored flags in the order of the keyword block.
struct FlagKey {
    uint32_t bit;
    const char* key;
};
constexpr FlagKey kFlagKeys[] = {
    {OBJF2_UPPER_NODE_FREE, "UPPER_NODE_FREE"}, {OBJF2_LCONSOLE, "LCONSOLE"},
    {OBJF2_RCONSOLE, "RCONSOLE"},               {OBJF2_USERCONSOLE, "USERCONSOLE"},
    {OBJF2_COL_PX_ENABLED, "COL_PX_ENABLED"},   {OBJF2_COL_PY_ENABLED, "COL_PY_ENABLED"},
    {OBJF2_COL_NX_ENABLED, "COL_NX_ENABLED"},   {OBJF2_COL_NY_ENABLED, "COL_NY_ENABLED"},
    {OBJF2_CIRCLECOLUMN, "CIRCLECOLUMN"},       {OBJF2_PLASTER, "PLASTER"},
    {OBJF2_CIFT_ETRIYE, "CIFT_ETRIYE"},         {OBJF2_CIFT_PILYE, "CIFT_PILYE"},
    {OBJF2_LTRIM, "LTRIM"},                     {OBJF2_RTRIM, "RTRIM"},
    {OBJF2_DUMMY, "DUMMY"},                     {OBJF2_SHORTCOL, "SHORTCOL"},
};

// Puts the stream into its damaged state (a read past its end does that).
void MarkDamaged(ZEL_FILE& file)
{
    file.Skip(file.BytesLeft() + 1);
}

int32_t ClampColour(int32_t colour)
{
    return std::clamp(colour, int32_t(0), CDrawObject::kMaxColour);
}

template <class Ids>
bool Contains(const Ids& ids, int32_t id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void RemoveAll(CDrawObject::IdArray& ids, int32_t id)
{
    ids.EraseIf([id](int32_t v) { return v == id; });
}

// The ids without repeats, the first occurrence kept.
void RemoveRepeats(CDrawObject::IdArray& ids)
{
    if (ids.size() < 2)
        return;
    CDrawObject::IdArray unique;
    unique.reserve(ids.size());
    for (int32_t id : ids)
        if (!Contains(unique, id))
            unique.push_back(id);
    ids.swap(unique);
}

int32_t CurrentWorkingMode()
{
    const CProject* project = CurrentProject();
    return project ? project->GetWorkingMode() : -1;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction and type

CDrawObject::CDrawObject(CDrawWnd* window, int vertexCount) : m_window(window)
{
    if (vertexCount > 0)
        m_points.resize(size_t(vertexCount));
}

CDrawObject::~CDrawObject() = default;

void CDrawObject::SetType(int32_t typeCode)
{
    ChangeKind(typeCode);
    m_elevation = 0.0;
    m_thickness = 0.0;
    m_delta = 0.0;
    m_colour = 1;
    RefreshLayer(typeCode);
}

void CDrawObject::ChangeKind(int32_t typeCode)
{
    const int32_t old = m_type;
    m_type = typeCode;
    // Only the window's object set keeps boxes, so only it places objects.
    if (old != typeCode && m_set)
        static_cast<CDrawObjectSet*>(m_set)->KindChanged(*this, old);
}

void CDrawObject::RefreshLayer(int32_t typeCode)
{
    if (!m_window)
        return;
    CLayerTable& table = m_window->GetLayerTable();
    if (const int32_t* slot = table.GetDefaultLayerSlot(m_window->IsSketchMode(), typeCode))
        m_layerId = *slot;
    else if (const CLayer* first = table.GetFirst())
        m_layerId = first->GetId();
}

void CDrawObject::AssignNewId()
{
    if (CProject* project = CurrentProject())
        m_id = project->TakeNextObjectId();
}

void CDrawObject::SetName(const std::string& name)
{
    m_name = Utf8Truncate(name, kMaxNameChars);
}

void CDrawObject::SetFlags(uint32_t mask, bool on)
{
    m_flags = on ? (m_flags | mask) : (m_flags & ~mask);
    if (on && (mask & OBJF_HIDDEN) && m_window)
        m_window->NoteHiddenObject(*this);
    if (on && (mask & OBJF_SELECTED) && m_set)
        CSelectedObjectIds::Note(*static_cast<const CDrawObjectSet*>(m_set), ObjectSetKey(*this));
}

void CDrawObject::SetFlags2(uint32_t mask, bool on)
{
    const uint32_t flags = on ? (m_flags2 | mask) : (m_flags2 & ~mask);
    constexpr uint32_t marks = OBJF2_LTRIM | OBJF2_RTRIM;
    if (m_window && m_set && ((flags ^ m_flags2) & marks))
        m_window->NoteTrimMarks(m_id, m_flags2 & marks);
    m_flags2 = flags;
}

// ---------------------------------------------------------------------------------------------
// Base behaviour of the operations

CDrawObject* CDrawObject::AddToDrawing(CDrawWnd* window, bool /*flag*/)
{
    if (CDrawObject* duplicate = FindDuplicate(window))
        return duplicate;
    window->GetObjects().Add(this);
    return this;
}

bool CDrawObject::SnapMidpoint(POINT2D* /*point*/, bool /*createNode*/)
{
    return false;
}

bool CDrawObject::SnapEndpoint(POINT2D* /*point*/, bool /*createNode*/)
{
    return false;
}

bool CDrawObject::SnapNearest(POINT2D* /*point*/, bool /*createNode*/)
{
    return false;
}

void CDrawObject::Move(double dx, double dy, bool /*flag*/)
{
    for (POINT3D& p : m_points) {
        p.x += dx;
        p.y += dy;
    }
    UpdateSetBox();
}

CDrawObject* CDrawObject::FindDuplicate(CDrawWnd* window)
{
    switch (m_type) {
    case OBJ_LINE:
    case OBJ_ARC:
    case OBJ_CIRCLE:
    case OBJ_LIBRARY_OBJECT:
    case OBJ_BLOCK:
        return nullptr;
    default:
        break;
    }
    if (!window)
        return nullptr;
    // Many copies offered at once look only at the objects near their vertices.
    if (CDuplicateIndex* index = CDuplicateIndex::For(window); index && CDuplicateIndex::Covers(*this)) {
        for (CDrawObject* candidate : index->Candidates(*this))
            if (IsEqualByVertices(*candidate))
                return candidate;
        return nullptr;
    }
    const size_t n = m_points.size();
    // A duplicate's first vertex matches one of this object's, so its kept box meets theirs
    // widened by the tolerance (and a margin for rounding); without vertices any object of
    // the kind is one, wherever it lies.
    CBoxFilter filter;
    if (n > 0) {
        BOX2D hull{m_points[0].x, m_points[0].y, m_points[0].x, m_points[0].y};
        for (const POINT3D& p : m_points) {
            hull.xmin = std::fmin(hull.xmin, p.x);
            hull.ymin = std::fmin(hull.ymin, p.y);
            hull.xmax = std::fmax(hull.xmax, p.x);
            hull.ymax = std::fmax(hull.ymax, p.y);
        }
        const double mx = (std::fmax(std::fabs(hull.xmin), std::fabs(hull.xmax)) + 1.0) * 1e-6;
        const double my = (std::fmax(std::fabs(hull.ymin), std::fabs(hull.ymax)) + 1.0) * 1e-6;
        filter.AtMost(CBoxFilter::XMIN, hull.xmax + mx)
            .AtMost(CBoxFilter::YMIN, hull.ymax + my)
            .AtLeast(CBoxFilter::XMAX, hull.xmin - mx)
            .AtLeast(CBoxFilter::YMAX, hull.ymin - my);
    }
    for (CDrawObject* candidate : window->GetObjects().Passing(filter))
        if (IsEqualByVertices(*candidate))
            return candidate;
    return nullptr;
}

bool CDrawObject::IsEqualByVertices(const CDrawObject& candidate) const
{
    const size_t n = m_points.size();
    if (candidate.m_type != m_type || candidate.m_points.size() != n)
        return false;
    // Every vertex of the candidate must match some vertex of this object, in any order;
    // the tolerance comes from this object's coordinate.
    for (size_t j = 0; j < n; ++j) {
        const POINT3D& c = candidate.m_points[j];
        bool found = false;
        for (size_t k = 0; k < n && !found; ++k) {
            const POINT3D& p = m_points[k];
            found = std::fabs(c.x - p.x) <= (std::fabs(p.x) + 1.0) * 1e-7 &&
                    std::fabs(c.y - p.y) <= (std::fabs(p.y) + 1.0) * 1e-7;
        }
        if (!found)
            return false;
    }
    return m_type != OBJ_BEAM ||
           std::fabs(candidate.m_elevation - m_elevation) <= (std::fabs(m_elevation) + 1.0) * 1e-7;
}

void CDrawObject::Rotate(double angle, const POINT2D* centre)
{
    for (POINT3D& p : m_points) {
        POINT2D rotated;
        RotatePoint2D(*centre, POINT2D{p.x, p.y}, angle, rotated);
        p.x = rotated.x;
        p.y = rotated.y;
    }
    UpdateSetBox();
}

void CDrawObject::SavePlace(std::vector<double>& numbers) const
{
    // The number of vertices first: an outline that the regeneration makes from what it
    // stands on (a slab in its beams) may have another number of corners by the time the
    // place is put back, and the numbers after the vertices must still be read as the
    // plan angle and the marks.
    numbers.push_back(double(m_points.size()));
    for (const POINT3D& p : m_points)
        numbers.insert(numbers.end(), {p.x, p.y, p.z});
    numbers.push_back(m_planAngle);
    // The ends the joins marked free: a step's regeneration may mark them.
    numbers.push_back(double(m_flags2 & (OBJF2_LTRIM | OBJF2_RTRIM)));
}

void CDrawObject::RestorePlace(const std::vector<double>& numbers, size_t& at)
{
    if (at >= numbers.size())
        return;
    const size_t count = size_t(numbers[at]);
    if (at + 1 + 3 * count > numbers.size())
        return;
    ++at;
    // The outline comes back with the corners it had, however many it has now.
    m_points.resize(count);
    for (POINT3D& p : m_points) {
        p = {numbers[at], numbers[at + 1], numbers[at + 2]};
        at += 3;
    }
    if (at < numbers.size())
        m_planAngle = numbers[at++];
    if (at < numbers.size()) {
        m_flags2 = (m_flags2 & ~uint32_t(OBJF2_LTRIM | OBJF2_RTRIM)) | uint32_t(numbers[at++]);
    }
    UpdateSetBox();
}

void CDrawObject::Erase()
{
    if (!m_window)
        return;
    const int32_t colour = m_colour;
    m_colour = m_window->GetBackgroundColour();
    Draw();
    m_colour = colour;
}

// ---------------------------------------------------------------------------------------------
// Vertices

void CDrawObject::SetVertex(int i, double x, double y, double z)
{
    m_points[size_t(i)] = POINT3D{x, y, z};
    UpdateSetBox();
}

void CDrawObject::SetVertexXY(int i, double x, double y)
{
    // A regeneration sets every vertex again, mostly to what it was: an object left as it was
    // is not written (compared bit for bit, so a zero's sign or a NaN's payload still counts).
    POINT3D& p = m_points[size_t(i)];
    if (std::bit_cast<uint64_t>(p.x) == std::bit_cast<uint64_t>(x) &&
        std::bit_cast<uint64_t>(p.y) == std::bit_cast<uint64_t>(y))
        return;
    p.x = x;
    p.y = y;
    UpdateSetBox();
}

void CDrawObject::AddVertices(int n)
{
    if (n > 0)
        m_points.resize(m_points.size() + size_t(n));
    UpdateSetBox();
}

void CDrawObject::RemoveVertices(int n)
{
    if (n <= 0)
        return;
    m_angleFollowsVertices = false;
    m_points.resize(size_t(n) >= m_points.size() ? 0 : m_points.size() - size_t(n));
    if (m_points.empty())
        m_points.shrink_to_fit();
}

void CDrawObject::AppendVertex(double x, double y, double z)
{
    m_points.push_back(POINT3D{x, y, z});
    UpdateSetBox();
}

std::vector<POINT2D> CDrawObject::GetVertexPoints() const
{
    std::vector<POINT2D> points(m_points.size());
    for (size_t i = 0; i < m_points.size(); ++i)
        points[i] = {m_points[i].x, m_points[i].y};
    return points;
}

std::vector<SEGMENT2D> CDrawObject::GetClosedEdges() const
{
    const size_t n = m_points.size();
    std::vector<SEGMENT2D> edges(n);
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        edges[i].Set(m_points[i].x, m_points[i].y, m_points[j].x, m_points[j].y);
    }
    return edges;
}

// ---------------------------------------------------------------------------------------------
// Joints

void CDrawObject::AddNodeSlots(int n)
{
    if (n > 0)
        m_nodeIds.resize(m_nodeIds.size() + size_t(n), 0);
}

bool CDrawObject::AddNode(CNode* node, bool attach)
{
    if (Contains(m_nodeIds, node->GetId()))
        return false;
    m_nodeIds.push_back(node->GetId());
    if (attach)
        node->Attach(*this);
    return true;
}

CNode* CDrawObject::GetNode(int i) const
{
    if (!m_window || i < 0 || size_t(i) >= m_nodeIds.size())
        return nullptr;
    return m_window->FindNodeById(m_nodeIds[size_t(i)]);
}

std::vector<CNode*> CDrawObject::GetNodes() const
{
    std::vector<CNode*> joints;
    for (int i = 0; i < GetNodeCount(); ++i)
        if (CNode* joint = GetNode(i))
            joints.push_back(joint);
    return joints;
}

void CDrawObject::PurgeNodeIds()
{
    if (!m_window)
        return;
    m_nodeIds.EraseIf([this](int32_t id) { return !m_window->FindNodeById(id); });
}

// ---------------------------------------------------------------------------------------------
// Parents and children

void CDrawObject::AddChild(const CDrawObject& object)
{
    if (Contains(m_childIds, object.m_id))
        return;
    // Children are kept in the order of their ids, the order every step builds them in (a
    // new object takes a higher id): one that comes back (an erase or a creation undone)
    // takes the place it had, and the plan saves as it did before it left.
    const int32_t* at = std::find_if(m_childIds.begin(), m_childIds.end(),
                                     [&object](int32_t id) { return id > object.m_id; });
    m_childIds.insert(at, object.m_id);
}

void CDrawObject::AddParent(CDrawObject& object, bool bothWays)
{
    // Slabs keep repeated parents.
    if (m_type == OBJ_SLAB || !Contains(m_parentIds, object.m_id))
        m_parentIds.push_back(object.m_id);
    if (bothWays)
        object.AddChild(*this);
}

void CDrawObject::RemoveChild(const CDrawObject& object)
{
    RemoveAll(m_childIds, object.m_id);
}

void CDrawObject::RemoveParent(const CDrawObject& object)
{
    RemoveAll(m_parentIds, object.m_id);
}

CDrawObject* CDrawObject::GetChild(int i) const
{
    if (!m_window || i < 0 || size_t(i) >= m_childIds.size())
        return nullptr;
    return m_window->FindObjectById(m_childIds[size_t(i)]);
}

CDrawObject* CDrawObject::GetParent(int i) const
{
    if (!m_window || i < 0 || size_t(i) >= m_parentIds.size())
        return nullptr;
    return m_window->FindObjectById(m_parentIds[size_t(i)]);
}

void CDrawObject::PurgeChildren(const CObjectSet& set)
{
    m_childIds.EraseIf([&set](int32_t id) { return !set.Lookup(id); });
}

void CDrawObject::PurgeParents(const CObjectSet& set)
{
    m_parentIds.EraseIf([&set](int32_t id) { return !set.Lookup(id); });
}

namespace {

bool InGroup(const std::vector<const CDrawObject*>& group, int32_t id, const CDrawWnd* window)
{
    for (const CDrawObject* object : group)
        if (object->GetId() == id && object->GetWindow() == window)
            return true;
    return false;
}

}  // namespace

void CDrawObject::PurgeChildrenByList(const std::vector<const CDrawObject*>& group)
{
    m_childIds.EraseIf([&](int32_t id) { return !InGroup(group, id, m_window); });
}

void CDrawObject::PurgeParentsByList(const std::vector<const CDrawObject*>& group)
{
    m_parentIds.EraseIf([&](int32_t id) { return !InGroup(group, id, m_window); });
}

void CDrawObject::CompactChildren(int n)
{
    IdArray kept;
    kept.reserve(size_t(std::max(n, 0)));
    for (int32_t id : m_childIds)
        if (id != 0 && int(kept.size()) < n)
            kept.push_back(id);
    kept.resize(size_t(std::max(n, 0)), 0);
    m_childIds.swap(kept);
}

void CDrawObject::RebuildChildren()
{
    RemoveRepeats(m_childIds);
    // Never follow an id that no longer resolves.
    if (m_window)
        m_childIds.EraseIf([this](int32_t id) { return !m_window->FindObjectById(id); });
}

void CDrawObject::RebuildParents()
{
    if (m_type == OBJ_SLAB)
        return;
    RemoveRepeats(m_parentIds);
    if (!m_window)
        return;
    for (int32_t id : m_parentIds)
        if (CDrawObject* parent = m_window->FindObjectById(id))
            parent->AddChild(*this);
}

void CDrawObject::PurgeDanglingLinks(const CObjectSet& objects)
{
    PurgeNodeIds();
    // An id resolves as FindObjectById resolves it: 0 never does.
    auto resolve = [&objects](int32_t id) {
        return id == 0 ? nullptr : static_cast<CDrawObject*>(objects.Lookup(id));
    };
    if (!m_childIds.empty()) {
        m_childIds.EraseIf([&resolve](int32_t id) { return !resolve(id); });
        RemoveRepeats(m_childIds);
    }
    if (!m_parentIds.empty()) {
        PurgeParents(objects);
        if (m_type != OBJ_SLAB) {
            RemoveRepeats(m_parentIds);
            for (int32_t id : m_parentIds)
                if (CDrawObject* parent = resolve(id))
                    parent->AddChild(*this);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Layer, visibility and selection

CLayer* CDrawObject::GetLayer() const
{
    return m_window ? m_window->GetLayerTable().FindById(m_layerId, true) : nullptr;
}

bool CDrawObject::IsLayerOn() const
{
    const CLayer* layer = GetLayer();
    return layer && layer->IsOn();
}

bool CDrawObject::IsLayerEditable() const
{
    const CLayer* layer = GetLayer();
    return layer && layer->IsEditable();
}

bool CDrawObject::IsDisplayable() const
{
    if (m_excludedMode == CurrentWorkingMode())
        return false;
    if (m_window && !IsObjectKindShown(m_window->GetKindFilter(), *this))
        return false;
    return IsLayerOn();
}

bool CDrawObject::IsVisible() const
{
    return !HasFlags(OBJF_HIDDEN) && IsDisplayable();
}

void CDrawObject::Render(bool force)
{
    if (!m_window)
        return;
    COutputDevice* device = m_window->GetOutputDevice();
    if (!device)
        return;
    if (!force) {
        if (HasFlags(OBJF_HIDDEN) || m_excludedMode == CurrentWorkingMode() ||
            !IsObjectKindShown(m_window->GetKindFilter(), *this))
            return;
        device->SetLayer(m_layerId);
    } else {
        device->SetLayerOn(true);
    }
    if (IsSelected()) {
        m_window->SetHighlighting(true);
        Draw();
        m_window->SetHighlighting(false);
        // Grips draw through whatever device is current after Draw.
        if (COutputDevice* current = m_window->GetOutputDevice())
            current->SetPen(m_window->GetSelectionColour(), 0, 1);
        DrawGrips();
    } else {
        Draw();
    }
}

void CDrawObject::Select()
{
    if (!m_window || m_excludedMode == CurrentWorkingMode())
        return;
    if (!IsSelected())
        m_window->SetSelectedCount(m_window->GetSelectedCount() + 1);
    SetFlags(OBJF_SELECTED, true);
    if (m_window->FrameExists()) {
        Erase();
        m_window->SetHighlighting(true);
        Draw();
        m_window->SetHighlighting(false);
        if (COutputDevice* device = m_window->GetOutputDevice())
            device->SetPen(m_window->GetSelectionColour(), 0, 1);
        DrawGrips();
    }
}

void CDrawObject::Deselect(bool redraw)
{
    if (!m_window || m_excludedMode == CurrentWorkingMode())
        return;
    if (IsSelected()) {
        m_window->SetSelectedCount(m_window->GetSelectedCount() - 1);
        if (redraw) {
            if (COutputDevice* device = m_window->GetOutputDevice())
                device->SetPen(m_window->GetBackgroundColour(), 0, 1);
            DrawGrips();
            Draw();
            // The grips were wiped in the background colour over the joint squares at the
            // vertices: those are drawn again.
            m_window->DrawJointSquares(GetNodes());
        }
    }
    SetFlags(OBJF_SELECTED, false);
    if (m_window->GetSelectedCount() < 0)
        m_window->SetSelectedCount(0);
}

void CDrawObject::UpdateExtents()
{
    if (!m_window)
        return;
    // A kind that knows its drawn box from its points is spared the drawing (a selected
    // object draws its grips as well).
    BOX2D box;
    const OBJECT_FIELDS* fields = IsSelected() ? nullptr : GetObjectFields(*this);
    if (!fields || !fields->drawnBox || !fields->drawnBox(*this, &box)) {
        CExtentsDevice device(m_window);
        COutputDevice* previous = m_window->SetOutputDevice(&device);
        Render(true);
        m_window->SetOutputDevice(previous);
        device.GetExtents(&box);
    }
    SetBox(box);
    // Stale extents are computed from every box when next read.
    if (m_type == OBJ_LIGHT || m_type == OBJ_CAMERA_PATH || m_window->AreExtentsStale())
        return;
    // Each side moves only when the box passes it by more than the tolerance of its value.
    POINT3D maximum = m_window->GetExtentsMax();
    POINT3D minimum = m_window->GetExtentsMin();
    if (m_box.xmax > maximum.x + (std::fabs(maximum.x) + 1.0) * 1e-7)
        maximum.x = m_box.xmax;
    if (m_box.ymax > maximum.y + (std::fabs(maximum.y) + 1.0) * 1e-7)
        maximum.y = m_box.ymax;
    if (m_box.xmin < minimum.x - (std::fabs(minimum.x) + 1.0) * 1e-7)
        minimum.x = m_box.xmin;
    if (m_box.ymin < minimum.y - (std::fabs(minimum.y) + 1.0) * 1e-7)
        minimum.y = m_box.ymin;
    m_window->SetExtents(minimum, maximum);
}

double CDrawObject::DistanceTo(double x, double y, bool force)
{
    if (!m_window)
        return CPickDevice::kNothing;
    CPickDevice device(m_window, x, y);
    COutputDevice* previous = m_window->SetOutputDevice(&device);
    Render(force);
    m_window->SetOutputDevice(previous);
    return device.GetDistance();
}

bool CDrawObject::HitTestPoint(double x, double y)
{
    if (!m_window || x < m_box.xmin || x > m_box.xmax || y < m_box.ymin || y > m_box.ymax)
        return false;
    const double t = m_window->GetPickTolerance();
    return DistanceTo(x, y, false) <= t + (std::fabs(t) + 1.0) * 1e-7;
}

bool CDrawObject::HitsRegion(const SEGMENT2D* region)
{
    if (!m_window)
        return false;
    CWindowHitDevice device(m_window, region);
    COutputDevice* previous = m_window->SetOutputDevice(&device);
    Render(false);
    m_window->SetOutputDevice(previous);
    return device.IsHit();
}

void CDrawObject::FillBand(double extraLeft, double extraRight)
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device || !device->IsMeasuring() || m_points.size() < 2)
        return;
    POINT2D corners[4];
    MakeStripCornerPoints(corners, m_points[0].x, m_points[0].y, m_points[1].x, m_points[1].y,
                          extraLeft + m_thickness + extraRight, extraLeft + m_delta);
    device->FillPolygon(corners, 4);
}

void CDrawObject::FillVertexPolygon()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device || !device->IsMeasuring())
        return;
    const std::vector<POINT2D> points = GetVertexPoints();
    device->FillPolygon(points.data(), int(points.size()));
}

bool CDrawObject::BoxMeetsRect(const BOX2D& rect) const
{
    auto inside = [](double x, double y, const BOX2D& b) {
        return x >= b.xmin && x <= b.xmax && y >= b.ymin && y <= b.ymax;
    };
    const BOX2D& box = m_box;
    if (inside(box.xmin, box.ymin, rect) || inside(box.xmax, box.ymin, rect) ||
        inside(box.xmax, box.ymax, rect) || inside(box.xmin, box.ymax, rect))
        return true;
    if (inside(rect.xmin, rect.ymin, box) || inside(rect.xmax, rect.ymin, box) ||
        inside(rect.xmax, rect.ymax, box) || inside(rect.xmin, rect.ymax, box))
        return true;
    // The two crossing cases: one box is the wider, the other the taller.
    if (rect.xmin > box.xmin && rect.xmax < box.xmax && box.ymin > rect.ymin && box.ymax < rect.ymax)
        return true;
    if (box.xmin > rect.xmin && box.xmax < rect.xmax && rect.ymin > box.ymin && rect.ymax < box.ymax)
        return true;
    return false;
}

void CDrawObject::DrawPolygonGrips(const double* x, const double* y, int count)
{
    if (!m_window || count <= 0)
        return;
    for (int i = 0; i < count; ++i) {
        const int j = (i + 1) % count;
        m_window->DrawPointMarker(x[j], y[j]);
        m_window->DrawPointMarker((x[i] + x[j]) * 0.5, (y[i] + y[j]) * 0.5);
    }
}

CDrawObject* CDrawObject::GetObjectAtCursor(const CItemList* list) const
{
    if (!m_window || !list || !list->current || !list->current->data)
        return nullptr;
    return m_window->FindObjectById(*static_cast<const int32_t*>(list->current->data));
}

// ---------------------------------------------------------------------------------------------
// Files

bool CDrawObject::ReadBase(ZEL_FILE& file)
{
    // The vertices and the fields after them in file order, read from the stream or from a
    // record decoded from its window (both readers have the same names).
    BOX2D box;
    m_angleFollowsVertices = false;
    const auto readFields = [this, &box](auto& in) {
        for (POINT3D& p : m_points) {
            in.ReadCoordinate(p.x);
            in.ReadCoordinate(p.y);
            in.ReadCoordinate(p.z);
        }
        in.ReadInt(m_id);
        in.ReadCoordinate(m_elevation);
        in.ReadCoordinate(m_thickness);
        in.ReadInt(m_colour);
        in.ReadIntArray(m_nodeIds);
        in.ReadDouble(m_planAngle);
        in.ReadIntArray(m_childIds);
        in.ReadIntArray(m_parentIds);
        in.ReadCoordinate(m_delta);
        in.ReadInt(m_excludedMode);
        in.ReadSegment2D(box);
        in.ReadString(m_name, kNameField);
        in.ReadInt(m_drawPriority);
        int32_t flags = 0;
        in.ReadInt(flags);
        m_flags = uint32_t(flags);
        if ((m_flags & OBJF_HIDDEN) && m_window)
            m_window->NoteHiddenObjects();
        if ((m_flags & OBJF_SELECTED) && m_set)
            CSelectedObjectIds::Note(*static_cast<const CDrawObjectSet*>(m_set), ObjectSetKey(*this));
        in.ReadInt(flags);
        m_flags2 = uint32_t(flags);
        in.ReadInt(m_layerId);
    };
    // Nearly every record lies whole in the window: it is decoded in one go. Any other (or
    // an unsound one) is read field by field, which fills every field afresh.
    bool read = false;
    {
        ZEL_RECORD record(file);
        int32_t count = 0;
        if (record.ReadInt(count) && count >= 0 && record.Holds(size_t(count) * 24)) {
            m_points.resize_for_overwrite(size_t(count));
            readFields(record);
            read = record.Commit();
        }
    }
    if (!read) {
        int32_t count = 0;
        if (!file.ReadInt(count))
            return false;
        if (count < 0 || size_t(count) > file.BytesLeft() / 24) {
            MarkDamaged(file);
            return false;
        }
        m_points.resize_for_overwrite(size_t(count));
        readFields(file);
        if (file.GetError() != ZEL_FILE::ERR_NONE)
            return false;
    }
    m_colour = ClampColour(m_colour);
    SetBox(box);
    UpdateSetBox();
    return true;
}

void CDrawObject::WriteBase(ZEL_FILE& file) const
{
    file.WriteInt(int32_t(m_points.size()));
    for (const POINT3D& p : m_points)
        file.WritePoint3D(p);
    file.WriteInt(m_id);
    file.WriteDouble(m_elevation);
    file.WriteDouble(m_thickness);
    file.WriteInt(m_colour);
    file.WriteIntArray(m_nodeIds);
    file.WriteDouble(m_planAngle);
    file.WriteIntArray(m_childIds);
    file.WriteIntArray(m_parentIds);
    file.WriteDouble(m_delta);
    file.WriteInt(m_excludedMode);
    file.WriteSegment2D(m_box);
    file.WriteString(m_name, kNameField);
    file.WriteInt(m_drawPriority);
    file.WriteInt(int32_t(m_flags));
    file.WriteInt(int32_t(m_flags2));
    file.WriteInt(m_layerId);
}

void CDrawObject::WriteKeywords(GPD_FILE& file) const
{
    file.WriteInt("HANDLE", m_id);
    file.WriteString("ENTITYID", m_name);
    file.WriteInt("NOT_ALLOWED_WORKING_MODE", m_excludedMode);
    file.WriteDouble("ELEVATION", m_elevation);
    file.WriteDouble("THICKNESS", m_thickness);
    file.WriteDouble("DELTA", m_delta);
    file.WriteInt("COLOR", m_colour);
    file.WriteDouble("PLANANGLE", m_planAngle);
    file.WriteInt("PCOUNT", int32_t(m_points.size()));
    for (size_t i = 0; i < m_points.size(); ++i) {
        file.WriteIndexedDouble("X", int(i), m_points[i].x);
        file.WriteIndexedDouble("Y", int(i), m_points[i].y);
        file.WriteIndexedDouble("Z", int(i), m_points[i].z);
    }
    file.WriteInt("PARENTCOUNT", int32_t(m_parentIds.size()));
    for (size_t i = 0; i < m_parentIds.size(); ++i)
        file.WriteIndexedInt("PARENT", int(i), m_parentIds[i]);
    file.WriteInt("CHILDCOUNT", int32_t(m_childIds.size()));
    for (size_t i = 0; i < m_childIds.size(); ++i)
        file.WriteIndexedInt("CHILD", int(i), m_childIds[i]);
    for (const FlagKey& flag : kFlagKeys)
        file.WriteBool(flag.key, (m_flags2 & flag.bit) ? 1 : 0);
}

void CDrawObject::ReadKeywords(const GPD_FILE& file)
{
    file.GetInt("HANDLE", m_id);
    file.GetString("ENTITYID", m_name);
    m_name = Utf8Truncate(m_name, kMaxNameChars);
    file.GetInt("NOT_ALLOWED_WORKING_MODE", m_excludedMode);
    file.GetCoordinate("ELEVATION", m_elevation);
    file.GetCoordinate("THICKNESS", m_thickness);
    file.GetCoordinate("DELTA", m_delta);
    file.GetInt("COLOR", m_colour);
    m_colour = ClampColour(m_colour);
    file.GetDouble("PLANANGLE", m_planAngle, 0.0);
    m_angleFollowsVertices = false;
    int32_t count = 0;
    file.GetCount("PCOUNT", count);
    m_points.assign(size_t(count), POINT3D{});
    for (int i = 0; i < count; ++i) {
        POINT3D& p = m_points[size_t(i)];
        file.GetIndexedCoordinate("X", i, p.x);
        file.GetIndexedCoordinate("Y", i, p.y);
        file.GetIndexedCoordinate("Z", i, p.z);
    }
    UpdateSetBox();
    file.GetCount("PARENTCOUNT", count);
    m_parentIds.assign(size_t(count), 0);
    for (size_t i = 0; i < m_parentIds.size(); ++i)
        file.GetIndexedInt("PARENT", int(i), m_parentIds[i]);
    file.GetCount("CHILDCOUNT", count);
    m_childIds.assign(size_t(count), 0);
    for (size_t i = 0; i < m_childIds.size(); ++i)
        file.GetIndexedInt("CHILD", int(i), m_childIds[i]);
    for (const FlagKey& flag : kFlagKeys)
        SetFlags2(flag.bit, file.GetBool(flag.key) != 0);
}

void CDrawObject::CopyBaseTo(CDrawObject& target) const
{
    target.m_nodeIds = m_nodeIds;
    target.m_flags = m_flags & ~uint32_t(OBJF_SELECTED);
    target.m_flags2 = m_flags2;
    target.ChangeKind(m_type);
    target.m_name = m_name;
    target.m_id = m_id;
    if ((target.m_flags & OBJF_HIDDEN) && target.m_window)
        target.m_window->NoteHiddenObject(target);
    target.SetBox(m_box);
    target.m_elevation = m_elevation;
    target.m_thickness = m_thickness;
    target.m_colour = m_colour;
    target.m_points = m_points;
    target.m_planAngle = m_planAngle;
    target.m_parentIds = m_parentIds;
    target.m_childIds = m_childIds;
    target.m_delta = m_delta;
    target.m_window = m_window;
    target.m_excludedMode = m_excludedMode;
    target.m_layerId = m_layerId;
    // The file keeps it, so a copy an undo puts back must keep it too (a drawn piece of an
    // exploded block takes its block's, which its kind would not give it).
    target.m_drawPriority = m_drawPriority;
    target.UpdateSetBox();
}

void CDrawObject::ClipOutlineByPolygon(const POINT2D* polygon, int n, OUTLINE_LIST* outline,
                                       bool keepRule) const
{
    if (!outline)
        return;
    const bool keepLonger = keepRule && (m_type == OBJ_WALL || m_type == OBJ_BEAM);
    auto length = [](const SEGMENT2D& s) {
        return std::hypot(s.end.x - s.start.x, s.end.y - s.start.y);
    };
    // Kept on the stack while it is short: the joints of a step cut every member at them, and
    // a heap block per cut, freed at once, sends the allocator through cold neighbours' headers.
    CSmallArray<OUTLINE_SEGMENT, 16> clipped;
    clipped.reserve(outline->size() + 2);
    for (OUTLINE_SEGMENT piece : *outline) {
        outline->NoteCarrier(piece);
        OUTLINE_SEGMENT after = piece;
        const SEGMENT2D carrier = outline->CarrierOf(piece);
        const int pieces = ClipSegmentByPolygon(polygon, n, piece.segment, after.segment, &carrier);
        if (pieces == 0)
            continue;
        clipped.push_back(piece);
        if (pieces == 2 && (!keepLonger || length(after.segment) >= length(piece.segment)))
            clipped.push_back(after);
    }
    // In place of the pieces, the carriers kept.
    outline->erase(outline->begin(), outline->end());
    outline->reserve(clipped.size());
    for (const OUTLINE_SEGMENT& piece : clipped)
        outline->push_back(piece);
}
