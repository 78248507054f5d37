#pragma once
// CGeometryCheck: the modelling faults of a story plan, check by check: overlapping or short
// members, crossing beams and panels, beams through columns, columns that do not stand on the
// columns below (or carry the ones above), beams with wrong end offsets, repeated names,
// misplaced doors and windows, slabs with bad analysis axes or open supports. Every faulty
// object it counts is selected; the counts follow the plain pair loops over the window's
// object set (an object overlapping two earlier ones counts twice), but pairs are found
// through a grid of boxes, a hash of end points and a hash of names, so a large story is not
// walked quadratically.

#include <array>
#include <cstdint>
#include <vector>

class CDrawObject;
class CDrawWnd;

class CGeometryCheck {
public:
    static constexpr int kCheckCount = 16;
    // The checks in the order in which they run.
    enum Check : int {
        OVERLAPPING_WALLS, OVERLAPPING_BEAMS, OVERLAPPING_STRIP_FOUNDATIONS, SHORT_WALLS,
        SHORT_BEAMS, SHORT_STRIP_FOUNDATIONS, OVERLAPPING_COLUMNS, BEAM_CROSSINGS,
        COLUMN_BEAM_CROSSINGS, COLUMNS_BETWEEN_STORIES, BEAM_END_OFFSETS, SAME_NAMES,
        OPENING_HEIGHTS, DOORS_ABOVE_FLOOR, SLAB_ANALYSIS_AXES, SLAB_SUPPORTS
    };
    // The control of each check (its box on the options page, its label on the results page).
    static const std::array<int, kCheckCount> kControlIds;
    static constexpr double kDefaultMinLength = 0.15;

    struct OPTIONS {
        std::array<bool, kCheckCount> on{true, true, true, true, true, true, true, true,
                                          true, true, true, true, true, true, true, true};
        double minLength = kDefaultMinLength;
    };

    explicit CGeometryCheck(CDrawWnd& window) : m_window(window) {}

    // Deselects (and redraws) the selected objects, then runs the switched-on checks in
    // order; the count of each (0 for one switched off). The same-name check counts its pairs.
    std::array<int, kCheckCount> Run(const OPTIONS& options);

    // One check alone, selecting what it counts.
    int RunCheck(Check check, double minLength);

    // The door/window type kind values that mean a door.
    static bool IsDoorKind(int32_t kind) { return kind == 2 || kind == 3; }

private:
    int Overlapping(int32_t type);
    int ShortMembers(int32_t type, double minLength);
    int OverlappingColumns();
    int BeamCrossings();
    int ColumnBeamCrossings();
    int ColumnsBetweenStories();
    int BeamEndOffsets();
    int SameNames();
    int OpeningHeights();
    int DoorsAboveFloor();
    int SlabAnalysisAxes();
    int SlabSupports();

    // The window's objects of the type in set order.
    std::vector<CDrawObject*> ObjectsOfType(int32_t type) const;

    CDrawWnd& m_window;
};

// Pair tests shared by the product's indexed walks and the plain pair loops of the tests.
namespace GeometryCheckPairs {
// Walls (type 2), beams (5) and strip foundations (12): the later member lies on the earlier.
bool MembersOverlap(const CDrawObject& a, const CDrawObject& b);
bool ColumnsOverlap(const CDrawObject& a, const CDrawObject& b);
// Two beams of the same kind cross badly (check 8).
bool BeamsCrossBadly(const CDrawObject& a, const CDrawObject& b);
// The beam runs through the column without being joined to it (check 9).
bool BeamCrossesColumn(const CDrawObject& column, const CDrawObject& beam);
// Same type and name, not one run (check 12).
bool SameNameFault(CDrawObject& a, const CDrawObject& b);
// The member's length as the short check measures it (runs for beams and footings).
double CheckedLength(CDrawObject& member);
}  // namespace GeometryCheckPairs
