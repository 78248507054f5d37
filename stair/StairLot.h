#pragma once
// A line of travel: the walking line of a flight or landing, a named chain of segments through
// secondary nodes. The step rules divide an area's first line of travel into equal treads; the
// plan marks its start with a circle and its end with an arrowhead.

#include "stair/StairChainGeometry.h"
#include "stair/StairExpression.h"
#include "stair/StairLotSegment.h"

#include <memory>
#include <string>
#include <vector>

class CStairLot {
public:
    CStairLot(CStairDefinition& owner, int32_t id, std::string name);

    // Takes the next record id, then "NAME", "LINECOUNT", the segments, "BEGIN" and "END".
    static std::unique_ptr<CStairLot> ReadText(CStairDefinition& owner, USTAIR_FILE& reader);
    void WriteText(std::string& out) const;
    static std::unique_ptr<CStairLot> ReadBinary(CStairDefinition& owner, ZEL_FILE& file);
    void WriteBinary(ZEL_FILE& file) const;
    std::unique_ptr<CStairLot> Copy(CStairDefinition& target) const;
    // Clears both expression caches.
    void Reset();
    // Drops the expressions and the segments.
    void Free();

    const std::string& GetName() const { return m_name; }
    int32_t GetId() const { return m_id; }
    int32_t GetAreaId() const { return m_areaId; }
    // Records the area's index on the line of travel and its segments.
    void SetAreaId(int32_t id);
    bool HasBegin() const { return m_begin != 0; }
    bool HasEnd() const { return m_end != 0; }
    // The start circle's radius and the arrowhead's side length; 0 without an expression.
    double GetBeginValue() const;
    double GetEndValue() const;
    const std::vector<std::unique_ptr<CStairLotSegment>>& Segments() const { return m_segments; }
    void AddSegment(std::unique_ptr<CStairLotSegment> segment) { m_segments.push_back(std::move(segment)); }
    void SetEnds(bool begin, std::string_view beginText, bool end, std::string_view endText);

    // The chain's geometry from the nodes' current positions.
    CStairChainGeometry Geometry() const;
    double GetLength() const;
    // The point at t times the length; false beyond the end or without geometry.
    bool PointAtRatio(double t, POINT2D& point) const;
    // The walking direction (degrees) at t times the length; 0 beyond the end.
    double DirectionAtRatio(double t) const;

    // ---- plan ----
    // The line of travel split at the breaks of its areas, ending where it crosses the clip
    // segment (when given), with its start circle and end arrow. With arrowAtBreak an
    // arrowhead marks where a straight segment passes the cut.
    void DrawPlan(const SEGMENT2D* clip, bool arrowAtBreak) const;
    void DrawStartMarker() const;
    // The arrowhead at t times the length, in the walking direction there.
    void DrawEndArrow(double t) const;
    void DrawArrowHead(const POINT2D& tip, double direction) const;

private:
    // The value is a flag ("0..." off, anything else, empty included, on), "|", an expression.
    void ReadEnds(USTAIR_FILE& reader);

    std::string m_name;
    std::vector<std::unique_ptr<CStairLotSegment>> m_segments;
    CStairDefinition* m_owner;
    uint8_t m_begin = 1;
    uint8_t m_end = 1;
    std::unique_ptr<CStairExpression> m_beginValue;
    std::unique_ptr<CStairExpression> m_endValue;
    int32_t m_areaId = 0;
    int32_t m_id;
};
