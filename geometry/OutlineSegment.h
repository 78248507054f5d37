#pragma once
// The record of an object's cached plan outline: a segment, the number of the edge it belongs
// to and a visible byte. For two-ended members the edge numbers are 0 the end at vertex 0,
// 1 the side right of the axis from vertex 0 to vertex 1, 2 the end at vertex 1, 3 the side
// left of the axis. Outlines are edited in place by joins, column cuts and openings.
//
// A piece keeps the segment it was built as (its carrier) from the first time a join or a cut
// moves one of its ends: every later crossing is taken on that line, not on the segment as
// it then stands, so that the cuts at the two ends of a member give the same numbers to the
// last bit whichever end is cut first. A regeneration visits the joints in the order of the
// set (and a local one in the order it reaches them), so without it the saved outline of a
// slab on those members would change with the order of the joints (after an undo re-made
// one, say).
//
// The carriers live in a table beside the pieces (`OUTLINE_LIST`); a piece holds only its
// number there, in bytes its alignment leaves over. A whole regeneration walks every piece of
// every member many times, and most pieces never get a carrier (end caps, pieces no join
// reaches), so keeping the pieces small is what keeps it fast.

#include "geometry/Records.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

struct OUTLINE_SEGMENT {
    SEGMENT2D segment;
    int32_t edge = 0;
    uint32_t visible : 8 = 1;
    uint32_t carrier : 24 = 0;   // 1 + the carrier's place in its list's table; 0 none yet
};

// The room of an outline list's pieces or carriers: a heap block of its own, or room the
// object holding the list lends it (see OUTLINE_LIST::Lend). Values are moved as bytes.
template <class T>
class OUTLINE_ROOM {
    static_assert(std::is_trivially_copyable_v<T>, "values are moved as bytes");

public:
    OUTLINE_ROOM() = default;
    OUTLINE_ROOM(const OUTLINE_ROOM&) = delete;
    OUTLINE_ROOM& operator=(const OUTLINE_ROOM&) = delete;
    ~OUTLINE_ROOM() { Release(); }

    T* Data() const { return m_data; }
    size_t Size() const { return m_size; }
    size_t Capacity() const { return m_bits & kCapacityMask; }
    bool IsLent() const { return (m_bits & kLentBit) != 0; }
    void SetSize(size_t n) { m_size = uint32_t(n); }

    void Reserve(size_t n)
    {
        if (n > Capacity())
            Regrow(std::max(n, Capacity() * 2));
    }
    void Assign(const T* values, size_t n)
    {
        if (n > Capacity()) {
            // The values may lie in this room: they are copied into the new block first.
            T* block = Allocate(n);
            if (n)
                std::memcpy(static_cast<void*>(block), values, n * sizeof(T));
            Release();
            m_data = block;
            m_bits = uint32_t(n);
        } else if (n) {
            std::memmove(static_cast<void*>(m_data), values, n * sizeof(T));
        }
        m_size = uint32_t(n);
    }
    // The other's values; the other is left empty. Lent room stays with its lender: values
    // in it are copied, and values that fit in this room when it is lent are copied into it.
    void TakeFrom(OUTLINE_ROOM& other)
    {
        if (other.IsLent() || (IsLent() && other.m_size <= Capacity())) {
            Assign(other.m_data, other.m_size);
            other.m_size = 0;
            return;
        }
        Release();
        m_data = other.m_data;
        m_size = other.m_size;
        m_bits = other.m_bits;
        other.m_data = nullptr;
        other.m_size = 0;
        other.m_bits = 0;
    }
    // Moves the values into the lender's room when they fit there; it is kept from then on.
    void Lend(T* room, size_t n)
    {
        if (IsLent() || m_size > n)
            return;
        if (m_size)
            std::memcpy(static_cast<void*>(room), m_data, m_size * sizeof(T));
        Release();
        m_data = room;
        m_bits = uint32_t(n) | kLentBit;
    }

private:
    static constexpr uint32_t kLentBit = 0x80000000u;
    static constexpr uint32_t kCapacityMask = 0x7FFFFFFFu;

    static T* Allocate(size_t n) { return static_cast<T*>(::operator new(n * sizeof(T))); }
    void Regrow(size_t n)
    {
        T* block = Allocate(n);
        if (m_size)
            std::memcpy(static_cast<void*>(block), m_data, m_size * sizeof(T));
        Release();
        m_data = block;
        m_bits = uint32_t(n);
    }
    void Release()
    {
        if (m_data && !IsLent())
            ::operator delete(m_data);
        m_data = nullptr;
        m_bits = 0;
    }

    T* m_data = nullptr;
    uint32_t m_size = 0;
    // Low 31 bits: the capacity; kLentBit: the room belongs to the list's holder.
    uint32_t m_bits = 0;
};

