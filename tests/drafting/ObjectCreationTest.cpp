// Plain objects made in one call, and the flattening of drawings into them: the arc's angle
// rules, the circle's rim vertex, texts without text, layer mapping by name, the flatten
// device's pieces (lines of no length, polygons, line types, first text lines, colours,
// layers, the collect list) and the transfer of a window into a new 2D drawing.

#include "DraftingTestSupport.h"

#include "drafting/Arc.h"
#include "drafting/Circle.h"
#include "drafting/Flatten2DDevice.h"
#include "drafting/Hatch.h"
#include "drafting/Line.h"
#include "drafting/ObjectCreation.h"
#include "drafting/Text.h"
#include "drafting/TransferTo2D.h"
#include "model/SectionFields.h"
#include "support/SettingsRecordGuard.h"
#include "model/LayerTable.h"
#include "model/Node.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Copies the window's object pointers so that a test can pick one by index. The vector is a
// snapshot: objects made after the call are not in it.
std::vector<CDrawObject*> ObjectsOf(const CDrawWnd& window)
{
    std::vector<CDrawObject*> objects;
    for (CDrawObject* object : window.GetObjects())
        objects.push_back(object);
    return objects;
}

// Adds a second drawing window to the one the drafting fixture supplies, so that a test can map
// layers or flatten pieces from one drawing into another whose layer table is separate.
class ObjectCreationTest : public DraftingTest {
protected:
    ObjectCreationTest() : target(nullptr, 0, "target") {}
    CDrawWnd target;
};

} // namespace

TEST_F(ObjectCreationTest, ArcsRunCounterClockwiseFromTheFirstAngleAndRefuseEqualAngles)
{
    // The first two fields are the angles passed in, in degrees. The last three are the angles
    // expected of the finished arc; rows that are refused never read them, hence their zeros.
    struct Case {
        double first, second;
        bool made;
        double start, end, middle;
    };
    // An end angle below the start gets a full turn added: 350 to 10 becomes 350 to 370, with its
    // middle at 360, which is 0. Angles a whole turn apart count as equal, so 10 to 370 makes no
    // arc. A gap of 0.005 degrees is refused as well, while 0.02 is enough.
    const Case cases[] = {
        {350.0, 10.0, true, 350.0, 370.0, 0.0},
        {10.0, 370.0, false, 0, 0, 0},
        {10.0, 10.005, false, 0, 0, 0},
        {10.0, 10.02, true, 10.0, 10.02, 10.01},
        {-90.0, 90.0, true, 270.0, 450.0, 0.0},
        {30.0, 120.0, true, 30.0, 120.0, 75.0},
    };
    for (const Case& c : cases) {
        // Taken before the call, so that a refusal can be shown to leave no half-made object in
        // the window.
        const int before = window.GetObjects().GetCount();
        CArc* arc = CreateArcObject(&window, 4, "DASHED", {1.0, 2.0}, 3.0, c.first, c.second);
        ASSERT_EQ(arc != nullptr, c.made) << c.first << " " << c.second;
        if (!arc) {
            EXPECT_EQ(window.GetObjects().GetCount(), before) << "nothing made";
            continue;
        }
        // Made as a regeneration leaves it: fitted through its points, the angles within a
        // turn and the radius to the last bits.
        EXPECT_NEAR(std::remainder(arc->GetStartAngle() - c.start, 360.0), 0.0, 1e-9);
        // std::remainder brings the difference into -180 to 180, so whole turns drop out: an end
        // angle stored as 10 passes against an expected 370, because -360 leaves 0.
        EXPECT_NEAR(std::remainder(arc->GetEndAngle() - c.end, 360.0), 0.0, 1e-9);
        EXPECT_NEAR(arc->GetRadius(), 3.0, 1e-12);
        EXPECT_EQ(arc->GetColour(), 4);
        EXPECT_EQ(LineTypeName(arc->GetLineType()), "DASHED");
        const double r = 3.14159265358979323846 / 180.0;
        EXPECT_NEAR_POINT(arc->GetCentre(), 1.0, 2.0);
        // Vertex 2 lies halfway along the sweep. For 350 to 10 that is angle 0, the point (4, 2);
        // averaging the raw angles would give 180 and put it on the far side of the circle.
        EXPECT_NEAR(arc->X(2), 1.0 + 3.0 * std::cos(c.middle * r), 1e-9);
        EXPECT_NEAR(arc->Y(2), 2.0 + 3.0 * std::sin(c.middle * r), 1e-9);
        EXPECT_NEAR(arc->X(1), 1.0 + 3.0 * std::cos(c.start * r), 1e-9) << "vertex 1 at the first angle";
        EXPECT_NEAR(arc->X(0), 1.0 + 3.0 * std::cos(c.end * r), 1e-9) << "vertex 0 at the second";
        EXPECT_NE(arc->GetId(), 0);
        EXPECT_EQ(window.FindObjectById(arc->GetId()), arc);
        // Each of the three points on the arc must have a node in the window.
        for (int i = 0; i < 3; ++i)
            EXPECT_NE(window.FindNodeAt(arc->X(i), arc->Y(i)), nullptr) << i;
    }
}

