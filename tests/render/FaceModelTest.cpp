/*
 * Exercises the face model: groups that own polygons, the lift added to heights as geometry
 * enters, and the helpers that turn segments, bars and story objects into faces. Most cases open a
 * group first, since new faces go to the current one, then read vertices back through the pointers
 * the add calls return. Heights are given relative to the lift, so expected z values are the given
 * ones plus whatever lift is set. The last two cases also change program-wide state, the class
 * registry and the current project, and put it back before they end.
 */
#include "render/FaceModel.h"

#include "model/DrawWnd.h"
#include "model/ObjectFactory.h"
#include "model/Project.h"
#include "render/RenderTestSupport.h"

#include <gtest/gtest.h>

namespace {

void ExpectPoint(const POINT3D& p, double x, double y, double z)
{
    EXPECT_NEAR(p.x, x, 1e-12);
    EXPECT_NEAR(p.y, y, 1e-12);
    EXPECT_NEAR(p.z, z, 1e-12);
}

TEST(FaceModel, NewGroupAndFaceStartFromTheirDefaults)
{
    CFaceModel model;
    FACE_GROUP* group = model.BeginGroup();
    EXPECT_EQ(group, model.GetCurrentGroup());
    EXPECT_EQ(group->hatchKind, FACE_STYLE_NONE);
    EXPECT_EQ(group->jointClass, FACE_STYLE_NONE);
    EXPECT_TRUE(group->texture.empty());
    // An inverted box contains no point, so a group without faces claims no extent.
    EXPECT_GT(group->box.xmin, group->box.xmax);
    // A long name is cut rather than refused: 80 characters go in, 63 stay.
    group->SetTexture(std::string(80, 'a'));
    EXPECT_EQ(group->texture.size(), 63u);

    auto face = NewFacePolygon(3);
    EXPECT_EQ(face->VertexCount(), 3);
    EXPECT_EQ(std::vector<uint8_t>(face->edgeVisible.begin(), face->edgeVisible.end()),
              (std::vector<uint8_t>{1, 1, 1}));
    // Zero stands for no id yet; faces the model builds itself come out with a nonzero one.
    EXPECT_EQ(face->id, 0);
    EXPECT_EQ(face->makesSection, 1);
    EXPECT_EQ(face->dominantAxis, 3);
    // The visibility flags must grow along with the vertices, one flag per edge, also when the
    // polygon starts empty.
    auto grown = NewFacePolygon(0);
    grown->AppendVertex({1.0, 2.0, 3.0});
    EXPECT_EQ(grown->VertexCount(), 1);
    EXPECT_EQ(grown->edgeVisible.size(), 1u);
}

TEST(FaceModel, QuadsRunBottomThenTopAndTakeTheLift)
{
    CFaceModel model;
    model.SetLift(3.0);      // the story
    model.RaiseLift(0.5);    // the object's own elevation
    model.BeginGroup();
    const FACE_POLYGON* quad = model.AddVerticalQuad({0.0, 0.0}, {2.0, 0.0}, 0.0, 1.0);
    ASSERT_EQ(quad->VertexCount(), 4);
    // The two lifts add up to 3.5, so heights 0 and 1 become 3.5 and 4.5. The order is start and
    // end along the bottom, then back from end to start along the top.
    ExpectPoint(quad->vertices[0], 0.0, 0.0, 3.5);
    ExpectPoint(quad->vertices[1], 2.0, 0.0, 3.5);
    ExpectPoint(quad->vertices[2], 2.0, 0.0, 4.5);
    ExpectPoint(quad->vertices[3], 0.0, 0.0, 4.5);
    // Heights come in pairs, bottom and top at the start, then at the end: 0.5 and 2.0 at the end
    // rise by 3.5 to 4.0 and 5.5, and the start's top 1.0 to 4.5.
    const FACE_POLYGON* sloped = model.AddSlopedQuad({0.0, 0.0}, {1.0, 0.0}, 0.0, 1.0, 0.5, 2.0);
    ExpectPoint(sloped->vertices[1], 1.0, 0.0, 4.0);
    ExpectPoint(sloped->vertices[2], 1.0, 0.0, 5.5);
    ExpectPoint(sloped->vertices[3], 0.0, 0.0, 4.5);

    // Without lifting a face keeps its z; a hole given without the model stays unlifted.
    auto flat = NewFacePolygon(1);
    flat->vertices[0] = {0.0, 0.0, 1.0};
    // The model takes ownership here, so the face is reached only through the returned pointer
    // from now on.
    FACE_POLYGON* kept = model.AddFace(std::move(flat), false);
    EXPECT_DOUBLE_EQ(kept->vertices[0].z, 1.0);
    auto hole = NewFaceOutline(1);
    hole->points[0] = {0.0, 0.0, 1.0};
    kept->AddHole(std::move(hole), nullptr);
    auto lifted = NewFaceOutline(1);
    // Its point is left at z 0, so the 3.5 read below is purely the model's lift.
    kept->AddHole(std::move(lifted), &model);
    EXPECT_DOUBLE_EQ(kept->holes[0]->points[0].z, 1.0);
    EXPECT_DOUBLE_EQ(kept->holes[1]->points[0].z, 3.5);
    EXPECT_EQ(kept->holes[1]->owner, kept);
    EXPECT_EQ(kept->group, model.GetCurrentGroup());
}

TEST(FaceModel, IdsAreUniqueUnlessGivenAndAGroupKeepsItsFaces)
{
    CFaceModel model;
    FACE_GROUP* first = model.BeginGroup();
    const FACE_POLYGON* a = model.AddVerticalQuad({0.0, 0.0}, {1.0, 0.0}, 0.0, 1.0);
    // Passing an id makes this face share it, so two faces can count as one; without it the next
    // face gets a fresh id.
    const FACE_POLYGON* b = model.AddVerticalQuad({1.0, 0.0}, {2.0, 0.0}, 0.0, 1.0, a->id);
    const FACE_POLYGON* c = model.AddVerticalQuad({2.0, 0.0}, {3.0, 0.0}, 0.0, 1.0);
    EXPECT_EQ(a->id, b->id);
    EXPECT_NE(a->id, c->id);
    EXPECT_NE(a->id, 0);
    model.BeginGroup();
    // Adding to an earlier group must not make it current: the first group reaches four faces
    // while the new one stays empty.
    const FACE_POLYGON* d = model.AddFaceToGroup(NewFacePolygon(3), first);
    EXPECT_EQ(d->group, first);
    EXPECT_EQ(first->FaceCount(), 4);
    EXPECT_NE(model.GetCurrentGroup(), first);
    EXPECT_EQ(model.GetCurrentGroup()->FaceCount(), 0);
}

TEST(FaceModel, LinesAndBarsAreLifted)
{
    CFaceModel model;
    model.SetLift(2.0);
    // Loose lines need no open group, as they are kept apart from the faces.
    model.AddLine3D({{0.0, 0.0, 0.0}, {1.0, 0.0, 1.0}});
    ASSERT_EQ(model.ExtraLines().size(), 1u);
    EXPECT_DOUBLE_EQ(model.ExtraLines()[0].start.z, 2.0);
    EXPECT_DOUBLE_EQ(model.ExtraLines()[0].end.z, 3.0);

    model.BeginGroup();
    // The bar is centred on its axis and hangs down from the lift: width 0.2 gives y from -0.1 to
    // 0.1, depth 0.3 gives z from 1.7 to 2.0.
    model.AddBars({{{0.0, 0.0}, {4.0, 0.0}}}, 0.2, 0.3);
    const FACE_GROUP& group = *model.GetCurrentGroup();
    ASSERT_EQ(group.FaceCount(), 6);   // four sides, top, bottom
    double ymin = 1e9, ymax = -1e9, zmin = 1e9, zmax = -1e9;
    for (const auto& face : group.faces)
        for (const POINT3D& p : face->vertices) {
            ymin = std::min(ymin, p.y);
            ymax = std::max(ymax, p.y);
            zmin = std::min(zmin, p.z);
            zmax = std::max(zmax, p.z);
        }
    EXPECT_NEAR(ymin, -0.1, 1e-12);
    EXPECT_NEAR(ymax, 0.1, 1e-12);
    EXPECT_NEAR(zmin, 1.7, 1e-12);
    EXPECT_NEAR(zmax, 2.0, 1e-12);
}

// A slab stand-in whose rib reference line is the x axis.
constexpr int32_t kRibCode = 7;
bool XAxisReference(const CDrawObject&, int, SEGMENT2D* line)
{
    line->Set(0.0, 0.0, 1.0, 0.0);
    return true;
}

TEST(FaceModel, GridBarsFillTheOutlineOnTheSidesItReaches)
{
    // The registry outlives this test, so an existing entry is copied by value before it is
    // replaced; the pointer later only tells whether there was one to restore.
    const OBJECT_CLASS_REGISTRATION* old = FindObjectClass(kRibCode);
    const OBJECT_CLASS_REGISTRATION previous = old ? *old : OBJECT_CLASS_REGISTRATION{};
    // Static because the registration stores just a pointer to these fields.
    static OBJECT_FIELDS fields;
    fields.ribReferenceLine = &XAxisReference;
    OBJECT_CLASS_REGISTRATION registration;
    registration.typeCode = kRibCode;
    registration.className = "CRibTest";
    registration.fields = &fields;
    RegisterObjectClass(registration);

    CSolidTestObject slab(nullptr);
    slab.SetType(kRibCode);
    // 0 <= y <= 2.1: wholly above the reference line.
    for (auto [x, y] : {std::pair{0.0, 0.0}, {5.0, 0.0}, {5.0, 2.1}, {0.0, 2.1}})
        slab.AppendVertex(x, y, 0.0);
    CFaceModel model;
    model.BeginGroup();
    // Ribs 0.1 wide every 0.6 + 0.1, the first 0.3 from the line: centres 0.35, 1.05, 1.75.
    model.AddGridBars(slab, 0, 0.3, 0.6, 0.1, 0.25);
    const FACE_GROUP& group = *model.GetCurrentGroup();
    // A fourth rib would start at 2.4, past the outline's 2.1, and nothing lies below the line, so
    // three ribs of six faces remain.
    EXPECT_EQ(group.FaceCount(), 3 * 6);
    // A step that does not advance adds nothing.
    CFaceModel stuck;
    // A gap of -0.1 plus the width 0.1 makes a step of zero, which would repeat the same rib
    // without end.
    stuck.AddGridBars(slab, 0, 0.3, -0.1, 0.1, 0.25);
    EXPECT_EQ(stuck.GroupCount(), 0);

    if (old)
        RegisterObjectClass(previous);
    else
        UnregisterObjectClass(kRibCode);
}

TEST(FaceModel, CollectStoryRestoresTheLiftAndKeepsToTheSourceWindow)
{
    CProject project;
    SetCurrentProject(&project);
    CDrawWnd window(nullptr, 0, "plan");
    CDrawWnd other(nullptr, 0, "other");
    auto* raised = new CSolidTestObject(&window);
    raised->SetElevation(0.5);
    raised->SetId(1);
    window.GetObjects().Add(raised);
    auto* second = new CSolidTestObject(&window);
    second->SetId(2);
    window.GetObjects().Add(second);

    SECTION_LINE line;
    line.settings.fill(1);
    line.settings[SectionSwitch::AllStories] = 0;
    line.settings[SectionSwitch::OnlySelected] = 0;
    CFaceModel model(&line);
    model.SetSourceWindow(&window);
    model.SetLift(3.0);
    // With AllStories off, a window other than the source contributes nothing, not even an empty
    // group.
    model.CollectStory(&other);
    EXPECT_EQ(model.GroupCount(), 0);
    model.CollectStory(&window);
    EXPECT_EQ(model.GroupCount(), 2);
    EXPECT_DOUBLE_EQ(raised->liftSeen, 3.5);
    // The first object's 0.5 must be taken off again before the second is built, otherwise 3.5
    // would show here too.
    EXPECT_DOUBLE_EQ(second->liftSeen, 3.0);
    EXPECT_DOUBLE_EQ(model.GetLift(), 3.0);

    // Only selected objects: nothing is selected, nothing comes.
    line.settings[SectionSwitch::OnlySelected] = 1;
    CFaceModel selectedOnly(&line);
    selectedOnly.CollectStory(&window);
    EXPECT_EQ(selectedOnly.GroupCount(), 0);
    // The project is a local, so the global pointer is cleared before it goes out of scope.
    SetCurrentProject(nullptr);
}

} // namespace
