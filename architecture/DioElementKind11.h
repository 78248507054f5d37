#pragma once
// Kind 11: a bar (a glazing bar, a muntin) between base points 0 and 1 in the x, z plane,
// value B wide, value A deep across the wall from y0 - value C. Bars of equal depth and
// offset that end at one point meet there without gaps or overlaps: at a shared end the bars
// are ordered by direction and each strip edge is cut by the facing edge of the neighbour on
// its side. Value D only chooses the end cap.

#include "architecture/DioElement.h"

class CDioElementKind11 : public CDioElement {
public:
    double valueA = 0.0;   // bar depth across the wall
    double valueB = 0.0;   // bar width
    double valueC = 0.0;   // depth offset
    double valueD = 0.0;

    explicit CDioElementKind11(CDoorWindowType* owner) : CDioElement(KIND_BAR, owner) {}
    void Apply() override;
    std::unique_ptr<CDioElement> Clone(CDoorWindowType* owner) const override;

protected:
    bool ReadOwn(ZEL_FILE& file) override;
    void WriteOwn(ZEL_FILE& file) const override;
};
