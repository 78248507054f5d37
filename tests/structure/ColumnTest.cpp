// The column: its outline from the section, its labels, what it draws in each working mode,
// its faces, its records in both file formats and the question before a footing is erased.

#include "structure/StructureTestSupport.h"

#include "model/GpdFile.h"
#include "model/Node.h"
#include "model/ObjectClassification.h"
#include "model/ObjectFactory.h"
#include "model/ObjectFields.h"
#include "model/ZelTestSupport.h"
#include "platform/LittleEndian.h"
#include "platform/ModalDriver.h"
#include "render/FaceModel.h"
#include "render/Renderer.h"
#include "support/FormatTestSupport.h"

#include <cmath>

namespace {

using Points = std::vector<POINT2D>;

// An ASSERT leaves just this helper, not the calling test. That is enough here, as the count has
// to match before the loop indexes the expected points.
void ExpectVertices(const CDrawObject& object, const Points& expected)
{
    ASSERT_EQ(object.GetVertexCount(), int(expected.size()));
    for (int i = 0; i < object.GetVertexCount(); ++i) {
        EXPECT_NEAR(object.X(i), expected[size_t(i)].x, 1e-9) << "vertex " << i;
        EXPECT_NEAR(object.Y(i), expected[size_t(i)].y, 1e-9) << "vertex " << i;
    }
}

class ColumnTest : public StructureTest {};

TEST_F(ColumnTest, OutlineFollowsSectionJointAndAngle)
{
    struct Case {
        double x, y, xLength, yLength, deltaX, deltaY, angle;
        Points vertices;
    };
    // deltaX is the distance from the left edge to the joint and deltaY that from the top edge, so
    // the first vertex lies at (x - deltaX, y + deltaY) before turning. The order is upper left,
    // upper right, lower right, lower left. In the turned case the upper right corner (0.5, 0)
    // becomes (0, 0.5) and lands at (1, 1.5).
    const Case cases[] = {
        // The joint at the upper left corner.
        {0, 0, 0.5, 0.25, 0, 0, 0, {{0, 0}, {0.5, 0}, {0.5, -0.25}, {0, -0.25}}},
        // The joint at the centre.
        {0, 0, 0.5, 0.25, 0.25, 0.125, 0,
         {{-0.25, 0.125}, {0.25, 0.125}, {0.25, -0.125}, {-0.25, -0.125}}},
        // Turned by 90 degrees about a joint at (1, 1).
        {1, 1, 0.5, 0.25, 0, 0, 90, {{1, 1}, {1, 1.5}, {1.25, 1.5}, {1.25, 1}}},
        // An angle within 1e-7 of zero turns nothing.
        {2, 0, 0.4, 0.4, 0.2, 0.2, 5e-8, {{1.8, 0.2}, {2.2, 0.2}, {2.2, -0.2}, {1.8, -0.2}}},
    };
    for (const Case& c : cases) {
        CColumn& column = MakeColumn(c.x, c.y, c.xLength, c.yLength, c.deltaX, c.deltaY, c.angle);
        ExpectVertices(column, c.vertices);
        // The origin is the joint itself, whatever the deltas and the angle are.
        EXPECT_POINT(column.GetOrigin(), c.x, c.y);
    }

    // A polygon section: one vertex per point around the joint; the vertices follow the
    // joint when it moves.
    CColumn& triangle = MakeColumn(5, 5);
    triangle.SetPolygonSection({{0, 0}, {1, 0}, {0, 1}}, false);
    ExpectVertices(triangle, {{5, 5}, {6, 5}, {5, 6}});
    // Moving the node does not move the column by itself; FollowNodes rebuilds the vertices from
    // the node's new position.
    triangle.GetNode(0)->SetPosition(7, 5);
    triangle.FollowNodes();
    ExpectVertices(triangle, {{7, 5}, {8, 5}, {7, 6}});

    // Without its joint a column keeps its place: the centroid becomes its position.
    CColumn& loose = MakeColumn(10, 0, 0.4, 0.4, 0.2, 0.2);
    // The column is detached and given a node id that no node has, so Rejoin cannot find a joint.
    // The outline built so far runs from 9.8 to 10.2, hence the centroid at 10. The new width then
    // starts at 10 - 0.2 and ends at 10.4.
    loose.GetNode(0)->Detach(loose);
    loose.SetNodeId(0, 999);
    loose.SetXLength(0.6);
    loose.Rejoin();
    EXPECT_POINT(loose.GetOrigin(), 10, 0);
    EXPECT_NEAR(loose.X(1), 10.4, 1e-9);
}

// A column is a duplicate by its insertion point, which need not lie in its section: the
// look-up through the set's kept boxes finds it there, and where it moved to.
TEST_F(ColumnTest, DuplicateIsFoundByAnInsertionPointOutsideTheSection)
{
    MakeColumn(0, 0).UpdateExtents();
    CColumn& off = MakeColumn(3, 3, 0.4, 0.4, -2, -2);   // the section 2 units off its joint
    // With deltas of -2 the upper left corner is at (3 + 2, 3 - 2) = (5, 1), and the section of
    // 0.4 ends at (5.4, 0.6). The insertion point (3, 3) is well outside this box.
    off.SetBox({5, 0.6, 5.4, 1});                        // what it draws: the section alone
    // Runs two look-ups that must agree: the column's own search and the general one over the
    // window. The twin is never added to the window, so it cannot be found as its own duplicate.
    auto twinAt = [&](POINT2D at) {
        CColumn twin(window);
        twin.SetOrigin(at);
        CDrawObject* byKind = twin.FindDuplicate(window);
        EXPECT_EQ(FindDuplicateObject(twin, *window), byKind) << at.x << ", " << at.y;
        return byKind;
    };
    EXPECT_EQ(twinAt({3, 3}), &off);
    EXPECT_EQ(twinAt({3, 3.5}), nullptr);
    // After each change of place the new point must match and the old one must not, which would
    // fail if the look-up kept a stale position.
    off.Move(10, 0, false);
    EXPECT_EQ(twinAt({13, 3}), &off);
    EXPECT_EQ(twinAt({3, 3}), nullptr);
    const POINT2D centre{13, 0};
    off.Rotate(std::acos(-1.0), &centre);
    // Half a turn about (13, 0) takes (13, 3) to (13, -3). The test asks at the column's own
    // origin because the rotation may leave a rounding remainder.
    EXPECT_EQ(twinAt({off.GetOrigin().x, off.GetOrigin().y}), &off);
    EXPECT_EQ(twinAt({13, 3}), nullptr);
    off.SetOrigin({-40, 7});
    EXPECT_EQ(twinAt({-40, 7}), &off);
}

TEST_F(ColumnTest, RejoinSizesTheVerticesToTheSection)
{
    // A column from a model file starts with one vertex.
    CColumn column(window);
    ASSERT_EQ(column.GetVertexCount(), 1);
    column.SetOrigin({1, 2});
    // Rejoin brings the single vertex up to the four of a rectangle. The two section setters below
    // adjust the count by themselves, upwards to 5 and back down to 4.
    column.Rejoin();
    EXPECT_EQ(column.GetVertexCount(), 4);
    column.SetPolygonSection({{0, 0}, {1, 0}, {1, 1}, {0.5, 1.5}, {0, 1}}, false);
    EXPECT_EQ(column.GetVertexCount(), 5);
    column.SetRectangle(0.3, 0.3, 0, 0);
    EXPECT_EQ(column.GetVertexCount(), 4);
}

TEST_F(ColumnTest, LabelsStandBesideTheTwoTopCorners)
{
    struct Case {
        double angle;
        POINT2D name, size;
    };
    // The name goes 0.4 to the left of the left top corner and the size 0.05 to the right of the
    // right one, both 0.05 higher. Without turning, the corners (0, 0) and (0.5, 0) give (-0.4,
    // 0.05) and (0.55, 0.05).
    const Case cases[] = {
        {0, {-0.4, 0.05}, {0.55, 0.05}},
        // Turned by 90: the former upper right (0, 0.5) and lower right (0.25, 0.5) corners
        // are the highest; the first in vertex order is the top one and the left one.
        {90, {-0.4, 0.55}, {0.3, 0.55}},
        // Turned by 180: the former lower corners are the highest.
        {180, {-0.9, 0.3}, {0.05, 0.3}},
    };
    for (const Case& c : cases) {
        CColumn& column = MakeColumn(0, 0, 0.5, 0.25, 0, 0, c.angle);
        SCOPED_TRACE(c.angle);
        EXPECT_POINT(column.GetNameLabelPoint(), c.name.x, c.name.y);
        EXPECT_POINT(column.GetSizeLabelPoint(), c.size.x, c.size.y);
    }
    // Equal heights and equal x: the second one found is the left one.
    CColumn& thin = MakeColumn(3, 0);
    thin.SetPolygonSection({{0, 0}, {0, 0}, {0, -1}}, false);
    // The label points are computed on regeneration, so a changed section needs one before they
    // are read.
    thin.Regenerate();
    EXPECT_POINT(thin.GetNameLabelPoint(), 3 - 0.4, 0.05);

    // The text gives x before y, whichever is longer, in whole centimetres. Halves round away from
    // zero: 12.5 becomes 13 and -12.5 becomes -13, while 0.4 becomes 0.
    const std::pair<POINT2D, const char*> sizes[] = {
        {{0.5, 0.25}, "50/25"}, {{0.125, 0.375}, "13/38"}, {{-0.125, 0.004}, "-13/0"},
        {{0.0, 1.0}, "0/100"},
    };
    for (const auto& [sides, text] : sizes) {
        CColumn& column = MakeColumn(9, 9, sides.x, sides.y);
        EXPECT_EQ(column.GetSizeText(), text);
    }
}

TEST_F(ColumnTest, DrawingFollowsTheWorkingModeAndTheSwitches)
{
    CColumn& column = MakeColumn(0, 0);
    const int32_t arrowColour = window->GetStructureDisplay().directionArrowColour;
    // Counts the lines recorded since the last Clear, so the device has to be cleared before each
    // drawing that is to be counted.
    auto linesInColour = [this](int32_t colour) {
        int n = 0;
        for (const RECORDED_CALL& call : device.CallsOf("DrawSolidLine"))
            n += call.penColour == colour ? 1 : 0;
        return n;
    };

    project.SetWorkingMode(CProject::MODE_FORMWORK);
    device.Clear();
    column.Draw();
    const auto fills = device.CallsOf("FillPatternPolygon");
    ASSERT_EQ(fills.size(), 1u);
    // The first eight numbers are the four vertices. The last two, 2 and 7 here, are the ones that
    // change to the background colour once the hatch is switched off.
    EXPECT_EQ(fills[0].args, (std::vector<double>{0, 0, 0.5, 0, 0.5, -0.25, 0, -0.25, 25047, 2, 7}));
    EXPECT_EQ(linesInColour(176), 4);
    EXPECT_EQ(linesInColour(230), 0);   // no plaster in the formwork plan
    const auto texts = device.CallsOf("DrawText");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "S1");
    // The labels are drawn at the points computed on regeneration, with the name before the size.
    EXPECT_EQ(texts[0].args[0], -0.4);
    EXPECT_EQ(texts[0].args[4], 235);
    EXPECT_EQ(texts[1].text, "50/25");
    EXPECT_EQ(texts[1].args[0], 0.55);
    const auto lines = device.CallsOf("DrawSolidLine");
    ASSERT_GE(lines.size(), 3u);
    // The shaft runs from the joint to 0.2 beyond the right edge at 0.5, followed by two barbs
    // going back 0.08 and 0.06 to either side.
    const std::vector<std::vector<double>> arrow = {
        {0, 0, 0.7, 0}, {0.7, 0, 0.62, 0.06}, {0.7, 0, 0.62, -0.06}};
    for (size_t i = 0; i < 3; ++i) {
        // The arrow is taken from the end of the list, because it is drawn after the outline.
        const RECORDED_CALL& line = lines[lines.size() - 3 + i];
        EXPECT_EQ(line.penColour, arrowColour);
        for (size_t k = 0; k < 4; ++k)
            EXPECT_NEAR(line.args[k], arrow[i][k], 1e-12);
    }

