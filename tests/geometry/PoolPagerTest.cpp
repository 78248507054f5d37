#include "geometry/PoolPager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A builder writing blocks while the pager populates the regions they go into (and the
// regions ahead of them): every block keeps what was written into it, and the pager, with
// regions still queued or under way, is destroyed without waiting for them to be written.
TEST(PoolPager, BlocksWrittenWhileTheirRegionsArePopulatedKeepTheirBytes)
{
    constexpr size_t kBlock = 1008;
    constexpr size_t kRegion = size_t(2) << 20;
    constexpr size_t kCount = 4 * kRegion / kBlock;
    std::vector<unsigned char*> blocks;
    {
        CPoolPager pager;
        for (size_t i = 0; i < kCount; ++i) {
            blocks.push_back(static_cast<unsigned char*>(ObjectPool::Allocate(kBlock)));
            std::memset(blocks.back(), int(i * 7 & 0xFF), kBlock);
            if (i % 64 == 0)
                pager.PrepareAhead((kCount - i) * kBlock);
        }
        pager.Prepare({});   // nothing to populate: ignored
        pager.PrepareAhead(size_t(1) << 30);
    }
    for (size_t i = 0; i < blocks.size(); ++i)
        for (size_t k = 0; k < kBlock; ++k)
            ASSERT_EQ(blocks[i][k], (unsigned char)(i * 7 & 0xFF)) << "block " << i << " changed";
    for (unsigned char* block : blocks)
        ObjectPool::Free(block, kBlock);
}

} // namespace
