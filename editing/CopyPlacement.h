#pragma once
// CCopyPlacement: how PASTE, ARRAY and FASTCOPY bring a set of copies into a window. The set
// takes new ids first, each link inside the set following its object's new id; then every copy
// is offered to the window, and one equal to an object already there stays out (it is kept
// here with the object that stands for it). Links to such copies go to the standing objects,
// the new objects attach to their joints and get one creation record each.

#include <cstdint>
#include <memory>
#include <vector>

class CDrawObject;
class CDrawWnd;
class CUndoGroupBuilder;

class CCopyPlacement {
public:
    struct DUPLICATE {
        std::unique_ptr<CDrawObject> copy;
        CDrawObject* existing = nullptr;
    };

    CCopyPlacement();
    ~CCopyPlacement();
    CCopyPlacement(const CCopyPlacement&) = delete;
    CCopyPlacement& operator=(const CCopyPlacement&) = delete;

    // Every object takes a new id. Each link is changed once, from an old id to its new one,
    // so a new id that equals an old id not yet renumbered never takes a link to a wrong object.
    static void RenumberIds(const std::vector<CDrawObject*>& objects);
    // The objects with their parents and theirs in turn (never their children), each once, in
    // the order: the objects, then the parents as they are reached. accept (when given) leaves
    // an object and the walk above it out. An object reached before ends the walk there (a
    // damaged file may link in a circle).
    static std::vector<CDrawObject*> WithParents(const std::vector<CDrawObject*>& objects,
                                                 bool (*accept)(const CDrawObject&) = nullptr);
    // Drops every link that names no object of the set.
    static void KeepLinksInside(const std::vector<CDrawObject*>& objects);

    // Offers the copy to the window (AddToDrawing): it joins the new objects or, equal to an
    // object already there, the duplicates. Many copies are offered under a CDuplicateIndex of
    // the window, which learns of each one that joins.
    void Offer(std::unique_ptr<CDrawObject> copy, CDrawWnd& window);
    // Links of the new objects to duplicates go to the standing objects (a parent) or are
    // dropped (a child); the new objects attach to their joints (ConnectNew).
    void Connect();
    // One creation record per new object, the first and the last redrawing.
    void PushCreations(CUndoGroupBuilder& group) const;
    // Forgets the new objects (they are the window's) and deletes the duplicate copies.
    void Clear();

    const std::vector<CDrawObject*>& NewObjects() const { return m_newObjects; }
    const std::vector<DUPLICATE>& Duplicates() const { return m_duplicates; }

private:
    std::vector<CDrawObject*> m_newObjects;
    std::vector<DUPLICATE> m_duplicates;
};
