#include "model/SelectedObjectIds.h"

#include "geometry/ObjectSet.h"
#include "geometry/ObjectSetKeyItems.h"
#include "model/DrawObject.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace {

struct KEPT_IDS {
    std::vector<int32_t> ids;
    size_t checked = 0;   // the list's length when last checked
};

// Sets live in windows, clipboards and records, some on other threads. The store outlives
// every set (one may be a static destroyed after this file's statics).
struct STORE {
    std::mutex mutex;
    std::unordered_map<const CDrawObjectSet*, KEPT_IDS> kept;
};
STORE& Store()
{
    static STORE* const store = new STORE;
    return *store;
}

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
    STORE& store = Store();
    const std::lock_guard<std::mutex> lock(store.mutex);
    KEPT_IDS& kept = store.kept[&set];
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
    selected.clear();
    STORE& store = Store();
    const std::lock_guard<std::mutex> lock(store.mutex);
    const auto found = store.kept.find(&set);
    if (found != store.kept.end())
        CheckAgain(set, found->second, selected);
}

void CSelectedObjectIds::Forget(const CDrawObjectSet& set)
{
    STORE& store = Store();
    const std::lock_guard<std::mutex> lock(store.mutex);
    store.kept.erase(&set);
}