    project.SetWorkingMode(CProject::MODE_ARCHITECTURAL);
    device.Clear();
    column.Draw();
    EXPECT_EQ(linesInColour(230), 4);   // the plaster outline
    // The architectural plan shows the plaster but no labels, the reverse of the formwork plan.
    EXPECT_EQ(device.Count("DrawText"), 0);

    // Plaster off: built, not drawn.
    column.SetFlags2(OBJF2_PLASTER, false);
    // The outline is rebuilt with the flag already off, which shows that the flag controls the
    // drawing and not the construction.
    column.Regenerate();
    EXPECT_EQ(column.GetPlasterOutline().size(), 4u);
    device.Clear();
    column.Draw();
    EXPECT_EQ(linesInColour(230), 0);

    // Hatch switched off: the section is painted over in the background colour.
    window->GetStructureDisplay().columnHatch = 0;
    // These switches belong to the window, not to the column, and they stay off for the rest of
    // the test.
    window->GetStructureDisplay().columnDirections = 0;
    device.Clear();
    column.Draw();
    const int32_t background = window->GetBackgroundColour();
    const auto plain = device.CallsOf("FillPatternPolygon");
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].args[9], background);
    EXPECT_EQ(plain[0].args[10], background);
    EXPECT_EQ(linesInColour(arrowColour), 0);

    // A polygon column has no size label; its name is drawn in the formwork plan.
    project.SetWorkingMode(CProject::MODE_FORMWORK);
    CColumn& polygon = MakeColumn(4, 0);
    polygon.SetPolygonSection({{0, 0}, {1, 0}, {0, 1}}, false);
    polygon.Regenerate();
    device.Clear();
    polygon.Draw();
    // A rectangle would give two texts here, the name and the size.
    ASSERT_EQ(device.Count("DrawText"), 1);
    EXPECT_EQ(device.CallsOf("DrawText")[0].text, "S1");

    // A measuring device gets the filled area and no details.
    CRecordingOutputDevice measuring(nullptr, DEVICE_PICK, true);
    window->SetOutputDevice(&measuring);
    column.Draw();
    // The recording device is put back before the checks, because the measuring one is a local
    // object and the window must not keep a pointer to it.
    window->SetOutputDevice(&device);
    EXPECT_EQ(measuring.Count("FillPolygon"), 1);
    EXPECT_EQ(measuring.Count("FillPatternPolygon"), 0);
    EXPECT_EQ(measuring.Count("DrawText"), 0);
}

