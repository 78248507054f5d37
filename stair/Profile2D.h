#pragma once
// A 2D profile of a stair railing from a profile file of the "STAIR" folder: a baluster profile
// (".BAL": distance from the axis, height) revolved into a turned baluster, or a handrail
// profile (".HNR": the cross-section) swept along the railing lines. An empty profile is valid
// and makes no geometry.

#include "geometry/Records.h"

#include <string>
#include <vector>

class ZEL_FILE;

struct PROFILE2D {
    // Bounds of a profile file: larger files, longer lines, more points or a number that is
    // not finite or beyond the model limit give an empty profile and the file's message.
    static constexpr size_t kMaxFileBytes = 1u << 20;
    static constexpr size_t kMaxLineBytes = 4096;
    static constexpr size_t kMaxPoints = 10000;

    std::vector<POINT2D> points;

    // The profile of the file; empty, without a message, when it cannot be opened.
    static PROFILE2D ReadBaluster(const std::string& path);
    static PROFILE2D ReadHandrail(const std::string& path);
    // The point count and the points; false (the stream damaged) on a bad count.
    bool ReadBinary(ZEL_FILE& file);
    void WriteBinary(ZEL_FILE& file) const;
    PROFILE2D Copy() const { return *this; }
    void FreePoints();
    // {min x, min y, max x, max y}; symmetric about x = 0 when asked (baluster profiles).
    BOX2D GetBounds(bool symmetric) const;
};

// The file of a profile or template name in the user's "STAIR" folder, else the shipped one
// (case-insensitively); "" for a name that is not a plain file name or is found in neither.
std::string FindStairFile(const std::string& name);
// The names (without extension) of the profile files with the extension ("hnr", "bal") in the
// user's and the shipped "STAIR" folders, in any letter case: each name once (the user's
// spelling first), in the collation order.
std::vector<std::string> ListStairProfileNames(const std::string& extension);
