#pragma once
// CCurve: a smooth drafting curve (type 41) along or through its clicked points, the
// vertices in click order with one joint slot per vertex. Four kinds: open and closed
// Bezier (the clicks are the control polygon, the second click the end of the curve), open
// and closed NURBS (a degree-2 B-spline through the clicks). The curve keeps a polyline of
// samples that every drawing rebuilds from the vertices; it is never stored. Binary record
// only, no GPD2 block.
//
// A committed curve has 3 to 30 vertices (29 for a closed Bezier curve, whose control
// polygon closes with the first vertex again); a record read with another count is brought
// into that range.

#include "drafting/PrimitiveObjects.h"

#include <memory>
#include <string>
#include <vector>

enum : int32_t {
    CURVE_BEZIER = 100,
    CURVE_NURBS = 101,
    CURVE_CLOSED_BEZIER = 102,
    CURVE_CLOSED_NURBS = 103,
};

class CCurve : public CPrimitiveObject {
public:
    static constexpr int kMinVertices = 3;
    static constexpr int kSamplesPerSpan = 10;
    // The most vertices a curve of the kind may have.
    static int MaxVertices(int32_t kind);
    // Whether a curve of the kind with n vertices may be committed.
    static bool IsVertexCountAllowed(int32_t kind, int n);

    // A new curve with two vertices at the origin and two empty joint slots (the command
    // adds a vertex and a slot per click), the primitive defaults and draw priority 2.
    CCurve(CDrawWnd* window, int32_t kind);
    CCurve(ZEL_FILE& file, CDrawWnd* window);
    static std::unique_ptr<CDrawObject> ReadFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                     int32_t typeCode);

    // The joint at vertex i, found or made, stored in slot i and made active so that it
    // shows while the curve is drawn; the curve is not attached.
    CNode* ConnectVertexToNode(int i);
    // True when the point differs from the last clicked vertex (the one before the vertex
    // that follows the cursor).
    bool DiffersFromLastPoint(double x, double y) const;

    // Rebuild the samples from the vertices; Resample picks the one of the kind.
    void SampleBezier();
    void SampleClosedBezier();
    void SampleNurbs();
    void SampleClosedNurbs();
    void Resample();
    // A polyline through the window's current device in the named line type; the dash
    // pattern runs on across the corners. Nothing for "NULL".
    void DrawPolylineInLineType(const POINT2D* points, int count, const std::string& name) const;

    int32_t GetKind() const { return m_kind; }
    const std::vector<POINT2D>& GetSamples() const { return m_samples; }
    int32_t GetSampleCount() const { return m_sampleCount; }

    void Draw() override;
    void DrawRubberBand() override;
    void DrawGrips() override;
    std::unique_ptr<CDrawObject> Clone() const override;
    void FollowNodes() override;
    void ConnectRestored() override;
    void ConnectToNodes() override;
    void ConnectNew() override;
    void Reconnect() override;
    void Rejoin() override;
    void Write(ZEL_FILE* file, GPD_FILE* text) const override;

private:
    // The Bezier control polygon: P0, P2 ... P(n-1), P1, without a last vertex that repeats
    // the one before it.
    std::vector<POINT2D> BezierPolygon() const;
    // Sets the samples to count points of the Bezier curve of the polygon (none when the
    // polygon cannot make one).
    void SampleBezierPolygon(const std::vector<POINT2D>& polygon, int count);
    // The NURBS samples; closed adds the closing point.
    void SampleInterpolated(bool closed);
    void ClearSamples();

    int32_t m_kind = CURVE_BEZIER;
    std::vector<POINT2D> m_samples;
    int32_t m_sampleCount = 0;
    int32_t m_samplesPerSpan = kSamplesPerSpan;
};
