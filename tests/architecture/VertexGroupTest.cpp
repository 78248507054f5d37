// Vertex-group trees and named point records: file round trips, normals, transforms, copies.

#include "architecture/NamedPointsRec.h"
#include "architecture/VertexGroup.h"
#include "stair/FreePointArray.h"

#include "../model/ZelTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Builds a group whose visible flags match its points in number, for the tests to hang into trees.
std::unique_ptr<CVertexGroup> Group(std::vector<POINT3D> points, int32_t colour)
{
    auto g = std::make_unique<CVertexGroup>();
    // Sizes the visible flags along with the points. The count is read here because the next
    // statement moves the vector away, and assigning points alone would leave visible empty.
    g->AddPoints(int(points.size()));
    g->points = std::move(points);
    g->colour = colour;
    return g;
}

} // namespace

TEST(VertexGroupTest, NewGroupAndAddedPoints)
{
    CVertexGroup g;
    EXPECT_EQ(g.texture, "");
    EXPECT_EQ(g.GetPointCount(), 0);
    EXPECT_EQ(g.normal.x, 1.0);
    EXPECT_EQ(g.colour, 5);
    EXPECT_EQ(g.groupNumber, 0);
    EXPECT_EQ(g.planLines + g.show3D + g.sectionFlag, 3);
    EXPECT_EQ(g.materialFlag, 0);
    g.AddPoints(2);
    // Clearing a flag between the two AddPoints calls shows that growth keeps the flags already
    // there and gives a 1 only to the new point.
    g.visible[1] = 0;
    g.AddPoints(1);
    EXPECT_EQ(g.visible, (std::vector<uint8_t>{1, 0, 1}));
    EXPECT_TRUE(g.points[2].x == 0 && g.points[2].y == 0 && g.points[2].z == 0);
}

// The root's fields are set away from their starting values, so a field that comes back as in a
// new group was not stored, and one that comes back as set here was.
TEST(VertexGroupTest, TreeRoundTripKeepsShapeAndResetsWhatIsNotStored)
{
    auto root = Group({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}, 7);
    root->visible = {1, 0, 1};
    root->normal = {0, -1, 0};
    root->texture = "tahta.bmp";
    root->groupNumber = 4;
    root->show3D = 0;
    root->materialFlag = 1;
    root->sectionFlag = 0;
    root->planLines = 0;
    auto child = Group({{0.2, 0, 0.2}, {0.4, 0, 0.2}, {0.4, 0, 0.4}}, 8);
    child->AddChild(Group({{0.3, 0, 0.3}}, 9));
    root->AddChild(std::move(child));
    // A child without points checks that a count of zero is written and read without shifting what
    // follows.
    root->AddChild(Group({}, 10));

    const std::vector<uint8_t> body = WrittenBody([&](ZEL_FILE& f) { root->Write(f); });
    ZEL_FILE reader = ReaderOver(body);
    auto back = CVertexGroup::Read(reader);
    ASSERT_TRUE(back);
    // Nothing may be left over: Read has to consume exactly the bytes that Write produced for the
    // whole tree.
    EXPECT_EQ(reader.BytesLeft(), 0u);
    EXPECT_EQ(back->points.size(), 3u);
    EXPECT_EQ(back->points[2].z, 1.0);
    EXPECT_EQ(back->visible, root->visible);
    EXPECT_EQ(back->normal.y, -1.0);
    EXPECT_EQ(back->colour, 7);
    ASSERT_EQ(back->children.size(), 2u);
    ASSERT_EQ(back->children[0]->children.size(), 1u);
    EXPECT_EQ(back->children[0]->colour, 8);
    EXPECT_EQ(back->children[0]->children[0]->colour, 9);
    // 0.3 has no exact binary form, so exact equality holds only if the coordinate keeps its full
    // double precision.
    EXPECT_EQ(back->children[0]->children[0]->points[0].x, 0.3);
    EXPECT_EQ(back->children[1]->GetPointCount(), 0);
    EXPECT_EQ(back->texture, "");
    EXPECT_EQ(back->groupNumber, 0);
    EXPECT_EQ(back->planLines, 1);
    EXPECT_EQ(back->show3D, 1);
    EXPECT_EQ(back->materialFlag, 0);
    EXPECT_EQ(back->sectionFlag, 1);
    // Written again, the same bytes.
    EXPECT_EQ(WrittenBody([&](ZEL_FILE& f) { back->Write(f); }), body);
}

