#pragma once
// CCoveringFaceGrid: the projected faces of a section run that can hide a piece on their own
// (seen face-on, convex, without holes), in a grid over the drawing, each cell's faces nearest
// first. It tells whether one of them lies in front of a whole piece, so that the piece can go
// before it is split: on deep plans most pieces are covered by the front row.

#include "geometry/Records.h"

#include <cstdint>
#include <vector>

class CFaceModel;
struct FACE_POLYGON;
struct SECTION_EDGE;

class CCoveringFaceGrid {
public:
    // The model's faces after projection.
    explicit CCoveringFaceGrid(const CFaceModel& model);

    int32_t FaceCount() const { return int32_t(m_faces.size()); }
    // The cell entries of all faces: a few per face whatever the faces' sizes.
    int64_t EntryCount() const { return int64_t(m_entries.size()); }
    // One face covers the piece from end to end and lies nearer than it all along by more than
    // the hiding tolerance: every part the piece could be split into would be hidden.
    bool Covers(const SECTION_EDGE& edge) const;

private:
    struct FACE {
        const FACE_POLYGON* face;
        BOX2D box;
        double nearest;
        // +1 for counter-clockwise outlines, -1 for clockwise ones.
        double turn;
    };

    // ring: room for the outline without its repeated points, kept from face to face.
    static bool ConvexTurn(const std::vector<POINT2D>& points, std::vector<POINT2D>& ring,
                           double& turn);
    bool CoversPoint(const FACE& face, const POINT2D& point, double depth) const;
    int32_t CellOf(const POINT2D& point) const;

    std::vector<FACE> m_faces;
    BOX2D m_box{};
    double m_cellWidth = 1.0, m_cellHeight = 1.0;
    int32_t m_columns = 0, m_rows = 0;
    // Cell c's faces are m_entries[m_starts[c] .. m_starts[c + 1]), nearest first.
    std::vector<int32_t> m_starts;
    std::vector<int32_t> m_entries;
};
