// The roof in 3D: faces, raised copies, fascia and gutter in the render scene; faces and
// fascia in the section face model; what the scene and the model receive is read back from
// them.

#include "RoofTestSupport.h"

#include "geometry/ColorPalette.h"
#include "geometry/Tolerance.h"
#include "render/FaceModel.h"
#include "render/Renderer.h"

namespace {

double Tan(double degrees)
{
    return std::tan(degrees * kDegToRad);
}

class Roof3DTest : public RoofTest {
protected:
    // A 10 x 10 roof at 30 degrees, 0.2 thick at elevation 3, with a gutter 0.1 wide and high.
    std::unique_ptr<CRoof> Square()
    {
        auto roof = MakeRoof(Rectangle(0, 0, 10, 10), {30});
        roof->SetThickness(0.2);
        roof->SetElevation(3.0);
        roof->SetColour(5);
        roof->SetRoofTexture("kiremit.bmp");
        roof->SetGutterTexture("oluk.bmp");
        roof->SetGutterFlag(1);
        roof->SetGutterWidth(0.1);
        roof->SetGutterHeight(0.1);
        roof->SetGutterColour(9);
        return roof;
    }
    static std::vector<const RENDER_POLYGON*> Polygons(const CRenderer& scene)
    {
        return ScenePolygons(scene);
    }
    static std::vector<const FACE_POLYGON*> Faces(const CFaceModel& model)
    {
        std::vector<const FACE_POLYGON*> all;
        for (const auto& group : model.Groups())
            for (const auto& f : group->faces)
                all.push_back(f.get());
        return all;
    }
};

void ExpectPoint(const POINT3D& p, double x, double y, double z)
{
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
    EXPECT_NEAR(p.z, z, 1e-9);
}

} // namespace