TEST_F(ObjectCreationTest, LinesAndCirclesJoinTheirJointsAndTakeTheirLineTypeByName)
{
    CCircle* circle = CreateCircleObject(&window, 3, "HIDDEN", {1.0, 1.0}, 2.0);
    ASSERT_NE(circle, nullptr);
    // The rim vertex sits straight above the centre: (1, 1) with radius 2 gives (1, 3).
    EXPECT_NEAR_POINT((POINT2D{circle->X(1), circle->Y(1)}), 1.0, 3.0);
    EXPECT_DOUBLE_EQ(circle->GetRadius(), 2.0);
    EXPECT_EQ(LineTypeName(circle->GetLineType()), "HIDDEN");

    // The lower-case name matches no line type. The line is still made and falls back to
    // CONTINUOUS instead of being refused.
    CLine* line = CreateLineObject(&window, 5, "dashed", {0.0, 0.0}, {4.0, 0.0});
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(LineTypeName(line->GetLineType()), "CONTINUOUS") << "names are matched exactly";
    EXPECT_EQ(line->GetLineThickness(), 1);
    EXPECT_EQ(line->GetColour(), 5);
    // The line must hold the very node that the window finds at its start point, not just one with
    // the same coordinates.
    CNode* start = window.FindNodeAt(0.0, 0.0);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(line->GetNode(0), start);
    // The box is already filled in when the creation call returns; the test does no regeneration
    // of its own.
    const BOX2D& box = line->GetBox();
    EXPECT_NEAR(box.xmax, 4.0, 1e-6);
    EXPECT_NE(line->GetId(), circle->GetId());
}

TEST_F(ObjectCreationTest, LayersAreMappedByNameOrLeftAlone)
{
    CLayer* walls = window.GetLayerTable().AddLayer(std::string("DUVARLAR"));
    CLayer* onlyHere = window.GetLayerTable().AddLayer(std::string("YALNIZ BURADA"));
    // This first layer only uses up an id, so that DUVARLAR gets a different id here than in the
    // source window. With equal ids, copying the number unchanged would pass as well as mapping by
    // name.
    CLayer* targetWalls = target.GetLayerTable().AddLayer(std::string("X"));
    targetWalls = target.GetLayerTable().AddLayer(std::string("DUVARLAR"));
    ASSERT_NE(walls->GetId(), targetWalls->GetId()) << "the fixture needs different ids";
    CLine* line = CreateLineObject(&target, 1, "CONTINUOUS", {0, 0}, {1, 0});
    // Remembered because a mapping that finds no layer must leave this value as it is.
    const int32_t created = line->GetLayerId();

    // The id is looked up in the source window's table and its name in the target's. This name
    // exists only in the source, so the result is null.
    EXPECT_EQ(MapObjectLayer(*line, window, target, onlyHere->GetId()), nullptr);
    EXPECT_EQ(line->GetLayerId(), created);
    // Here the first step fails already: no source layer has this id, and the result is null
    // again.
    EXPECT_EQ(MapObjectLayer(*line, window, target, 99999), nullptr);
    EXPECT_EQ(MapObjectLayer(*line, window, target, walls->GetId()), targetWalls);
    EXPECT_EQ(line->GetLayerId(), targetWalls->GetId());
}

