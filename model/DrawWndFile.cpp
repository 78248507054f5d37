// The drawing window in files: its block in the project file (WriteBinary, ReadBinary) and
// its part of the GPD2 model file (WriteGraphWindow, ReadGraphWindow).

#include "model/DrawWnd.h"
#include "geometry/FetchAhead.h"
#include "geometry/IdBitmap.h"

#include "model/DrawObject.h"
#include "model/GpdFile.h"
#include "model/GpdModelFile.h"
#include "model/LayerTable.h"
#include "model/Node.h"
#include "model/ObjectFactory.h"
#include "model/ZelFile.h"
#include "platform/WaitCursor.h"
#include "model/DrawTables.h"
#include "model/SketchState.h"
#include "model/ViewSetup.h"

#include <algorithm>
#include <array>
#include <functional>

namespace {

// Fields of the block.
constexpr size_t kTitleField = 256;
constexpr size_t kAxisLabelField = AXIS_DEFINITION_STATE::kLabelChars + 1;
constexpr size_t kPlacementSize = 44;

// The naming counters in the two runs of the binary block.
constexpr std::array<int, 3> kFirstCounters = {COUNTER_COLUMN, COUNTER_WINDOW,
                                               COUNTER_SINGLE_FOUNDATION};
constexpr std::array<int, 6> kSecondCounters = {COUNTER_BEAM,         COUNTER_PANEL,
                                                COUNTER_FOUNDATION,   COUNTER_CONSOLE_BEAM,
                                                COUNTER_SLAB,         COUNTER_FOUNDATION_SLAB};

// What a plan's reader notes of its ids while each record is still in the cache. A link
// that resolves changes nothing in the purge after the read (PurgeDanglingIds), so the purge
// need not visit the joints when every id their lists name is an object read, nor the
// objects when none has children or parents and every joint id of theirs resolves.
struct LINK_NOTES {
    CIdBitmap joints;          // ids of the joints read
    CIdBitmap objects;         // ids of the objects read
    CIdBitmap named;           // object ids the joints' lists name
    bool jointsMayDangle = false;    // a list names id 0, which never resolves
    bool objectsMayDangle = false;

    void NoteJoint(const CNode& joint)
    {
        joints.Add(joint.GetId());
        for (int i = 0; i < NODE_LIST_COUNT; ++i)
            for (int32_t id : joint.GetList(i)) {
                if (id == 0)
                    jointsMayDangle = true;
                named.Add(id);
            }
    }
    void NoteObject(const CDrawObject& object, const CDrawWnd& window)
    {
        objects.Add(object.GetId());
        if (objectsMayDangle)
            return;
        if (object.GetChildCount() > 0 || object.GetParentCount() > 0) {
            objectsMayDangle = true;
            return;
        }
        for (int i = 0; i < object.GetNodeCount(); ++i) {
            const int32_t id = object.GetNodeId(i);
            const bool resolves = CIdBitmap::Covers(id) ? joints.Has(id) : window.FindNodeById(id) != nullptr;
            if (!resolves) {
                objectsMayDangle = true;
                return;
            }
        }
    }
    bool JointsMayDangle() const
    {
        // An id outside the bitmaps is left to the pass to look up.
        return jointsMayDangle || named.AnyOutside() || !named.IsSubsetOf(objects);
    }
};

bool ReadFlag(ZEL_FILE& file, bool& flag)
{
    uint8_t value = 0;
    const bool ok = file.ReadByte(value);
    flag = value != 0;
    return ok;
}

} // namespace

void CDrawWnd::WriteBinary(ZEL_FILE& file)
{
    m_written = true;
    WriteWindowFields(file);

    // Writing reads every field of every joint and object: their further lines are fetched
    // ahead.
    file.WriteInt(int32_t(m_nodes.GetCount()));
    ForEachFetchingAhead<128, 384>(m_nodes, [&file](const CNode* node) { node->Write(file); });
    file.WriteInt(int32_t(m_objects.GetCount()));
    ForEachFetchingAhead<128, 384>(m_objects, [&file](const CDrawObject* object) {
        file.WriteInt(object->GetType());
        object->Write(&file, nullptr);
    });

    // A zoom read from a file and not shown yet is still the window's current zoom.
    if (m_pendingZoom) {
        file.WriteSegment2D(m_pendingZoomRect);
    } else {
        const ZOOM_RECORD zoom = m_zoomHistory.empty() ? ZOOM_RECORD{} : m_zoomHistory.back();
        file.WriteDouble(zoom.x1);
        file.WriteDouble(zoom.y1);
        file.WriteDouble(zoom.x2);
        file.WriteDouble(zoom.y2);
    }
}