// An object's outline: its pieces and the table of their carriers. Copies and moves take the
// table along; clearing the pieces clears it. A piece's carrier number holds only in the list
// it was noted in.
//
// The interface is the part of std::vector the model uses; iterators are plain pointers,
// invalidated as a vector's are. An object whose outline is short and rebuilt at every edit
// (a wall) lends the list room inside itself for its pieces and carriers: a joint's edit in a
// large plan then finds them on the object's own cache lines instead of in four heap blocks
// of their own, and a rebuild writes them in place.
class OUTLINE_LIST {
public:
    using value_type = OUTLINE_SEGMENT;
    using size_type = size_t;
    using difference_type = std::ptrdiff_t;
    using reference = OUTLINE_SEGMENT&;
    using const_reference = const OUTLINE_SEGMENT&;
    using pointer = OUTLINE_SEGMENT*;
    using const_pointer = const OUTLINE_SEGMENT*;
    using iterator = OUTLINE_SEGMENT*;
    using const_iterator = const OUTLINE_SEGMENT*;

    OUTLINE_LIST() = default;
    OUTLINE_LIST(std::initializer_list<OUTLINE_SEGMENT> pieces)
    {
        m_pieces.Assign(pieces.begin(), pieces.size());
    }
    OUTLINE_LIST(const OUTLINE_LIST& other) { *this = other; }
    OUTLINE_LIST(OUTLINE_LIST&& other) noexcept { *this = std::move(other); }
    OUTLINE_LIST& operator=(const OUTLINE_LIST& other)
    {
        if (this != &other) {
            m_pieces.Assign(other.m_pieces.Data(), other.m_pieces.Size());
            m_carriers.Assign(other.m_carriers.Data(), other.m_carriers.Size());
        }
        return *this;
    }
    OUTLINE_LIST& operator=(OUTLINE_LIST&& other) noexcept
    {
        if (this != &other) {
            m_pieces.TakeFrom(other.m_pieces);
            m_carriers.TakeFrom(other.m_carriers);
        }
        return *this;
    }
    OUTLINE_LIST& operator=(std::initializer_list<OUTLINE_SEGMENT> pieces)
    {
        clear();
        m_pieces.Assign(pieces.begin(), pieces.size());
        return *this;
    }

    size_t size() const { return m_pieces.Size(); }
    bool empty() const { return size() == 0; }
    size_t capacity() const { return m_pieces.Capacity(); }
    OUTLINE_SEGMENT* data() { return m_pieces.Data(); }
    const OUTLINE_SEGMENT* data() const { return m_pieces.Data(); }
    OUTLINE_SEGMENT* begin() { return data(); }
    OUTLINE_SEGMENT* end() { return data() + size(); }
    const OUTLINE_SEGMENT* begin() const { return data(); }
    const OUTLINE_SEGMENT* end() const { return data() + size(); }
    const OUTLINE_SEGMENT* cbegin() const { return data(); }
    const OUTLINE_SEGMENT* cend() const { return data() + size(); }
    OUTLINE_SEGMENT& operator[](size_t i) { return data()[i]; }
    const OUTLINE_SEGMENT& operator[](size_t i) const { return data()[i]; }
    OUTLINE_SEGMENT& front() { return data()[0]; }
    const OUTLINE_SEGMENT& front() const { return data()[0]; }
    OUTLINE_SEGMENT& back() { return data()[size() - 1]; }
    const OUTLINE_SEGMENT& back() const { return data()[size() - 1]; }

    void reserve(size_t n) { m_pieces.Reserve(n); }
    void push_back(const OUTLINE_SEGMENT& piece)
    {
        const size_t n = size();
        if (n == capacity()) {
            const OUTLINE_SEGMENT copy = piece;   // the piece may lie in the room that grows
            m_pieces.Reserve(n + 1);
            data()[n] = copy;
        } else {
            data()[n] = piece;
        }
        m_pieces.SetSize(n + 1);
    }
    template <class... Args>
    OUTLINE_SEGMENT& emplace_back(Args&&... args)
    {
        push_back(OUTLINE_SEGMENT(std::forward<Args>(args)...));
        return back();
    }
    void pop_back() { m_pieces.SetSize(size() - 1); }
    OUTLINE_SEGMENT* insert(const OUTLINE_SEGMENT* position, const OUTLINE_SEGMENT& piece)
    {
        const size_t at = size_t(position - data());
        const OUTLINE_SEGMENT copy = piece;
        const size_t n = size();
        m_pieces.Reserve(n + 1);
        OUTLINE_SEGMENT* p = data();
        std::memmove(static_cast<void*>(p + at + 1), p + at, (n - at) * sizeof(OUTLINE_SEGMENT));
        p[at] = copy;
        m_pieces.SetSize(n + 1);
        return p + at;
    }
    OUTLINE_SEGMENT* erase(const OUTLINE_SEGMENT* position) { return erase(position, position + 1); }
    OUTLINE_SEGMENT* erase(const OUTLINE_SEGMENT* first, const OUTLINE_SEGMENT* last)
    {
        OUTLINE_SEGMENT* p = data();
        const size_t from = size_t(first - p);
        const size_t to = size_t(last - p);
        std::memmove(static_cast<void*>(p + from), p + to, (size() - to) * sizeof(OUTLINE_SEGMENT));
        m_pieces.SetSize(size() - (to - from));
        return p + from;
    }
    // Drops the pieces for which the predicate holds, keeping the others in order; returns
    // how many were dropped.
    template <class Pred>
    size_t EraseIf(Pred pred)
    {
        OUTLINE_SEGMENT* p = data();
        OUTLINE_SEGMENT* kept = std::remove_if(p, p + size(), pred);
        const size_t dropped = size_t(p + size() - kept);
        m_pieces.SetSize(size() - dropped);
        return dropped;
    }

