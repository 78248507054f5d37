#pragma once
// The elements that generate nothing themselves: kind 2 (two values nothing reads), kind 6
// (the outline the host wall cuts for the opening) and kind 10 (a hole in the panels that
// list it).

#include "architecture/DioElement.h"

class CDioElementKind2 : public CDioElement {
public:
    int32_t valueA = 0;
    int32_t valueB = 0;

    explicit CDioElementKind2(CDoorWindowType* owner) : CDioElement(KIND_2, owner) {}
    std::unique_ptr<CDioElement> Clone(CDoorWindowType* owner) const override;

protected:
    bool ReadOwn(ZEL_FILE& file) override;
    void WriteOwn(ZEL_FILE& file) const override;
};

class CDioElementKind6 : public CDioElement {
public:
    explicit CDioElementKind6(CDoorWindowType* owner) : CDioElement(KIND_OPENING, owner) {}
    std::unique_ptr<CDioElement> Clone(CDoorWindowType* owner) const override;
};

class CDioHoleElement : public CDioElement {
public:
    // The outline in (x, z) drawn in by a hair, so that the hole lies inside the surface.
    std::vector<POINT2D> holePolygon;

    explicit CDioHoleElement(CDoorWindowType* owner) : CDioElement(KIND_HOLE, owner) {}
    std::unique_ptr<CDioElement> Clone(CDoorWindowType* owner) const override;
    // Computes the hole polygon from the base points.
    void ComputeHolePolygon();

protected:
    bool ReadOwn(ZEL_FILE& file) override;
};
