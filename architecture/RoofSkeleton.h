#pragma once
// CRoofSkeleton: the weighted straight skeleton of a roof outline. Every eave moves inwards at
// the rate its slope gives (distance = height / tan slope), so that the time of the wavefront
// is the height of the roof; where the moving eaves meet lie the hips, valleys and ridges.
// Edge events (an eave shrinks to nothing), split events (a reflex corner reaches another
// eave) and vertex events (two corners meet) are taken in height order. Two consecutive eaves
// on one line with different slopes are joined by a vertical step that does not move; so
// are fronts of different slopes that come to lie on one line later.
//
// The result is one face per eave: its corners from the eave's start round to its end, each
// boundary piece with the eave whose face lies across it.

#include "geometry/Records.h"

#include <vector>

class CRoofSkeleton {
public:
    struct FACE {
        // Eave start, the corners above it, eave end; z is the height. Empty when the face
        // has no area (a zero-length eave) or the skeleton could not close it.
        std::vector<POINT3D> points;
        // Per boundary piece i (points[i] to points[i + 1]) the eave across it; -1 for none
        // (a step between collinear eaves, or the border of an outline that is no polygon).
        std::vector<int> across;
    };

    // The faces of the counter-clockwise outline of consecutive eaves with their slopes in
    // degrees. Slopes are taken within (0, 90]; an outline that does not run
    // counter-clockwise gives no faces. Where two fronts on one line differ in slope, the
    // upright face that closes the step between their faces goes to steps when given: its
    // corners from the corner it rises from up one side and down the other, across each side
    // the eave whose face lies there. A part of the roof that steps wall in all round is
    // closed by a lid through the tops of its steps, which goes to steps too.
    static std::vector<FACE> Build(const std::vector<SEGMENT2D>& eaves, const std::vector<double>& slopes,
                                   std::vector<FACE>* steps = nullptr);
    // The events of the same generation after which the moving wavefront was found broken
    // (corners whose links disagree, segments turned inside out or crossing one another):
    // none on any simple outline. Quadratic in the corners, for tests.
    static int CountWavefrontFaults(const std::vector<SEGMENT2D>& eaves, const std::vector<double>& slopes);
    // The times the quick search for split events, which looks only near a reflex corner,
    // decided otherwise than a look at every segment of the wavefront would have: a corner's
    // earliest split event, or a corner that reaches a new segment sooner than its known
    // event and was not told. Events after the corner or the segment has surely gone with an
    // edge event of its own are left to their successors; a corner or segment found alive
    // past that time counts as a miss too. None on any outline. Quadratic in the corners, for
    // tests.
    static int CountSplitSearchMisses(const std::vector<SEGMENT2D>& eaves, const std::vector<double>& slopes);

private:
    enum class CHECK { NONE, WAVEFRONT, SPLIT_SEARCH };
    static std::vector<FACE> Generate(const std::vector<SEGMENT2D>& eaves, const std::vector<double>& slopes,
                                      std::vector<FACE>* steps, CHECK check, int* found);
};
