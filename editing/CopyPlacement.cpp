/*
 * Brings a set of copies into a window while keeping their links consistent. The static methods
 * prepare whatever set they are given, while the others share two lists, the copies that joined
 * and the duplicates that did not. The whole set must be offered before Connect, which resolves
 * links through the duplicates, and Clear comes last because Connect and PushCreations read those
 * lists.
 */
#include "editing/CopyPlacement.h"

#include "editing/UndoGroupBuilder.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/DuplicateIndex.h"

#include <unordered_map>
#include <unordered_set>

CCopyPlacement::CCopyPlacement() = default;
CCopyPlacement::~CCopyPlacement() = default;

void CCopyPlacement::RenumberIds(const std::vector<CDrawObject*>& objects)
{
    std::unordered_map<int32_t, int32_t> renamed;
    renamed.reserve(objects.size());
    // The map is completed before a link is touched, so links to objects later in the list are
    // found too. If 5 becomes 6 and 6 becomes 7, a link to 5 ends at 6, because it is looked up
    // once.
    for (CDrawObject* object : objects) {
        const int32_t old = object->GetId();
        object->AssignNewId();
        renamed.emplace(old, object->GetId());
    }
    auto follow = [&](int32_t id) {
        const auto it = renamed.find(id);
        // An id from outside the set is returned unchanged.
        return it == renamed.end() ? id : it->second;
    };
    for (CDrawObject* object : objects) {
        for (int i = 0; i < object->GetChildCount(); ++i)
            object->SetChildId(i, follow(object->GetChildId(i)));
        for (int i = 0; i < object->GetParentCount(); ++i)
            object->SetParentId(i, follow(object->GetParentId(i)));
    }
}

std::vector<CDrawObject*> CCopyPlacement::WithParents(const std::vector<CDrawObject*>& objects,
                                                      bool (*accept)(const CDrawObject&))
{
    std::unordered_set<const CDrawObject*> reached;
    std::vector<CDrawObject*> out;
    for (CDrawObject* object : objects)
        if ((!accept || accept(*object)) && reached.insert(object).second)
            out.push_back(object);
    // The list grows during the walk, so it is indexed and its size read again each time;
    // push_back could invalidate an iterator.
    for (size_t i = 0; i < out.size(); ++i) {
        const CDrawObject* current = out[i];
        for (int j = 0; j < current->GetParentCount(); ++j) {
            CDrawObject* parent = current->GetParent(j);
            if (parent && (!accept || accept(*parent)) && reached.insert(parent).second)
                out.push_back(parent);
        }
    }
    return out;
}

void CCopyPlacement::KeepLinksInside(const std::vector<CDrawObject*>& objects)
{
    std::unordered_set<int32_t> ids;
    ids.reserve(objects.size());
    for (const CDrawObject* object : objects)
        ids.insert(object->GetId());
    for (CDrawObject* object : objects)
        object->KeepLinks([&](int32_t id) { return ids.count(id) != 0; });
}

void CCopyPlacement::Offer(std::unique_ptr<CDrawObject> copy, CDrawWnd& window)
{
    CDrawObject* standing = copy->AddToDrawing(&window, false);
    // Getting the copy itself back means that it joined. The index learns of it at once, so that a
    // later equal copy can be matched against it.
    if (standing == copy.get()) {
        if (CDuplicateIndex* index = CDuplicateIndex::For(&window))
            index->Add(*copy);
        // The window owns the object from here on, so the pointer is released and kept only for
        // reference.
        m_newObjects.push_back(copy.release());
        return;
    }
    m_duplicates.push_back({std::move(copy), standing});
}

void CCopyPlacement::Connect()
{
    if (!m_duplicates.empty()) {
        // The map points into m_duplicates, which must not grow while it is in use.
        std::unordered_map<int32_t, const DUPLICATE*> byCopyId;
        byCopyId.reserve(m_duplicates.size());
        for (const DUPLICATE& duplicate : m_duplicates)
            byCopyId.emplace(duplicate.copy->GetId(), &duplicate);
        for (CDrawObject* object : m_newObjects) {
            for (int i = 0; i < object->GetParentCount(); ++i) {
                const auto it = byCopyId.find(object->GetParentId(i));
                if (it == byCopyId.end())
                    continue;
                // Both directions are set: the new object names the standing parent, and that
                // parent gains the child.
                object->SetParentId(i, it->second->existing->GetId());
                it->second->existing->AddChild(*object);
            }
            // The children are collected first, because removing one inside the loop would disturb
            // the indexes being walked.
            std::vector<const CDrawObject*> dropped;
            for (int i = 0; i < object->GetChildCount(); ++i)
                if (const auto it = byCopyId.find(object->GetChildId(i)); it != byCopyId.end())
                    dropped.push_back(it->second->copy.get());
            for (const CDrawObject* copy : dropped)
                object->RemoveChild(*copy);
        }
    }
    // Joints are attached only after the links of the whole set are settled.
    for (CDrawObject* object : m_newObjects)
        object->ConnectNew();
}

void CCopyPlacement::PushCreations(CUndoGroupBuilder& group) const
{
    // Of five objects, indexes 0 and 4 pass true; a single object is both first and last.
    for (size_t i = 0; i < m_newObjects.size(); ++i)
        group.PushCreated(m_newObjects[i], i == 0 || i + 1 == m_newObjects.size());
}

void CCopyPlacement::Clear()
{
    m_newObjects.clear();
    m_duplicates.clear();
}
