#pragma once
// HATCH_PATTERN: the line segments of one hatch pattern cell, read from a ".sty" text file of
// the program's HATCH folder. The file is a run of blank-separated tokens:
//
//     TESSARO_HATCH_FILE <name> DEFAULT_SCALE <number> { LINE <x1> <y1> <x2> <y2> }
//
// in cell units (the unit square, lower left corner at the origin). The first token after a
// segment that is not "LINE" ends the content. Pattern files are named by bare names of at
// most 15 characters, looked up in the HATCH folder whatever their case; any other name, a
// missing or unreadable file reads as an empty pattern.

#include "geometry/Records.h"

#include <string>
#include <vector>

struct HATCH_PATTERN {
    // The stored sizes of the name and file-name fields (NUL included).
    static constexpr size_t kNameField = 128;
    static constexpr size_t kFileNameField = 16;
    // Readers refuse files and tokens beyond these.
    static constexpr size_t kMaxFileBytes = 64 * 1024;
    static constexpr size_t kMaxTokenChars = 127;
    static constexpr size_t kMaxSegments = 10000;

    std::string name;       // as written in the file; "" until one was read
    std::string fileName;   // the file inside the HATCH folder, extension included
    std::vector<SEGMENT2D> segments;
    double defaultScale = 1.0;

    // (Re)loads name, segments and default scale from the file that fileName names; the
    // file name stays.
    void Read();
    // Reads the pattern from the text of a file (Read's work after the file was found).
    void ReadText(const std::string& text);
    // Empty: no name, no segments, scale 1.
    void Clear();
};

// A name that may be looked up in the HATCH folder: 1 to 15 characters, no folder separator,
// no drive colon, no control character, not "." or "..".
bool IsBarePatternName(const std::string& name);
// The path of the pattern file of that name in the program's HATCH folder, whatever the case
// of the name on disk; "" for a name that is not bare or a file that does not exist.
std::string FindPatternFile(const std::string& name);
// The bare names of the ".sty" files of the HATCH folder, extension included, sorted
// (case-insensitively).
std::vector<std::string> ListPatternFiles();