TEST_F(ColumnTest, PlasterOutlineLiesOutsideByThicknessAndGap)
{
    CColumn& column = MakeColumn(0, 0, 0.5, 0.25, 0.25, 0.125);
    const std::vector<POINT2D>& plaster = column.GetPlasterPolygon();
    ASSERT_EQ(plaster.size(), 4u);
    // Plaster thickness plus a small gap. The section is centred on its joint, so its edges at
    // -0.25 and 0.25 move out to -0.2751 and 0.2751.
    const double d = 0.025 + 0.0001;
    double xmin = 1e9, xmax = -1e9;
    for (const POINT2D& p : plaster) {
        xmin = std::min(xmin, p.x);
        xmax = std::max(xmax, p.x);
    }
    EXPECT_NEAR(xmin, -0.25 - d, 1e-12);
    EXPECT_NEAR(xmax, 0.25 + d, 1e-12);
}

TEST_F(ColumnTest, LoadDefaultsTakesPlasterThicknessOnlyWithPlasterOn)
{
    // The record acts as a view of the settings, not as a copy: columns built below see what is
    // written through it, and it later shows what StoreDefaults has written.
    CRawRecord record = TheSettings().Record(COLUMN_DEFAULTS);
    record.SetDouble(ColumnField::PlasterThickness, 0.03);
    for (uint8_t on : {uint8_t(1), uint8_t(0)}) {
        record.SetByte(ColumnField::PlasterOn, on);
        CColumn column(window);
        // With plaster off the thickness is 0 although the record still holds 0.03.
        EXPECT_DOUBLE_EQ(column.GetPlasterThickness(), on ? 0.03 : 0.0);
        EXPECT_EQ(column.HasFlags2(OBJF2_PLASTER), on != 0);
        // The default growth flags: +x and -y.
        EXPECT_TRUE(column.HasFlags2(OBJF2_COL_PX_ENABLED));
        EXPECT_TRUE(column.HasFlags2(OBJF2_COL_NY_ENABLED));
        EXPECT_FALSE(column.HasFlags2(OBJF2_COL_NX_ENABLED));
    }
    // StoreDefaults writes the column back; a new column takes it.
    CColumn& column = MakeColumn(0, 0, 0.6, 0.3, 0.1, 0.05);
    column.SetTexture("beton.bmp");
    column.StoreDefaults();
    CColumn fresh(window);
    EXPECT_EQ(fresh.GetTexture(), "beton.bmp");
    // The same record now gives the length of the stored column, which confirms that StoreDefaults
    // wrote to the settings.
    EXPECT_EQ(record.GetDouble(ColumnField::XLength), 0.6);
    EXPECT_EQ(fresh.GetName(), "S1");
    // The name does not come from the stored defaults. It is the letter S followed by the window's
    // column counter, so 7 gives "S7".
    window->SetNamingCounter(COUNTER_COLUMN, 7);
    EXPECT_EQ(CColumn(window).GetName(), "S7");
}