TEST_F(ObjectCreationTest, TheFlattenDeviceMakesOnePlainObjectPerPiece)
{
    CLayer* walls = window.GetLayerTable().AddLayer(std::string("DUVARLAR"));
    CLayer* onlyHere = window.GetLayerTable().AddLayer(std::string("YALNIZ BURADA"));
    CLayer* targetWalls = target.GetLayerTable().AddLayer(std::string("DUVARLAR"));
    // The first window is the source, whose layer ids the drawing calls use; the second receives
    // the objects.
    CFlatten2DDevice flatten(&window, &target);
    EXPECT_EQ(flatten.GetKind(), DEVICE_FLATTEN_2D);
    EXPECT_FALSE(flatten.IsMeasuring());
    EXPECT_TRUE(flatten.WantsDetails());

    // Collect off: nothing listed.
    flatten.SetPen(3, 0, 1);
    // The id given is the source's. The circle below must carry the target's id for the layer of
    // the same name.
    flatten.SetLayer(walls->GetId());
    flatten.DrawSolidCircle(1.0, 1.0, 2.0);
    EXPECT_TRUE(flatten.GetCreatedObjects().empty());
    ASSERT_EQ(target.GetObjects().GetCount(), 1);
    const CDrawObject* circle = ObjectsOf(target)[0];
    EXPECT_EQ(circle->GetType(), OBJ_CIRCLE);
    EXPECT_EQ(circle->GetColour(), 3);
    EXPECT_EQ(circle->GetLayerId(), targetWalls->GetId());

    // From here on the device lists what it makes, and later checks find their objects through
    // that list. The circle drawn before is not added to it afterwards.
    flatten.SetCollecting(true);
    flatten.SetDrawPriority(1);
    // The expected types stand in the order in which the pieces are made; an empty list means that
    // the call must create nothing.
    struct Case {
        const char* what;
        std::function<void()> draw;
        std::vector<int32_t> types;
        std::string lineType;
    };
    const POINT2D rectangle[4] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
    // The rows share one device and run in order, so its state carries over: the line type set for
    // the dashed line still holds for the dashed circle. The solid arc and the face come out
    // CONTINUOUS in spite of it. The rectangle is closed by the device, so four corners give four
    // lines.
    const Case cases[] = {
        {"rectangle", [&] { flatten.DrawPolygon(rectangle, 4); }, {8, 8, 8, 8}, "CONTINUOUS"},
        {"line of no length (tolerance of the second point)",
         [&] { flatten.DrawSolidLine(1000.0, 5.0, 1000.00005, 5.0); }, {}, ""},
        {"dashed line",
         [&] {
             flatten.SetLinetype(FindLineType("DASHED"));
             flatten.DrawLine(0.0, 0.0, 10.0, 0.0);
         },
         {8}, "DASHED"},
        {"dashed circle", [&] { flatten.DrawCircle(0.0, 0.0, 1.0); }, {10}, "DASHED"},
        {"arc of equal angles", [&] { flatten.DrawArc(0.0, 0.0, 1.0, 10.0, 370.0); }, {}, ""},
        {"solid arc", [&] { flatten.DrawSolidArc(0.0, 0.0, 1.0, 0.0, 90.0); }, {9}, "CONTINUOUS"},
        {"face with a hidden edge",
         [&] {
             FACE3D face;
             face.corners[0] = {0, 0, 0};
             face.corners[1] = {1, 0, 0};
             face.corners[2] = {1, 1, 0};
             face.corners[3] = {0, 1, 0};
             // One bit is set, so one of the four edges is hidden and three lines remain.
             face.edgeMask = 2;
             flatten.DrawFace(&face, 10.0, 0.0);
         },
         {8, 8, 8}, "CONTINUOUS"},
    };
    for (const Case& c : cases) {
        // The list keeps growing over the rows, so the pieces of this row start at this index.
        const size_t before = flatten.GetCreatedObjects().size();
        c.draw();
        const std::vector<CDrawObject*>& made = flatten.GetCreatedObjects();
        // A fatal check, because the loop below indexes the list by the expected count.
        ASSERT_EQ(made.size() - before, c.types.size()) << c.what;
        for (size_t i = 0; i < c.types.size(); ++i) {
            const CDrawObject* object = made[before + i];
            EXPECT_EQ(object->GetType(), c.types[i]) << c.what;
            EXPECT_EQ(object->GetDrawPriority(), 1) << c.what;
            EXPECT_EQ(object->GetColour(), 3) << c.what;
            EXPECT_EQ(object->GetLayerId(), targetWalls->GetId()) << c.what;
            EXPECT_EQ(LineTypeName(static_cast<const CPrimitiveObject*>(object)->GetLineType()),
                      c.lineType) << c.what;
        }
    }

    // On a layer the target lacks, an object keeps the layer its creation gave it.
    flatten.SetLayer(onlyHere->GetId());
    flatten.DrawSolidCircle(0.0, 0.0, 5.0);
    // The circle compared with is made directly in the target, without the device, so it shows the
    // layer that creation alone gives.
    EXPECT_EQ(flatten.GetCreatedObjects().back()->GetLayerId(),
              CreateCircleObject(&target, 1, "CONTINUOUS", {0, 0}, 1.0)->GetLayerId());

    // A text of two lines becomes one text of its first line, in its own colour.
    TEXT_ITEM item;
    // The item is initialised before its fields are set, so that the colour and text below are the
    // ones drawn.
    InitTextItem(item);
    item.colour = 6;
    item.text = "AB\rCD";
    flatten.DrawText(&item);
    // An empty text must make nothing. If it did, the last object listed would no longer be the
    // one reading AB.
    item.text = "";
    flatten.DrawText(&item);
    auto* text = dynamic_cast<CText*>(flatten.GetCreatedObjects().back());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "AB");
    // The text takes the colour of its item, 6, and not the pen's 3.
    EXPECT_EQ(text->GetColour(), 6);

    // A pattern fill becomes a bitmap hatch with its pattern and both colours.
    const POINT2D square[4] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    // Of the two colours, 7 comes back as the hatch's background and 2 as its own colour.
    flatten.FillPatternPolygon(square, 4, 25003, 7, 2);
    const CDrawObject* last = flatten.GetCreatedObjects().back();
    ASSERT_EQ(last->GetType(), OBJ_HATCH);
    const CHatch* hatch = static_cast<const CHatch*>(last);
    EXPECT_EQ(hatch->GetKind(), CHatch::KIND_BITMAP);
    EXPECT_EQ(hatch->GetBitmapPattern(), 25003);
    EXPECT_EQ(hatch->GetColour(), 2);
    EXPECT_EQ(hatch->GetBackgroundColour(), 7);
    EXPECT_EQ(hatch->GetOffset(), 0.0);
    EXPECT_EQ(hatch->GetVertexCount(), 4);
    EXPECT_EQ(hatch->GetDrawPriority(), 1);
}

