#pragma once
// The 3D faces a stair definition generates, and the builders that append them: vertical
// quads, horizontal polygons, 3D polygons (split into triangles when not planar, or kept
// whole) and the empty faces that separate groups.

#include "geometry/Records.h"

#include <cstdint>
#include <string>
#include <vector>

class CStairDefinition;
struct PROFILE2D;

struct STAIR_FACE {
    std::vector<POINT3D> vertices;
    // One per edge; edge i runs from vertex i to vertex i + 1, the last back to vertex 0.
    std::vector<uint8_t> edges;
    int32_t colour = 0;
    // 1 for faces built from a point list, 0 for quads, triangles and group markers.
    uint8_t polygon = 0;
    std::string material;
};

void AddStairVerticalQuad(CStairDefinition& definition, const POINT2D& p1, const POINT2D& p2,
                          const uint8_t edges[4], double z1, double z2, double h1, double h2,
                          int32_t colour, const std::string& material);
void AddStairVerticalRect(CStairDefinition& definition, const POINT2D& p1, const POINT2D& p2,
                          const uint8_t edges[4], double z, double h, int32_t colour,
                          const std::string& material);
// A horizontal polygon at height z; a point equal to the next one (the last to the first) is
// dropped with its edge.
void AddStairPolygon(CStairDefinition& definition, const POINT2D* points, int count,
                     const uint8_t* edges, double z, int32_t colour, const std::string& material);
void AddStairQuad(CStairDefinition& definition, const POINT2D points[4], const uint8_t edges[4],
                  double z, int32_t colour, const std::string& material);
void AddStairTriangle(CStairDefinition& definition, const POINT2D points[3], const uint8_t edges[3],
                      double z, int32_t colour, const std::string& material);
void AddStairPolygon3D(CStairDefinition& definition, const POINT3D* points, int count,
                       const uint8_t* edges, int32_t colour, const std::string& material);
// One face when planar, else a fan of triangles from vertex 0; the number of faces added, and
// when asked the indexes of the new faces in the definition's list.
int AddStairPolygon3DSplit(CStairDefinition& definition, const POINT3D* points, int count,
                           const uint8_t* edges, int32_t colour, const std::string& material,
                           std::vector<size_t>* newFaces = nullptr);
// One face, planar or not.
void AddStairPolygon3DWhole(CStairDefinition& definition, const POINT3D* points, int count,
                            const uint8_t* edges, int32_t colour, const std::string& material);
void AddStairFaceGroup(CStairDefinition& definition);

// A turned baluster revolved from the definition's baluster profile in the sectors, its top at
// the point, height high; nothing for a profile without points or without height.
void BuildBaluster3D(CStairDefinition& definition, const POINT3D& top, double height, int sectors);