TEST_F(ColumnTest, RegisteredWithItsFieldsAndGpdBlock)
{
    const OBJECT_CLASS_REGISTRATION* registration = FindObjectClass(OBJ_COLUMN);
    ASSERT_NE(registration, nullptr);
    EXPECT_STREQ(registration->className, "CColumn");
    EXPECT_NE(FindGpdCreator("COLUMN"), nullptr);
    CColumn& column = MakeColumn(2, 3, 1.4, 0.2);
    EXPECT_POINT(GetInsertionPoint(column), 2, 3);
    ASSERT_NE(registration->fields->isWallLike, nullptr);
    EXPECT_TRUE(registration->fields->isWallLike(column));    // 1.4 = 7 x 0.2
    // 1.39 is 6.95 times 0.2. The ratio 7 still counts as a wall and anything below it does not.
    column.SetXLength(1.39);
    EXPECT_FALSE(column.IsWallLike());
    // Compares addresses: the registered function must hand out the column's own outline, not a
    // copy of it.
    EXPECT_EQ(registration->plasterOutline(column), &column.GetPlasterOutline());
    EXPECT_EQ(GetGpdKeyword(column), "COLUMN");
}

TEST_F(ColumnTest, FacesAndRenderMeshRiseFromElevationToStoryTop)
{
    story->SetHeight(2.8);
    CColumn& column = MakeColumn(0, 0);
    column.SetElevation(0.2);
    column.SetUpperElevation(0.3);
    column.SetTexture("beton.bmp");
    // The lower elevation shortens the column and the upper one lengthens it beyond the story: 2.8
    // - 0.2 + 0.3 = 2.9.
    EXPECT_NEAR(column.GetHeight(), 2.9, 1e-12);

    CFaceModel model;
    // The lift is added to every height: the bottom is at 3.0 + 0.2 = 3.2 and the top at 3.0 + 2.8
    // + 0.3 = 6.1.
    model.SetLift(3.0);
    column.AddSectionFaces(&model);
    ASSERT_EQ(model.GroupCount(), 1);
    const FACE_GROUP& group = *model.Groups()[0];
    EXPECT_EQ(group.hatchKind, 10);
    EXPECT_EQ(group.jointClass, 10);
    EXPECT_EQ(group.texture, "beton.bmp");
    // Four sides come first, then the bottom at index 4 and the top at index 5.
    ASSERT_EQ(group.FaceCount(), 6);
    double zmin = 1e9, zmax = -1e9;
    for (const auto& face : group.faces)
        for (const POINT3D& p : face->vertices) {
            zmin = std::min(zmin, p.z);
            zmax = std::max(zmax, p.z);
        }
    EXPECT_NEAR(zmin, 3.2, 1e-12);
    EXPECT_NEAR(zmax, 6.1, 1e-12);
    EXPECT_EQ(group.faces[4]->VertexCount(), 4);   // bottom, then top

    // A section that leaves out columns gets no group.
    SECTION_LINE line;
    // All switches are on except the one for columns, so nothing else can be the cause of the
    // missing group.
    line.settings.fill(1);
    line.settings[SectionSwitch::Columns] = 0;
    CFaceModel without(&line);
    column.AddSectionFaces(&without);
    EXPECT_EQ(without.GroupCount(), 0);

    struct Case {
        int32_t kind;
        bool selectedOnly;
        int polygons;
    };
    for (const Case c : {Case{CRenderer::KIND_OPENGL, false, 6}, Case{CRenderer::KIND_RAY_TRACE, false, 6},
                         Case{CRenderer::KIND_PERSPECTIVE, false, 4},
                         Case{CRenderer::KIND_OPENGL, true, 0}}) {
        CRenderer scene(c.kind, "t");
        // The column is not selected, so a scene limited to selected objects must stay empty.
        scene.SetSelectedOnly(c.selectedOnly);
        scene.SetLift(3.0);
        column.AddRenderMesh(&scene);
        int count = 0;
        double lowest = 1e9;
        for (const auto& s : scene.Stories())
            for (const auto& g : s->groups)
                for (const auto& p : g->polygons) {
                    ++count;
                    for (const POINT3D& v : p->vertices)
                        lowest = std::min(lowest, v.z);
                    EXPECT_EQ(p->textureName, "beton.bmp");
                }
        EXPECT_EQ(count, c.polygons) << c.kind;
        if (count > 0) {
            // The mesh starts 0.0003 above the 3.2 of the section faces. The check is skipped for
            // an empty scene, where lowest still has its starting value.
            EXPECT_NEAR(lowest, 3.2003, 1e-12);
        }
    }
}

