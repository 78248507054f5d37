/*
 * Converts a polygon column section to bytes and back, and finds, reads, writes, lists and deletes
 * the section files. The encoder and decoder mirror each other field by field, so a change to one
 * needs the same change in the other. A read goes from path to a size-limited buffer to the
 * decoder. Results are built in locals and moved to the caller only on success, so a failed read
 * leaves the caller's section as it was.
 */
#include "structure/PolygonSection.h"

#include "geometry/PlanRoutines.h"
#include "geometry/Tolerance.h"
#include "model/Settings.h"
#include "platform/Cp1254.h"
#include "platform/LittleEndian.h"
#include "utilities/FileRoutines.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// One more than kMaxNameChars (98 + 1). The decoder refuses a longer stored length, so the two
// limits must move together.
constexpr int32_t kMaxNameLength = 99;   // with the terminating zero

// Counts the terminating zero too, because the file stores it and the decoder compares it along
// with the text.
size_t HeaderBytes() { return std::strlen(kPolygonSectionHeader) + 1; }

// The size test comes first because size() - 4 would wrap round for a shorter name.
bool EndsWithPol(const std::string& name)
{
    return name.size() >= 4 && FileNameUpper(name.substr(name.size() - 4)) == ".POL";
}

// A bounded cursor over the file's bytes.
struct ByteReader {
    const uint8_t* p;
    size_t left;
    // Compares n with the bytes left before moving, so a refused read leaves both the cursor and
    // out untouched.
    bool Take(size_t n, const uint8_t*& out)
    {
        if (n > left)
            return false;
        out = p;
        p += n;
        left -= n;
        return true;
    }
    bool Byte(uint8_t& v)
    {
        const uint8_t* b;
        if (!Take(1, b))
            return false;
        v = *b;
        return true;
    }
    bool Int(int32_t& v)
    {
        const uint8_t* b;
        if (!Take(4, b))
            return false;
        v = GetInt32LE(b);
        return true;
    }
    bool Double(double& v)
    {
        const uint8_t* b;
        if (!Take(8, b))
            return false;
        v = GetDoubleLE(b);
        // A vertex beyond the model limit would be placed and saved, and the project then
        // refused when it is opened; !(|v| <= limit) also refuses NaN and the infinities.
        return std::fabs(v) <= kModelCoordinateLimit;
    }
};

}  // namespace

std::vector<uint8_t> EncodePolygonSection(const POLYGON_SECTION& section)
{
    const std::string name = Utf8Truncate(section.name, POLYGON_SECTION::kMaxNameChars);
    const size_t h = HeaderBytes();
    const size_t l = name.size() + 1;
    // The 36 fixed bytes are 1 (name marker) + 4 (name length) + 3 (flags) + 24 (three doubles) +
    // 4 (vertex count). With the name "K1" (l = 3) and four vertices the size is h + 36 + 3 + 64.
    // The zero fill also supplies the terminating zeros of the header and the name, which the
    // copies below leave out.
    std::vector<uint8_t> out(h + 36 + l + 16 * section.points.size(), 0);
    std::memcpy(out.data(), kPolygonSectionHeader, h - 1);
    uint8_t* p = out.data() + h;
    *p++ = 0;   // the name is present
    PutInt32LE(p, int32_t(l));
    p += 4;
    std::memcpy(p, name.data(), name.size());
    p += l;
    *p++ = section.workingFrame;
    *p++ = section.snap;
    *p++ = section.grid;
    PutDoubleLE(p, section.gridX);
    PutDoubleLE(p + 8, section.gridY);
    PutDoubleLE(p + 16, section.angle);
    p += 24;
    PutInt32LE(p, int32_t(section.points.size()));
    p += 4;
    for (const POINT2D& point : section.points) {
        PutDoubleLE(p, point.x);
        PutDoubleLE(p + 8, point.y);
        p += 16;
    }
    return out;
}

bool DecodePolygonSection(const uint8_t* data, size_t size, POLYGON_SECTION& out)
{
    const size_t h = HeaderBytes();
    // The size is tested first so that memcmp cannot run past a short buffer.
    if (size < h || std::memcmp(data, kPolygonSectionHeader, h) != 0)
        return false;
    ByteReader in{data + h, size - h};
    POLYGON_SECTION read;
    uint8_t absent = 0;
    int32_t l = 0;
    const uint8_t* text = nullptr;
    if (!in.Byte(absent) || !in.Int(l) || l < 1 || l > kMaxNameLength || !in.Take(size_t(l), text))
        return false;
    // strnlen stops at the first zero but not beyond l bytes, so a name stored without its zero
    // still reads.
    read.name.assign(reinterpret_cast<const char*>(text), strnlen(reinterpret_cast<const char*>(text), size_t(l)));
    int32_t n = 0;
    if (!in.Byte(read.workingFrame) || !in.Byte(read.snap) || !in.Byte(read.grid) ||
        !in.Double(read.gridX) || !in.Double(read.gridY) || !in.Double(read.angle) || !in.Int(n))
        return false;
    // Checked before the resize, so a damaged count cannot ask for a huge allocation. With 64
    // bytes left, at most 4 vertices pass. The sign test must precede the cast to size_t.
    if (n < 0 || size_t(n) > in.left / 16)
        return false;
    read.points.resize(size_t(n));
    for (POINT2D& point : read.points)
        if (!in.Double(point.x) || !in.Double(point.y))
            return false;
    // Reached only when every field has been read. Bytes after the last vertex are ignored.
    out = std::move(read);
    return true;
}

