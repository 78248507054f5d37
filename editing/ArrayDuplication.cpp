#include "editing/ArrayDuplication.h"

#include "editing/CopyPlacement.h"
#include "editing/UndoGroupBuilder.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/DuplicateIndex.h"
#include "model/LocalRegeneration.h"
#include "model/ModelLimit.h"
#include "model/ProjectHost.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

int CArrayDuplication::Check(int64_t count, double x, double y)
{
    if (count < 1 || count > std::numeric_limits<int32_t>::max())
        return IDS_BAD_COUNT;
    if (std::fabs(x) <= 1e-7 && std::fabs(y) <= 1e-7)
        return IDS_BAD_SPACING;
    return 0;
}

bool CArrayDuplication::FitsModelLimit(CDrawWnd& window, int32_t count, double x, double y, int type)
{
    window.RebuildSelection();
    std::vector<CDrawObject*> selected;
    for (int32_t id : window.GetSelectedObjectIds())
        if (CDrawObject* object = window.FindObjectById(id))
            selected.push_back(object);
    const double dx = type == TYPE_BETWEEN ? x * count : x;
    const double dy = type == TYPE_BETWEEN ? y * count : y;
    for (const CDrawObject* object : CCopyPlacement::WithParents(selected))
        for (int i = 0; i < object->GetVertexCount(); ++i)
            if (!IsWithinModelLimit(object->X(i) + dx) || !IsWithinModelLimit(object->Y(i) + dy))
                return false;
    return true;
}

int32_t CArrayDuplication::Run(CDrawWnd& window, int32_t count, double x, double y, int type)
{
    window.RebuildSelection();
    std::vector<CDrawObject*> selected;
    for (int32_t id : window.GetSelectedObjectIds())
        if (CDrawObject* object = window.FindObjectById(id))
            selected.push_back(object);
    const std::vector<CDrawObject*> taken = CCopyPlacement::WithParents(selected);
    std::vector<std::unique_ptr<CDrawObject>> sources;
    std::vector<CDrawObject*> sourceObjects;
    sources.reserve(taken.size());
    for (const CDrawObject* object : taken) {
        sources.push_back(object->Clone());
        sourceObjects.push_back(sources.back().get());
    }
    CCopyPlacement::KeepLinksInside(sourceObjects);

    const double dx = type == TYPE_BETWEEN ? x : x / count;
    const double dy = type == TYPE_BETWEEN ? y : y / count;
    int32_t made = 0;
    CCopyPlacement placement;
    CDuplicateIndex index(window);
    CUndoGroupBuilder group(window, IDS_UNDO_ARRAY);
    // A large array reaches the notes' limit and regenerates the whole window.
    CLocalRegeneration around;
    for (int32_t k = 1; k <= count && !sources.empty(); ++k) {
        placement.Clear();
        CCopyPlacement::RenumberIds(sourceObjects);
        for (const CDrawObject* source : sourceObjects) {
            std::unique_ptr<CDrawObject> copy = source->Clone();
            copy->Move(k * dx, k * dy, false);
            placement.Offer(std::move(copy), window);
        }
        placement.Connect();
        for (const CDrawObject* object : placement.NewObjects())
            around.Note(*object);
        if (k == count)
            around.RegenerateAround(window);
        placement.PushCreations(group);
        made += static_cast<int32_t>(placement.NewObjects().size());
    }
    group.Finish();
    for (CDrawObject* object : taken)
        if (object->IsSelected())
            object->Deselect(true);
    window.RebuildSelection();
    window.UpdateExtents();
    ProjectHost().RequestIdleRefresh();
    return made;
}
