/*
 * Converts an offset mode into the number shown in a sheet's offset box, and a number back into
 * its mode. The typed mode is the one that reads the box rather than writing it.
 */
#include "structure/dialogs/OffsetModeField.h"

#include "widgets/DlgItemHost.h"
#include "geometry/Tolerance.h"

#include <cmath>

double ApplyOffsetMode(CDlgItemHost& page, int32_t mode, int offsetId, double width, double offset)
{
    switch (mode) {
    case OFFSET_MODE_ZERO:
        page.SetDlgItemText(offsetId, "0");
        return 0.0;
    case OFFSET_MODE_WIDTH:
        page.SetDlgItemDouble(offsetId, width);
        return width;
    case OFFSET_MODE_MIDDLE:
        page.SetDlgItemDouble(offsetId, width / 2.0);
        return width / 2.0;
    default:
        page.GetDlgItemDouble(offsetId, &offset);
        return offset;
    }
}

// With width 0, an offset of 0 fits the first three tests, and their order makes it the zero mode.
int32_t OffsetModeOf(double offset, double width, double middleTolerance)
{
    if (std::fabs(offset) <= kEps)
        return OFFSET_MODE_ZERO;
    if (std::fabs(offset - width) <= Tol(width))
        return OFFSET_MODE_WIDTH;
    if (std::fabs(offset - width / 2.0) <= middleTolerance)
        return OFFSET_MODE_MIDDLE;
    return OFFSET_MODE_TYPED;
}
