/*
 * Sets an offset field from the chosen mode and returns the offset now in force, so that field and
 * caller agree.
 */
#include "app/OffsetModeField.h"

#include "app/DlgItemHost.h"

double ApplyOffsetMode(CDlgItemHost& page, int32_t mode, int offsetId, double width, double offset)
{
    switch (mode) {
    case OFFSET_MODE_ZERO:
        page.SetDlgItemText(offsetId, "0");
        return 0.0;
    case OFFSET_MODE_WIDTH:
        page.SetDlgItemDouble(offsetId, width);
        return width;
    // A width of 25 gives 12.5.
    case OFFSET_MODE_MIDDLE:
        page.SetDlgItemDouble(offsetId, width / 2.0);
        return width / 2.0;
    default:
        // Any other mode leaves the field alone and reads the offset from it.
        page.GetDlgItemDouble(offsetId, &offset);
        return offset;
    }
}
