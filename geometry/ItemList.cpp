/*
 * Keeps nodes in a doubly linked chain whose head, tail, current and count change together, and
 * builds the list chores on those steps. Insertion goes through Insert, which makes the new node
 * current. Single removals go through Unlink, after which the caller places current, frees the
 * node and hands back its data. The steps rely on current being non-null while the list has nodes.
 * Destroy accepts only an empty list, so the draining helpers remove the nodes before calling it.
 */
#include "geometry/ItemList.h"

#include "geometry/Tolerance.h"
#include "platform/ModalDriver.h"

#include <cstdlib>
#include <new>

CItemList::~CItemList()
{
    Node* node = head;
    while (node) {
        Node* next = node->next;
        delete node;
        node = next;
    }
}

CItemList* CItemList::Create()
{
    return new (std::nothrow) CItemList;
}

void CItemList::Init(CItemList* list)
{
    if (!list)
        return;
    list->head = list->tail = list->current = nullptr;
    list->count = 0;
}

int CItemList::Destroy(CItemList* list)
{
    if (!list)
        return GEO_OK;
    // Count and head are both tested, so a header whose two fields disagree also counts as
    // non-empty; the caller then still owns the list.
    if (list->count > 0 || list->head) {
        ModalDriver().Beep();
        ModalDriver().MessageBox(nullptr, "TESSARO Internal debug error 100", "Unexpected error", MB_OK);
        return GEO_LIST_NOT_EMPTY;
    }
    delete list;
    return GEO_OK;
}

int CItemList::AddTail(void* data)
{
    return Insert(1, data);
}

int CItemList::Insert(int mode, void* data)
{
    Node* node = new Node{data, nullptr, nullptr};
    if (!head) {
        head = tail = node;
    } else if (mode == 0 || (mode == 3 && current == head)) {
        node->next = head;
        head->prev = node;
        head = node;
    } else if (mode == 2 && current != tail) {
        // The old successor is relinked through current->next before that link is overwritten; the
        // other order would lose it. With A, C and current A, inserting B gives A, B, C.
        node->prev = current;
        node->next = current->next;
        current->next->prev = node;
        current->next = node;
    } else if (mode == 3) {
        // Mode 3 at the head was taken by an earlier branch, so current->prev is non-null here.
        node->next = current;
        node->prev = current->prev;
        current->prev->next = node;
        current->prev = node;
    } else {
        // Modes 1, 4 and above, and mode 2 at the tail.
        node->prev = tail;
        tail->next = node;
        tail = node;
    }
    current = node;
    return ++count;
}

// Joins the neighbours around the node, moving head or tail when it stood at an end; current and
// count are left to the caller.
void CItemList::Unlink(Node* node)
{
    if (node->prev)
        node->prev->next = node->next;
    else
        head = node->next;
    if (node->next)
        node->next->prev = node->prev;
    else
        tail = node->prev;
}

void* CItemList::Remove(int which, int then)
{
    if (!head)
        return nullptr;
    Node* node = nullptr;
    switch (which) {
    case 0: node = head; break;
    case 1: node = tail; break;
    // Neighbours do not wrap here, unlike the moves of current: at the tail this finds nothing,
    // and likewise case 3 at the head.
    case 2: node = current ? current->next : nullptr; break;
    case 3: node = current ? current->prev : nullptr; break;
    default: node = current; break;
    }
    if (!node)
        return nullptr;

    Unlink(node);
    // The removed node keeps its own links, so "after/before current" still reads right
    // when current is the node that goes.
    switch (then) {
    case 0: current = head; break;
    case 1: current = tail; break;
    // The move starts from the old current, not from the removed node. In A, B, C with current A,
    // removing B lands on C, because Unlink has already joined A to C.
    case 2: current = current->next ? current->next : head; break;
    case 3: current = current->prev ? current->prev : tail; break;
    default:
        // Current stays put unless it is the node about to be freed; then it goes to the
        // successor, or to the head when the tail was removed.
        if (current == node)
            current = node->next ? node->next : head;
        break;
    }
    void* data = node->data;
    delete node;
    if (count > 0)
        --count;
    if (count == 0 || !head)
        head = tail = current = nullptr;
    return data;
}

