#pragma once
// ZEL_RECORD: a record of a ZEL_FILE decoded from the stream's window in one go. Reading a
// plan field by field costs a call, a bound test against the stream and a store of its
// position per field; here the position and the window's end stay in registers.
//
// The decoder reads every field through the record and then calls Commit(); the readers
// have the stream's names, so that one sequence of reads serves both. Each read tests
// its bytes against the end of the window and its value as the stream's own reader does
// (finite doubles, coordinates within the model limit, counts that fit the bytes, texts that
// fit their field). When one test fails, or the record reaches beyond the window, the record
// fails: the stream has not moved and the caller reads the record again field by field, so
// that a damaged or unusual record takes the checked path and damages the stream exactly as
// before. A record over a stream that is not reading soundly fails at once.

#include "model/ZelFile.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

class ZEL_RECORD {
public:
    explicit ZEL_RECORD(ZEL_FILE& file) : m_file(file)
    {
        const std::span<const uint8_t> window = file.Window();
        m_start = m_p = window.data();
        m_end = window.data() + window.size();
        m_ok = !window.empty();
    }

    bool ReadInt(int32_t& value)
    {
        if (!Has(4))
            return Fail(value);
        value = GetInt32LE(m_p);
        m_p += 4;
        return true;
    }
    // A finite double.
    bool ReadDouble(double& value)
    {
        return DoubleWithin(value, kFiniteLimit);
    }
    // A model coordinate (within the model limit).
    bool ReadCoordinate(double& value)
    {
        return DoubleWithin(value, kCoordinateLimit);
    }
    // A box in the segment's form: xmin, ymin, xmax, ymax, each finite.
    bool ReadSegment2D(BOX2D& box)
    {
        return ReadDouble(box.xmin) && ReadDouble(box.ymin) && ReadDouble(box.xmax) &&
               ReadDouble(box.ymax);
    }
    // A counted id array; its count fits the bytes left in the window (so also those of
    // the file) before anything is allocated.
    template <class Array>
    bool ReadIntArray(Array& values)
    {
        int32_t n = 0;
        if (!ReadInt(n))
            return false;
        if (n < 0 || size_t(n) > size_t(m_end - m_p) / 4)
            return Fail(n);
        values.resize_for_overwrite(size_t(n));
        int32_t* out = values.data();
        for (int32_t i = 0; i < n; ++i)
            out[i] = GetInt32LE(m_p + 4 * size_t(i));
        m_p += 4 * size_t(n);
        return true;
    }
    // A text of a fixed field of fieldSize bytes, as ZEL_FILE::ReadString reads it.
    bool ReadString(std::string& text, size_t fieldSize)
    {
        if (!Has(1))
            return Fail();
        const uint8_t flag = *m_p++;
        if (flag == 1) {
            text.clear();
            return true;
        }
        int32_t length = 0;
        if (flag != 0 || !ReadInt(length) || length < 0 || size_t(length) > fieldSize ||
            !Has(size_t(length)))
            return Fail();
        ZEL_FILE::DecodeStoredText(reinterpret_cast<const char*>(m_p), size_t(length), text);
        m_p += size_t(length);
        return true;
    }

    // The window holds n more bytes of the record.
    bool Holds(size_t n) const { return Has(n); }
    // True when every field was read soundly: the stream moves past the record. Otherwise
    // the stream is where it was.
    bool Commit()
    {
        if (!m_ok)
            return false;
        m_file.Consume(size_t(m_p - m_start));
        return true;
    }

private:
    static constexpr double kCoordinateLimit = ZEL_FILE::kCoordinateLimit;
    static constexpr double kFiniteLimit = DBL_MAX;

    bool Has(size_t n) const { return m_ok && size_t(m_end - m_p) >= n; }
    bool DoubleWithin(double& value, double limit)
    {
        if (!Has(8))
            return Fail(value);
        value = GetDoubleLE(m_p);
        m_p += 8;
        // !(|v| <= limit) also refuses NaN and the infinities.
        if (!(std::fabs(value) <= limit))
            return Fail(value);
        return true;
    }
    template <class T>
    bool Fail(T& value)
    {
        value = T{};
        return Fail();
    }
    bool Fail()
    {
        m_ok = false;
        m_p = m_end;
        return false;
    }

    ZEL_FILE& m_file;
    const uint8_t* m_start = nullptr;
    const uint8_t* m_p = nullptr;
    const uint8_t* m_end = nullptr;
    bool m_ok = false;
};
