#pragma once
// Every item of a set that has one key, with its place in set order.

#include <cstdint>
#include <utility>
#include <vector>

class CObjectSet;

// Adds to found every item with the key (a negative one too), in set order, each with its
// place (bucket << 32 | array slot): places sort as a walk over the set meets the items.
void CollectItemsWithKey(const CObjectSet& set, int32_t key,
                         std::vector<std::pair<uint64_t, void*>>& found);
