// MIRROR and SCALE over the every-kind plan with a text, an arc, a circle, a free dimension and
// a library object added: the copies of every kind, the undo step, the refused points, the
// delete-sources option, the reference lengths and a curve drawn through its mapped points.

#include "EditingTestSupport.h"

#include "architecture/LibraryObject.h"
#include "drafting/Arc.h"
#include "drafting/Circle.h"
#include "drafting/Curve.h"
#include "drafting/Dimension.h"
#include "drafting/Text.h"
#include "editing/MirrorCommand.h"
#include "editing/ScaleCommand.h"
#include "model/TextItem.h"
#include "utilities/FileRoutines.h"

#include <cmath>

// Drives the MIRROR and SCALE commands by scripted clicks over a plan to which the constructor
// adds one object of several drafting kinds. Each test selects objects by id, clicks the points
// the command asks for, finds the copies as the newest objects of their type, and checks them
// against coordinates worked out by hand. The snapshot taken at the end of construction is what an
// undo or an abandoned command must give back. The delete option, library settings, program folder
// and library cache outlive a test, so the constructor saves or clears them and the destructor
// puts them back.
class MirrorScaleTest : public EditingTest {
protected:
    MirrorScaleTest()
    {
        // The option is static in the command and would carry over from one test to the next, so
        // it is saved here, switched off for a known start, and restored by the destructor.
        previousDelete = CMirrorCommand::DeletesSources();
        CMirrorCommand::SetDeletesSources(false);
        text = AddText(5, 10, 0.0, "AB");
        arc = AddTo(MakeArc(25, 20, 2));
        circle = AddTo(MakeCircle(30, 10, 1));
        // The detail points at x 22 and 26 differ from the vertices at 22 and 28, so a test that
        // reads the detail points cannot pass on the vertices alone.
        auto dimension = std::make_unique<CDimension>(window, 22);
        dimension->SetVertexXY(0, 22, 25);
        dimension->SetVertexXY(1, 28, 25);
        dimension->AddDetailPoint(22, 24);
        dimension->AddDetailPoint(26, 24);
        freeDimension = AddTo(std::move(dimension));
        previousFolder = GetProgramFolder();
        SetProgramFolder(SourceDir() + "/data");
        // Emptied after the folder changes, so that a library loaded under the previous folder is
        // not used in place of the test data.
        ClearLibraryCache();
        CRawRecord d = TheSettings().Record(LIBRARY_DEFAULTS);
        // The three previous values must be read before the writes below, because d writes to the
        // same settings record.
        previousLibrary = d.GetText(LibraryField::LibraryFile, LibraryField::LibraryFileSize);
        previousMode = d.GetInt(LibraryField::InsertionMode);
        previousAngle = d.GetDouble(LibraryField::Angle);
        d.SetText(LibraryField::LibraryFile, LibraryField::LibraryFileSize, "MASA1.ZLB");
        d.SetInt(LibraryField::InsertionMode, 0);
        d.SetDouble(LibraryField::Angle, 0.0);
        // The settings must be in place before this, since the object is given only the window and
        // has to find its library from them. The mesh is read only after the check that the
        // library was found.
        auto library = std::make_unique<CLibraryObject>(window);
        EXPECT_FALSE(library->IsLibraryMissing());
        library->SetVertexXY(0, 14, 20);
        // Outline and width are kept by value as the unscaled, unmirrored reference. SCALE
        // replaces the source object, so its mesh cannot be asked for them later.
        libraryOutline = library->GetMesh()->outline;
        libraryWidth = library->GetMesh()->width;
        libraryObject = AddTo(std::move(library));
        window->Regenerate();
        // Taken after the additions and the regeneration, so that comparing with it expects the
        // added objects to be there too.
        before = TakePlanSnapshot(*window);
    }
    // The cache is cleared once the folder is back, so that the test library does not stay loaded
    // for whatever runs next.
    ~MirrorScaleTest() override
    {
        CMirrorCommand::SetDeletesSources(previousDelete);
        CRawRecord d = TheSettings().Record(LIBRARY_DEFAULTS);
        d.SetText(LibraryField::LibraryFile, LibraryField::LibraryFileSize, previousLibrary);
        d.SetInt(LibraryField::InsertionMode, previousMode);
        d.SetDouble(LibraryField::Angle, previousAngle);
        SetProgramFolder(previousFolder);
        ClearLibraryCache();
    }

