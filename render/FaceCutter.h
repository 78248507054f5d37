#pragma once
// CFaceCutter: cuts one face of a section run at the cutting legs of the section line. The
// part of the face beyond the cut is kept as new faces of the same group (the source face
// leaves further work); where the face meets a cutting leg the new edge is hidden and, for a
// face that makes section, recorded as a cut segment of its group. Works in section
// coordinates, where cutting legs run along x and jogs along y.
//
// Also the other cuts of phase 1: loose lines shortened to the cut, and the cut segments that
// run up the jogs of a stepped line.

#include "geometry/Records.h"

#include <cstdint>
#include <vector>

class CSectionJob;
struct FACE_GROUP;
struct FACE_POLYGON;

class CFaceCutter {
public:
    CFaceCutter(CSectionJob& job, FACE_POLYGON& face);

    // Leaves a face that lies wholly beyond the cut as it is; otherwise adds its pieces beyond
    // the cut to its group and gives it id -1.
    void Run();
    const std::vector<FACE_POLYGON*>& NewFaces() const { return m_newFaces; }

    // A corner of the face being cut with the kind of the edge that leaves it.
    struct CUT_POINT {
        POINT3D point;
        uint8_t edge = 1;   // EDGE_HIDDEN, EDGE_SHOWN, EDGE_ON_LEG or EDGE_ON_JOG
    };
    enum : uint8_t { EDGE_HIDDEN = 0, EDGE_SHOWN = 1, EDGE_ON_LEG = 2, EDGE_ON_JOG = 3 };

private:
    struct Leg {
        double x0, x1, y;
    };
    bool LiesBeyond() const;
    void AddCutSegments();
    std::vector<CUT_POINT> OutlineWithCutHoles();
    std::vector<std::vector<CUT_POINT>> ClipNonVertical(const std::vector<CUT_POINT>& outline);
    std::vector<std::vector<CUT_POINT>> ClipVertical(const std::vector<CUT_POINT>& outline);
    void SplitJogEdges(std::vector<CUT_POINT>& piece) const;
    void AddPiece(std::vector<CUT_POINT> piece);
    void AssignHoles();
    void CutFaceLines();

    CSectionJob& m_job;
    FACE_POLYGON& m_face;
    std::vector<Leg> m_legs;
    std::vector<int> m_uncutHoles;
    std::vector<FACE_POLYGON*> m_newFaces;
};

// Shortens a loose line to the part beyond the cut; false when nothing of it stays.
bool CutExtraLine(const CSectionJob& job, SEGMENT3D& line);
// For every inner point of the section line, the vertical line through it meets the group's
// faces; the hits, taken in pairs from below, become cut segments of the group.
void AddJogCutSegments(const CSectionJob& job, FACE_GROUP& group);
// The face's vertices (or points) seen along its dominant axis.
std::vector<POINT2D> ProjectOnDominantPlane(const POINT3D* points, int count, int axis);