void CDrawWnd::WriteWindowFields(ZEL_FILE& file) const
{
    const DRAWING_SETTINGS& settings = m_drawTables->GetDrawingSettings();
    file.WriteInt(settings.ortho);
    file.WriteInt(settings.gridLock);
    file.WritePoint3D(GetExtentsMax());
    file.WritePoint3D(GetExtentsMin());
    file.WriteDouble(settings.limitsMax.x);
    file.WriteDouble(settings.limitsMax.y);
    file.WriteDouble(settings.limitsMin.x);
    file.WriteDouble(settings.limitsMin.y);
    file.WriteByte(m_gridShown);
    file.WriteByte(m_nodeLock);
    file.WriteByte(m_advancedSnap);
    file.WriteByte(m_nodesShown);
    file.WriteInt(m_pickPixels);
    file.WriteByte(m_axisBorderShown);
    file.WriteByte(m_contourShown);
    file.WritePoint2DArray(m_contour);

    for (double margin : m_margins)
        file.WriteDouble(margin);
    file.WriteByte(m_gridShown);
    file.WriteDouble(m_gridSpacingY);
    file.WriteDouble(m_gridSpacingX);
    for (int counter : kFirstCounters)
        file.WriteInt(m_namingCounters[size_t(counter)]);
    file.WriteByte(m_nodesShown);
    file.WriteInt(m_markerSize);
    file.WriteInt(m_markerColour);
    file.WriteDouble(m_trackingAperture);
    file.WriteByte(m_fastCopyTarget);
    file.WriteByte(m_columnAxesShown);
    file.WriteInt(m_columnAxisColour);
    file.WriteInt(m_backgroundColour);
    file.WriteInt(m_selectionColour);
    file.WriteInt(m_gridColour);
    file.WriteInt(m_borderColour);
    file.WriteInt(m_axisDefinition.nextNumber);
    file.WriteString(m_axisDefinition.nextLetter, kAxisLabelField);
    file.WriteString(m_axisDefinition.secondText, kAxisLabelField);
    file.WriteByte(m_axisDefinition.flagA);
    file.WriteByte(m_axisDefinition.flagB);
    for (int counter : kSecondCounters)
        file.WriteInt(m_namingCounters[size_t(counter)]);
    file.WriteDouble(m_axisDefinition.factor);
    file.WriteSegment2D(m_axisDefinition.reference);
    // The window is written (its flag is read back as saved).
    file.WriteByte(1);
    // The placement as the frame left it (the widget keeps it current); a window that never
    // had a frame writes zeros, its length 0 among them.
    std::array<uint8_t, kPlacementSize> placement{};
    for (size_t i = 0; i < placement.size() && i < m_placement.size(); ++i)
        placement[i] = m_placement[i];
    file.WriteRaw(placement.data(), placement.size());
    file.WriteByte(m_frameExists);
    file.WriteInt(m_iconId);
    file.WriteString(m_title, kTitleField);
    file.WriteInt(m_windowKind);
    file.WriteRaw(m_kindFilter.data(), m_kindFilter.size());

    // In sketch mode the table goes out as it will be when sketch mode ends; the window and
    // its running command stay as they are (an autosave must not end the user's command).
    if (m_sketchState)
        m_sketchState->NormalLayerTable()->Write(file);
    else
        m_layerTable->Write(file);
}

