#pragma once
// CSmallArray<T, N>: a growable array of plain values that keeps up to N of them inside
// itself and moves to one heap block only beyond that. Drawing objects and joints hold short
// arrays (the two ends of a line, the one or two ids of a joint's list): kept inside, they
// cost no allocation and are read from the object's own cache lines.
//
// The interface is the part of std::vector that the model uses (so code written against
// vectors keeps compiling); iterators are plain pointers, invalidated as a vector's are.
//
// The array itself is its inline room (at least a pointer's bytes) and a 32-bit count whose
// top bit says the values moved to a heap block; the block keeps its capacity in front of
// the values. An array of two ids so takes 12 bytes, aligned as an id: a joint's six lists
// fit 72 bytes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

template <class T, size_t N>
class CSmallArray {
    static_assert(std::is_trivially_copyable_v<T>, "values are moved as bytes");

public:
    using value_type = T;
    using size_type = size_t;
    using difference_type = std::ptrdiff_t;
    using reference = T&;
    using const_reference = const T&;
    using pointer = T*;
    using const_pointer = const T*;
    using iterator = T*;
    using const_iterator = const T*;

    CSmallArray() = default;
    explicit CSmallArray(size_t n) { resize(n); }
    CSmallArray(size_t n, const T& value) { assign(n, value); }
    CSmallArray(std::initializer_list<T> values) { assign(values.begin(), values.end()); }
    explicit CSmallArray(const std::vector<T>& values) { assign(values.begin(), values.end()); }
    CSmallArray(const CSmallArray& other) { assign(other.begin(), other.end()); }
    CSmallArray(CSmallArray&& other) noexcept { TakeFrom(other); }
    ~CSmallArray() { Release(); }

    CSmallArray& operator=(const CSmallArray& other)
    {
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }
    CSmallArray& operator=(CSmallArray&& other) noexcept
    {
        if (this != &other) {
            Release();
            TakeFrom(other);
        }
        return *this;
    }
    CSmallArray& operator=(std::initializer_list<T> values)
    {
        assign(values.begin(), values.end());
        return *this;
    }

    size_t size() const { return m_size & kCountMask; }
    bool empty() const { return size() == 0; }
    size_t capacity() const { return IsInline() ? N : HeapCapacity(); }
    // True while the values live inside the array (no heap block).
    bool IsInline() const { return (m_size & kHeapBit) == 0; }

