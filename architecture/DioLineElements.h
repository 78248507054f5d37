#pragma once
// The elements that generate lines only: kind 3 (a closed polyline through the base points,
// not scaled), kind 7 (a door swing in plan), kind 8 (a line, scaled or following a panel)
// and kind 9 (a circle, not scaled).

#include "architecture/DioElement.h"

class CDioPolylineElement : public CDioElement {
public:
    explicit CDioPolylineElement(CDoorWindowType* owner) : CDioElement(KIND_POLYLINE, owner) {}
    void Apply() override;
    std::unique_ptr<CDioElement> Clone(CDoorWindowType* owner) const override;
};

class CDioArcElement : public CDioElement {
public:
    static constexpr int kArcPoints = 40;

    uint8_t swingLeft = 0;
    uint8_t swingBack = 0;
    double openingAngle = 90.0;   // degrees

    explicit CDioArcElement(CDoorWindowType* owner);
    void Apply() override;
    std::unique_ptr<CDioElement> Clone(CDoorWindowType* owner) const override;

protected:
    bool ReadOwn(ZEL_FILE& file) override;
    void WriteOwn(ZEL_FILE& file) const override;
};

class CDioLineElement : public CDioElement {
public:
    uint8_t onFront = 0;
    uint8_t onBack = 0;

    explicit CDioLineElement(CDoorWindowType* owner) : CDioElement(KIND_LINE, owner) {}
    void Apply() override;
    std::unique_ptr<CDioElement> Clone(CDoorWindowType* owner) const override;

protected:
    bool ReadOwn(ZEL_FILE& file) override;
    void WriteOwn(ZEL_FILE& file) const override;
};

class CDioCircleElement : public CDioElement {
public:
    // More segments than this are drawn with this many.
    static constexpr int kMaxSegments = 3600;

    double radius = 0.0;
    int32_t segments = 36;

    explicit CDioCircleElement(CDoorWindowType* owner) : CDioElement(KIND_CIRCLE, owner) {}
    void Apply() override;
    std::unique_ptr<CDioElement> Clone(CDoorWindowType* owner) const override;

protected:
    bool ReadOwn(ZEL_FILE& file) override;
    void WriteOwn(ZEL_FILE& file) const override;
};
