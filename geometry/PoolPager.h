#pragma once
// CPoolPager: a thread that populates regions of the object pool (ObjectPool::Populate) that
// a builder of many blocks is about to reach, so that the system zeroes their pages there
// and not in the builder's first write into each. On a machine where a page fault is dear
// (virtualised) that zeroing is much of the cost of building a large plan or scene.
//
// The builder asks ObjectPool::RegionAhead for the next region with its own estimate of the
// bytes still to come and hands what it gets to Prepare. The thread starts with the first
// pages; when the system gives none, nothing is populated ahead. Pages not yet populated when
// the pager is destroyed are left to their first write.

#include "geometry/ObjectPool.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class CPoolPager {
public:
    CPoolPager() = default;
    ~CPoolPager();
    CPoolPager(const CPoolPager&) = delete;
    CPoolPager& operator=(const CPoolPager&) = delete;

    // Has the pages populated after those handed over before.
    void Prepare(ObjectPool::Pages pages);
    // For a builder expecting about `expected` more bytes of pool blocks: the region they will
    // reach next is handed over when they will surely reach it.
    void PrepareAhead(size_t expected) { Prepare(ObjectPool::RegionAhead(expected)); }

private:
    void Loop();

    std::thread m_thread;
    bool m_failed = false;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Under the mutex: the pages still to populate, in order, and whether to stop.
    std::vector<ObjectPool::Pages> m_pages;
    bool m_stop = false;
};
