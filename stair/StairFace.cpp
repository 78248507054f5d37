#include "stair/StairFace.h"

#include "geometry/PlanRoutines.h"
#include "geometry/Tolerance.h"
#include "stair/Profile2D.h"
#include "stair/StairDefinition.h"

#include <cmath>

namespace {

constexpr double kDegreesToRadians = 0.017453292519943295;

void AddFace(CStairDefinition& definition, std::vector<POINT3D> vertices, std::vector<uint8_t> edges,
             int32_t colour, uint8_t polygon, const std::string& material)
{
    // Bounded output: a template's counts cannot make a stair exhaust memory.
    if (definition.Faces().size() >= CStairDefinition::kMaxFaces)
        return;
    STAIR_FACE face;
    face.vertices = std::move(vertices);
    face.edges = std::move(edges);
    face.colour = colour;
    face.polygon = polygon;
    face.material = material;
    definition.Faces().push_back(std::move(face));
}

} // namespace

void AddStairVerticalQuad(CStairDefinition& definition, const POINT2D& p1, const POINT2D& p2,
                          const uint8_t edges[4], double z1, double z2, double h1, double h2,
                          int32_t colour, const std::string& material)
{
    AddFace(definition,
            {{p1.x, p1.y, z1}, {p2.x, p2.y, z2}, {p2.x, p2.y, z2 + h2}, {p1.x, p1.y, z1 + h1}},
            {edges[0], edges[1], edges[2], edges[3]}, colour, 0, material);
}

void AddStairVerticalRect(CStairDefinition& definition, const POINT2D& p1, const POINT2D& p2,
                          const uint8_t edges[4], double z, double h, int32_t colour,
                          const std::string& material)
{
    AddStairVerticalQuad(definition, p1, p2, edges, z, z, h, h, colour, material);
}

void AddStairPolygon(CStairDefinition& definition, const POINT2D* points, int count,
                     const uint8_t* edges, double z, int32_t colour, const std::string& material)
{
    std::vector<POINT3D> vertices;
    std::vector<uint8_t> flags;
    for (int i = 0; i < count; ++i) {
        if (PointsEqual2D(points[i], points[(i + 1) % count]))
            continue;
        vertices.push_back(POINT3D{points[i].x, points[i].y, z});
        flags.push_back(edges[i]);
    }
    AddFace(definition, std::move(vertices), std::move(flags), colour, 1, material);
}

void AddStairQuad(CStairDefinition& definition, const POINT2D points[4], const uint8_t edges[4],
                  double z, int32_t colour, const std::string& material)
{
    AddStairPolygon(definition, points, 4, edges, z, colour, material);
}

void AddStairTriangle(CStairDefinition& definition, const POINT2D points[3], const uint8_t edges[3],
                      double z, int32_t colour, const std::string& material)
{
    AddStairPolygon(definition, points, 3, edges, z, colour, material);
}

void AddStairPolygon3D(CStairDefinition& definition, const POINT3D* points, int count,
                       const uint8_t* edges, int32_t colour, const std::string& material)
{
    std::vector<POINT3D> vertices;
    std::vector<uint8_t> flags;
    for (int i = 0; i < count; ++i) {
        if (PointsEqual3D(points[i], points[(i + 1) % count]))
            continue;
        vertices.push_back(points[i]);
        flags.push_back(edges[i]);
    }
    AddFace(definition, std::move(vertices), std::move(flags), colour, 1, material);
}

int AddStairPolygon3DSplit(CStairDefinition& definition, const POINT3D* points, int count,
                           const uint8_t* edges, int32_t colour, const std::string& material,
                           std::vector<size_t>* newFaces)
{
    const size_t before = definition.Faces().size();
    const auto noteNew = [&] {
        if (newFaces)
            for (size_t i = before; i < definition.Faces().size(); ++i)
                newFaces->push_back(i);
    };
    if (count < 3 || ArePointsCoplanar(points, count)) {
        AddStairPolygon3D(definition, points, count, edges, colour, material);
        noteNew();
        return 1;
    }
    const int triangles = count - 2;
    for (int i = 0; i < triangles; ++i) {
        const uint8_t first = i == 0 ? edges[0] : 0;
        const uint8_t closing = i == triangles - 1 ? edges[count - 1] : 0;
        AddFace(definition, {points[0], points[i + 1], points[i + 2]},
                {first, edges[i + 1], closing}, colour, 0, material);
    }
    noteNew();
    return triangles;
}

void AddStairPolygon3DWhole(CStairDefinition& definition, const POINT3D* points, int count,
                            const uint8_t* edges, int32_t colour, const std::string& material)
{
    if (ArePointsCoplanar(points, count)) {
        AddStairPolygon3D(definition, points, count, edges, colour, material);
        return;
    }
    AddFace(definition, std::vector<POINT3D>(points, points + count),
            std::vector<uint8_t>(edges, edges + count), colour, 1, material);
}

void AddStairFaceGroup(CStairDefinition& definition)
{
    AddFace(definition, {}, {}, 0, 0, std::string());
}

void BuildBaluster3D(CStairDefinition& definition, const POINT3D& top, double height, int sectors)
{
    const auto& profile = definition.GetBalusterPoints();
    if (!profile || profile->empty() || sectors <= 0)
        return;
    PROFILE2D shape{*profile};
    const BOX2D box = shape.GetBounds(false);
    // A flat profile has no height to scale to the baluster's.
    if (box.ymax - box.ymin <= 1e-12)
        return;
    const double s = height / (box.ymax - box.ymin);
    AddStairFaceGroup(definition);
    const std::vector<POINT2D>& p = shape.points;
    const uint8_t visible[4] = {1, 1, 1, 1};
    const std::string& material = definition.GetTexture(CStairDefinition::kBalusterTexture);
    for (int k = 0; k < sectors; ++k) {
        const double a = k * 360.0 / sectors * kDegreesToRadians;
        const double b = (k + 1) * 360.0 / sectors * kDegreesToRadians;
        for (size_t i = 0; i + 1 < p.size(); ++i) {
            const POINT3D quad[4] = {
                {std::cos(a) * p[i].x, std::sin(a) * p[i].x, s * p[i].y},
                {std::cos(b) * p[i].x, std::sin(b) * p[i].x, s * p[i].y},
                {std::cos(b) * p[i + 1].x, std::sin(b) * p[i + 1].x, s * p[i + 1].y},
                {std::cos(a) * p[i + 1].x, std::sin(a) * p[i + 1].x, s * p[i + 1].y},
            };
            POINT3D moved[4];
            for (int j = 0; j < 4; ++j)
                moved[j].Set(quad[j].x + top.x, quad[j].y + top.y, quad[j].z + top.z - height);
            AddStairPolygon3D(definition, moved, 4, visible, 5, material);
        }
    }
}