TEST_F(Roof3DTest, RenderSceneGetsGutterFasciaFacesAndRaisedCopies)
{
    auto roof = Square();
    CRenderer scene(CRenderer::KIND_OPENGL, "test");
    scene.SetLift(1.0);   // the story's level
    roof->AddRenderMesh(&scene);
    EXPECT_DOUBLE_EQ(scene.GetLift(), 4.0);   // raised by the elevation; the caller restores it
    ASSERT_EQ(scene.Stories().size(), 1u);
    ASSERT_EQ(scene.Stories()[0]->groups.size(), 1u);
    EXPECT_EQ(scene.Stories()[0]->groups[0]->closed, 0);
    const auto polygons = Polygons(scene);
    // The gutter (inner wall, outer wall, bottom per edge), then per edge the fascia, the
    // face and its raised copy.
    ASSERT_EQ(polygons.size(), 4u * 3 + 4u * 3);

    // The gutter round edge 0: its inner wall 0.01 and its outer wall 0.11 outside the eave,
    // from 0.01 below the fascia's top down by the gutter height.
    const double lift = 4.0;
    const RENDER_POLYGON& inner = *polygons[0];
    ASSERT_EQ(inner.VertexCount(), 4);
    // Each ring segment runs from its corner with the previous edge to that with the next.
    ExpectPoint(inner.vertices[0], -0.01, -0.01, lift + 0.09);
    ExpectPoint(inner.vertices[1], 10.01, -0.01, lift + 0.09);
    ExpectPoint(inner.vertices[2], 10.01, -0.01, lift + 0.19);
    EXPECT_EQ(inner.textureName, "oluk.bmp");
    const RENDER_POLYGON& outer = *polygons[1];
    ExpectPoint(outer.vertices[0], -0.11, -0.11, lift + 0.09);
    ExpectPoint(outer.vertices[1], 10.11, -0.11, lift + 0.09);
    const RENDER_POLYGON& bottom = *polygons[2];
    ASSERT_EQ(bottom.VertexCount(), 4);
    ExpectPoint(bottom.vertices[0], -0.01, -0.01, lift + 0.09);
    ExpectPoint(bottom.vertices[1], 10.01, -0.01, lift + 0.09);
    ExpectPoint(bottom.vertices[2], 10.11, -0.11, lift + 0.09);
    ExpectPoint(bottom.vertices[3], -0.11, -0.11, lift + 0.09);
    uint8_t r, g, b;
    ColorIndexToRGB(9, r, g, b);
    EXPECT_EQ(bottom.red, r);
    EXPECT_EQ(bottom.green, g);
    EXPECT_EQ(bottom.blue, b);
    // Round the corner the rings are the square grown by 0.01 and 0.11.
    ExpectPoint(polygons[3]->vertices[0], 10.01, -0.01, lift + 0.09);
    ExpectPoint(polygons[3]->vertices[1], 10.01, 10.01, lift + 0.09);
    ExpectPoint(polygons[4]->vertices[1], 10.11, 10.11, lift + 0.09);

    // Edge 0: the fascia from the eave up to the slab's top, the face up to the apex, and the
    // face raised by the thickness.
    const RENDER_POLYGON& fascia = *polygons[12];
    ExpectPoint(fascia.vertices[0], 0, 0, lift);
    ExpectPoint(fascia.vertices[1], 10, 0, lift);
    ExpectPoint(fascia.vertices[2], 10, 0, lift + 0.2);
    EXPECT_EQ(fascia.textureName, "kiremit.bmp");
    const RENDER_POLYGON& face = *polygons[13];
    ASSERT_EQ(face.VertexCount(), 3);
    const double apex = lift + 5 * Tan(30);
    ExpectPoint(face.vertices[0], 5, 5, apex);
    ExpectPoint(face.vertices[1], 10, 0, lift);
    ExpectPoint(face.vertices[2], 0, 0, lift);
    ColorIndexToRGB(5, r, g, b);
    EXPECT_EQ(face.red, r);
    EXPECT_EQ(face.textureAxesGiven, 1);
    ExpectPoint(face.TextureAxes().origin, 0, 0, lift);
    ExpectPoint(face.TextureAxes().u, 10, 0, 0);
    const RENDER_POLYGON& raised = *polygons[14];
    ASSERT_EQ(raised.VertexCount(), 3);
    ExpectPoint(raised.vertices[0], 5, 5, apex + 0.2);
    ExpectPoint(raised.vertices[2], 0, 0, lift + 0.2);
    ExpectPoint(raised.TextureAxes().origin, 0, 0, lift);
}