// The expected normal is the unit cross product of point 1 and the first usable later point, both
// taken from point 0. In the collinear row (2, 0, 0) is skipped and (1, 0, 0) x (2, 0, 1) gives
// (0, -1, 0).
TEST(VertexGroupTest, NormalFromTheFirstPointOffTheLineOfTheFirstTwo)
{
    struct CASE {
        const char* what;
        std::vector<POINT3D> points;
        POINT3D normal;
    } cases[] = {
        {"a triangle in z = 0", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 0, 1}},
        {"turned the other way", {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 0, -1}},
        {"collinear third point passed over", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0, 1}}, {0, -1, 0}},
        {"third point on point 1 passed over", {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, -1, 0}},
        {"three equal points keep the normal", {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, {1, 0, 0}},
        {"all on one line keep the normal", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}}, {1, 0, 0}},
        {"two points keep the normal", {{0, 0, 0}, {0, 1, 0}}, {1, 0, 0}},
        {"a small face", {{0, 0, 0}, {0.01, 0, 0}, {0.01, 0, 0.01}}, {0, -1, 0}},
    };
    for (const CASE& c : cases) {
        // Each row gets a new group, whose normal starts as (1, 0, 0); the rows that keep the
        // normal expect that value.
        CVertexGroup g;
        g.points = c.points;
        g.ComputeNormal();
        EXPECT_NEAR(g.normal.x, c.normal.x, 1e-12) << c.what;
        EXPECT_NEAR(g.normal.y, c.normal.y, 1e-12) << c.what;
        EXPECT_NEAR(g.normal.z, c.normal.z, 1e-12) << c.what;
    }
}

TEST(VertexGroupTest, TransformMovesOnlyTheGroupsOwnPoints)
{
    auto g = Group({{1, 0, 0}, {0, 1, 0}}, 1);
    g->normal = {0, 0, 1};
    g->AddChild(Group({{1, 1, 1}}, 2));
    CMatrix4 m;
    // The turn applies before the shift: (1, 0, 0) goes to (0, 1, 0) and then to (10, 1, 0). The
    // other order would give (0, 11, 0).
    m.RotateZDegrees(90);
    m.Translate(10, 0, 0);
    g->Transform(&m);
    EXPECT_NEAR(g->points[0].x, 10, 1e-9);
    EXPECT_NEAR(g->points[0].y, 1, 1e-9);
    EXPECT_NEAR(g->points[1].x, 9, 1e-9);
    EXPECT_EQ(g->children[0]->points[0].x, 1.0);
    EXPECT_EQ(g->normal.z, 1.0);
    // A null matrix is accepted and leaves the points where they are.
    g->Transform(nullptr);
    EXPECT_NEAR(g->points[0].x, 10, 1e-9);
}

TEST(VertexGroupTest, CloneIsDeepAndFreeTreeEmptiesIt)
{
    auto g = Group({{1, 2, 3}}, 4);
    g->texture = "t";
    g->groupNumber = 6;
    g->materialFlag = 1;
    g->AddChild(Group({{5, 5, 5}}, 2));
    auto copy = g->Clone();
    // Changed in the source after cloning; a copy that shared its children would show 0 instead of
    // 5.
    g->children[0]->points[0].x = 0;
    EXPECT_EQ(copy->children[0]->points[0].x, 5.0);
    EXPECT_EQ(copy->texture, "t");
    EXPECT_EQ(copy->groupNumber, 6);
    EXPECT_EQ(copy->materialFlag, 1);
    copy->FreeTree();
    EXPECT_TRUE(copy->points.empty() && copy->visible.empty() && copy->children.empty());
}

TEST(VertexGroupTest, NamedPointsRoundTripExtentsAndFree)
{
    NAMED_POINTS_REC rec;
    rec.firstName = "KASA";
    rec.secondName = "Profil";
    rec.value = 0.06;
    // Each point supplies a different part of the box: the first xmin, the second xmax and ymin,
    // the third ymax.
    rec.points = {{-0.03, 0}, {0.03, -0.06}, {0, 0.01}};
    const std::vector<uint8_t> body = WrittenBody([&](ZEL_FILE& f) { rec.Write(f); });
    // The second name comes first.
    EXPECT_EQ(body[5], 'P');
    ZEL_FILE reader = ReaderOver(body);
    NAMED_POINTS_REC back;
    ASSERT_TRUE(back.Read(reader));
    EXPECT_EQ(back.firstName, "KASA");
    EXPECT_EQ(back.secondName, "Profil");
    EXPECT_EQ(back.value, 0.06);
    EXPECT_EQ(back.GetPointCount(), 3);
    BOX2D box;
    back.Clone()->GetExtents(box);
    EXPECT_EQ(box.xmin, -0.03);
    EXPECT_EQ(box.ymin, -0.06);
    EXPECT_EQ(box.xmax, 0.03);
    EXPECT_EQ(box.ymax, 0.01);
    FreePointArray(back.points);
    EXPECT_EQ(back.GetPointCount(), 0);
    // The box still holds the earlier extents, so this also shows that GetExtents resets it.
    // Without points it stays inverted, with each minimum above its maximum.
    back.GetExtents(box);
    EXPECT_EQ(box.xmin, 1.7e200);
    EXPECT_EQ(box.ymax, -1.7e200);
}