// The binary record of a column, field by field, from its base record on.
std::vector<uint8_t> ColumnRecord(const std::vector<uint8_t>& base, int32_t type,
                                  const std::vector<POINT2D>& points, uint8_t reservedFill)
{
    const LOGFONT font;
    const auto fontBytes = font.ToBytes();
    CByteBuilder b;
    // The tests for damaged records patch values by their distance from the end of the base
    // record: the type takes bytes 0 to 3, the x offset starts at 4, the x length at 20 and the
    // origin at 36. Changing the order here shifts all of those.
    b.Append(base).Int(type).Double(0.1).Double(0.05).Double(0.5).Double(0.25);
    b.Double(3).Double(4);             // origin
    b.Double(-1).Double(-2).Double(-3).Double(-4);   // label points
    b.Append({fontBytes.begin(), fontBytes.end()}).Double(0.125).Int(235);
    b.Append({fontBytes.begin(), fontBytes.end()}).Double(0.125).Int(235);
    // The first value is the name label offset, at byte 228: 84 bytes before the fonts, then twice
    // a font of 60 bytes with a double and an int.
    b.Double(0.4).Double(0.05).Double(0.05).Double(0.05);
    b.Int(176).Int(2).Int(7).Int(25047).String("beton.bmp").Double(0.3).Double(0.025).Int(230);
    // The record carries no point count of its own. The number of points has to match the vertex
    // count in the base record.
    for (const POINT2D& p : points)
        b.Double(p.x).Double(p.y);
    // The three reserved blocks get different fill values, so that exchanging them would be
    // noticed. Together they are 672 + 56 + 32 = 760 bytes.
    b.Append(std::vector<uint8_t>(672, reservedFill));
    b.Append(std::vector<uint8_t>(56, uint8_t(reservedFill + 1)));
    b.Append(std::vector<uint8_t>(32, uint8_t(reservedFill + 2)));
    return b.bytes;
}