    int32_t AddText(double x, double y, double angle, const char* s)
    {
        auto t = std::make_unique<CText>(window);
        t->SetText(s);
        t->SetLetterHeight(0.5);
        t->SetVertexXY(0, x, y);
        t->SetPlanAngle(angle);
        return AddTo(std::move(t));
    }
    // Gives the arc its right end, its left end and the top as a point on it, then lets the fit
    // find centre and radius. For (25, 20) and 2 the points are (27, 20), (23, 20) and (25, 22).
    std::unique_ptr<CDrawObject> MakeArc(double cx, double cy, double r)
    {
        auto a = std::make_unique<CArc>(window);
        a->SetVertexXY(0, cx + r, cy);
        a->SetVertexXY(1, cx - r, cy);
        a->SetVertexXY(2, cx, cy + r);
        a->FitThroughPoints();
        return a;
    }
    std::unique_ptr<CDrawObject> MakeCircle(double cx, double cy, double r)
    {
        auto c = std::make_unique<CCircle>(window);
        c->SetVertexXY(0, cx, cy);
        c->SetVertexXY(1, cx + r, cy);
        c->SetRadius(r);
        return c;
    }
    // Puts an object into the plan without a command: the id is assigned first, the window's list
    // receives the released pointer, and then the object is connected, regenerated and measured.
    // No undo step is made, so the tests can still expect an undo position of 0, and undoing a
    // command leaves these objects standing.
    int32_t AddTo(std::unique_ptr<CDrawObject> object)
    {
        object->AssignNewId();
        CDrawObject* added = object.release();
        window->GetObjects().Add(added);
        added->ConnectNew();
        added->Regenerate();
        added->UpdateExtents();
        return added->GetId();
    }
    // Six objects, the 6 in the expected undo group sizes. A kind added here changes those sums.
    std::vector<int32_t> Drafting() const
    {
        return {plan.lines[0], text, arc, circle, freeDimension, libraryObject};
    }
    // The object made last of the type (the copies get the highest ids).
    CDrawObject* Newest(int32_t type) const
    {
        // Stays null when the plan has no object of the type. When a command made no copy the
        // result is the source itself, which is why callers compare ids or check a position the
        // source does not have.
        CDrawObject* newest = nullptr;
        for (CDrawObject* o : window->GetObjects())
            if (o->GetType() == type && (!newest || o->GetId() > newest->GetId()))
                newest = o;
        return newest;
    }
    // Runs a whole mirror from selection to second click. A failed ASSERT in here leaves only this
    // helper, and the calling test goes on.
    void Mirror(const std::vector<int32_t>& ids, const POINT2D& a, const POINT2D& b)
    {
        SelectObjects(ids);
        auto* mirror = Start<CMirrorCommand>(CMirrorCommand::ID_MIRROR);
        ASSERT_NE(mirror, nullptr);
        EndSelection();
        EXPECT_EQ(status.Last(), Text(CMirrorCommand::IDS_FIRST_POINT));
        Click(a.x, a.y);
        // The move between the clicks makes the command build its preview, one copy for each
        // selected object. For a line from (10, 0) to (10, 10) the cursor goes to (11, 5).
        Move((a.x + b.x) / 2 + 1, (a.y + b.y) / 2);
        EXPECT_EQ(mirror->GetCopies().size(), ids.size());
        Click(b.x, b.y);
    }

    int32_t text = 0, arc = 0, circle = 0, freeDimension = 0, libraryObject = 0;
    PLAN_SNAPSHOT before;
    bool previousDelete = false;
    std::string previousLibrary, previousFolder;
    int32_t previousMode = 0;
    double previousAngle = 0.0;
    std::vector<POINT2D> libraryOutline;
    double libraryWidth = 0.0;
};

