#pragma once
// One segment of a stair contour: a "LINE" of primary nodes (straight, arc or spline).

#include "stair/StairLineRecord.h"

#include <memory>

class CStairSegment : public CStairLineRecord {
public:
    explicit CStairSegment(CStairDefinition& owner) : CStairLineRecord(owner, true) {}

    static std::unique_ptr<CStairSegment> ReadText(CStairDefinition& owner, USTAIR_FILE& reader);
    void WriteText(std::string& out) const;
    // Kind, degree, samples, node count, node ids, area id.
    static std::unique_ptr<CStairSegment> ReadBinary(CStairDefinition& owner, ZEL_FILE& file);
    void WriteBinary(ZEL_FILE& file) const;
    std::unique_ptr<CStairSegment> Copy(CStairDefinition& target) const;
};