TEST_F(ObjectCreationTest, TransferMakesANewPlainDrawingOfWhatIsShown)
{
    CLayer* hidden = window.GetLayerTable().AddLayer(std::string("GİZLİ"));
    hidden->SetOn(false);
    CLine* dashed = CreateLineObject(&window, 2, "DASHED", {0, 0}, {10, 0});
    CCircle* off = CreateCircleObject(&window, 2, "CONTINUOUS", {5, 5}, 1.0);
    off->SetLayerId(hidden->GetId());
    // With no device set beforehand, the check after the transfer can tell whether the window got
    // its earlier state back.
    window.SetOutputDevice(nullptr);
    const size_t windows = project.GetFurtherWindows().size();

    CDrawWnd* made = TransferTo2D(window);
    ASSERT_NE(made, nullptr);
    // The new window is also entered in the project's list of further windows, exactly once.
    ASSERT_EQ(project.GetFurtherWindows().size(), windows + 1);
    EXPECT_EQ(made->GetTitle(), "plan - 2D");
    EXPECT_EQ(made->GetWindowKind(), CDrawWnd::KIND_PLAIN_2D);
    EXPECT_TRUE(made->AsksOnClose());
    EXPECT_FALSE(made->AreNodesShown());
    // Layers come over even when their objects do not: the switched-off layer counts here, though
    // its circle is left out.
    EXPECT_EQ(made->GetLayerTable().GetCount(), window.GetLayerTable().GetCount());
    ASSERT_EQ(made->GetObjects().GetCount(), 1) << "the circle's layer is off";
    const CDrawObject* line = ObjectsOf(*made)[0];
    EXPECT_EQ(line->GetType(), OBJ_LINE);
    EXPECT_EQ(LineTypeName(static_cast<const CLine*>(line)->GetLineType()), "DASHED")
        << "one line with its line type's name, not its dashes";
    EXPECT_EQ(line->GetDrawPriority(), dashed->GetDrawPriority());
    EXPECT_EQ(window.GetOutputDevice(), nullptr) << "the window's own device is back";

    // An empty drawing still gives its new, empty drawing.
    CDrawWnd empty(nullptr, 0, "boş");
    CDrawWnd* second = TransferTo2D(empty);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetTitle(), "boş - 2D");
    EXPECT_EQ(second->GetObjects().GetCount(), 0);
}

