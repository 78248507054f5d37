#include "model/SelectedObjectIds.h"

#include "geometry/ObjectSet.h"
#include "geometry/ObjectSetKeyItems.h"
#include "model/DrawObject.h"

#include <algorithm>

namespace {

using KEPT_IDS = CDrawObjectSet::KEPT_SELECTION;

// Cuts the list back to the ids of selected objects and gives those objects in set order.
void CheckAgain(const CDrawObjectSet& set, KEPT_IDS& kept, std::vector<CDrawObject*>& selected)
{
    selected.clear();
    std::vector<int32_t>& ids = kept.ids;
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    std::vector<std::pair<uint64_t, void*>> found;
    size_t stillSelected = 0;
    for (const int32_t id : ids) {
        // Every object with the id: an id shared by mistake still lists each selected one.
        const size_t before = found.size();
        CollectItemsWithKey(set, id, found);
        size_t end = before;
        for (size_t i = before; i < found.size(); ++i)
            if (static_cast<const CDrawObject*>(found[i].second)->IsSelected())
                found[end++] = found[i];
        found.resize(end);
        if (end > before)
            ids[stillSelected++] = id;
    }
    ids.resize(stillSelected);
    kept.checked = stillSelected;
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    selected.reserve(found.size());
    for (const auto& [place, item] : found)
        selected.push_back(static_cast<CDrawObject*>(item));
}

} // namespace

void CSelectedObjectIds::Note(const CDrawObjectSet& set, int32_t id)
{
    KEPT_IDS& kept = set.KeptSelection();
    kept.ids.push_back(id);
    // Selecting the same objects again and again (and holes closed under selected objects)
    // only lengthens the list: it is cut back when it has doubled.
    constexpr size_t kSmallList = 64;
    if (kept.ids.size() > 2 * std::max(kept.checked, kSmallList)) {
        std::vector<CDrawObject*> selected;
        CheckAgain(set, kept, selected);
    }
}

void CSelectedObjectIds::Collect(const CDrawObjectSet& set, std::vector<CDrawObject*>& selected)
{
    CheckAgain(set, set.KeptSelection(), selected);
}
