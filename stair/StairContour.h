#pragma once
// A named chain of segments through primary nodes: a side of a flight or landing in plan.
// Areas name the contours that bound them; an INSIDE contour is a well side, along which
// winder treads are balanced. The break rule decides how the plan's section break carries
// from segment to segment; the draw rule whether the plan shows the contour at all.

#include "stair/StairChainGeometry.h"
#include "stair/StairSegment.h"

#include <memory>
#include <string>
#include <vector>

class CStairContour {
public:
    // Draw rules ("DRAW").
    enum : uint8_t { DRAW_NEVER = 0, DRAW_ALWAYS = 1, DRAW_METHOD3_ONLY = 2 };

    CStairContour(CStairDefinition& owner, int32_t id, std::string name);

    // Takes the next record id, then "NAME", "DRAW", "BREAK", "INSIDE", "LINECOUNT" and the
    // segments (at most kMaxLines).
    static std::unique_ptr<CStairContour> ReadText(CStairDefinition& owner, USTAIR_FILE& reader);
    void WriteText(std::string& out) const;
    // Name, id, segment count, segments, break rule, inside, draw; none when the stream failed.
    static std::unique_ptr<CStairContour> ReadBinary(CStairDefinition& owner, ZEL_FILE& file);
    void WriteBinary(ZEL_FILE& file) const;
    std::unique_ptr<CStairContour> Copy(CStairDefinition& target) const;

    const std::string& GetName() const { return m_name; }
    int32_t GetId() const { return m_id; }
    int32_t GetBreakRule() const { return m_breakRule; }
    bool IsInside() const { return m_inside != 0; }
    uint8_t GetDrawRule() const { return m_draw; }
    // Whether the plan shows the contour under the definition's construction method.
    bool IsDrawn() const;
    const std::vector<std::unique_ptr<CStairSegment>>& Segments() const { return m_segments; }
    void AddSegment(std::unique_ptr<CStairSegment> segment) { m_segments.push_back(std::move(segment)); }
    void SetFlags(int32_t breakRule, bool inside, uint8_t draw);
    // Drops the segments.
    void Free();

    bool IsFirstSegment(const CStairSegment& segment) const;
    bool IsLastSegment(const CStairSegment& segment) const;
    // The after-break flag each segment starts with, from the break rule and the flag that
    // the previous segment's drawing returned.
    static bool StartBreakFlag(int32_t breakRule, bool carried);

    // The chain's geometry from the nodes' current positions.
    CStairChainGeometry Geometry() const;
    double GetLength() const;
    // The point at arc length s; false beyond the end.
    bool PointAtDistance(double s, POINT2D& point) const;
    void AppendPoints(std::vector<POINT2D>& points, bool withStart, bool straightOnly) const;
    // The crossing of the line with the contour ahead of the from point along the direction
    // and nearest to it; false when there is none.
    bool NearestCrossing(const LINE2D& line, const POINT2D& from, const POINT2D& direction,
                         POINT2D& result) const;
    // Adds the contour's plan lines, each segment split at the break of its area.
    void DrawPlan() const;

private:
    std::string m_name;
    std::vector<std::unique_ptr<CStairSegment>> m_segments;
    CStairDefinition* m_owner;
    int32_t m_breakRule = 0;
    uint8_t m_inside = 0;
    uint8_t m_draw = DRAW_ALWAYS;
    int32_t m_id;
};

// The bound of LINECOUNT of contours, lines of travel and railings.
inline constexpr int32_t kMaxStairLines = 10000;

// Reads the name, id and segment count that open a contour's or a line of travel's binary
// record. A count beyond the bound, or beyond what the bytes left can hold (a segment takes at
// least its five integers), marks the file damaged.
bool ReadStairChainHead(ZEL_FILE& file, std::string& name, int32_t& id, int32_t& count);
