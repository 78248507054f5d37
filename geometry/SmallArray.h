#pragma once
// CSmallArray<T, N>: a growable array of plain values that keeps up to N of them inside
// itself and moves to one heap block only beyond that. Drawing objects and joints hold short
// arrays (the two ends of a line, the one or two ids of a joint's list): kept inside, they
// cost no allocation and are read from the object's own cache lines.
//
// The interface is the part of std::vector that the model uses (so code written against
// vectors keeps compiling); iterators are plain pointers, invalidated as a vector's are.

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

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    size_t capacity() const { return IsInline() ? N : m_capacity; }
    // True while the values live inside the array (no heap block).
    bool IsInline() const { return m_capacity <= N; }

    T* data() { return IsInline() ? InlineData() : m_storage.heap; }
    const T* data() const { return IsInline() ? InlineData() : m_storage.heap; }
    T* begin() { return data(); }
    T* end() { return data() + m_size; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + m_size; }
    const T* cbegin() const { return data(); }
    const T* cend() const { return data() + m_size; }
    T& operator[](size_t i) { return data()[i]; }
    const T& operator[](size_t i) const { return data()[i]; }
    T& front() { return data()[0]; }
    const T& front() const { return data()[0]; }
    T& back() { return data()[m_size - 1]; }
    const T& back() const { return data()[m_size - 1]; }

    void clear() { m_size = 0; }
    void reserve(size_t n)
    {
        if (n > capacity())
            Regrow(n);
    }
    // New values are value-initialised (zeros for numbers and point records).
    void resize(size_t n) { resize(n, T{}); }
    void resize(size_t n, const T& value)
    {
        if (n > m_size) {
            reserve(n);
            std::fill(data() + m_size, data() + n, value);
        }
        m_size = static_cast<uint32_t>(n);
    }
    // The values are left as they are in memory (a reader fills them next).
    void resize_for_overwrite(size_t n)
    {
        reserve(n);
        m_size = static_cast<uint32_t>(n);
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
            fresh.m_size = static_cast<uint32_t>(n);
            *this = std::move(fresh);
            return;
        }
        std::copy(first, last, data());
        m_size = static_cast<uint32_t>(n);
    }
    void assign(std::initializer_list<T> values) { assign(values.begin(), values.end()); }
    void push_back(const T& value)
    {
        if (m_size == capacity()) {
            const T copy = value;   // value may lie in the block that grows
            Regrow(capacity() * 2 > m_size + 1 ? capacity() * 2 : m_size + 1);
            data()[m_size++] = copy;
            return;
        }
        data()[m_size++] = value;
    }
    void pop_back() { --m_size; }
    T* insert(const T* position, const T& value)
    {
        const size_t at = static_cast<size_t>(position - data());
        const T copy = value;
        if (m_size == capacity())
            Regrow(capacity() * 2 > m_size + 1 ? capacity() * 2 : m_size + 1);
        T* p = data();
        std::memmove(static_cast<void*>(p + at + 1), p + at, (m_size - at) * sizeof(T));
        p[at] = copy;
        ++m_size;
        return p + at;
    }
    T* erase(const T* position) { return erase(position, position + 1); }
    T* erase(const T* first, const T* last)
    {
        T* p = data();
        const size_t from = static_cast<size_t>(first - p);
        const size_t to = static_cast<size_t>(last - p);
        std::memmove(static_cast<void*>(p + from), p + to, (m_size - to) * sizeof(T));
        m_size -= static_cast<uint32_t>(to - from);
        return p + from;
    }
    // Drops the values for which the predicate holds, keeping the others in order; returns
    // how many were dropped.
    template <class Pred>
    size_t EraseIf(Pred pred)
    {
        T* p = data();
        T* kept = std::remove_if(p, p + m_size, pred);
        const size_t dropped = static_cast<size_t>(p + m_size - kept);
        m_size -= static_cast<uint32_t>(dropped);
        return dropped;
    }
    // Gives the heap block back when the values fit inside again.
    void shrink_to_fit()
    {
        if (IsInline() || m_size == m_capacity)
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
    T* InlineData() { return std::launder(reinterpret_cast<T*>(m_storage.bytes)); }
    const T* InlineData() const { return std::launder(reinterpret_cast<const T*>(m_storage.bytes)); }

    void Regrow(size_t n)
    {
        if (n <= N) {
            // Only reached from the inline state: nothing to move.
            return;
        }
        T* block = static_cast<T*>(::operator new(n * sizeof(T)));
        if (m_size)
            std::memcpy(static_cast<void*>(block), data(), m_size * sizeof(T));
        Release();
        m_storage.heap = block;
        m_capacity = static_cast<uint32_t>(n);
    }
    void Release()
    {
        if (!IsInline())
            ::operator delete(m_storage.heap);
        m_capacity = 0;
    }
    // Takes the other's values; the other is left empty and inline.
    void TakeFrom(CSmallArray& other)
    {
        m_size = other.m_size;
        m_capacity = other.m_capacity;
        if (other.IsInline()) {
            if (m_size)
                std::memcpy(static_cast<void*>(InlineData()), other.InlineData(), m_size * sizeof(T));
            m_capacity = 0;
        } else {
            m_storage.heap = other.m_storage.heap;
        }
        other.m_size = 0;
        other.m_capacity = 0;
    }

    union Storage {
        T* heap;
        alignas(T) unsigned char bytes[N > 0 ? N * sizeof(T) : 1];
    } m_storage{};
    uint32_t m_size = 0;
    // The heap block's capacity; N or less means the values are inline.
    uint32_t m_capacity = 0;
};
