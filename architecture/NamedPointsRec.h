#pragma once
// NAMED_POINTS_REC: a named 2D point list, the profile of a panel's frame or of a sweep.
// It begins with its point array like every profile record, so FreePointArray frees it.

#include "geometry/Records.h"

#include <memory>
#include <string>
#include <vector>

class ZEL_FILE;

struct NAMED_POINTS_REC {
    static constexpr size_t kNameSize = 256;

    std::vector<POINT2D> points;
    std::string firstName;
    std::string secondName;
    double value = 0.0;

    int GetPointCount() const { return static_cast<int>(points.size()); }
    // Second name, first name, value, points. False (stream damaged) on damaged data.
    bool Read(ZEL_FILE& file);
    void Write(ZEL_FILE& file) const;
    std::unique_ptr<NAMED_POINTS_REC> Clone() const;
    // The box of the points; an empty record gives the inverted box (1.7e200 .. -1.7e200).
    void GetExtents(BOX2D& box) const;
};
