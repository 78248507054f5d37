#include "model/SelectedObjectIds.h"

#include "geometry/ObjectSet.h"
#include "geometry/ObjectSetKeyItems.h"
#include "model/DrawObject.h"
#include "model/Node.h"

#include <algorithm>

namespace {

using KEPT_IDS = CDrawObjectSet::KEPT_SELECTION;

// Cuts the list back to the ids of selected items (objects or joints) and gives those items
// in set order.
template <class Item>
void CheckAgain(const CObjectSet& set, KEPT_IDS& kept, std::vector<Item*>& selected)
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
            if (static_cast<const Item*>(found[i].second)->IsSelected())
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
        selected.push_back(static_cast<Item*>(item));
}

template <class Item>
void NoteIn(const CObjectSet& set, KEPT_IDS& kept, int32_t id)
{
    kept.ids.push_back(id);
    // Selecting the same items again and again (and holes closed under selected ones) only
    // lengthens the list: it is cut back when it has doubled.
    constexpr size_t kSmallList = 64;
    if (kept.ids.size() > 2 * std::max(kept.checked, kSmallList)) {
        std::vector<Item*> selected;
        CheckAgain(set, kept, selected);
    }
}

} // namespace

void CSelectedObjectIds::Note(const CDrawObjectSet& set, int32_t id)
{
    NoteIn<CDrawObject>(set, set.KeptSelection(), id);
}

void CSelectedObjectIds::Collect(const CDrawObjectSet& set, std::vector<CDrawObject*>& selected)
{
    CheckAgain(set, set.KeptSelection(), selected);
}

void CSelectedObjectIds::NoteJoint(const CNodeSet& set, int32_t id)
{
    NoteIn<CNode>(set, set.KeptSelection(), id);
}

void CSelectedObjectIds::CollectJoints(const CNodeSet& set, std::vector<CNode*>& selected)
{
    CheckAgain(set, set.KeptSelection(), selected);
}
