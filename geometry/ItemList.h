#pragma once
// A doubly linked list of untyped pointers with a movable "current" node. The list never
// owns what its nodes point to: removal hands the pointer back; only DrainList frees data
// blocks. Callers walk lists by position, so where "current" stands after every operation
// is part of the contract.

#include "geometry/Records.h"

#include <cstdint>

class CItemList {
public:
    struct Node {
        void* data = nullptr;
        Node* prev = nullptr;
        Node* next = nullptr;
    };

    Node* head = nullptr;
    Node* tail = nullptr;
    Node* current = nullptr;
    int32_t count = 0;

    CItemList() = default;
    // Frees the nodes still held (never the items), so an embedded header cannot leak.
    ~CItemList();
    CItemList(const CItemList&) = delete;
    CItemList& operator=(const CItemList&) = delete;

    // A new empty list; null when memory is exhausted.
    static CItemList* Create();
    // Clears the four header fields of an existing header (nothing for null). Nodes still
    // linked are forgotten, as the callers expect of a fresh header.
    static void Init(CItemList* list);
    // Frees an empty list and returns 0 (also for null). A list that still has nodes is
    // kept: beep, "TESSARO Internal debug error 100" under "Unexpected error", result 8.
    static int Destroy(CItemList* list);

    // Appends at the tail; the new node becomes current. Returns the new count.
    int AddTail(void* data);
    // Mode 0 before the head, 2 after current, 3 before current, 1 and 4+ after the tail.
    // The new node becomes current. Returns the new count.
    int Insert(int mode, void* data);
    // Unlinks the node chosen by which (0 head, 1 tail, 2 after current, 3 before current,
    // 4+ current), moves current by then (0 head, 1 tail, 2 next or head, 3 previous or
    // tail, 4+ unchanged), frees the node and returns its data; null when there is no such
    // node (nothing changes).
    void* Remove(int which, int then);
    // Unlinks the head; the new head becomes current. Null for an empty list.
    void* RemoveHead();
    // Moves current (0 head, 1 tail, 2 next or wrap to head, 3 previous or wrap to tail,
    // 4+ stays) and returns: the head for 0, 2 and 4+, the tail for 1, the previous node for
    // 3 (null when it wrapped). Null and no change on an empty list.
    Node* SetPosition(int how);
    // Moves like SetPosition; returns 0 when now at the head (how 0, or 2 wrapping), 1 when
    // at the tail (how 1, or 3 wrapping), 2 after a step forward, 3 after a step back; how
    // 4+ returns how without moving; 1 on an empty list.
    int MoveCurrent(int how);
    // Current becomes the next node, or the head after the tail.
    void StepNext();
    int GetCount() const { return count; }
    // Removes every node holding exactly this pointer; current ends at the head.
    void RemoveItem(void* data);

private:
    void Unlink(Node* node);
};

// Empties a list of plain data blocks (allocated with std::malloc; freed with std::free)
// and destroys it. Only the kinds 50, 51, 62, 63, 81 and 82 are accepted. An empty list is
// destroyed whatever the kind (0); a non-empty list of another kind is left alone (9).
// Draining stops at a null data pointer; when nodes remain the destroy is refused (9).
int DrainList(CItemList* list, int kind);

// ---- list chores; none of them frees the items unless it says so ----
// True when a node holds exactly this pointer; the list's current node does not move.
bool ListContains(const CItemList* list, const void* item);
// Removes the head count times; the header stays.
void RemoveAllItems(CItemList* list);
// Removes every node, then frees the header.
void DestroyItemList(CItemList* list);
// A new list holding the same pointers in the same order (null when memory is exhausted);
// the source's current node ends at its head.
CItemList* CopyItemList(CItemList* list);

// A segment with a 32-bit value and a flag byte, as the segment lists hold them (malloc'd, so
// that DrainList frees them).
struct SEGMENT_RECORD {
    SEGMENT2D segment;
    int32_t value = 0;
    uint8_t flag = 0;
};
// Appends a new record {segment, value, flag 1} at the tail; false when memory is exhausted.
bool AddSegmentRecord(CItemList* list, int32_t value, const SEGMENT2D& segment);
