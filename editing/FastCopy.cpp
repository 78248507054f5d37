#include "editing/FastCopy.h"

#include "architecture/OpeningFit.h"

#include "editing/CopyPlacement.h"
#include "editing/UndoGroupBuilder.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/DuplicateIndex.h"
#include "model/LayerTable.h"
#include "model/ModelLimitGuard.h"
#include "model/ObjectClassification.h"
#include "model/Project.h"
#include "model/ProjectHost.h"
#include "model/TypeCodes.h"
#include "model/UndoRecords.h"

#include <algorithm>
#include <unordered_set>

namespace {

int32_t WorkingMode()
{
    const CProject* project = CurrentProject();
    return project ? project->GetWorkingMode() : 0;
}

}  // namespace

CFastCopy::CFastCopy(CDrawWnd& source, const FASTCOPY_OPTIONS& options) : m_source(source), m_options(options)
{
    // Each object, then its parents and theirs; the list is taken in the reverse order, so
    // parents come before the objects that stand on them. An object reached before is taken
    // once.
    std::unordered_set<const CDrawObject*> reached;
    std::vector<CDrawObject*> taken;
    for (CDrawObject* object : source.GetObjects()) {
        if (m_options.selectedOnly && !object->IsSelected())
            continue;
        if (HiddenInWorkingMode(*object) || !reached.insert(object).second)
            continue;
        const size_t first = taken.size();
        taken.push_back(object);
        for (size_t i = first; i < taken.size(); ++i) {
            const CDrawObject* current = taken[i];
            for (int j = 0; j < current->GetParentCount(); ++j) {
                CDrawObject* parent = current->GetParent(j);
                if (parent && !HiddenInWorkingMode(*parent) && reached.insert(parent).second)
                    taken.push_back(parent);
            }
        }
    }
    std::reverse(taken.begin(), taken.end());
    m_sources.reserve(taken.size());
    for (const CDrawObject* object : taken) {
        m_sources.push_back(object->Clone());
        m_sourceObjects.push_back(m_sources.back().get());
    }
    CCopyPlacement::KeepLinksInside(m_sourceObjects);
}

CFastCopy::~CFastCopy() = default;

bool CFastCopy::HiddenInWorkingMode(const CDrawObject& object) const
{
    return m_options.workingModeOnly && object.GetExcludedMode() == WorkingMode();
}

void CFastCopy::CopyInto(CDrawWnd& target)
{
    // The copy is a step of the target story, which no input of its own window watches: the
    // watch is opened here, so that the step is held to the model limit as every other is and
    // the joints its sweep takes off or its copies make are kept with its records, for its
    // undo and redo to give them back under their ids.
    CModelLimitGuard watch(target);
    CUndoGroupBuilder group(target, IDS_UNDO_FASTCOPY);
    group.Push(std::make_unique<CLayerChangeUndoRecord>(target.GetLayerTable().Clone()));

    if (m_options.deleteOld) {
        // Only the objects that leave let go of their joints and links: those kept for the
        // other working mode stay attached.
        std::vector<CDrawObject*> leaving;
        for (CDrawObject* object : target.GetObjects()) {
            const bool kept = m_options.workingModeOnly && object->GetExcludedMode() == WorkingMode() &&
                              object->GetType() != OBJ_SINGLE_FOOTING;
            if (!kept)
                leaving.push_back(object);
        }
        std::vector<std::unique_ptr<CDrawObject>> removed;
        removed.reserve(leaving.size());
        for (CDrawObject* object : leaving)
            object->Disconnect();
        for (CDrawObject* object : leaving)
            if (target.GetObjects().Remove(object))
                removed.emplace_back(object);
        group.Push(std::make_unique<CDeleteUndoRecord>(std::move(removed), true));
        target.RemoveFreeNodes();
    }

    CCopyPlacement placement;
    CCopyPlacement::RenumberIds(m_sourceObjects);
    CLayerTable& layers = target.GetLayerTable();
    CDuplicateIndex index(target);
    for (const CDrawObject* source : m_sourceObjects) {
        std::unique_ptr<CDrawObject> copy = source->Clone();
        if (const CLayer* from = source->GetLayer()) {
            CLayer* layer = layers.FindByName(from->GetName(), false);
            if (!layer) {
                layer = layers.AddLayer(from->GetName());
                if (layer) {
                    layer->SetOn(from->IsOn());
                    layer->SetLocked(from->IsLocked());
                }
            }
            if (layer)
                copy->SetLayerId(layer->GetId());
        }
        SetObjectDrawing(*copy, &target);
        placement.Offer(std::move(copy), target);
    }
    placement.Connect();
    placement.PushCreations(group);

    if (m_options.contour) {
        group.Push(std::make_unique<CContourUndoRecord>(target.GetContour()));
        target.SetContour(m_source.GetContour());
    }
    target.ComputeAxisBorder();
    const int32_t before = target.GetUndoCurrent() - group.Count();
    group.Finish();
    target.Regenerate();
    target.UpdateExtents();
    // A copied opening that joined a standing wall of the target must fit it, as after any
    // other step; else the copy into this story is taken back.
    if (target.GetUndoCurrent() > before) {
        std::vector<int32_t> copied;
        for (const CDrawObject* object : placement.NewObjects())
            copied.push_back(object->GetId());
        KeepOpeningsInWalls(target, copied);
    }
    ProjectHost().RequestIdleRefresh();
}