TEST_F(Roof3DTest, ThicknessSlopeGutterAndSelectionDecideWhatIsAdded)
{
    struct Case {
        const char* name;
        double thickness;
        uint8_t gutter;
        double firstSlope;
        bool selectedOnly;
        bool selected;
        size_t polygons;
    };
    const Case cases[] = {
        {"thick, gutter", 0.2, 1, 30, false, false, 12 + 12},
        {"no gutter", 0.2, 0, 30, false, false, 12},
        // One polygon per face and fascia quads of no height.
        {"thickness 0", 0.0, 0, 30, false, false, 8},
        {"within 1e-7 of no thickness", 1e-8, 0, 30, false, false, 8},
        {"selected only, not selected", 0.2, 1, 30, true, false, 0},
        {"selected only, selected", 0.2, 1, 30, true, true, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto roof = MakeRoof(Rectangle(0, 0, 12, 8), {c.firstSlope, 30});
        roof->SetThickness(c.thickness);
        roof->SetGutterFlag(c.gutter);
        if (c.selected)
            roof->SetFlags(OBJF_SELECTED, true);
        CRenderer scene(CRenderer::KIND_RAY_TRACE, "test");
        scene.SetSelectedOnly(c.selectedOnly);
        roof->AddRenderMesh(&scene);
        const auto polygons = Polygons(scene);
        EXPECT_EQ(polygons.size(), c.polygons);
        // The fascia of a slab without thickness has no height.
        if (c.thickness <= 1e-7) {
            for (const POINT3D& p : polygons[0]->vertices)
                EXPECT_NEAR(p.z, roof->GetElevation(), 1e-7);
        }
    }
}

TEST_F(Roof3DTest, VerticalFaceGetsNoRaisedCopy)
{
    // The slope is read when the face is given: a face within 9.1e-6 of vertical is a wall of
    // its own and is not doubled.
    struct Case {
        double slope;
        size_t polygons;
    };
    for (const Case c : {Case{90.0, 1}, Case{90.000009, 1}, Case{89.999991, 1}, Case{90.00001, 2},
                         Case{30.0, 2}}) {
        SCOPED_TRACE(c.slope);
        auto roof = MakeRoof(Rectangle(0, 0, 12, 8), {30});
        roof->SetThickness(0.2);
        roof->GetEdge(1).slope = c.slope;
        CRenderer scene(CRenderer::KIND_OPENGL, "test");
        roof->GetEdge(1).AddRenderFace(&scene);
        EXPECT_EQ(Polygons(scene).size(), c.polygons);
        CFaceModel model;
        roof->GetEdge(1).AddSectionFace(&model);
        EXPECT_EQ(Faces(model).size(), c.polygons);
    }
    // A roof whose edge is generated at 90 degrees runs; its face need not close.
    auto upright = MakeRoof(Rectangle(0, 0, 12, 8), {90, 30});
    CRenderer scene(CRenderer::KIND_OPENGL, "test");
    upright->AddRenderMesh(&scene);
    EXPECT_GE(Polygons(scene).size(), 4u + 4u * 3);
}

TEST_F(Roof3DTest, FaceThatDoesNotCloseIsLeftOut)
{
    // A face whose lines were broken after generation (the top face of the T without its
    // ridge): every other face and all the fascia are still there.
    auto roof = MakeRoof(TOutline(), {30});
    roof->GetEdge(4).faceLines.pop_back();
    roof->SetGutterFlag(0);
    CRenderer scene(CRenderer::KIND_OPENGL, "test");
    roof->AddRenderMesh(&scene);
    EXPECT_EQ(Polygons(scene).size(), 8u + 7u * 2);
    CFaceModel model;
    roof->AddSectionFaces(&model);
    EXPECT_EQ(Faces(model).size(), 8u + 7u * 2);
}

TEST_F(Roof3DTest, SectionModelGetsFacesAndFasciaButNoGutter)
{
    auto roof = Square();
    CFaceModel model;
    model.SetLift(1.0);
    roof->AddSectionFaces(&model);
    EXPECT_DOUBLE_EQ(model.GetLift(), 4.0);
    ASSERT_EQ(model.GroupCount(), 1);
    const FACE_GROUP& group = *model.Groups()[0];
    EXPECT_EQ(group.texture, "kiremit.bmp");
    EXPECT_EQ(group.hatchKind, 21);
    const auto faces = Faces(model);
    // Per edge the face, its raised copy and the fascia; the gutter is not cut.
    ASSERT_EQ(faces.size(), 12u);
    const double lift = 4.0;
    ASSERT_EQ(faces[0]->VertexCount(), 3);
    ExpectPoint(faces[0]->vertices[0], 5, 5, lift + 5 * Tan(30));
    ExpectPoint(faces[1]->vertices[0], 5, 5, lift + 5 * Tan(30) + 0.2);
    ASSERT_EQ(faces[2]->VertexCount(), 4);
    ExpectPoint(faces[2]->vertices[0], 0, 0, lift);
    ExpectPoint(faces[2]->vertices[2], 10, 0, lift + 0.2);
    EXPECT_NE(faces[0]->id, faces[2]->id);

    // A section whose settings leave roofs out gets nothing.
    SECTION_LINE line;
    line.points = {{-1, 5}, {11, 5}};
    CFaceModel without(&line);
    roof->AddSectionFaces(&without);
    EXPECT_EQ(without.GroupCount(), 0);
    line.settings[SectionSwitch::Roofs] = 1;
    CFaceModel with(&line);
    roof->AddSectionFaces(&with);
    EXPECT_EQ(Faces(with).size(), 12u);
}
