#include "geometry/ObjectPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Block {
    unsigned char* data;
    size_t size;
};

// Blocks of 128 bytes or more (joints, drawing objects) start on a cache line and share none.
bool IsLineBlock(size_t size)
{
    return size >= 128;
}

// Blocks up to this size come from the pool (a wall, about 1.5 KB, among them); larger ones
// from the ordinary heap.
constexpr size_t kLargestPooled = 2048;

// Blocks of mixed sizes cut one after the other (as a plan's joints, lines and other objects
// are): each is aligned to 16, none overlaps another, a large one starts on a cache line and
// leaves the rest of its last line empty (a pass reading an object's first lines would
// otherwise wait for one more), and freed blocks are handed out again for the same sizes,
// still aligned.
TEST(ObjectPool, BlocksOfMixedSizesAreAlignedAndApart)
{
    // Small and large in turn, as objects and their small blocks come.
    const size_t sizes[] = {1, 128, 8, 136, 12, 272, 16, 280, 24, 288, 40, 296, 112, 304, 1000, 1024, 1480};
    std::vector<Block> blocks;
    for (int round = 0; round < 300; ++round)
        for (size_t size : sizes) {
            auto* data = static_cast<unsigned char*>(ObjectPool::Allocate(size));
            const uintptr_t at = reinterpret_cast<uintptr_t>(data);
            EXPECT_EQ(at % (IsLineBlock(size) ? 64 : 16), 0u) << "size " << size;
            std::memset(data, int(blocks.size() & 0xFF), size);
            blocks.push_back({data, size});
        }
    for (size_t i = 0; i < blocks.size(); ++i)
        for (size_t k = 0; k < blocks[i].size; ++k)
            ASSERT_EQ(blocks[i].data[k], (unsigned char)(i & 0xFF)) << "block " << i << " overwritten";
    std::vector<Block> byAddress = blocks;
    std::sort(byAddress.begin(), byAddress.end(),
              [](const Block& a, const Block& b) { return a.data < b.data; });
    for (size_t i = 1; i < byAddress.size(); ++i) {
        const Block& before = byAddress[i - 1];
        const uintptr_t end = reinterpret_cast<uintptr_t>(before.data) + before.size;
        const uintptr_t lineEnd = IsLineBlock(before.size) ? (end + 63) / 64 * 64 : end;
        ASSERT_GE(reinterpret_cast<uintptr_t>(byAddress[i].data), lineEnd)
            << "a block of " << byAddress[i].size << " after one of " << before.size;
    }

    // Every other block back, then the same sizes again: the freed blocks come back.
    std::vector<unsigned char*> freed;
    for (size_t i = 0; i < blocks.size(); i += 2) {
        ObjectPool::Free(blocks[i].data, blocks[i].size);
        freed.push_back(blocks[i].data);
    }
    for (size_t i = 0; i < blocks.size(); i += 2) {
        auto* data = static_cast<unsigned char*>(ObjectPool::Allocate(blocks[i].size));
        EXPECT_NE(std::find(freed.begin(), freed.end(), data), freed.end());
        EXPECT_EQ(reinterpret_cast<uintptr_t>(data) % (IsLineBlock(blocks[i].size) ? 64 : 16), 0u);
        blocks[i].data = data;
    }
    for (const Block& block : blocks)
        ObjectPool::Free(block.data, block.size);
}

// The second pool (undo records) and the plan's pool in turn, with a seeded mix of sizes made
// and freed: every block keeps its bytes until freed and no two live blocks overlap, whichever
// pool they come from; blocks of the second pool leave the plan pool's count of live bytes as
// it is, and a block freed there comes back for its size from there only.
TEST(ObjectPool, BlocksKeptApartNeitherOverlapThePlansNorCountAmongThem)
{
    struct Held {
        unsigned char* data;
        size_t size;
        bool apart;
        unsigned char fill;
    };
    std::vector<Held> live;
    std::vector<unsigned char*> freedApart, freedPlan;
    const size_t planBytes = ObjectPool::LiveBytes();
    size_t planMade = 0;   // bytes of the plan pool's blocks made here and not freed, by class
    const auto classBytes = [](size_t size) {
        const size_t step = size >= 128 ? 64 : 16;
        return (std::max<size_t>(size, 1) + step - 1) / step * step;
    };
    uint32_t state = 4242u;
    const auto next = [&state](uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    const size_t sizes[] = {1, 8, 40, 64, 72, 80, 96, 120, 128, 136, 200, 1024, 1480, 2100};
    for (int step = 0; step < 6000; ++step) {
        if (live.empty() || next(3) != 0) {
            const bool apart = next(2) == 0;
            const size_t size = sizes[next(uint32_t(std::size(sizes)))];
            auto* data = static_cast<unsigned char*>(apart ? ObjectPool::AllocateApart(size)
                                                             : ObjectPool::Allocate(size));
            ASSERT_EQ(reinterpret_cast<uintptr_t>(data) % (IsLineBlock(size) && size <= kLargestPooled ? 64 : 16), 0u)
                << "size " << size;
            if (size <= kLargestPooled) {
                // A block of the size freed before in the other pool never comes back here.
                const auto& others = apart ? freedPlan : freedApart;
                EXPECT_EQ(std::find(others.begin(), others.end(), data), others.end()) << "step " << step;
            }
            const auto fill = static_cast<unsigned char>(step & 0xFF);
            std::memset(data, fill, size);
            live.push_back({data, size, apart, fill});
            if (!apart && size <= kLargestPooled)
                planMade += classBytes(size);
        } else {
            const size_t at = next(uint32_t(live.size()));
            const Held held = live[at];
            for (size_t k = 0; k < held.size; ++k)
                ASSERT_EQ(held.data[k], held.fill) << "step " << step << " block overwritten";
            if (held.apart) {
                ObjectPool::FreeApart(held.data, held.size);
                freedApart.push_back(held.data);
            } else {
                ObjectPool::Free(held.data, held.size);
                freedPlan.push_back(held.data);
                if (held.size <= kLargestPooled)
                    planMade -= classBytes(held.size);
            }
            live.erase(live.begin() + std::ptrdiff_t(at));
        }
        if (step % 500 == 0) {
            EXPECT_EQ(ObjectPool::LiveBytes(), planBytes + planMade) << "step " << step;
            std::vector<Held> byAddress = live;
            std::sort(byAddress.begin(), byAddress.end(), [](const Held& a, const Held& b) { return a.data < b.data; });
            for (size_t i = 1; i < byAddress.size(); ++i)
                ASSERT_GE(byAddress[i].data, byAddress[i - 1].data + byAddress[i - 1].size) << "step " << step;
        }
    }
    for (const Held& held : live) {
        for (size_t k = 0; k < held.size; ++k)
            ASSERT_EQ(held.data[k], held.fill) << "block overwritten";
        if (held.apart)
            ObjectPool::FreeApart(held.data, held.size);
        else
            ObjectPool::Free(held.data, held.size);
    }
    EXPECT_EQ(ObjectPool::LiveBytes(), planBytes);
}

} // namespace