SECTION_READ ReadPolygonSectionFile(const std::string& pathWithoutExtension, POLYGON_SECTION& out)
{
    const std::string path = ResolvePathNoCase(
        EndsWithPol(pathWithoutExtension) ? pathWithoutExtension : pathWithoutExtension + ".POL");
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return SECTION_READ::Missing;
    // A section file is a few kilobytes; anything beyond a megabyte is not one.
    constexpr std::streamsize kMaxBytes = 1 << 20;
    std::vector<uint8_t> bytes;
    // The one byte above the limit tells a file of exactly kMaxBytes, which is accepted, from a
    // longer one.
    bytes.resize(size_t(kMaxBytes) + 1);
    file.read(reinterpret_cast<char*>(bytes.data()), kMaxBytes + 1);
    const std::streamsize got = file.gcount();
    if (got > kMaxBytes)
        return SECTION_READ::Damaged;
    bytes.resize(size_t(got));
    return DecodePolygonSection(bytes.data(), bytes.size(), out) ? SECTION_READ::Ok
                                                                  : SECTION_READ::Damaged;
}

bool WritePolygonSectionFile(const std::string& pathWithoutExtension, const POLYGON_SECTION& section)
{
    const std::string path = ResolvePathNoCase(
        EndsWithPol(pathWithoutExtension) ? pathWithoutExtension : pathWithoutExtension + ".POL");
    const std::vector<uint8_t> bytes = EncodePolygonSection(section);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose runs whatever fwrite returned, and its result counts because buffered bytes may fail
    // only when they are flushed.
    return std::fclose(file) == 0 && written;
}

std::string PolygonSectionFolder()
{
    return ResolvePathNoCase(GetProgramFolder() + "/KOLON");
}

std::string PolygonSectionFilePath(const std::string& name)
{
    return ResolvePathNoCase(PolygonSectionFolder() + "/" + (EndsWithPol(name) ? name : name + ".POL"));
}

std::vector<std::string> ListPolygonSections()
{
    return ListProgramFolderFiles("\\KOLON\\*.POL", true);
}

bool DeletePolygonSection(const std::string& name)
{
    return std::remove(PolygonSectionFilePath(name).c_str()) == 0;
}

bool ReadDefaultPolygonSection(POLYGON_SECTION& out)
{
    const std::string name =
        TheSettings().Record(COLUMN_DEFAULTS).GetText(ColumnField::PolygonSection, ColumnField::PolygonSectionSize);
    if (name.empty())
        return false;
    POLYGON_SECTION section;
    // Read into a local, so out changes only when the section is complete and has enough points
    // for a column.
    if (ReadPolygonSectionFile(PolygonSectionFolder() + "/" + name, section) != SECTION_READ::Ok ||
        section.points.size() < 3)
        return false;
    out = std::move(section);
    return true;
}

bool MakeSectionFileName(const std::string& typed, std::string& out)
{
    // Without a "." find gives npos and the whole text is kept. "kolon.pol" gives "kolon", while
    // ".pol" gives an empty name that the length test refuses.
    const std::string cut = typed.substr(0, typed.find('.'));
    const std::string upper = ToUpperTurkish(cut);
    size_t chars = 0;
    for (unsigned char c : upper) {
        // UTF-8 continuation bytes (10xxxxxx) are not counted, so a two-byte letter such as "Ş"
        // takes one of the 8 places.
        if ((c & 0xC0) != 0x80)
            ++chars;
        if (c < 32 || c == 127 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?')
            return false;
    }
    if (chars < 1 || chars > 8)
        return false;
    out = upper;
    return true;
}

std::vector<POINT2D> SectionPointsInColumnFrame(const POLYGON_SECTION& section)
{
    // Works on a copy, so the section keeps its working-frame points.
    std::vector<POINT2D> points = section.points;
    if (section.workingFrame) {
        const POINT2D origin{0.0, 0.0};
        for (POINT2D& p : points)
            RotatePoint2DInPlace(origin, p, section.angle);
    }
    return points;
}