    void clear() noexcept
    {
        m_pieces.SetSize(0);
        m_carriers.SetSize(0);
    }

    void swap(OUTLINE_LIST& other) noexcept
    {
        OUTLINE_LIST held(std::move(other));
        other = std::move(*this);
        *this = std::move(held);
    }

    // Room inside the holder for up to `pieces` pieces and `carriers` carriers, used from now
    // on while the list fits in it (a longer list moves to a heap block). The holder lends it
    // once, when it is made, and outlives the list.
    void Lend(OUTLINE_SEGMENT* pieceRoom, size_t pieces, SEGMENT2D* carrierRoom, size_t carriers)
    {
        m_pieces.Lend(pieceRoom, pieces);
        m_carriers.Lend(carrierRoom, carriers);
    }

    // Puts pieces in place of the list's own, keeping the carrier table (the pieces' numbers
    // must have been noted in this list).
    void ReplacePieces(std::vector<OUTLINE_SEGMENT>& pieces) noexcept
    {
        m_pieces.Assign(pieces.data(), pieces.size());
    }

    // Notes the piece's carrier before one of its ends is moved (once: later calls keep it).
    // A piece shrunk to a point has no line yet: it is cut on itself and noted later.
    void NoteCarrier(OUTLINE_SEGMENT& piece)
    {
        if (piece.carrier != 0)
            return;
        const SEGMENT2D& s = piece.segment;
        if (s.start.x == s.end.x && s.start.y == s.end.y)
            return;
        // Sixteen million carriers would mean as many pieces in one member's outline; past
        // that a piece is cut on its own segment.
        const size_t n = m_carriers.Size();
        if (n >= kNoCarrier)
            return;
        const SEGMENT2D line = s;
        m_carriers.Reserve(n + 1);
        m_carriers.Data()[n] = line;
        m_carriers.SetSize(n + 1);
        piece.carrier = uint32_t(n + 1);
    }

    // The line the piece's crossings are taken on: its carrier once noted, else the segment.
    const SEGMENT2D& CarrierOf(const OUTLINE_SEGMENT& piece) const
    {
        return piece.carrier != 0 ? m_carriers.Data()[piece.carrier - 1] : piece.segment;
    }

    // The piece of side `edge` and which of its ends (`atEnd`) a join at `joint` moves. Taken
    // from where the pieces were built (their carriers), not where they stand: joins move the
    // ends, and a side mitred at a sharp angle is drawn out past its joint, or one mitred at
    // both joints may shrink to a point, so the end now nearest a joint need not be the one
    // at it. Chosen so, a joint joined again moves the same end to the same crossing (a join
    // changes nothing the second time), and the two joints of a member move one end each
    // whichever comes first (a local regeneration joins in its own order, a whole one in the
    // set's). Of several pieces (a side cut by an opening or a column) the one reaching
    // farthest towards the joint. A piece built with both ends as far from the joint goes by
    // the end the member's `axis` puts there (see AxisEndAt; none when null), then by where
    // its ends stand. Null when the side has no piece.
    OUTLINE_SEGMENT* EndAtJoint(int32_t edge, const POINT2D& joint, const SEGMENT2D* axis, bool backwards,
                                bool& atEnd);

    // The end of a side's pieces (0 the start, 1 the end) the member's axis from `first` to
    // `second` puts at `joint`, for a side built from the `first` end to the `second` (or the
    // other way when `backwards`); -1 when both are as far.
    static int AxisEndAt(const POINT2D& first, const POINT2D& second, const POINT2D& joint, bool backwards);

private:
    static constexpr size_t kNoCarrier = (size_t(1) << 24) - 1;
    // Two rooms of 16 bytes: the list is as big as a vector and a pointer, as it was when the
    // carriers were held by pointer (most objects never note one).
    OUTLINE_ROOM<OUTLINE_SEGMENT> m_pieces;
    OUTLINE_ROOM<SEGMENT2D> m_carriers;
};