    T* data() { return IsInline() ? InlineData() : HeapData(); }
    const T* data() const { return IsInline() ? InlineData() : HeapData(); }
    T* begin() { return data(); }
    T* end() { return data() + size(); }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size(); }
    const T* cbegin() const { return data(); }
    const T* cend() const { return data() + size(); }
    T& operator[](size_t i) { return data()[i]; }
    const T& operator[](size_t i) const { return data()[i]; }
    T& front() { return data()[0]; }
    const T& front() const { return data()[0]; }
    T& back() { return data()[size() - 1]; }
    const T& back() const { return data()[size() - 1]; }

    void clear() { SetSize(0); }
    void reserve(size_t n)
    {
        if (n > capacity())
            Regrow(n);
    }
    // New values are value-initialised (zeros for numbers and point records).
    void resize(size_t n) { resize(n, T{}); }
    void resize(size_t n, const T& value)
    {
        if (n > size()) {
            reserve(n);
            std::fill(data() + size(), data() + n, value);
        }
        SetSize(n);
    }
    // The values are left as they are in memory (a reader fills them next).
    void resize_for_overwrite(size_t n)
    {
        reserve(n);
        SetSize(n);
    }
    void assign(size_t n, const T& value)
    {
        clear();
        resize(n, value);
    }
    template <class It>
        requires(!std::is_integral_v<It>)
    void assign(It first, It last)
    {
        const size_t n = static_cast<size_t>(std::distance(first, last));
        if (n > capacity()) {
            // The source may lie in this array's own block: copy into a new one first.
            CSmallArray fresh;
            fresh.reserve(n);
            std::copy(first, last, fresh.data());
            fresh.SetSize(n);
            *this = std::move(fresh);
            return;
        }
        std::copy(first, last, data());
        SetSize(n);
    }
    void assign(std::initializer_list<T> values) { assign(values.begin(), values.end()); }
    void push_back(const T& value)
    {
        const size_t n = size();
        if (n == capacity()) {
            const T copy = value;   // value may lie in the block that grows
            Regrow(capacity() * 2 > n + 1 ? capacity() * 2 : n + 1);
            data()[n] = copy;
        } else {
            data()[n] = value;
        }
        SetSize(n + 1);
    }
    void pop_back() { SetSize(size() - 1); }
    T* insert(const T* position, const T& value)
    {
        const size_t at = static_cast<size_t>(position - data());
        const T copy = value;
        const size_t n = size();
        if (n == capacity())
            Regrow(capacity() * 2 > n + 1 ? capacity() * 2 : n + 1);
        T* p = data();
        std::memmove(static_cast<void*>(p + at + 1), p + at, (n - at) * sizeof(T));
        p[at] = copy;
        SetSize(n + 1);
        return p + at;
    }
    T* erase(const T* position) { return erase(position, position + 1); }
    T* erase(const T* first, const T* last)
    {
        T* p = data();
        const size_t from = static_cast<size_t>(first - p);
        const size_t to = static_cast<size_t>(last - p);
        std::memmove(static_cast<void*>(p + from), p + to, (size() - to) * sizeof(T));
        SetSize(size() - (to - from));
        return p + from;
    }
    // Drops the values for which the predicate holds, keeping the others in order; returns
    // how many were dropped.
    template <class Pred>
    size_t EraseIf(Pred pred)
    {
        T* p = data();
        T* kept = std::remove_if(p, p + size(), pred);
        const size_t dropped = static_cast<size_t>(p + size() - kept);
        SetSize(size() - dropped);
        return dropped;
    }
    // Gives the heap block back when the values fit inside again.
    void shrink_to_fit()
    {
        if (IsInline() || size() == capacity())
            return;
        CSmallArray fresh(*this);
        *this = std::move(fresh);
    }
    void swap(CSmallArray& other) noexcept
    {
        CSmallArray temp(std::move(other));
        other = std::move(*this);
        *this = std::move(temp);
    }

    std::vector<T> ToVector() const { return std::vector<T>(begin(), end()); }

    friend bool operator==(const CSmallArray& a, const CSmallArray& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator==(const CSmallArray& a, const std::vector<T>& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    static constexpr uint32_t kHeapBit = 0x80000000u;
    static constexpr uint32_t kCountMask = 0x7FFFFFFFu;
    // The heap block: its capacity, then the values.
    static constexpr size_t kHeader = 8;
    static_assert(alignof(T) <= kHeader, "values follow an 8-byte header in the heap block");
    static constexpr size_t kInlineBytes = N * sizeof(T) > sizeof(void*) ? N * sizeof(T) : sizeof(void*);

    T* InlineData() { return std::launder(reinterpret_cast<T*>(m_storage)); }
    const T* InlineData() const { return std::launder(reinterpret_cast<const T*>(m_storage)); }
    // The block's address lies in the inline bytes, which are aligned as T only.
    unsigned char* Block() const
    {
        unsigned char* block;
        std::memcpy(&block, m_storage, sizeof block);
        return block;
    }
    void SetBlock(unsigned char* block) { std::memcpy(m_storage, &block, sizeof block); }
    T* HeapData() const { return std::launder(reinterpret_cast<T*>(Block() + kHeader)); }
    size_t HeapCapacity() const
    {
        uint32_t capacity;
        std::memcpy(&capacity, Block(), sizeof capacity);
        return capacity;
    }
    void SetSize(size_t n) { m_size = (m_size & kHeapBit) | static_cast<uint32_t>(n); }

    void Regrow(size_t n)
    {
        if (n <= N) {
            // Only reached from the inline state: nothing to move.
            return;
        }
        auto* block = static_cast<unsigned char*>(::operator new(kHeader + n * sizeof(T)));
        const uint32_t capacity = static_cast<uint32_t>(n);
        std::memcpy(block, &capacity, sizeof capacity);
        const size_t count = size();
        if (count)
            std::memcpy(block + kHeader, data(), count * sizeof(T));
        Release();
        SetBlock(block);
        m_size = kHeapBit | static_cast<uint32_t>(count);
    }
    void Release()
    {
        if (!IsInline())
            ::operator delete(Block());
        m_size &= kCountMask;
    }
    // Takes the other's values; the other is left empty and inline.
    void TakeFrom(CSmallArray& other)
    {
        m_size = other.m_size;
        if (other.IsInline()) {
            if (size())
                std::memcpy(static_cast<void*>(InlineData()), other.InlineData(), size() * sizeof(T));
        } else {
            SetBlock(other.Block());
        }
        other.m_size = 0;
    }

    alignas(T) unsigned char m_storage[kInlineBytes] = {};
    // Low 31 bits: the count; kHeapBit: the values are in the heap block.
    uint32_t m_size = 0;
};
