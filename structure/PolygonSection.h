#pragma once
// A polygon column section as a ".POL" file holds it, the file's byte layout (header text,
// name, three flags, two grid spacings, the minor axis angle, the vertices in ring order) and
// the "KOLON" folder of the program folder where the section files lie. File names match in
// any letter case; new files are written with upper-case names ending in ".POL".

#include "geometry/Records.h"

#include <cstdint>
#include <string>
#include <vector>

struct POLYGON_SECTION {
    static constexpr size_t kMaxNameChars = 98;
    std::string name;              // free label, not the file name
    uint8_t workingFrame = 0;      // vertices held in the minor axis frame
    uint8_t snap = 0;
    uint8_t grid = 1;
    double gridX = 0.2;            // metres
    double gridY = 0.2;
    double angle = 0.0;            // minor axis, degrees
    std::vector<POINT2D> points;   // ring order, in the working frame
};

inline constexpr const char* kPolygonSectionHeader =
    "ZEL BUILDING DESIGNER POLYGON COLUMN DEFINITION FILE\r\nVer 3 SubVer 37\r\nCopyright Korvana\r\n";

// The bytes of a section file.
std::vector<uint8_t> EncodePolygonSection(const POLYGON_SECTION& section);
// Reads the bytes into out; false (out untouched) when they are no section file: another
// header, a name length outside 1..99, a vertex count below 0 or beyond the bytes left, a
// number that is not finite or lies beyond the model limit, or too few bytes. A count below 3 reads (the file is then of
// no use to a column).
bool DecodePolygonSection(const uint8_t* data, size_t size, POLYGON_SECTION& out);

enum class SECTION_READ { Ok, Missing, Damaged };
// The file of the path (without its extension unless it already ends in ".pol").
SECTION_READ ReadPolygonSectionFile(const std::string& pathWithoutExtension, POLYGON_SECTION& out);
// True when the whole file was written (an existing file of that name in another letter case
// is replaced).
bool WritePolygonSectionFile(const std::string& pathWithoutExtension, const POLYGON_SECTION& section);

// Program folder + "/KOLON".
std::string PolygonSectionFolder();
// The folder path of a section name: a name ending in ".pol" (any case) takes no second
// extension; an existing file that differs only in letter case is the one named.
std::string PolygonSectionFilePath(const std::string& name);
// The names of the section files without extension, sorted case-insensitively.
std::vector<std::string> ListPolygonSections();
// True when the file was deleted.
bool DeletePolygonSection(const std::string& name);
// Reads the section the column defaults name; false when it cannot be read or has fewer
// than three points.
bool ReadDefaultPolygonSection(POLYGON_SECTION& out);

// A typed section file name: cut at its first ".", upper-cased (Turkish rule); false when the
// result is empty, longer than 8 characters or holds a separator, a control character, ":",
// "*" or "?".
bool MakeSectionFileName(const std::string& typed, std::string& out);

// The column's own points from the section: turned back by the angle when the section is
// held in the working frame.
std::vector<POINT2D> SectionPointsInColumnFrame(const POLYGON_SECTION& section);
