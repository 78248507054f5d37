#pragma once
// The sizing the open-addressing tables of ids and pointers share (CIdSet, CPointerSet,
// CPointerIndex): a power of two of at least 16 slots, filled to at most three quarters, with
// the shift that brings a 64-bit Fibonacci hash down to a slot index of that table.

#include <cstddef>

struct FLAT_TABLE_SIZE {
    size_t slotCount = 16;
    int shift = 60;
};

constexpr size_t FlatTableMaxLoad(size_t slotCount) { return slotCount / 4 * 3; }

// The smallest table that holds the items within that load.
constexpr FLAT_TABLE_SIZE FlatTableSizeFor(size_t items)
{
    FLAT_TABLE_SIZE size;
    while (items > FlatTableMaxLoad(size.slotCount)) {
        size.slotCount *= 2;
        --size.shift;
    }
    return size;
}
