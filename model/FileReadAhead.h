#pragma once
// CFileReadAhead: one thread that reads the next piece of a file while its reader decodes
// the piece before. Reading a project spends a good part of its time in the kernel copying
// file pages (or waiting for the disk when they are not cached); here that happens beside the
// decoding instead of in front of it.
//
// One request at a time: Request() hands the thread a buffer, a length and a file offset;
// Wait() returns once the thread is done with the buffer, with the bytes it read there.
// The thread reads as a plain loop of pread would: on until the length is read, again after an
// interruption, and it stops at the first read that gives nothing (the file ended, or became
// shorter since it was opened) or fails. The caller must not touch the buffer between the
// two calls, and must call Wait() before it frees the buffer or closes the descriptor (the
// destructor waits as well, and ends the thread).
//
// Beside it a second thread populates pages of the object pool that the decoding is about to
// reach (PreparePages), so that the system zeroes them there and not in the decoder's first
// write; it never holds up a read. Pages not yet populated when the reader is destroyed are
// left to be populated by their first write.

#include "geometry/ObjectPool.h"
#include "geometry/PoolPager.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>

class CFileReadAhead {
public:
    CFileReadAhead() = default;
    ~CFileReadAhead();
    CFileReadAhead(const CFileReadAhead&) = delete;
    CFileReadAhead& operator=(const CFileReadAhead&) = delete;

    // Starts the thread; false when the system gives none (the caller then reads itself).
    bool Start();
    // The thread reads up to length bytes of fd from offset into buffer. Nothing may be
    // pending.
    void Request(int fd, uint8_t* buffer, size_t length, size_t offset);
    // A request was made and not yet waited for.
    bool Pending() const { return m_requested; }
    // The offset and length of the pending request.
    size_t Offset() const { return m_offset; }
    size_t Length() const { return m_length; }
    // Waits for the pending request: the bytes read into its buffer.
    size_t Wait();
    // Has the pages populated (ObjectPool::Populate) by the second thread (CPoolPager), after
    // those asked for before; nothing when the system gives no thread.
    void PreparePages(ObjectPool::Pages pages);

private:
    void Loop();

    std::thread m_thread;
    CPoolPager m_pager;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Under the mutex: the request the thread is to serve, and whether it served it.
    bool m_work = false;
    bool m_done = false;
    bool m_stop = false;
    size_t m_read = 0;
    // The request as the reader made it (only the reader's thread uses these).
    bool m_requested = false;
    int m_fd = -1;
    uint8_t* m_buffer = nullptr;
    size_t m_length = 0;
    size_t m_offset = 0;
};