namespace {

bool Inside(const void* block, const ObjectPool::Pages& pages)
{
    const auto* p = static_cast<const char*>(block);
    const auto* start = static_cast<const char*>(pages.start);
    return p >= start && p < start + pages.length;
}

// A reader expecting many blocks is handed the region they reach next, once, and only when
// the room left would not hold them; the blocks then go exactly there, and populating the
// pages under blocks in use leaves the blocks as they are.
TEST(ObjectPool, RegionAheadIsTheNextOneCutFromAndHandedOutOnce)
{
    constexpr size_t kBlock = 1024;
    constexpr size_t kMany = size_t(1) << 30;
    EXPECT_EQ(ObjectPool::RegionAhead(0).start, nullptr);

    std::vector<unsigned char*> blocks;
    ObjectPool::Pages pages;
    for (int i = 0; i < 10000 && !pages.start; ++i) {
        blocks.push_back(static_cast<unsigned char*>(ObjectPool::Allocate(kBlock)));
        std::memset(blocks.back(), int(i & 0xFF), kBlock);
        // Too little expected to go beyond the room left: nothing handed out.
        EXPECT_EQ(ObjectPool::RegionAhead(kBlock).start, nullptr);
        pages = ObjectPool::RegionAhead(kMany);
    }
    ASSERT_NE(pages.start, nullptr);
    EXPECT_EQ(pages.length, size_t(2) << 20);
    EXPECT_EQ(ObjectPool::RegionAhead(kMany).start, nullptr) << "handed out twice";
    ObjectPool::Populate(pages);
    ObjectPool::Populate({blocks.front() + 1, blocks.size() * kBlock});
    for (size_t i = 0; i < blocks.size(); ++i)
        for (size_t k = 0; k < kBlock; ++k)
            ASSERT_EQ(blocks[i][k], (unsigned char)(i & 0xFF)) << "block " << i << " changed";

    // The room left was under a region when it was handed out: the blocks reach it before
    // another region's worth of them is made (had another region been cut from first, they
    // would not).
    bool reached = false;
    for (size_t i = 0; i <= (size_t(2) << 20) / kBlock && !reached; ++i) {
        blocks.push_back(static_cast<unsigned char*>(ObjectPool::Allocate(kBlock)));
        reached = Inside(blocks.back(), pages);
    }
    EXPECT_TRUE(reached);
    for (unsigned char* block : blocks)
        ObjectPool::Free(block, kBlock);
}

// In a pool nothing was cut from yet, the region handed out is the first one cut from (in a
// process of its own, where the pool starts empty).
TEST(ObjectPoolDeathTest, FreshPoolCutsFromTheRegionHandedOut)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const ObjectPool::Pages pages = ObjectPool::RegionAhead(size_t(1) << 30);
            void* block = ObjectPool::Allocate(64);
            std::exit(pages.start && !Inside(block, pages) ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace

#if defined(__SANITIZE_ADDRESS__)
#define POOL_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define POOL_TEST_SANITIZED 1
#endif
#endif

#ifdef POOL_TEST_SANITIZED
#include <sanitizer/asan_interface.h>

namespace {

// Under AddressSanitizer a block is addressable as far as it was asked for and only while it
// is handed out: a write past its end or into a freed block is reported, not silently taken.
// Sizes that are no multiple of 16, so that the byte past the end lies in the block's class.
TEST(ObjectPool, SanitizerSeesOnlyTheBytesHandedOut)
{
    for (size_t size : {1, 13, 24, 200, 1000}) {
        auto* block = static_cast<char*>(ObjectPool::Allocate(size));
        EXPECT_EQ(__asan_region_is_poisoned(block, size), nullptr) << "size " << size;
        EXPECT_TRUE(__asan_address_is_poisoned(block + size)) << "size " << size;
        ObjectPool::Free(block, size);
        EXPECT_EQ(__asan_region_is_poisoned(block, size), block) << "size " << size;
        // Handed out again, it is addressable again.
        auto* again = static_cast<char*>(ObjectPool::Allocate(size));
        EXPECT_EQ(__asan_region_is_poisoned(again, size), nullptr) << "size " << size;
        ObjectPool::Free(again, size);
    }
}

} // namespace
#endif
