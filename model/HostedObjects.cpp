#include "model/HostedObjects.h"

#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/Node.h"

#include <algorithm>

namespace {

void SortUnique(std::vector<int32_t>& ids)
{
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
}

}  // namespace

std::vector<int32_t> HostedObjectsReached(const CDrawWnd& window, const std::vector<int32_t>& touched)
{
    std::vector<int32_t> reached(touched);
    SortUnique(reached);
    // The hosts of what was touched: an opening moved changes nothing of its wall, but its
    // wall's other openings are judged with it.
    const size_t touchedCount = reached.size();
    for (size_t i = 0; i < touchedCount; ++i)
        if (const CDrawObject* object = window.FindObjectById(reached[i]))
            for (int p = 0; p < object->GetParentCount(); ++p)
                reached.push_back(object->GetParentId(p));
    SortUnique(reached);
    // Everything met at their joints, whose faces their joins shape.
    const size_t withHosts = reached.size();
    for (size_t i = 0; i < withHosts; ++i) {
        const CDrawObject* object = window.FindObjectById(reached[i]);
        if (!object)
            continue;
        for (int j = 0; j < object->GetNodeCount(); ++j)
            if (const CNode* node = window.FindNodeById(object->GetNodeId(j)))
                for (int list = 0; list < NODE_LIST_COUNT; ++list)
                    for (int32_t other : node->GetList(list))
                        reached.push_back(other);
    }
    SortUnique(reached);
    // And what stands in each of them.
    const size_t hosts = reached.size();
    for (size_t i = 0; i < hosts; ++i)
        if (const CDrawObject* object = window.FindObjectById(reached[i]))
            for (int c = 0; c < object->GetChildCount(); ++c)
                reached.push_back(object->GetChildId(c));
    SortUnique(reached);
    return reached;
}

std::vector<int32_t> ObjectsOutsideHosts(const CDrawWnd& window, const std::vector<int32_t>& ids)
{
    std::vector<int32_t> outside;
    for (int32_t id : ids)
        if (const CDrawObject* object = window.FindObjectById(id); object && !object->FitsItsHost())
            outside.push_back(id);
    return outside;
}
