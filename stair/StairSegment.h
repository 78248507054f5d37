#pragma once
// One segment of a stair contour: a "LINE" of primary nodes (straight, arc or spline).

#include "stair/StairLineRecord.h"

#include <memory>

class CStairContour;

class CStairSegment : public CStairLineRecord {
public:
    explicit CStairSegment(CStairDefinition& owner) : CStairLineRecord(owner, true) {}

    static std::unique_ptr<CStairSegment> ReadText(CStairDefinition& owner, USTAIR_FILE& reader);
    void WriteText(std::string& out) const;
    // Kind, degree, samples, node count, node ids, area id.
    static std::unique_ptr<CStairSegment> ReadBinary(CStairDefinition& owner, ZEL_FILE& file);
    void WriteBinary(ZEL_FILE& file) const;
    std::unique_ptr<CStairSegment> Copy(CStairDefinition& target) const;

    // The crossing of the line with this segment of the contour that lies ahead of the from
    // point along the direction and is nearest to it. The ends of an INSIDE contour reach
    // further: its end arcs round the whole circle, its end spline chords are lengthened.
    bool Crossing(const CStairContour& contour, const LINE2D& line, const POINT2D& from,
                  const POINT2D& direction, POINT2D& result) const;
};
