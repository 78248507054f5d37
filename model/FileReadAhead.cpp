/*
 * Passes file reads to a worker thread, one at a time, and collects the byte count later. The
 * mutex guards the flags, and one condition variable signals both directions, so each side waits
 * on its own flag. Start must have succeeded before a request is made.
 */
#include "model/FileReadAhead.h"

#include "utilities/FileRoutines.h"

#include <system_error>

CFileReadAhead::~CFileReadAhead()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    // A read under way ends first: its buffer and descriptor are still the caller's.
    m_thread.join();
}

bool CFileReadAhead::Start()
{
    if (m_thread.joinable())
        return true;
    try {
        m_thread = std::thread(&CFileReadAhead::Loop, this);
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void CFileReadAhead::Request(int fd, uint8_t* buffer, size_t length, size_t offset)
{
    // The worker reads these fields after it sees m_work under the mutex, so they must be set
    // before that block.
    m_requested = true;
    m_fd = fd;
    m_buffer = buffer;
    m_length = length;
    m_offset = offset;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_work = true;
        m_done = false;
    }
    m_changed.notify_all();
}

size_t CFileReadAhead::Wait()
{
    if (!m_requested)
        return 0;
    std::unique_lock<std::mutex> lock(m_mutex);
    // If the read ended before this call, m_done is already set and the wait returns at once.
    m_changed.wait(lock, [this] { return m_done; });
    m_requested = false;
    m_done = false;
    return m_read;
}

void CFileReadAhead::PreparePages(ObjectPool::Pages pages)
{
    m_pager.Prepare(pages);
}

void CFileReadAhead::Loop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_work || m_stop; });
        // Work is tested before stop, so a request still posted at destruction is served before
        // the thread ends.
        if (!m_work)
            return;
        m_work = false;
        const int fd = m_fd;
        uint8_t* const buffer = m_buffer;
        const size_t length = m_length;
        const size_t offset = m_offset;
        lock.unlock();
        const size_t have = ReadFileAt(fd, buffer, length, offset);
        lock.lock();
        m_read = have;
        m_done = true;
        m_changed.notify_all();
    }
}