TEST_F(ColumnTest, BinaryRecordsRoundTripWithTheirReservedParts)
{
    CColumn column(window);
    column.SetId(12);
    for (int32_t type : {0, 1}) {
        const std::vector<POINT2D> points =
            type == 1 ? std::vector<POINT2D>{{0, 0}, {0.3, 0}, {0.3, 0.3}} : std::vector<POINT2D>{};
        // A polygon is read with as many points as the base record has vertices, so the column
        // gets three vertices before its base is written.
        if (type == 1) {
            column.RemoveVertices(column.GetVertexCount());
            column.AddVertices(3);
        }
        const auto base = WrittenBody([&](ZEL_FILE& f) { column.WriteBase(f); });
        const auto bytes = ColumnRecord(base, type, points, 9);
        ZEL_FILE in = ReaderOver(bytes);
        auto read = CColumn::ReadFromFile(in, window, OBJ_COLUMN);
        ASSERT_NE(read, nullptr) << type;
        // Reading must use up the record exactly, since whatever follows in a file starts at the
        // next byte.
        EXPECT_EQ(in.BytesLeft(), 0u);
        auto& back = static_cast<CColumn&>(*read);
        EXPECT_EQ(back.GetTexture(), "beton.bmp");
        EXPECT_EQ(back.GetReservedTable()[0], 9);
        EXPECT_EQ(back.GetPolygonPoints().size(), points.size());
        // Writing the column back must give the same bytes, including the label points and the
        // reserved blocks.
        EXPECT_EQ(WrittenBody([&](ZEL_FILE& f) { back.Write(&f, nullptr); }), bytes) << type;
        // The clone carries everything but the label points, which the next regeneration
        // computes anyway.
        auto clone = back.Clone();
        const auto cloned = WrittenBody([&](ZEL_FILE& f) { clone->Write(&f, nullptr); });
        EXPECT_EQ(cloned.size(), bytes.size());
        // Just the last 760 bytes, the reserved blocks, are compared, because the label points
        // further ahead differ in the clone.
        EXPECT_TRUE(std::equal(bytes.end() - 760, bytes.end(), cloned.end() - 760));
    }
    // A new column starts with the initial reserved record.
    const CColumn fresh(window);
    const COLUMN_RESERVED_RECORD& reserved = fresh.GetReservedRecord();
    double first = 0;
    // The reserved record is an array of bytes, so its first eight are copied into a double
    // instead of being read through a cast pointer.
    std::memcpy(&first, reserved.data(), 8);
    EXPECT_EQ(first, -999999.0);
    EXPECT_EQ(reserved[36], 2);
}

