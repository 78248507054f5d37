/*
 * Loads a record's dash pattern into the state and fits whole patterns onto a length. Lines absorb
 * the misfit by scaling, curves by an equal extra length on each element.
 */
#include "model/LineTypeState.h"

#include "model/LineType.h"

#include <algorithm>
#include <cmath>

void LoadLineTypeState(LINETYPE_STATE& state, const LINETYPE& record)
{
    state.patternLength = record.totalLength;
    const int stored = std::clamp(static_cast<int>(record.elements.size()), 0,
                                  LINETYPE::kMaxElements);
    state.elementCount = stored + 1;
    // (d0/2, d1, ..., dk-1, d0/2)
    double values[LINETYPE_STATE::kMaxElements] = {};
    for (int i = 0; i < stored; ++i)
        values[i] = record.elements[static_cast<size_t>(i)];
    if (stored > 0) {
        values[0] *= 0.5;
        // The second half keeps the sum of absolute lengths: (4, -2) becomes (2, -2, 2).
        values[stored] = values[0];
    }
    for (int i = 0; i < state.elementCount; ++i) {
        state.elementLength[i] = std::fabs(values[i]);
        state.penDown[i] = values[i] >= 0.0 ? 1 : 0;
    }
}

namespace dash_detail {

Fit FitLine(double length, double pattern)
{
    Fit fit;
    double n = std::floor(length / pattern);
    // A line shorter than one pattern floors to 0, which the division by n below could not take.
    if (std::fabs(n) <= 1e-7)
        n = 1.0;
    // Negated so that NaN also returns count -1, before the cast to int.
    if (!(n <= kMaxPatterns))
        return fit;
    fit.count = static_cast<int>(n);
    const double r = std::fmod(length, pattern);
    if (std::fabs(r) <= 1e-7) {
        fit.scale = 1.0;
    } else if (r <= 0.50000015) {
        fit.scale = length / n / pattern;
    } else {
        fit.count += 1;
        fit.scale = length / (fit.count * pattern);
    }
    return fit;
}

Fit FitCurve(double length, double pattern, int elements)
{
    Fit fit;
    const double n = std::floor(length / pattern);
    if (!(n <= kMaxPatterns))
        return fit;
    fit.count = static_cast<int>(n);
    const double r = std::fmod(length, pattern);
    if (std::fabs(r) <= 1e-7) {
        fit.extra = 0.0;
    } else if (r <= 0.50000015) {
        fit.extra = r / n / elements;
    } else {
        fit.count += 1;
        // Length 10, pattern 3, 2 elements: 4 patterns, each element 0.25 shorter, so 4 * 2.5 =
        // 10.
        fit.extra = -(pattern - r) / fit.count / elements;
    }
    return fit;
}

} // namespace dash_detail
