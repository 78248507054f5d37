#pragma once
// One line of a stair railing: a "LINE" of secondary nodes with its balusters. A template gives
// only the baluster count; their offsets along the line start at 0 and are kept in project
// files, as is whether the plan shows the line.

#include "stair/StairLineRecord.h"

#include <memory>
#include <vector>

class CStairRailingLine : public CStairLineRecord {
public:
    // The largest baluster count of a line.
    static constexpr int32_t kMaxBalusters = 99999;

    explicit CStairRailingLine(CStairDefinition& owner) : CStairLineRecord(owner, false) {}

    // The value's last field is the baluster count: field 2 at "|", field 4 for a spline.
    static std::unique_ptr<CStairRailingLine> ReadText(CStairDefinition& owner, USTAIR_FILE& reader);
    void WriteText(std::string& out) const;
    // Kind, degree, samples, node count, node ids, visible, baluster count, the offsets.
    static std::unique_ptr<CStairRailingLine> ReadBinary(CStairDefinition& owner, ZEL_FILE& file);
    void WriteBinary(ZEL_FILE& file) const;
    // The same line, its baluster offsets included.
    std::unique_ptr<CStairRailingLine> Copy(CStairDefinition& target) const;

    // The distance from the point to the line's curve; 1.7e200 when it has none.
    double DistanceTo(const POINT2D& point) const { return Geometry().DistanceTo(point); }
    // The walking direction (degrees) at the length along the line.
    double GetTangentAngle(double s) const { return DirectionAt(s); }
    // The directions of the handrail's end sections, so that consecutive lines meet in a
    // mitre: between this line and its neighbours in the railing (none: square ends).
    void GetEndAngles(const CStairRailingLine* previous, const CStairRailingLine* next,
                      double& start, double& end) const;
    bool IsVisible() const { return m_visible != 0; }
    void SetVisible(bool visible) { m_visible = visible ? 1 : 0; }
    int32_t GetBalusterCount() const { return static_cast<int32_t>(m_offsets.size()); }
    // That many balusters, every offset back at 0.
    void SetBalusterCount(int32_t count) { m_offsets.assign(size_t(count < 0 ? 0 : count), 0.0); }
    // The id of the line's last node; 0 without nodes.
    int32_t GetLastNode() const { return GetNodeIds().empty() ? 0 : GetNodeIds().back(); }
    // The lines through the two points along the end sections' directions, each from its
    // point to the point 1000 units along it.
    void GetEndCutLines(const CStairRailingLine* previous, const CStairRailingLine* next,
                        const POINT2D& start, const POINT2D& end, LINE2D& startLine, LINE2D& endLine) const;
    const std::vector<double>& GetBalusterOffsets() const { return m_offsets; }
    void SetBalusterOffsets(std::vector<double> offsets) { m_offsets = std::move(offsets); }

private:
    std::vector<double> m_offsets;
    uint8_t m_visible = 1;
};
