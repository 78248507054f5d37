/*
 * Passes regions of pool pages through a mutex-guarded queue to one worker thread. Prepare starts
 * that thread on first use and queues; Loop takes the oldest region first. The destructor stops
 * and joins it.
 */
#include "geometry/PoolPager.h"

#include <system_error>

CPoolPager::~CPoolPager()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        m_pages.clear();
    }
    m_changed.notify_all();
    m_thread.join();
}

void CPoolPager::Prepare(ObjectPool::Pages pages)
{
    if (m_failed || !pages.start || pages.length == 0)
        return;
    if (!m_thread.joinable()) {
        try {
            m_thread = std::thread(&CPoolPager::Loop, this);
        } catch (const std::system_error&) {
            m_failed = true;
            return;
        }
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pages.push_back(pages);
    }
    m_changed.notify_one();
}

void CPoolPager::Loop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return !m_pages.empty() || m_stop; });
        // Stopping wins over queued pages, but a region already being populated is finished before
        // the join returns.
        if (m_stop)
            return;
        const ObjectPool::Pages pages = m_pages.front();
        m_pages.erase(m_pages.begin());
        // Unlocked, so that Prepare can queue more while this region is populated.
        lock.unlock();
        ObjectPool::Populate(pages);
        lock.lock();
    }
}