TEST_F(ColumnTest, DamagedRecordsAreRefusedWhole)
{
    CColumn column(window);
    column.SetId(5);
    const auto base = WrittenBody([&](ZEL_FILE& f) { column.WriteBase(f); });
    const auto good = ColumnRecord(base, 0, {}, 0);
    auto read = [this](ZEL_FILE& f) { return CColumn::ReadFromFile(f, window, OBJ_COLUMN) != nullptr; };
    // The shortest length accepted must be the full one, so a record cut anywhere is refused and
    // no half-read column is returned.
    EXPECT_EQ(TruncateAtEveryLength(good, read), good.size());
    FlipEveryByte(good, read);

    CColumn two(window);
    // A new column already has one vertex, so adding one makes two, which is fewer than a polygon
    // needs.
    two.AddVertices(1);
    const auto twoBase = WrittenBody([&](ZEL_FILE& f) { two.WriteBase(f); });
    const std::vector<std::vector<uint8_t>> refused = {
        ColumnRecord(base, 2, {}, 0),                         // no such section type
        ColumnRecord(twoBase, 1, {{0, 0}, {1, 0}}, 0),        // a polygon of two points
    };
    for (const auto& bytes : refused) {
        ZEL_FILE in = ReaderOver(bytes);
        EXPECT_EQ(CColumn::ReadFromFile(in, window, OBJ_COLUMN), nullptr);
        // Returning no column is not enough. The file must also be marked as damaged.
        EXPECT_EQ(in.GetError(), ZEL_FILE::ERR_DAMAGED);
    }
    // Sizes, points and label offsets beyond the model limit, as the model file's keys refuse
    // them: the column was built and labelled out there.
    auto withDouble = [&](size_t at, double value) {
        std::vector<uint8_t> bytes = good;
        PutDoubleLE(bytes.data() + base.size() + at, value);
        return bytes;
    };
    CColumn three(window);
    three.AddVertices(2);
    const auto threeBase = WrittenBody([&](ZEL_FILE& f) { three.WriteBase(f); });
    // The limit itself, 1e9, is still accepted. The rows beyond it cover both signs and the
    // different places a coordinate is stored in, each of which needs its own check.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        bool readable;
    } limits[] = {
        {"width at the limit", withDouble(20, 1e9), true},
        {"width 2e9", withDouble(20, 2e9), false},
        {"offset -1e300", withDouble(4, -1e300), false},
        {"origin 1e10", withDouble(36, 1e10), false},
        {"name label offset 1.9e185", withDouble(228, 1.9e185), false},
        {"polygon point 2e9", ColumnRecord(threeBase, 1, {{0, 0}, {2e9, 0}, {0.3, 0.3}}, 0), false},
    };
    for (const auto& c : limits) {
        ZEL_FILE in = ReaderOver(c.bytes);
        EXPECT_EQ(CColumn::ReadFromFile(in, window, OBJ_COLUMN) != nullptr, c.readable) << c.name;
    }
    // A texture name of 64 characters does not fit its field.
    CColumn named(window);
    // 63 characters are the longest name that still fits, which the first read confirms.
    named.SetTexture(std::string(63, 't'));
    const auto fits = WrittenBody([&](ZEL_FILE& f) { named.Write(&f, nullptr); });
    ZEL_FILE fitsIn = ReaderOver(fits);
    EXPECT_NE(CColumn::ReadFromFile(fitsIn, window, OBJ_COLUMN), nullptr);
    std::vector<uint8_t> tooLong = fits;
    const std::string marker(63, 't');
    // The run of 63 letters locates the name in the written bytes. Its length is stored as a
    // 32-bit number in the four bytes before it.
    auto at = std::search(tooLong.begin(), tooLong.end(), marker.begin(), marker.end());
    ASSERT_NE(at, tooLong.end());
    int32_t length = 0;
    std::memcpy(&length, &*(at - 4), 4);
    // The length is raised together with the text, so the record stays consistent and is refused
    // for the long name alone. It has to be patched before the insertion, which may move the
    // buffer and invalidate the iterator.
    length += 1;
    std::memcpy(&*(at - 4), &length, 4);
    tooLong.insert(at, 't');
    ZEL_FILE longIn = ReaderOver(tooLong);
    EXPECT_EQ(CColumn::ReadFromFile(longIn, window, OBJ_COLUMN), nullptr);
    EXPECT_EQ(longIn.GetError(), ZEL_FILE::ERR_DAMAGED);
}

