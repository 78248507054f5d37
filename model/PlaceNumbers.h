#pragma once
// The plan points of an object's place as SavePlace lists them: x then y, read back in the
// same order from a position that moves past them.

#include <cstddef>
#include <vector>

inline void PutPlacePoint(std::vector<double>& numbers, double x, double y)
{
    numbers.insert(numbers.end(), {x, y});
}

// False, the point left as it is, when the list ends before it.
inline bool TakePlacePoint(const std::vector<double>& numbers, size_t& at, double& x, double& y)
{
    if (at + 2 > numbers.size())
        return false;
    x = numbers[at];
    y = numbers[at + 1];
    at += 2;
    return true;
}