bool CDrawWnd::ReadBinary(ZEL_FILE& file)
{
    DRAWING_SETTINGS& settings = m_drawTables->GetDrawingSettings();
    file.ReadInt(settings.ortho);
    file.ReadInt(settings.gridLock);
    POINT3D extentsMax{};
    POINT3D extentsMin{};
    file.ReadPoint3D(extentsMax);
    file.ReadPoint3D(extentsMin);
    POINT2D limitsMax{};
    POINT2D limitsMin{};
    file.ReadDouble(limitsMax.x);
    file.ReadDouble(limitsMax.y);
    file.ReadDouble(limitsMin.x);
    file.ReadDouble(limitsMin.y);
    ReadFlag(file, m_gridShown);
    ReadFlag(file, m_nodeLock);
    ReadFlag(file, m_advancedSnap);
    ReadFlag(file, m_nodesShown);
    file.ReadInt(m_pickPixels);
    ReadFlag(file, m_axisBorderShown);
    ReadFlag(file, m_contourShown);
    std::vector<POINT2D> contour;
    if (!file.ReadPoint2DArray(contour))
        return false;
    m_contour = std::move(contour);
    for (double& margin : m_margins)
        file.ReadDouble(margin);
    ComputeAxisBorder();
    // The second copies of the grid and joints flags are the ones kept.
    ReadFlag(file, m_gridShown);
    file.ReadCoordinate(m_gridSpacingY);
    file.ReadCoordinate(m_gridSpacingX);
    for (int counter : kFirstCounters)
        file.ReadInt(m_namingCounters[size_t(counter)]);
    ReadFlag(file, m_nodesShown);
    file.ReadInt(m_markerSize);
    file.ReadInt(m_markerColour);
    file.ReadDouble(m_trackingAperture);
    ReadFlag(file, m_fastCopyTarget);
    ReadFlag(file, m_columnAxesShown);
    file.ReadInt(m_columnAxisColour);
    file.ReadInt(m_backgroundColour);
    file.ReadInt(m_selectionColour);
    file.ReadInt(m_gridColour);
    file.ReadInt(m_borderColour);
    file.ReadInt(m_axisDefinition.nextNumber);
    file.ReadString(m_axisDefinition.nextLetter, kAxisLabelField);
    file.ReadString(m_axisDefinition.secondText, kAxisLabelField);
    file.ReadByte(m_axisDefinition.flagA);
    file.ReadByte(m_axisDefinition.flagB);
    for (int counter : kSecondCounters)
        file.ReadInt(m_namingCounters[size_t(counter)]);
    file.ReadDouble(m_axisDefinition.factor);
    file.ReadSegment2D(m_axisDefinition.reference);
    ReadFlag(file, m_written);
    std::vector<uint8_t> placement(kPlacementSize);
    file.ReadRaw(placement.data(), placement.size());
    ReadFlag(file, m_openWhenSaved);
    file.ReadInt(m_iconId);
    std::string title;
    file.ReadString(title, kTitleField);
    file.ReadInt(m_windowKind);
    file.ReadRaw(m_kindFilter.data(), m_kindFilter.size());
    if (file.GetError() != ZEL_FILE::ERR_NONE)
        return false;
    // A placement of zeros is none.
    if (std::all_of(placement.begin(), placement.end(), [](uint8_t b) { return b == 0; }))
        placement.clear();
    m_placement = std::move(placement);
    SetExtents(extentsMin, extentsMax);
    m_drawTables->SetLimits(limitsMin, limitsMax);
    VIEW_RECORD& view = m_drawTables->GetView();
    SetViewWindow(&view, limitsMin.x, limitsMin.y, limitsMax.x, limitsMax.y);
    SetZoomHistory({});
    SetName(title);

    std::unique_ptr<CLayerTable> layers = CLayerTable::Read(file);
    if (!layers)
        return false;
    SetLayerTable(std::move(layers));

    CWaitCursor wait;
    int32_t nodeCount = 0;
    if (!file.ReadInt(nodeCount))
        return false;
    if (nodeCount < 0 || size_t(nodeCount) > file.BytesLeft() / 4) {
        file.SetDamaged();
        return false;
    }
    // A plan read into empty sets notes its ids as it goes, so that the purge after it
    // passes over the joints or the objects only when one of them may hold a dangling link.
    const bool noting = m_windowKind == KIND_STORY_PLAN && m_nodes.GetCount() == 0 &&
                        m_objects.GetCount() == 0;
    LINK_NOTES notes;
    m_nodes.Reserve(nodeCount);
    for (int32_t i = 0; i < nodeCount; ++i) {
        std::unique_ptr<CNode> node = CNode::Read(file, this);
        if (!node)
            return false;
        if (noting)
            notes.NoteJoint(*node);
        m_nodes.Add(node.release());
    }
    std::function<void(const CDrawObject&)> noteObject;
    if (noting)
        noteObject = [this, &notes](const CDrawObject& object) { notes.NoteObject(object, *this); };
    if (!ReadObjectList(file, this, false, &m_objects, nullptr, noteObject))
        return false;

    SEGMENT2D zoom{};
    if (!file.ReadSegment2D(zoom))
        return false;
    SetPendingZoom(zoom);
    if (m_windowKind != KIND_STORY_PLAN)
        return true;
    if (!noting || notes.JointsMayDangle())
        for (CNode* node : m_nodes)
            node->RemoveDanglingIds();
    if (!noting || notes.objectsMayDangle)
        for (CDrawObject* object : m_objects) {
            const int joints = object->GetNodeCount();
            object->PurgeDanglingLinks(m_objects);
            // A wall is read with its two joints and drawn, saved and read from them: one
            // that names a joint the file does not hold would be saved with one and the
            // file then refused.
            if (object->GetType() == OBJ_WALL && object->GetNodeCount() != joints) {
                file.SetDamaged();
                return false;
            }
        }
    return true;
}

void CDrawWnd::PurgeDanglingIds()
{
    if (m_windowKind != KIND_STORY_PLAN)
        return;
    for (CNode* node : m_nodes)
        node->RemoveDanglingIds();
    // One visit per object does what purging every object first and rebuilding the links
    // after would do: a parent gains this object as a child whether it was visited before
    // or comes later.
    for (CDrawObject* object : m_objects)
        object->PurgeDanglingLinks(m_objects);
}

void CDrawWnd::WriteGraphWindow(GPD_FILE& file) const
{
    file.BeginBlock("GRAPHWINDOW");
    for (int counter = 0; counter < NAMING_COUNTER_COUNT; ++counter)
        file.WriteLine(std::string(NamingCounterKeyword(counter)) + "=" +
                       std::to_string(m_namingCounters[size_t(counter)]));
    file.EndBlock("GRAPHWINDOW");
    for (const CDrawObject* object : m_objects)
        object->Write(nullptr, &file);
    file.BeginBlock("DUMMY");
    file.EndBlock("DUMMY");
}

bool CDrawWnd::ReadGraphWindow(GPD_FILE& file)
{
    if (!file.NextBlock())
        return false;
    for (int counter = 0; counter < NAMING_COUNTER_COUNT; ++counter) {
        int32_t value = 0;
        file.GetInt(NamingCounterKeyword(counter), value);
        m_namingCounters[size_t(counter)] = value;
    }
    return ReadGpdObjects(file, this);
}