void* CItemList::RemoveHead()
{
    if (!head)
        return nullptr;
    Node* node = head;
    Unlink(node);
    current = head;
    void* data = node->data;
    delete node;
    if (count > 0)
        --count;
    if (count == 0 || !head)
        head = tail = current = nullptr;
    return data;
}

CItemList::Node* CItemList::SetPosition(int how)
{
    if (!head)
        return nullptr;
    switch (how) {
    case 0:
        current = head;
        return head;
    case 1:
        current = tail;
        return tail;
    case 2:
        // The head is returned, not the node reached; a caller that wants the new position reads
        // current.
        current = current->next ? current->next : head;
        return head;
    case 3:
        if (current->prev) {
            current = current->prev;
            return current;
        }
        current = tail;
        return nullptr;
    default:
        return head;
    }
}

int CItemList::MoveCurrent(int how)
{
    if (!head)
        return 1;
    switch (how) {
    case 0:
        current = head;
        return 0;
    case 1:
        current = tail;
        return 1;
    case 2:
        // The result tells a step from a wrap, so a walk can stop after one round: from the head
        // of three nodes, repeated calls return 2, 2, then 0.
        if (current->next) {
            current = current->next;
            return 2;
        }
        current = head;
        return 0;
    case 3:
        if (current->prev) {
            current = current->prev;
            return 3;
        }
        current = tail;
        return 1;
    default:
        return how;
    }
}

void CItemList::StepNext()
{
    if (!head)
        return;
    current = current->next ? current->next : head;
}

void CItemList::RemoveItem(void* data)
{
    // Taken before removals shrink the count, so each original node is examined once. For A, B, A
    // and data A, the first A goes, B is stepped over, the last A goes and current wraps to B.
    const int steps = count;
    current = head;
    for (int i = 0; i < steps && head; ++i) {
        if (current->data == data)
            Remove(4, 2);
        else
            StepNext();
    }
    current = head;
}

int DrainList(CItemList* list, int kind)
{
    if (!list)
        return GEO_OK;
    if (list->count == 0 && !list->head)
        return CItemList::Destroy(list);
    switch (kind) {
    case 50: case 51: case 62: case 63: case 81: case 82: break;
    default: return GEO_LIST_NOT_DRAINED;
    }
    // Remove returns null both for an empty list and for a null data pointer, whose node is
    // already gone by then. The Destroy below settles which it was: it refuses if nodes remain.
    while (void* block = list->Remove(0, 0))
        std::free(block);
    return CItemList::Destroy(list) == GEO_OK ? GEO_OK : GEO_LIST_NOT_DRAINED;
}

bool ListContains(const CItemList* list, const void* item)
{
    if (!list)
        return false;
    for (const CItemList::Node* node = list->head; node; node = node->next)
        if (node->data == item)
            return true;
    return false;
}

void RemoveAllItems(CItemList* list)
{
    if (!list)
        return;
    for (int32_t n = list->count; n > 0; --n)
        list->RemoveHead();
}

void DestroyItemList(CItemList* list)
{
    if (!list)
        return;
    RemoveAllItems(list);
    CItemList::Destroy(list);
}

CItemList* CopyItemList(CItemList* list)
{
    CItemList* copy = CItemList::Create();
    if (!copy || !list)
        return copy;
    // Both lists then point at the same items, so freeing one through either list leaves the other
    // dangling. The copy's current node ends at its tail.
    for (const CItemList::Node* node = list->head; node; node = node->next)
        copy->AddTail(node->data);
    list->current = list->head;
    return copy;
}

bool AddSegmentRecord(CItemList* list, int32_t value, const SEGMENT2D& segment)
{
    if (!list)
        return false;
    auto* record = static_cast<SEGMENT_RECORD*>(std::malloc(sizeof(SEGMENT_RECORD)));
    if (!record)
        return false;
    // malloc runs no member initialisers, so the defaults in SEGMENT_RECORD do not apply and the
    // fields must be set here.
    record->segment = segment;
    record->value = value;
    record->flag = 1;
    list->AddTail(record);
    return true;
}