// The section marks of a story plan come over after the objects: each leg, each mark's sides
// and both labels as plain objects.
TEST_F(ObjectCreationTest, TransferCarriesTheSectionMarks)
{
    // The scope object has a name so that it lasts to the end of the test; an unnamed temporary
    // would end on this line.
    const CDefaultSettingsScope defaults{SECTION_DEFAULTS};
    SECTION_LINE section;
    section.points = {{0, 0}, {4, 0}};
    const CRawRecord global = TheSettings().Record(SECTION_DEFAULTS);
    // The section starts from the global settings and then gets its own name. Both steps come
    // before the push_back, which stores a copy.
    std::memcpy(section.settings.data(), global.Data(), section.settings.size());
    CRawRecord(section.settings.data(), section.settings.size())
        .SetText(SectionField::Description, SectionField::NameField, "A");
    project.sectionLines.push_back(section);
    CreateLineObject(&window, 2, "CONTINUOUS", {0, 5}, {10, 5});
    window.SetOutputDevice(nullptr);

    // The window kind decides whether section marks are transferred, so it must be set before the
    // call.
    window.SetWindowKind(CDrawWnd::KIND_STORY_PLAN);
    CDrawWnd* made = TransferTo2D(window);
    ASSERT_NE(made, nullptr);
    // The object, the leg, two open arrows of three sides and two labels.
    EXPECT_EQ(made->GetObjects().GetCount(), 1 + 1 + 6 + 2);
    int texts = 0;
    for (const CDrawObject* object : ObjectsOf(*made))
        texts += object->GetType() == OBJ_TEXT ? 1 : 0;
    EXPECT_EQ(texts, 2);

    // A plain drawing has no section marks.
    window.SetWindowKind(CDrawWnd::KIND_PLAIN_2D);
    // The project still holds the section, so the single object shows that the window kind alone
    // keeps the marks out.
    CDrawWnd* plain = TransferTo2D(window);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetObjects().GetCount(), 1);
    project.sectionLines.clear();
}

// Lines of Turkish letters come over whole: the lengths the text hands the device count
// letters, which UTF-8 writes in more than one byte.
TEST_F(ObjectCreationTest, TransferKeepsTurkishTextLinesWhole)
{
    TEXT_ITEM item;
    InitTextItem(item);
    // The first line has 10 letters but 12 bytes, as Ö and ç take two each. Cut at 10 bytes it
    // would end at "Ölçek 1/".
    item.text = "Ölçek 1/50\rĞÜŞİ çalışma ığ";
    ASSERT_NE(CreateTextObject(&window, item), nullptr);
    window.SetOutputDevice(nullptr);
    CDrawWnd* made = TransferTo2D(window);
    ASSERT_NE(made, nullptr);
    std::vector<std::string> texts;
    for (CDrawObject* object : made->GetObjects())
        if (auto* text = dynamic_cast<CText*>(object))
            texts.push_back(text->GetText());
    // One text of two lines arrives as two texts, in reading order.
    EXPECT_EQ(texts, (std::vector<std::string>{"Ölçek 1/50", "ĞÜŞİ çalışma ığ"}));
}
