#include "model/SettingsRanges.h"

#include "geometry/Tolerance.h"
#include "model/DrawObject.h"
#include "platform/PatternBitmaps.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();

// The kinds of range most fields share.
constexpr int32_t kColourLow = 0, kColourHigh = CDrawObject::kMaxColour;
constexpr int32_t kPatternLow = IDB_PATTERN_FIRST, kPatternHigh = IDB_PATTERN_LAST;
// Whole numbers typed freely (millimetres, degrees, loads, rib counts): nothing bounds them
// but the limit every number box takes (the model's), which also keeps the sum of two of
// them inside an int.
constexpr int32_t kFree = int32_t(kModelCoordinateLimit);
static_assert(2.0 * kModelCoordinateLimit < double(std::numeric_limits<int32_t>::max()));

#define COLOUR(record, offset) {record, offset, kColourLow, kColourHigh}
#define PATTERN(record, offset) {record, offset, kPatternLow, kPatternHigh}
#define FREE(record, offset) {record, offset, -kFree, kFree}
// Taken in any value: the program only shows or compares it, or does not read it at all.
#define ANY(record, offset) {record, offset, kIntMin, kIntMax}

// Every integer of the settings records, by record and offset. A negative picture side stands
// for the smallest picture.
constexpr SETTINGS_INT_RANGE kIntRanges[] = {
    COLOUR(AXIS_DEFAULTS, 76), COLOUR(AXIS_DEFAULTS, 84), COLOUR(AXIS_DEFAULTS, 228),
    COLOUR(AXIS_DEFAULTS, 332), COLOUR(AXIS_DEFAULTS, 340),

    COLOUR(COLUMN_DEFAULTS, 20), COLOUR(COLUMN_DEFAULTS, 100), COLOUR(COLUMN_DEFAULTS, 180),
    PATTERN(COLUMN_DEFAULTS, 284), COLOUR(COLUMN_DEFAULTS, 292), COLOUR(COLUMN_DEFAULTS, 300),
    COLOUR(COLUMN_DEFAULTS, 412),
    {COLUMN_DEFAULTS, 420, 10, 120},                      // points of a round column

    // The three member records: colours, the corner of the combined label (0..3), the hatch.
#define MEMBER(record)                                                                          \
    COLOUR(record, 36), COLOUR(record, 116), COLOUR(record, 196), {record, 260, 0, 3},         \
        PATTERN(record, 268), COLOUR(record, 276), COLOUR(record, 284)
    MEMBER(BEAM_DEFAULTS), MEMBER(PANEL_DEFAULTS), MEMBER(TIE_BEAM_DEFAULTS),
#undef MEMBER

    // Lights and cameras: the next number and the project's second counter are only shown.
#define LIGHT(record)                                                                           \
    ANY(record, 12), ANY(record, 20), COLOUR(record, 68), COLOUR(record, 76), COLOUR(record, 84)
    LIGHT(LIGHT_DEFAULTS), LIGHT(LIGHT_DEFAULTS_2),
#undef LIGHT

    COLOUR(ROOF_DEFAULTS, 20), COLOUR(ROOF_DEFAULTS, 52),
    COLOUR(ROOF_PLANE_DEFAULTS, 20),

    COLOUR(WALL_DEFAULTS, 60), COLOUR(WALL_DEFAULTS, 68), PATTERN(WALL_DEFAULTS, 76),
    COLOUR(WALL_DEFAULTS, 84), COLOUR(WALL_DEFAULTS, 92),

    COLOUR(SLAB_DEFAULTS, 4), COLOUR(SLAB_DEFAULTS, 100), COLOUR(SLAB_DEFAULTS, 180),

    // Structural slabs: colours, the covering and live loads, the typical ribs and their counts.
    COLOUR(SLAB_DEFAULTS2, 4), FREE(SLAB_DEFAULTS2, 28), FREE(SLAB_DEFAULTS2, 36),
    COLOUR(SLAB_DEFAULTS2, 44), COLOUR(SLAB_DEFAULTS2, 124), COLOUR(SLAB_DEFAULTS2, 132),
    COLOUR(SLAB_DEFAULTS2, 292), COLOUR(SLAB_DEFAULTS2, 300),
    FREE(SLAB_DEFAULTS2, 308), FREE(SLAB_DEFAULTS2, 316), FREE(SLAB_DEFAULTS2, 324),
    FREE(SLAB_DEFAULTS2, 332), FREE(SLAB_DEFAULTS2, 340), FREE(SLAB_DEFAULTS2, 348),
    FREE(SLAB_DEFAULTS2, 356), FREE(SLAB_DEFAULTS2, 364),

    {LIBRARY_DEFAULTS, 44, 0, 8},                         // insertion point
    COLOUR(LIBRARY_DEFAULTS, 52),

    // Level marks: letter height (mm), angle (degrees), symbol size (mm), symbol 1..5, colours.
    FREE(LEVEL_DEFAULTS, 68), FREE(LEVEL_DEFAULTS, 92), FREE(LEVEL_DEFAULTS, 100),
    {LEVEL_DEFAULTS, 108, 1, 5}, COLOUR(LEVEL_DEFAULTS, 116), COLOUR(LEVEL_DEFAULTS, 124),

    // Dimensions: colours, text above, centred or below (1..3), extension style (0..3), the
    // end mark (its four marks), digits (up to ten).
    COLOUR(DIMENSION_DEFAULTS, 68), COLOUR(DIMENSION_DEFAULTS, 76), COLOUR(DIMENSION_DEFAULTS, 84),
    {DIMENSION_DEFAULTS, 132, 1, 3}, {DIMENSION_DEFAULTS, 140, 0, 3},
    {DIMENSION_DEFAULTS, 148, 29014, 29017}, {DIMENSION_DEFAULTS, 156, 0, 10},

    // Section level marks: colours, text style 1..5, proportion 1..3, side 1..2, fill 1..2,
    // decimals up to twenty.
    COLOUR(SECTION_LEVEL_DEFAULTS, 76), COLOUR(SECTION_LEVEL_DEFAULTS, 84),
    COLOUR(SECTION_LEVEL_DEFAULTS, 92), {SECTION_LEVEL_DEFAULTS, 100, 1, 5},
    {SECTION_LEVEL_DEFAULTS, 108, 1, 3}, {SECTION_LEVEL_DEFAULTS, 116, 1, 2},
    {SECTION_LEVEL_DEFAULTS, 124, 1, 2}, {SECTION_LEVEL_DEFAULTS, 156, 0, 20},

    // Doors and windows: the reference face (0..2), the annotation colour, measured from (0..2).
    {DIO_DEFAULTS, 4, 0, 2}, COLOUR(DIO_DEFAULTS, 1116), {DIO_DEFAULTS, 1228, 0, 2},

    COLOUR(STRIP_FOUNDATION_DEFAULTS, 76), COLOUR(STRIP_FOUNDATION_DEFAULTS, 84),
    COLOUR(STRIP_FOUNDATION_DEFAULTS, 172), COLOUR(STRIP_FOUNDATION_DEFAULTS, 252),
    {STRIP_FOUNDATION_DEFAULTS, 316, 0, 3},              // corner of the combined label

    COLOUR(FOOTING_DEFAULTS, 4), COLOUR(FOOTING_DEFAULTS, 84), COLOUR(FOOTING_DEFAULTS, 164),
    COLOUR(FOOTING_DEFAULTS, 236), COLOUR(FOOTING_DEFAULTS, 244),

    COLOUR(HATCH_DEFAULTS, 28), COLOUR(HATCH_DEFAULTS, 36), PATTERN(HATCH_DEFAULTS, 188),

    COLOUR(LABEL_DEFAULTS, 76), COLOUR(LABEL_DEFAULTS, 84),
    {LABEL_DEFAULTS, 92, 1, 4},                           // end mark

    // Render: the picture and the animation size memory; the chosen camera, the first frame
    // and the frame rate are held in range where they are used.
    {RENDER_DEFAULTS, 124, kIntMin, kMaxPictureSide},    // picture width
    {RENDER_DEFAULTS, 132, kIntMin, kMaxPictureSide},    // picture height
    COLOUR(RENDER_DEFAULTS, 140),                         // fog
    ANY(RENDER_DEFAULTS, 180),
    {RENDER_DEFAULTS, 188, 0, kMaxAnimationFrames},
    ANY(RENDER_DEFAULTS, 196), ANY(RENDER_DEFAULTS, 204),
    {RENDER_DEFAULTS, 508, 0, 2},                         // OpenGL texture mode
    {RENDER_DEFAULTS, 516, 0, 1},                         // OpenGL shading
    {RENDER_DEFAULTS, 524, 0, 2},                         // OpenGL display mode
    {RENDER_DEFAULTS, 532, 3, 12},                        // OpenGL texture size exponent
    {RENDER_DEFAULTS, 540, 0, 1},                         // OpenGL fast camera

    // Sections: colours, the direction flag, the three hatches, the end mark style (0..2).
    COLOUR(SECTION_DEFAULTS, 276), COLOUR(SECTION_DEFAULTS, 284), {SECTION_DEFAULTS, 292, 0, 1},
    COLOUR(SECTION_DEFAULTS, 308), COLOUR(SECTION_DEFAULTS, 516), COLOUR(SECTION_DEFAULTS, 524),
    COLOUR(SECTION_DEFAULTS, 532), PATTERN(SECTION_DEFAULTS, 564), PATTERN(SECTION_DEFAULTS, 572),
    PATTERN(SECTION_DEFAULTS, 580), {SECTION_DEFAULTS, 596, 0, 2}, COLOUR(SECTION_DEFAULTS, 604),
    COLOUR(SECTION_DEFAULTS, 612),

    COLOUR(LOAD_DEFAULTS, 36),

    // Stairs: six colours, the construction method (0..3), the railing's surfaces, the number
    // from which steps go unnumbered.
    COLOUR(STAIR_DEFAULTS, 1828), COLOUR(STAIR_DEFAULTS, 1836), COLOUR(STAIR_DEFAULTS, 1844),
    COLOUR(STAIR_DEFAULTS, 1852), COLOUR(STAIR_DEFAULTS, 1860), COLOUR(STAIR_DEFAULTS, 1868),
    {STAIR_DEFAULTS, 1876, 0, 3}, {STAIR_DEFAULTS, 1932, 3, 64}, FREE(STAIR_DEFAULTS, 1948),

    // Drafting: the joint radius and pick distance in pixels (a screen's worth), colours, the
    // line thickness of new drawings (the nine characters its dialog reads); +268, +380 and
    // +388 are read by nothing.
    {DRAFTING_DEFAULTS, 92, 0, kMaxScreenPixels}, COLOUR(DRAFTING_DEFAULTS, 100),
    COLOUR(DRAFTING_DEFAULTS, 132), COLOUR(DRAFTING_DEFAULTS, 140), COLOUR(DRAFTING_DEFAULTS, 148),
    COLOUR(DRAFTING_DEFAULTS, 156), COLOUR(DRAFTING_DEFAULTS, 164),
    {DRAFTING_DEFAULTS, 172, 0, kMaxScreenPixels}, COLOUR(DRAFTING_DEFAULTS, 180),
    {DRAFTING_DEFAULTS, 220, -99999999, 999999999}, ANY(DRAFTING_DEFAULTS, 268), ANY(DRAFTING_DEFAULTS, 380),
    ANY(DRAFTING_DEFAULTS, 388),

    // The plot record: the page height the program works out itself, the plotted area (0..3).
    ANY(VIEW_SETTINGS, 12), {VIEW_SETTINGS, 92, 0, 3},
};

