#pragma once
// A set of ids kept as one bit per id, for asking "is there one with this id" a few hundred
// thousand times in a row (every link of a plan just read): a bit of a few dozen kilobytes
// stays in the cache where a hash look-up would miss it on every link.
//
// Ids 0 .. kCovered - 1 are held as bits (the table grows to the largest id added); an id
// outside that range is not held, only noted (AnyOutside): the caller answers for those ids
// from its own set.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class CIdBitmap {
public:
    // 2^24 ids: a table of at most 2 MiB.
    static constexpr uint32_t kCovered = uint32_t(1) << 24;

    static bool Covers(int32_t id) { return uint32_t(id) < kCovered; }

    void Add(int32_t id)
    {
        if (!Covers(id)) {
            m_outside = true;
            return;
        }
        const size_t word = size_t(id) >> 6;
        if (word >= m_words.size())
            m_words.resize(std::max(word + 1, 2 * m_words.size()), 0);
        m_words[word] |= uint64_t(1) << (id & 63);
    }
    // Whether the id was added; false for every id outside the covered range.
    bool Has(int32_t id) const
    {
        const size_t word = size_t(uint32_t(id)) >> 6;
        return word < m_words.size() && ((m_words[word] >> (uint32_t(id) & 63)) & 1) != 0;
    }
    // An id outside the covered range was added.
    bool AnyOutside() const { return m_outside; }
    // Every covered id of this set is in the other.
    bool IsSubsetOf(const CIdBitmap& other) const
    {
        for (size_t i = 0; i < m_words.size(); ++i) {
            const uint64_t theirs = i < other.m_words.size() ? other.m_words[i] : 0;
            if (m_words[i] & ~theirs)
                return false;
        }
        return true;
    }

private:
    std::vector<uint64_t> m_words;
    bool m_outside = false;
};
