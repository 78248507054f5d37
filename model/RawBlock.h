#pragma once
// Raw blocks: fixed-size byte arrays stored in files exactly as they are, with typed
// little-endian accessors at byte offsets. The settings blocks are such arrays: their
// layout (every offset and every unset byte) is a file format, so they are never
// re-serialised from C++ fields. Bytes that nothing sets are zero.

#include "platform/LittleEndian.h"
#include "platform/LogFont.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <string>

class ZEL_FILE;

// Typed access to the bytes of a block or of a record inside one. Text fields hold code
// page 1254 bytes ended by a NUL inside the field; they are UTF-8 at this interface.
template <class Derived>
class CByteFields {
public:
    int32_t GetInt(size_t offset) const { return GetInt32LE(At(offset, 4)); }
    void SetInt(size_t offset, int32_t value) { PutInt32LE(At(offset, 4), value); }
    double GetDouble(size_t offset) const { return GetDoubleLE(At(offset, 8)); }
    void SetDouble(size_t offset, double value) { PutDoubleLE(At(offset, 8), value); }
    uint8_t GetByte(size_t offset) const { return *At(offset, 1); }
    void SetByte(size_t offset, uint8_t value) { *At(offset, 1) = value; }
    LOGFONT GetLogFont(size_t offset) const { return LOGFONT::FromBytes(At(offset, LOGFONT::kFileSize)); }
    void SetLogFont(size_t offset, const LOGFONT& font)
    {
        const auto bytes = font.ToBytes();
        std::memcpy(At(offset, bytes.size()), bytes.data(), bytes.size());
    }
    // The text of a field of fieldSize bytes, up to its NUL (or the field's end when a
    // damaged block holds none).
    std::string GetText(size_t offset, size_t fieldSize) const;
    // Stores the text cut to fieldSize - 1 bytes, NUL-terminated, the rest of the field zero.
    void SetText(size_t offset, size_t fieldSize, const std::string& utf8);

private:
    const uint8_t* At(size_t offset, size_t n) const
    {
        const Derived& self = static_cast<const Derived&>(*this);
        assert(offset + n <= self.Size());
        (void)n;
        return self.Data() + offset;
    }
    uint8_t* At(size_t offset, size_t n)
    {
        return const_cast<uint8_t*>(static_cast<const CByteFields*>(this)->At(offset, n));
    }
};

// A view of a record inside a block: offsets are counted from the record's start.
class CRawRecord : public CByteFields<CRawRecord> {
public:
    CRawRecord(uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    uint8_t* Data() { return m_data; }
    const uint8_t* Data() const { return m_data; }
    size_t Size() const { return m_size; }
    // Sets every byte of the record to zero.
    void Clear() { std::memset(m_data, 0, m_size); }

private:
    uint8_t* m_data;
    size_t m_size;
};

// A block of N bytes, zero when made.
template <size_t N>
class CRawBlock : public CByteFields<CRawBlock<N>> {
public:
    static constexpr size_t kSize = N;

    uint8_t* Data() { return m_bytes.data(); }
    const uint8_t* Data() const { return m_bytes.data(); }
    static constexpr size_t Size() { return N; }
    CRawRecord Range(size_t offset, size_t size)
    {
        assert(offset + size <= N);
        return CRawRecord(m_bytes.data() + offset, size);
    }
    // Reads the N bytes; false (and the block unchanged) when the stream cannot give them.
    bool Read(ZEL_FILE& file);
    // Writes the N bytes; throws the stream on a short write.
    void Write(ZEL_FILE& file) const;

    bool operator==(const CRawBlock& other) const { return m_bytes == other.m_bytes; }

private:
    std::array<uint8_t, N> m_bytes{};
};

// Text conversion shared by the field accessors.
std::string RawFieldText(const uint8_t* field, size_t fieldSize);
void SetRawFieldText(uint8_t* field, size_t fieldSize, const std::string& utf8);
bool ReadRawBytes(ZEL_FILE& file, uint8_t* bytes, size_t size);
void WriteRawBytes(ZEL_FILE& file, const uint8_t* bytes, size_t size);

template <class Derived>
std::string CByteFields<Derived>::GetText(size_t offset, size_t fieldSize) const
{
    return RawFieldText(At(offset, fieldSize), fieldSize);
}

template <class Derived>
void CByteFields<Derived>::SetText(size_t offset, size_t fieldSize, const std::string& utf8)
{
    SetRawFieldText(At(offset, fieldSize), fieldSize, utf8);
}

template <size_t N>
bool CRawBlock<N>::Read(ZEL_FILE& file)
{
    std::array<uint8_t, N> bytes;
    if (!ReadRawBytes(file, bytes.data(), N))
        return false;
    m_bytes = bytes;
    return true;
}

template <size_t N>
void CRawBlock<N>::Write(ZEL_FILE& file) const
{
    WriteRawBytes(file, m_bytes.data(), N);
}