#undef COLOUR
#undef PATTERN
#undef FREE
#undef ANY

} // namespace

std::span<const SETTINGS_INT_RANGE> SettingsIntRanges()
{
    return kIntRanges;
}

bool SettingsIntRange(SettingsRecord record, size_t offset, int32_t& low, int32_t& high)
{
    for (const SETTINGS_INT_RANGE& range : kIntRanges)
        if (range.record == record && range.offset == offset) {
            low = range.low;
            high = range.high;
            return true;
        }
    return false;
}

int32_t HeldSettingsInt(SettingsRecord record, size_t offset, int32_t value)
{
    int32_t low = kIntMin, high = kIntMax;
    SettingsIntRange(record, offset, low, high);
    return std::clamp(value, low, high);
}

bool SettingsIntsInRange(const CSettings& settings)
{
    for (const SETTINGS_INT_RANGE& range : kIntRanges) {
        const int32_t value = settings.Record(range.record).GetInt(range.offset);
        if (value < range.low || value > range.high)
            return false;
    }
    return true;
}

void HoldSettingsIntsInRange(CSettings& settings)
{
    for (const SETTINGS_INT_RANGE& range : kIntRanges) {
        CRawRecord record = settings.Record(range.record);
        record.SetInt(range.offset, std::clamp(record.GetInt(range.offset), range.low, range.high));
    }
}
