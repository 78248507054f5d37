#pragma once
// The plan a stair definition generates: lines, arcs, circles and texts in the definition's
// placement, each with its colour index and line-type record (none for a solid line). The
// stair object draws them at its insertion point; the editor's previews measure them.

#include "model/LineType.h"
#include "model/TextItem.h"

#include <cstdint>
#include <string>

struct STAIR_PLAN_LINE {
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    const LINETYPE* lineType = nullptr;
    int32_t colour = 0;
};

struct STAIR_PLAN_ARC {
    double cx = 0.0;
    double cy = 0.0;
    double radius = 0.0;
    int32_t unit = 1;   // always degrees
    double start = 0.0;
    double end = 0.0;
    const LINETYPE* lineType = nullptr;
    int32_t colour = 0;
};

struct STAIR_PLAN_CIRCLE {
    double cx = 0.0;
    double cy = 0.0;
    double radius = 0.0;
    const LINETYPE* lineType = nullptr;
    int32_t colour = 0;
};

// The item's own text pointer stays null: the record keeps the text, and Item() lends it, so
// the record copies and moves without a pointer into another record's string.
struct STAIR_PLAN_TEXT {
    TEXT_ITEM item;
    std::string text;
    // Set: turning the definition moves the text but keeps its angle.
    uint8_t fixedAngle = 0;

    TEXT_ITEM Item() const
    {
        TEXT_ITEM lent = item;
        lent.text = text.c_str();
        return lent;
    }
};