TEST_F(ColumnTest, GpdBlockLeavesOutZerosAndKeepsPointOrder)
{
    // deltaX is 0 so that its key is left out, while deltaY has a value and must appear.
    CColumn& column = MakeColumn(3, 4, 0.5, 0.25, 0.0, 0.125);
    const std::string text = WrittenGpdText([&](GPD_FILE& f) { column.Write(nullptr, &f); });
    EXPECT_EQ(text.find("DELTAX="), std::string::npos);
    const std::string keys =
        "\r\nDELTAY=0.125\r\nXLENGTH=0.5\r\nYLENGTH=0.25\r\nORIGINX=3\r\nORIGINY=4\r\nPLASTERTHICK=";
    const size_t at = text.find(keys);
    ASSERT_NE(at, std::string::npos) << text;
    // The line end after the plaster thickness is the one just before the end mark, so a rectangle
    // writes nothing after that key.
    EXPECT_EQ(text.find("\r\n", at + keys.size()), text.find("\r\n@END COLUMN")) << text;
    CTempDir dir;
    CDrawWnd other(nullptr, 0, "read");
    auto reader = GpdReaderOver(dir, text);
    // The block is read into a different window, so the joint found below must have been made or
    // joined there.
    auto* back = static_cast<CColumn*>(FindGpdCreator("COLUMN")(*reader, &other));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetDeltaX(), 0.0);   // not the constructor's 1.0
    EXPECT_POINT(back->GetAttachPoint(), 3, 4);
    ASSERT_NE(back->GetNode(0), nullptr);
    // Writing the column again gives the same text, including the key that was left out.
    EXPECT_EQ(WrittenGpdText([&](GPD_FILE& f) { back->Write(nullptr, &f); }), text);

    CColumn& polygon = MakeColumn(0, 0);
    // The points do not start at the joint and are not symmetric, so a changed order or a shifted
    // origin would show in the text.
    polygon.SetPolygonSection({{0.5, 0.5}, {1, 0.5}, {0.5, 1}}, false);
    const std::string polygonText =
        WrittenGpdText([&](GPD_FILE& f) { polygon.Write(nullptr, &f); });
    const size_t plaster = polygonText.find("PLASTERTHICK=");
    // The search text runs up to the end mark, which proves that the points are the last keys of
    // the block.
    const size_t points = polygonText.find("\r\nPOLDATAX0=0.5\r\nPOLDATAY0=0.5\r\nPOLDATAX1=1\r\n"
                                           "POLDATAY1=0.5\r\nPOLDATAX2=0.5\r\nPOLDATAY2=1\r\n@END");
    EXPECT_NE(points, std::string::npos) << polygonText;
    EXPECT_LT(plaster, points);
    auto polygonReader = GpdReaderOver(dir, polygonText);
    auto* polygonBack = static_cast<CColumn*>(FindGpdCreator("COLUMN")(*polygonReader, &other));
    ASSERT_NE(polygonBack, nullptr);
    EXPECT_EQ(polygonBack->GetPolygonPoints().size(), 3u);

    // Blocks no column can have damage the file and add nothing.
    for (const char* bad : {"@BEGIN COLUMN\r\nCOLUMNTYPE=3\r\n@END COLUMN\r\n",
                            "@BEGIN COLUMN\r\nCOLUMNTYPE=1\r\nPCOUNT=2\r\n@END COLUMN\r\n",
                            "@BEGIN COLUMN\r\nCOLUMNTYPE=1\r\nPCOUNT=99999999\r\n@END COLUMN\r\n"}) {
        // The three blocks have an unknown section type, a polygon with too few points, and a
        // point count far too large to be taken from the file on trust. The object count is noted
        // first to show that none of them leaves a column behind.
        const int before = other.GetObjects().GetCount();
        auto badReader = GpdReaderOver(dir, bad);
        EXPECT_EQ(FindGpdCreator("COLUMN")(*badReader, &other), nullptr) << bad;
        EXPECT_NE(badReader->GetError(), GPD_FILE::ERR_NONE) << bad;
        EXPECT_EQ(other.GetObjects().GetCount(), before);
    }
}

// A single footing standing under a column (only its kind and name matter here).
class CFootingStandIn : public CDrawObject {
public:
    explicit CFootingStandIn(CDrawWnd* window) : CDrawObject(window, 0) { SetType(OBJ_SINGLE_FOOTING); }
    std::unique_ptr<CDrawObject> Clone() const override
    {
        // The constructor sets the type again, and the base copy then carries over the rest, such
        // as the name.
        auto copy = std::make_unique<CFootingStandIn>(m_window);
        CopyBaseTo(*copy);
        return copy;
    }
};

TEST_F(ColumnTest, ErasingAColumnAsksAboutItsFooting)
{
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    CColumn& column = MakeColumn(0, 0);
    auto* footing = new CFootingStandIn(window);
    footing->AssignNewId();
    footing->SetName("T1");
    window->GetObjects().Add(footing);
    // SelectDependents finds the footing as a child of the column, and the question is asked
    // because of this link.
    column.AddChild(*footing);

    for (int answer : {IDNO, IDYES}) {
        column.SetFlags(OBJF_SELECTED, true);
        footing->SetFlags(OBJF_SELECTED, false);
        // The answer is queued before SelectDependents, which opens the question itself.
        driver.AnswerBox(answer);
        column.SelectDependents();
        // The driver is not cleared between the two rounds, so the boxes add up to one and then
        // two, and the newest is the last.
        ASSERT_EQ(driver.Boxes().size(), answer == IDNO ? 1u : 2u);
        EXPECT_EQ(driver.Boxes().back().text,
                  "S1 kolonu silindiği taktirde T1 tekil temeli de silinecektir.\n S1 kolonunu "
                  "silmek istiyor musumuz ?");
        // Answering no also takes the column out of the selection, so neither of the two would be
        // erased. Answering yes selects the footing along with its column.
        EXPECT_EQ(column.IsSelected(), answer == IDYES);
        EXPECT_EQ(footing->IsSelected(), answer == IDYES);
    }
}

} // namespace