TEST_F(MirrorScaleTest, MirrorCopiesEveryKindAboutTheLine)
{
    // Mirrored about x = 10, a point at x lands at 20 - x: the line's ends 2 and 4 go to 18 and
    // 16, the circle's centre 30 to -10, the arc's 25 to -5 and the library object's 14 to 6.
    Mirror(Drafting(), {10, 0}, {10, 10});
    EXPECT_FALSE(Running());
    // One record for each copy and two more for the step. Where the sources go as well, the tests
    // below expect one further record, however many sources there are.
    EXPECT_EQ(LastGroupSize(), 6 + 2);
    // The sources stay.
    for (int32_t id : Drafting())
        EXPECT_NE(Object(id), nullptr) << id;
    const CDrawObject* line = Newest(8);
    EXPECT_NEAR(line->X(0), 18, 1e-9);
    EXPECT_NEAR(line->X(1), 16, 1e-9);
    const auto* c = static_cast<const CCircle*>(Newest(10));
    EXPECT_NEAR(c->X(0), -10, 1e-9);
    EXPECT_DOUBLE_EQ(c->GetRadius(), 1.0);
    const auto* a = static_cast<const CArc*>(Newest(9));
    EXPECT_NEAR(a->GetCentre().x, -5, 1e-9);
    EXPECT_NEAR(a->GetCentre().y, 20, 1e-9);
    EXPECT_NEAR(a->GetRadius(), 2, 1e-9);
    const auto* d = static_cast<const CDimension*>(Newest(22));
    ASSERT_EQ(d->DetailPoints().size(), 2u);
    // The detail points 22 and 26 go to -2 and -6. Either value is accepted at either place, so
    // their order is left open.
    for (const POINT2D& p : d->DetailPoints())
        EXPECT_TRUE(std::fabs(p.x + 2) < 1e-9 || std::fabs(p.x + 6) < 1e-9) << p.x;
    const auto* lib = static_cast<const CLibraryObject*>(Newest(14));
    EXPECT_NEAR(lib->X(0), 6, 1e-9);
    ASSERT_NE(lib->GetMesh(), nullptr);
    // The mesh is mirrored about the vertical through the insertion point.
    ASSERT_EQ(lib->GetMesh()->outline.size(), libraryOutline.size());
    ASSERT_FALSE(libraryOutline.empty());
    for (size_t i = 0; i < libraryOutline.size(); ++i) {
        EXPECT_NEAR(lib->GetMesh()->outline[i].x, -libraryOutline[i].x, 1e-9) << i;
        EXPECT_NEAR(lib->GetMesh()->outline[i].y, libraryOutline[i].y, 1e-9) << i;
    }
    // A copy keeps no links to its source's parents or children.
    for (const CDrawObject* copy : {line, static_cast<const CDrawObject*>(lib)}) {
        EXPECT_EQ(copy->GetParentCount(), 0);
        EXPECT_EQ(copy->GetChildCount(), 0);
    }
    EXPECT_EQ(CheckPlanConsistency(*window, false), "");
    ExpectUndoRedo(before, "mirror");
}

