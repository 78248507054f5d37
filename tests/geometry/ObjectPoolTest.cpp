#include "geometry/ObjectPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

struct Block {
    unsigned char* data;
    size_t size;
};

// Blocks of mixed sizes cut one after the other (as a plan's joints, lines and other objects
// are): each is aligned to 16, none overlaps another, and
// freed blocks are handed out again for the same sizes.
TEST(ObjectPool, BlocksOfMixedSizesAreAlignedAndApart)
{
    const size_t sizes[] = {1, 8, 12, 16, 24, 40, 128, 136, 272, 280, 288, 1000, 1024};
    std::vector<Block> blocks;
    for (int round = 0; round < 300; ++round)
        for (size_t size : sizes) {
            auto* data = static_cast<unsigned char*>(ObjectPool::Allocate(size));
            const uintptr_t at = reinterpret_cast<uintptr_t>(data);
            EXPECT_EQ(at % 16, 0u) << "size " << size;
            std::memset(data, int(blocks.size() & 0xFF), size);
            blocks.push_back({data, size});
        }
    for (size_t i = 0; i < blocks.size(); ++i)
        for (size_t k = 0; k < blocks[i].size; ++k)
            ASSERT_EQ(blocks[i].data[k], (unsigned char)(i & 0xFF)) << "block " << i << " overwritten";

    // Every other block back, then the same sizes again: the freed blocks come back.
    std::vector<unsigned char*> freed;
    for (size_t i = 0; i < blocks.size(); i += 2) {
        ObjectPool::Free(blocks[i].data, blocks[i].size);
        freed.push_back(blocks[i].data);
    }
    for (size_t i = 0; i < blocks.size(); i += 2) {
        auto* data = static_cast<unsigned char*>(ObjectPool::Allocate(blocks[i].size));
        EXPECT_NE(std::find(freed.begin(), freed.end(), data), freed.end());
        EXPECT_EQ(reinterpret_cast<uintptr_t>(data) % 16, 0u);
        blocks[i].data = data;
    }
    for (const Block& block : blocks)
        ObjectPool::Free(block.data, block.size);
}

} // namespace
