/*
 * Checks a number against one symmetric limit and shows the allowed range on refusal.
 */
#include "model/ModelLimit.h"

#include "geometry/Tolerance.h"
#include "utilities/MessageBoxes.h"

#include <cmath>

bool IsWithinModelLimit(double value)
{
    // The bound is inclusive: -1e9 passes, NaN fails.
    return std::isfinite(value) && std::fabs(value) <= kModelCoordinateLimit;
}

bool AcceptWithinModelLimit(double value, QWidget* owner)
{
    if (IsWithinModelLimit(value))
        return true;
    MessageBoxOutOfRange(-kModelCoordinateLimit, kModelCoordinateLimit, owner);
    return false;
}