TEST_F(MirrorScaleTest, MirroredTextsStayReadable)
{
    struct Case {
        const char* name;
        double angle;
        POINT2D a, b;
        double expectedAngle;
        double dxWidth, dxHeight, dyHeight;   // offsets from the mirrored point in w and h
    };
    // Must equal the letter height AddText sets, since the expected shifts are counted in it.
    const double h = 0.5;
    const Case cases[] = {
        // 2 * 0 - 0 = 0: moved down by the letter height.
        {"0 across a horizontal", 0, {0, 15}, {10, 15}, 0, 0, 0, -1},
        // 180 reads upside down: turned to 0 and moved back by the width.
        {"0 across a vertical", 0, {10, 0}, {10, 10}, 0, -1, 0, 0},
        {"90 across a vertical", 90, {10, 0}, {10, 10}, 90, 0, 1, 0},
        // 270 is not upside down (the band ends just below it).
        {"90 across a horizontal", 90, {0, 15}, {10, 15}, 270, 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The texts made in earlier cases stay at the same place, since undo takes back only the
        // copy. Selecting by id and the rising ids keep the cases apart.
        const int32_t id = AddText(5, 10, c.angle, "ABC");
        const auto* source = static_cast<const CText*>(Object(id));
        const double w = MeasureTextWidth("ABC", -1, source->GetFont(), h, 0.0);
        Mirror({id}, c.a, c.b);
        const CDrawObject* copy = Newest(3);
        ASSERT_NE(copy->GetId(), id);
        // Equal x means a vertical mirror line. The text at (5, 10) goes to (15, 10) across x = 10
        // and to (5, 20) across y = 15, before the shift that keeps it readable.
        const POINT2D mirrored = c.a.x == c.b.x ? POINT2D{2 * c.a.x - 5, 10} : POINT2D{5, 2 * c.a.y - 10};
        EXPECT_NEAR(copy->GetPlanAngle(), c.expectedAngle, 1e-9);
        EXPECT_NEAR(copy->X(0), mirrored.x + c.dxWidth * w + c.dxHeight * h, 1e-9);
        EXPECT_NEAR(copy->Y(0), mirrored.y + c.dyHeight * h, 1e-9);
        window->Undo();
        EXPECT_EQ(Newest(3)->GetId(), id);
    }
}

TEST_F(MirrorScaleTest, MirrorRefusesEqualPointsAndDeletesSourcesWhenAsked)
{
    SelectObjects({plan.lines[0], circle});
    auto* mirror = Start<CMirrorCommand>(CMirrorCommand::ID_MIRROR);
    EndSelection();
    Click(10, 0);
    Click(10, 0);
    EXPECT_EQ(status.Last(), Text(CMirrorCommand::IDS_SAME_POINTS));
    EXPECT_TRUE(Running());
    // The refused click leaves the first point in place, so the next click at (10, 10) completes
    // the line x = 10.
    EXPECT_EQ(mirror->GetPointCount(), 1);
    // The toolbar button toggles the option during the run.
    mirror->OnBarCommand(CMirrorCommand::ID_DELETE_SOURCES, 0);
    EXPECT_TRUE(CMirrorCommand::DeletesSources());
    Click(10, 10);
    EXPECT_FALSE(Running());
    EXPECT_EQ(LastGroupSize(), 2 + 2 + 1);
    EXPECT_EQ(Object(plan.lines[0]), nullptr);
    EXPECT_EQ(Object(circle), nullptr);
    EXPECT_EQ(CheckPlanConsistency(*window, false), "");
    ExpectUndoRedo(before, "mirror deleting the sources");
    // ExpectUndoRedo leaves the step done, so one more undo is needed to bring the sources back
    // and reach the starting plan.
    window->Undo();
    EXPECT_EQ(ComparePlans(before, TakePlanSnapshot(*window)), "");
}

TEST_F(MirrorScaleTest, MirrorSelectsNoWallsAndEscLeavesThePlan)
{
    auto* mirror = Start<CMirrorCommand>(CMirrorCommand::ID_MIRROR);
    EXPECT_EQ(status.Last(), Text(CMirrorCommand::IDS_SELECT));
    Click(3, 2);        // the first line
    Click(10, 3);       // the right wall: no pick, the corner of a window
    Click(10.5, 3.5);   // crossing the wall
    EndSelection();
    ASSERT_EQ(mirror->GetSelectedObjects().size(), 1u);
    EXPECT_EQ(mirror->GetSelectedObjects()[0]->GetId(), plan.lines[0]);
    Click(0, 20);
    // With the first point set, this move puts preview copies on show, so the Esc that follows
    // must also discard them.
    Move(10, 25);
    Key(27);
    EXPECT_FALSE(Running());
    EXPECT_EQ(window->GetUndoCurrent(), 0);
    EXPECT_EQ(ComparePlans(before, TakePlanSnapshot(*window)), "");
}

TEST_F(MirrorScaleTest, ScaleByReferenceLengthsNeedsNoSecondClick)
{
    struct Case {
        const char* name;
        const char* reference;
        const char* length;
        double factor;
    };
    const Case cases[] = {
        {"2 to 5", "2", "5", 2.5},
        // A length not above the minimum keeps 1, so the factor stays positive.
        {"negative reference", "-2", "3", 3.0},
        {"zero new length", "4", "0", 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        driver.Clear();
        // Both answers are queued before the command starts, in the order it asks: reference
        // length first, then new length. The factor is the second over the first.
        driver.AnswerInput(true, c.reference);
        driver.AnswerInput(true, c.length);
        SelectObjects(Drafting());
        auto* scale = Start<CScaleCommand>(CScaleCommand::ID_SCALE_REFERENCE);
        ASSERT_TRUE(scale->IsReferenceMode());
        EndSelection();
        EXPECT_EQ(status.Last(), Text(CScaleCommand::IDS_BASE));
        Click(2, 2);
        // The command is gone: the copies show the factor.
        EXPECT_FALSE(Running());
        EXPECT_EQ(LastGroupSize(), 6 + 3);
        for (int32_t id : Drafting())
            EXPECT_EQ(Object(id), nullptr) << id;
        const double f = c.factor;
        // A coordinate c scaled about the base (2, 2) becomes 2 + (c - 2) * f. With f = 2.5 the
        // line's end at 4 goes to 7, and the arc's centre at 25 to 59.5.
        EXPECT_NEAR(Newest(8)->X(1), 2 + 2 * f, 1e-9);
        EXPECT_NEAR(static_cast<CText*>(Newest(3))->GetLetterHeight(), 0.5 * f, 1e-9);
        EXPECT_NEAR(static_cast<CCircle*>(Newest(10))->GetRadius(), f, 1e-9);
        EXPECT_NEAR(static_cast<CArc*>(Newest(9))->GetRadius(), 2 * f, 1e-9);
        EXPECT_NEAR(static_cast<CArc*>(Newest(9))->GetCentre().x, 2 + 23 * f, 1e-9);
        const auto* lib = static_cast<CLibraryObject*>(Newest(14));
        EXPECT_NEAR(lib->GetMesh()->width, libraryWidth * f, 1e-9);
        EXPECT_NEAR(lib->X(0), 2 + 12 * f, 1e-9);
        EXPECT_NEAR(static_cast<CDimension*>(Newest(22))->DetailPoints()[0].y, 2 + 22 * f, 1e-9);
        EXPECT_EQ(CheckPlanConsistency(*window, false), "");
        ExpectUndoRedo(before, c.name);
        window->Undo();
        EXPECT_EQ(ComparePlans(before, TakePlanSnapshot(*window)), "");
    }
}

TEST_F(MirrorScaleTest, ScaleByDistanceRefusesTheBasePoint)
{
    SelectObjects({plan.lines[0], circle});
    auto* scale = Start<CScaleCommand>(CScaleCommand::ID_SCALE_DISTANCE);
    EXPECT_FALSE(scale->IsReferenceMode());
    EndSelection();
    Click(2, 2);
    // The factor is the distance from the base to the cursor: (2, 4) lies 2 from (2, 2). A click
    // on the base itself would give 0, which is refused below.
    Move(2, 4);
    EXPECT_DOUBLE_EQ(scale->GetFactor(), 2.0);
    // The copies follow the cursor; the sources are still in place.
    EXPECT_NEAR(scale->GetCopies()[1]->X(0), 2 + 28 * 2, 1e-9);
    EXPECT_NEAR(Object(circle)->X(0), 30, 1e-9);
    Click(2, 2);
    EXPECT_EQ(status.Last(), Text(CScaleCommand::IDS_ZERO_FACTOR));
    EXPECT_TRUE(Running());
    EXPECT_EQ(window->GetUndoCurrent(), 0);
    // The new factor applies to the sources and not to the copies already scaled by 2, so the
    // radius 1 ends as 3 and not 6.
    Move(2, 5);
    EXPECT_DOUBLE_EQ(scale->GetFactor(), 3.0);
    Click(2, 5);
    EXPECT_FALSE(Running());
    EXPECT_NEAR(static_cast<CCircle*>(Newest(10))->GetRadius(), 3.0, 1e-9);
    EXPECT_EQ(LastGroupSize(), 2 + 3);
    ExpectUndoRedo(before, "scale by distance");
}

// A curve goes through its clicked points: its copies take the points mirrored or scaled, and
// the curve drawn from them is the source's curve mirrored or scaled.
TEST_F(MirrorScaleTest, CurvesFollowTheirPoints)
{
    auto made = std::make_unique<CCurve>(window, CURVE_NURBS);
    // Clears whatever vertices the new curve starts with, so that it has exactly the four points
    // appended here.
    made->RemoveVertices(made->GetVertexCount());
    for (const POINT2D& p : {POINT2D{30, 2}, POINT2D{33, 5}, POINT2D{36, 2}, POINT2D{38, 4}})
        made->AppendVertex(p.x, p.y, 0.0);
    // One joint slot per point, as the curve command makes them.
    for (int i = 0; i < made->GetVertexCount(); ++i)
        made->ConnectVertexToNode(i);
    const int32_t id = AddTo(std::move(made));
    window->Regenerate();
    const auto* source = static_cast<const CCurve*>(Object(id));
    // Copied by value before any command runs, because scaling removes the source curve that owns
    // the samples.
    const std::vector<POINT2D> samples = source->GetSamples();
    // More samples than points means the comparison also covers the curve between its points.
    ASSERT_GT(samples.size(), 4u);
    // The fixture's own snapshot was taken before the curve was added, so the undo checks here
    // need one that includes it.
    const PLAN_SNAPSHOT withCurve = TakePlanSnapshot(*window);

    const struct {
        const char* name;
        bool mirror;
        POINT2D (*map)(const POINT2D&);
    } cases[] = {
        {"mirrored about x = 25", true, [](const POINT2D& p) { return POINT2D{50 - p.x, p.y}; }},
        {"scaled by 2 about (30, 2)", false, [](const POINT2D& p) { return POINT2D{2 * p.x - 30, 2 * p.y - 2}; }},
    };
    for (const auto& c : cases) {
        if (c.mirror) {
            Mirror({id}, {25, 0}, {25, 10});
        } else {
            SelectObjects({id});
            Start<CScaleCommand>(CScaleCommand::ID_SCALE_DISTANCE);
            EndSelection();
            // Base (30, 2) and last click (32, 2) lie 2 apart, hence the factor 2 in the map: the
            // point (33, 5) goes to (36, 8).
            Click(30, 2);
            Move(31, 2);
            Click(32, 2);
        }
        EXPECT_FALSE(Running()) << c.name;
        const auto* copy = static_cast<const CCurve*>(Newest(41));
        ASSERT_NE(copy->GetId(), id) << c.name;
        ASSERT_EQ(copy->GetVertexCount(), 4) << c.name;
        ASSERT_EQ(copy->GetSamples().size(), samples.size()) << c.name;
        for (size_t i = 0; i < samples.size(); ++i) {
            const POINT2D expected = c.map(samples[i]);
            EXPECT_NEAR(copy->GetSamples()[i].x, expected.x, 1e-9) << c.name << " sample " << i;
            EXPECT_NEAR(copy->GetSamples()[i].y, expected.y, 1e-9) << c.name << " sample " << i;
        }
        ExpectUndoRedo(withCurve, c.name);
        // Puts the source curve back under its id, which the next case selects again.
        window->Undo();
        EXPECT_EQ(ComparePlans(withCurve, TakePlanSnapshot(*window)), "") << c.name;
    }
}

// The item scaled about its own insertion point keeps that point, so only its mesh leaves the
// model limit: the step is refused and nothing is made.
TEST_F(MirrorScaleTest, ScaleRefusesALibraryItemWhoseMeshLeavesTheModelLimit)
{
    // The typed lengths ask for a factor of 1000000000 / 0.001, far more than the mesh can take
    // inside the limit.
    driver.AnswerInput(true, "0.001");
    driver.AnswerInput(true, "1000000000");
    SelectObjects({libraryObject});
    Start<CScaleCommand>(CScaleCommand::ID_SCALE_REFERENCE);
    EndSelection();
    Click(Object(libraryObject)->X(0), Object(libraryObject)->Y(0));
    EXPECT_EQ(status.Last(), Text(CScaleCommand::IDS_BEYOND_LIMIT));
    // Unlike an accepted scale by reference, which ends with the base click, the refused one keeps
    // the command running, so Esc is needed to leave it.
    EXPECT_TRUE(Running());
    EXPECT_EQ(window->GetUndoCurrent(), 0);
    Key(27);
    EXPECT_FALSE(Running());
    EXPECT_EQ(ComparePlans(before, TakePlanSnapshot(*window)), "");
}
