/*
 * Lays out a row of copies of the selection and records it as one undo step. Run repeats the
 * count, spacing and copy-bound checks, then works from private clones of the selection and its
 * parents, so the originals are not renumbered. A pass renumbers those clones, copies them at a
 * multiple of the step and places the copies, while the new objects gather for one regeneration in
 * the last pass. A stop answered by the progress display drops the finished step again.
 */
#include "editing/ArrayDuplication.h"

#include "architecture/OpeningFit.h"

#include "editing/CopyPlacement.h"
#include "editing/UndoGroupBuilder.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/DuplicateIndex.h"
#include "model/LocalRegeneration.h"
#include "model/ModelLimitGuard.h"
#include "model/ModelLimit.h"
#include "model/ProjectHost.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

ArrayProgressMaker g_progressMaker = nullptr;

std::vector<CDrawObject*> SelectedObjects(CDrawWnd& window)
{
    window.RebuildSelection();
    std::vector<CDrawObject*> selected;
    for (int32_t id : window.GetSelectedObjectIds())
        if (CDrawObject* object = window.FindObjectById(id))
            selected.push_back(object);
    return selected;
}

}  // namespace

ArrayProgressMaker SetArrayProgressMaker(ArrayProgressMaker maker)
{
    const ArrayProgressMaker previous = g_progressMaker;
    g_progressMaker = maker;
    return previous;
}

int CArrayDuplication::Check(int64_t count, double x, double y)
{
    if (count < 1)
        return IDS_BAD_COUNT;
    if (count > kMaxCopies)
        return IDS_TOO_MANY_COPIES;
    // One spacing may be zero, which gives a row along an axis; only both together would stack the
    // copies on the sources.
    if (std::fabs(x) <= 1e-7 && std::fabs(y) <= 1e-7)
        return IDS_BAD_SPACING;
    return 0;
}

bool CArrayDuplication::FitsCopyBound(CDrawWnd& window, int64_t count)
{
    const int64_t perCopy = int64_t(CCopyPlacement::WithParents(SelectedObjects(window)).size());
    // The count is bounded before the product is formed, so the multiplication cannot grow out of
    // range: 3 objects times 400000 makes 1200000 and is refused.
    return count >= 1 && count <= kMaxCopies && perCopy * count <= kMaxCopies;
}

bool CArrayDuplication::FitsModelLimit(CDrawWnd& window, int32_t count, double x, double y, int type)
{
    const std::vector<CDrawObject*> selected = SelectedObjects(window);
    // The offset of the last copy: a spacing of 5 between 4 copies reaches 20, while a total of 20
    // already is that offset.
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
    if (Check(count, x, y) != 0 || !FitsCopyBound(window, count))
        return 0;
    // The run is one step held to the model limit; a stopped run takes it back whole.
    CModelLimitGuard guard(window);
    const std::vector<CDrawObject*> selected = SelectedObjects(window);
    const std::vector<CDrawObject*> taken = CCopyPlacement::WithParents(selected);
    std::vector<std::unique_ptr<CDrawObject>> sources;
    std::vector<CDrawObject*> sourceObjects;
    sources.reserve(taken.size());
    for (const CDrawObject* object : taken) {
        sources.push_back(object->Clone());
        sourceObjects.push_back(sources.back().get());
    }
    CCopyPlacement::KeepLinksInside(sourceObjects);

    // The offset of one step: a total of 100 over 4 copies gives 25. Check has refused a count
    // below 1, so the division never meets zero.
    const double dx = type == TYPE_BETWEEN ? x : x / count;
    const double dy = type == TYPE_BETWEEN ? y : y / count;
    int32_t made = 0;
    CCopyPlacement placement;
    CDuplicateIndex index(window);
    CUndoGroupBuilder group(window, IDS_UNDO_ARRAY);
    // A large array reaches the notes' limit and regenerates the whole window.
    CLocalRegeneration around;
    std::unique_ptr<CArrayProgress> progress = g_progressMaker ? g_progressMaker() : nullptr;
    if (progress)
        progress->Begin(count);
    bool stopped = false;
    std::vector<int32_t> copied;
    for (int32_t k = 1; k <= count && !sources.empty() && !stopped; ++k) {
        placement.Clear();
        CCopyPlacement::RenumberIds(sourceObjects);
        for (const CDrawObject* source : sourceObjects) {
            std::unique_ptr<CDrawObject> copy = source->Clone();
            // The copy is moved by k whole steps from the source's place, not from the copy before
            // it, so rounding does not add up along the row.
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
        for (const CDrawObject* object : placement.NewObjects())
            copied.push_back(object->GetId());
        // Step is asked after the last copy too, so a stop at that point still takes the whole row
        // back.
        stopped = progress && !progress->Step();
    }
    group.Finish();
    progress.reset();
    if (stopped) {
        // A run stopped early has not reached the regeneration of the last pass, so the noted
        // surroundings are handled here, before the copies go.
        around.RegenerateAround(window);
        // The copies made so far go with their records; the selection stays for another try.
        window.DropStep();
        window.RemoveFreeNodes();
        window.Invalidate();
        return 0;
    }
    // A copied opening that joined a standing wall must fit it, as after any other step.
    if (made > 0 && !KeepOpeningsInWalls(window, copied))
        made = 0;
    for (CDrawObject* object : taken)
        if (object->IsSelected())
            object->Deselect(true);
    window.RebuildSelection();
    window.UpdateExtents();
    ProjectHost().RequestIdleRefresh();
    return made;
}
