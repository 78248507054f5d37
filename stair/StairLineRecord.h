#pragma once
// The part that contour segments, line-of-travel segments and railing lines share: a chain of
// node ids with a segment kind, read from one "LINE" line of a template and kept in project
// files as kind, degree, samples and the counted ids. Contour segments run through primary
// nodes, the others through secondary nodes.

#include "stair/StairSegmentGeometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CStairDefinition;
class USTAIR_FILE;
class ZEL_FILE;

class CStairLineRecord {
public:
    // Bounds of a record read from a file.
    static constexpr int32_t kMaxSamples = 10000;

    CStairLineRecord(CStairDefinition& owner, bool primaryNodes);
    virtual ~CStairLineRecord() = default;

    int32_t GetKind() const { return m_kind; }
    int32_t GetDegree() const { return m_degree; }
    int32_t GetSamples() const { return m_samples; }
    const std::vector<int32_t>& GetNodeIds() const { return m_nodeIds; }
    int32_t GetAreaId() const { return m_areaId; }
    void SetAreaId(int32_t id) { m_areaId = id; }
    void SetShape(int32_t kind, int32_t degree, int32_t samples, std::vector<int32_t> nodeIds);

    // The geometry from the nodes' current positions.
    CStairSegmentGeometry Geometry() const;
    double GetLength() const { return Geometry().GetLength(); }
    bool PointAt(double s, POINT2D& point) const { return Geometry().PointAt(s, point); }
    double DirectionAt(double s) const { return Geometry().DirectionAt(s); }
    bool GetArc(ARC_RECORD& arc, bool& reversed) const { return Geometry().GetArc(arc, reversed); }
    std::unique_ptr<BSPLINE> BuildSpline() const { return Geometry().BuildSpline(); }
    void AppendPoints(std::vector<POINT2D>& points, bool withStart, bool straightOnly) const
    {
        Geometry().AppendPoints(points, withStart, straightOnly);
    }

protected:
    // Reads the "LINE" line and returns its value: the node list, the kind and its integers.
    // A spline of more than 80 nodes or with samples outside 1..kMaxSamples fails the read.
    std::string ReadLine(USTAIR_FILE& reader);
    // "LINE=" with the node names, " | " and the kind word (with " | degree | samples").
    void FormatLine(std::string& out) const;
    void WriteShape(ZEL_FILE& file) const;
    bool ReadShape(ZEL_FILE& file);
    void CopyShape(const CStairLineRecord& other);

    CStairDefinition* m_owner;

private:
    bool m_primaryNodes;
    int32_t m_kind = 0;
    int32_t m_degree = 0;
    int32_t m_samples = 0;
    std::vector<int32_t> m_nodeIds;
    int32_t m_areaId = 0;
};
