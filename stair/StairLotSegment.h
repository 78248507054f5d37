#pragma once
// One segment of a line of travel: a "LINE" of secondary nodes (straight, arc or spline).

#include "stair/StairLineRecord.h"

#include <memory>

class CStairLotSegment : public CStairLineRecord {
public:
    explicit CStairLotSegment(CStairDefinition& owner) : CStairLineRecord(owner, false) {}

    static std::unique_ptr<CStairLotSegment> ReadText(CStairDefinition& owner, USTAIR_FILE& reader);
    void WriteText(std::string& out) const;
    // The contour segment's form: kind, degree, samples, node count, node ids, area id.
    static std::unique_ptr<CStairLotSegment> ReadBinary(CStairDefinition& owner, ZEL_FILE& file);
    void WriteBinary(ZEL_FILE& file) const;
    std::unique_ptr<CStairLotSegment> Copy(CStairDefinition& target) const;
};
