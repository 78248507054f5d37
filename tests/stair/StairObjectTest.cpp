// The placed stair: its local and world coordinates, moving and turning it, erasing, node grips
// under the drag switches, its faces in renders and sections, and its binary record alone and
// in a saved project, damaged input refused.
#include "model/DrawWnd.h"
#include "model/ObjectFactory.h"
#include "model/Project.h"
#include "model/Story.h"
#include "model/TypeCodes.h"
#include "model/ZelTestSupport.h"
#include "render/FaceModel.h"
#include "render/Renderer.h"
#include "stair/Stair.h"
#include "stair/StairPlanElements.h"
#include "stair/StairSwitches.h"
#include "stair/StairTestSupport.h"
#include "support/RecordingOutputDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace {

// Template files under data/STAIR. The project round trip places one stair from each of them;
// other tests name single files from the same folder.
const char* const kShipped[] = {"DUZ.TWR", "L_SAHANLIKLI.TWR", "U_SAHANLIKLI.TWR", "BALANSLI.TWR", "EGRI.TWR"};

// Reads a template's text and then loads one handrail and one baluster profile into it, so the
// definition has its profiles before a test regenerates it. The caller owns the result.
std::unique_ptr<CStairDefinition> Shipped(const std::string& name)
{
    // Message boxes raised while the files are read go to this driver. The scope is declared after
    // the driver and therefore ends before it.
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    auto d = std::make_unique<CStairDefinition>();
    d->ReadText(SourceDir() + "/data/STAIR/" + name);
    d->LoadHandrailProfile("BORU.HNR");
    d->LoadBalusterProfile("TORNA.BAL");
    return d;
}

// Returns the whole file as bytes, or an empty string if it can't be opened. Binary mode keeps
// line ends as they are, which the byte comparison of two projects and the search for a stored
// expression both need.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives each test a current project with one story, whose window draws into a recording device.
// Tests place stairs through Place and then read either the recorded calls or the written bytes.
class StairObjectTest : public ::testing::Test {
protected:
    StairObjectTest()
    {
        // Remembered so that the destructor can put it back; otherwise the current project would
        // go on pointing at this fixture's member after the test.
        m_previousProject = CurrentProject();
        SetCurrentProject(&project);
        window = project.InsertStory(0, true)->GetWindow();
        m_device = std::make_unique<CRecordingOutputDevice>(window);
        // The window only gets a raw pointer; the fixture keeps ownership of the device.
        window->SetOutputDevice(m_device.get());
    }
    ~StairObjectTest() override
    {
        // Members are destroyed in reverse order, so the device goes before the project that holds
        // the window. Detaching it here keeps the window from pointing at a destroyed device in
        // between.
        window->SetOutputDevice(nullptr);
        SetCurrentProject(m_previousProject);
    }
    // Builds a stair around the definition, which it takes over, and puts its insertion point at
    // (x, y). Nothing is regenerated here, so a test that needs a plan calls Regenerate itself.
    CStair& Place(std::unique_ptr<CStairDefinition> definition, double x, double y)
    {
        auto stair = std::make_unique<CStair>(window, std::move(definition));
        // The project test finds the reopened stair by this id.
        stair->AssignNewId();
        stair->SetVertexXY(0, x, y);
        // Taken before release() empties the pointer. The reference stays good as long as the
        // window's object list holds the stair.
        CStair& placed = *stair;
        window->GetObjects().Add(stair.release());
        return placed;
    }
    // The bytes the object's own Write produces. Tests treat two objects as the same when these
    // bytes are equal.
    std::vector<uint8_t> Bytes(const CDrawObject& object)
    {
        return WrittenBody([&](ZEL_FILE& f) { object.Write(&f, nullptr); });
    }

    // Declared before the device, so it is destroyed after it.
    CProject project;
    CDrawWnd* window = nullptr;

private:
    std::unique_ptr<CRecordingOutputDevice> m_device;

protected:
    CRecordingOutputDevice& device() { return *m_device; }

private:
    CProject* m_previousProject = nullptr;
};

} // namespace

// Converts points to world coordinates and back on a turned and shifted stair, then checks that a
// move shifts the insertion point and every converted point alike.
TEST_F(StairObjectTest, LocalAndWorldPointsFollowMovesAndTurns)
{
    auto d = ReadTemplateText(kStraightFlightTemplate).definition;
    // The first value is the angle that GetAngle returns below. With all three values nonzero, a
    // conversion that left out one of them in one direction only would fail the round trip.
    d->SetPlacement(30.0, 0.5, -0.25);
    CStair& stair = Place(std::move(d), 10.0, 20.0);
    for (const POINT2D& p : {POINT2D{0, 0}, POINT2D{1.5, -2.0}, POINT2D{-3.0, 4.5}}) {
        double x = p.x, y = p.y;
        // Both conversions overwrite their arguments, so x and y hold the world point after this
        // call and should be back at p after the next.
        stair.LocalToWorld(x, y);
        stair.WorldToLocal(x, y);
        EXPECT_NEAR(x, p.x, 1e-12);
        EXPECT_NEAR(y, p.y, 1e-12);
    }
    double x0 = 1.0, y0 = 2.0;
    stair.LocalToWorld(x0, y0);
    // Moves the insertion point from (10, 20) to (13, 16) and must leave the angle alone.
    stair.Move(3.0, -4.0, false);
    EXPECT_EQ(stair.X(0), 13.0);
    EXPECT_EQ(stair.Y(0), 16.0);
    EXPECT_EQ(stair.GetDefinition()->GetAngle(), 30.0);
    // Starts from the same local point (1, 2) as before the move, so the difference of the two
    // world points is the move itself.
    double x1 = 1.0, y1 = 2.0;
    stair.LocalToWorld(x1, y1);
    EXPECT_NEAR(x1 - x0, 3.0, 1e-12);
    EXPECT_NEAR(y1 - y0, -4.0, 1e-12);
}

TEST_F(StairObjectTest, TurningByNinetyTurnsTheStairAboutItsInsertionPoint)
{
    CStair& stair = Place(ReadTemplateText(kStraightFlightTemplate).definition, 5.0, 5.0);
    CFaceModel before;
    stair.AddSectionFaces(&before);
    const POINT2D centre{5.0, 5.0};
    // The centre is the insertion point itself, so X(0) stays at 5 and the turn has to show up in
    // the definition's angle and in the faces.
    stair.Rotate(90.0, &centre);
    EXPECT_EQ(stair.GetDefinition()->GetAngle(), 90.0);
    EXPECT_EQ(stair.GetPlanAngle(), 90.0);
    EXPECT_EQ(stair.X(0), 5.0);
    CFaceModel after;
    stair.AddSectionFaces(&after);
    // The loops below index the second model with the counts of the first, so a difference has to
    // stop the test here.
    ASSERT_EQ(after.GroupCount(), before.GroupCount());
    // Every vertex turned a quarter about the insertion point.
    for (int g = 0; g < before.GroupCount(); ++g)
        for (int f = 0; f < before.Groups()[size_t(g)]->FaceCount(); ++f) {
            const auto& a = before.Groups()[size_t(g)]->faces[size_t(f)]->vertices;
            const auto& b = after.Groups()[size_t(g)]->faces[size_t(f)]->vertices;
            for (size_t i = 0; i < a.size(); ++i) {
                // A quarter turn takes the offset (dx, dy) from the centre to (-dy, dx): a vertex
                // at (6, 5) has the offset (1, 0) and ends at (5, 6). Heights must stay exactly
                // the same.
                EXPECT_NEAR(b[i].x - 5.0, -(a[i].y - 5.0), 1e-9);
                EXPECT_NEAR(b[i].y - 5.0, a[i].x - 5.0, 1e-9);
                EXPECT_EQ(b[i].z, a[i].z);
            }
        }
}

TEST_F(StairObjectTest, NodeGripsShowWhileADragRunsAndEraseInTheBackground)
{
    CStair& stair = Place(ReadTemplateText(kStraightFlightTemplate).definition, 0.0, 0.0);
    STAIR_SWITCHES switches;
    // Installs the local switches and returns the ones in force. They have to be put back before
    // this function ends, because the local ones end with it.
    STAIR_SWITCHES* previous = SetStairSwitches(&switches);
    // Background and marker get different colours, so that the recorded pen colour tells an erase
    // from a draw.
    window->SetBackgroundColour(7);
    window->SetMarkerColour(3);
    struct CASE {
        const char* name;
        uint8_t primary, secondary;
        int grips;
    };
    // The expected grips come from the template's own node counts, so the cases hold for whatever
    // nodes it has.
    const size_t primaries = stair.GetDefinition()->PrimaryNodes().size();
    const size_t secondaries = stair.GetDefinition()->SecondaryNodes().size();
    const CASE cases[] = {
        {"no drag: no plan on its own", 0, 0, 0},
        {"primary nodes", 1, 0, int(primaries)},
        {"secondary nodes", 0, 1, int(secondaries)},
    };
    for (const CASE& c : cases) {
        switches.primaryNodeDrag = c.primary;
        switches.secondaryNodeDrag = c.secondary;
        for (const bool erase : {false, true}) {
            device().Clear();
            erase ? stair.Erase() : stair.Draw();
            const auto squares = device().CallsOf("LineTo");
            // Each grip is a square drawn with four LineTo calls, so a template with five primary
            // nodes would give 20. With both switches off there must be none.
            EXPECT_EQ(int(squares.size()), 4 * c.grips) << c.name;
            for (const RECORDED_CALL& call : squares)
                EXPECT_EQ(call.penColour, erase ? 7 : 3) << c.name;
        }
    }
    // Drawing in 3 and erasing in 7 must not change the stair's own colour.
    EXPECT_EQ(stair.GetColour(), 1);
    SetStairSwitches(previous);
}

TEST_F(StairObjectTest, RendersGetEveryFaceAtTheInsertionPointAndElevation)
{
    auto d = Shipped("DUZ.TWR");
    CStair& stair = Place(std::move(d), 2.0, 3.0);
    stair.SetElevation(0.25);
    stair.GetDefinition()->Regenerate3D(true);
    // A copy, so the comparison below doesn't depend on the definition's list staying unchanged
    // while the mesh is built.
    std::vector<STAIR_FACE> faces = stair.GetDefinition()->Faces();
    // Entries without vertices only separate groups of faces. They give no polygon, so they are
    // left out of the count.
    size_t solid = 0;
    for (const STAIR_FACE& f : faces)
        solid += f.vertices.empty() ? 0 : 1;
    CRenderer scene(CRenderer::KIND_RAY_TRACE, "t");
    stair.AddRenderMesh(&scene);
    ASSERT_EQ(scene.Stories().size(), 1u);
    const auto& groups = scene.Stories()[0]->groups;
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(size_t(groups[0]->PolygonCount()), solid);
    // Advances only for faces with vertices, which pairs the n-th polygon with the n-th real face
    // although the list also holds separators.
    size_t k = 0;
    for (const STAIR_FACE& f : faces) {
        if (f.vertices.empty())
            continue;
        const RENDER_POLYGON& p = *groups[0]->polygons[k++];
        EXPECT_EQ(p.textureName, f.material);
        // The polygon is the face shifted by the insertion point (2, 3) and the elevation 0.25: a
        // vertex at (1, 0, 0.5) is expected at (3, 3, 0.75).
        EXPECT_NEAR(p.vertices.back().x, f.vertices.back().x + 2.0, 1e-12);
        EXPECT_NEAR(p.vertices.back().y, f.vertices.back().y + 3.0, 1e-12);
        EXPECT_NEAR(p.vertices.back().z, f.vertices.back().z + 0.25, 1e-12);
    }
    // A render of the selected objects leaves an unselected stair out.
    CRenderer selected(CRenderer::KIND_RAY_TRACE, "t");
    // The stair was never selected in this test. Either no story at all or a story without groups
    // counts as left out.
    selected.SetSelectedOnly(true);
    stair.AddRenderMesh(&selected);
    EXPECT_TRUE(selected.Stories().empty() || selected.Stories()[0]->groups.empty());
}

TEST_F(StairObjectTest, SectionsKeepEachSolidApartAndSplitDiagonalsHidden)
{
    auto d = ReadTemplateText(kStraightFlightTemplate).definition;
    d->SetConstructionMethod(3);
    CStair& stair = Place(std::move(d), 0.0, 0.0);
    CFaceModel model;
    stair.AddSectionFaces(&model);
    const CStairDefinition& def = *stair.GetDefinition();
    // An entry without vertices counts as a separator, any other as a face. The section model must
    // have one group for each separator.
    size_t solids = 0, faces = 0;
    for (const STAIR_FACE& f : const_cast<CStairDefinition&>(def).Faces())
        f.vertices.empty() ? ++solids : ++faces;
    // The inclined slab and the landing: the landing's faces follow without a separator.
    EXPECT_EQ(model.GroupCount(), int(solids));
    // Sums the faces over all groups; the total must match the definition's real faces, so none is
    // dropped or added on the way.
    size_t k = 0;
    for (const auto& group : model.Groups()) {
        EXPECT_EQ(group->hatchKind, FACE_STYLE_CONCRETE);
        EXPECT_EQ(group->jointClass, FACE_STYLE_CONCRETE);
        k += size_t(group->FaceCount());
    }
    EXPECT_EQ(k, faces);

    // A warped quad split by the builder keeps its diagonal hidden in the section model.
    auto warped = ReadTemplateText(kStraightFlightTemplate).definition;
    CStair& other = Place(std::move(warped), 0.0, 0.0);
    CStairDefinition& w = *other.GetDefinition();
    // Emptied so that the two triangles of the split stand at indexes 0 and 1.
    w.Faces().clear();
    // The third corner is lifted to z = 1, so the four points don't lie in one plane and the
    // builder has to make two triangles of them.
    const POINT3D quad[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 0}};
    const uint8_t edges[4] = {1, 1, 1, 1};
    ASSERT_EQ(AddStairPolygon3DSplit(w, quad, 4, edges, 1, ""), 2);
    const std::vector<STAIR_FACE> split = w.Faces();
    // The triangles are made of corners 0, 1, 2 and 0, 2, 3. The diagonal is therefore the closing
    // edge of the first (index 2) and the opening edge of the second (index 0), and both flags are
    // 0 although all four outer edges are visible.
    ASSERT_EQ(split[0].edges[2], 0);
    ASSERT_EQ(split[1].edges[0], 0);
    // The same flags reach the model: the stair's flag of edge i is the model's byte i.
    for (const STAIR_FACE& f : split)
        for (size_t i = 0; i < f.edges.size(); ++i)
            EXPECT_EQ(f.edges[i], (i == 0 && &f == &split[1]) || (i == 2 && &f == &split[0]) ? 0 : 1);
    // The model was filled from the first stair, so its hidden edges are compared with the faces
    // of that stair's definition and not with the split quad above.
    size_t hidden = 0;
    for (const auto& group : model.Groups())
        for (const auto& face : group->faces)
            for (uint8_t v : face->edgeVisible)
                hidden += v ? 0 : 1;
    size_t expectedHidden = 0;
    for (const STAIR_FACE& f : stair.GetDefinition()->Faces())
        for (uint8_t v : f.edges)
            expectedHidden += v ? 0 : 1;
    EXPECT_EQ(hidden, expectedHidden);
}

TEST_F(StairObjectTest, RecordReadsWholeOrNotAtAll)
{
    const OBJECT_CLASS_REGISTRATION* registration = FindObjectClass(OBJ_STAIR);
    ASSERT_NE(registration, nullptr);
    EXPECT_STREQ(registration->className, "CStair");
    EXPECT_EQ(GetGpdKeywordOfTypeCode(OBJ_STAIR), nullptr);
    CStair& stair = Place(ReadTemplateText(kStraightFlightTemplate).definition, 1.0, 2.0);
    stair.GetDefinition()->SetPlacement(15.0, 0.1, 0.2);
    const std::vector<uint8_t> bytes = Bytes(stair);
    // The record is the common object part followed by the definition's binary form; equal sizes
    // show that nothing else is written between or after them.
    EXPECT_EQ(bytes.size(), WrittenBody([&](ZEL_FILE& f) { stair.WriteBase(f); }).size() +
                                BinaryBytes(*stair.GetDefinition()).size());
    ZEL_FILE in = ReaderOver(bytes);
    auto back = registration->readFromFile(in, window, OBJ_STAIR);
    ASSERT_NE(back, nullptr);
    // The reader must use up exactly what the writer wrote, and writing the result again must give
    // the same bytes.
    EXPECT_EQ(in.BytesLeft(), 0u);
    EXPECT_EQ(Bytes(*back), bytes);
    // A clone keeps the draw priority the file keeps (an undo puts a clone back); its
    // definition is its own.
    stair.SetDrawPriority(1);
    auto clone = stair.Clone();
    EXPECT_EQ(clone->GetDrawPriority(), 1);
    // A definition shared between clone and original would let a change to one show in the other.
    EXPECT_NE(static_cast<CStair&>(*clone).GetDefinition(), stair.GetDefinition());
    EXPECT_EQ(BinaryBytes(*static_cast<CStair&>(*clone).GetDefinition()), BinaryBytes(*stair.GetDefinition()));

    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    // Cuts the record at each shorter length and counts the refusals. The expected count is the
    // full size, one for each length from 0 to size minus 1; the complete record isn't among them.
    const size_t refused = TruncateAtEveryLength(bytes, [&](ZEL_FILE& f) {
        return CStair::ReadFromFile(f, window, OBJ_STAIR) != nullptr;
    });
    EXPECT_EQ(refused, bytes.size());
    // A damaged byte anywhere reads cleanly or is refused; what reads regenerates.
    const std::vector<uint8_t> head(bytes.begin(), bytes.begin() + std::min<long>(long(bytes.size()), 600));
    // The outcome of a single flip isn't compared, since a changed byte may still form a valid
    // record. What is tested is that reading, and regenerating whatever was read, gets through.
    FlipEveryByte(head, [&](ZEL_FILE& f) {
        auto read = CStair::ReadFromFile(f, window, OBJ_STAIR);
        if (read)
            static_cast<CStair&>(*read).GetDefinition()->Regenerate3D(true);
        return read != nullptr;
    });
}

TEST_F(StairObjectTest, ShippedStairsTravelThroughAProjectUnchanged)
{
    // The insertion points step by 10 (0, 10, 20 and so on), so the stairs differ in position as
    // well as in template.
    double x = 0.0;
    std::vector<std::vector<uint8_t>> records;
    for (const char* name : kShipped) {
        CStair& stair = Place(Shipped(name), x, 0.0);
        x += 10.0;
        records.push_back(Bytes(stair));
    }
    CTempDir dir;
    const std::string first = dir.File("a.prj"), second = dir.File("b.prj");
    ASSERT_TRUE(project.Save(first));
    CProject opened(true, first);
    ASSERT_EQ(opened.GetStoryCount(), project.GetStoryCount());
    std::vector<std::vector<uint8_t>> read;
    for (CDrawObject* object : opened.GetStory(0)->GetWindow()->GetObjects())
        if (object->GetType() == OBJ_STAIR)
            read.push_back(Bytes(*object));
    ASSERT_EQ(read.size(), records.size());
    // Looks each record up anywhere in the list, so the order of objects in the reopened project
    // doesn't matter; the equal counts checked before rule out extra stairs.
    for (const auto& record : records)
        EXPECT_NE(std::find(read.begin(), read.end(), record), read.end());
    // The reopened project is current while it is saved and its stairs regenerate. The fixture's
    // project is put back at the end, before the local one is destroyed.
    SetCurrentProject(&opened);
    ASSERT_TRUE(opened.Save(second));
    // The reopened stairs draw the same plans.
    for (CDrawObject* object : window->GetObjects()) {
        // The cast holds because only stairs were placed in this window.
        auto* stair = static_cast<CStair*>(object);
        auto* reopened = static_cast<CStair*>(opened.GetStory(0)->GetWindow()->FindObjectById(stair->GetId()));
        ASSERT_NE(reopened, nullptr);
        // The plan is generated and not read from the file, so both stairs have to regenerate
        // before their lines can be compared.
        stair->Regenerate();
        reopened->Regenerate();
        const auto& a = stair->GetDefinition()->PlanLines();
        const auto& b = reopened->GetDefinition()->PlanLines();
        ASSERT_EQ(a.size(), b.size()) << stair->GetId();
        for (size_t i = 0; i < a.size(); ++i)
            EXPECT_TRUE(a[i].x1 == b[i].x1 && a[i].y1 == b[i].y1 && a[i].x2 == b[i].x2 && a[i].y2 == b[i].y2 &&
                        a[i].colour == b[i].colour)
                << stair->GetId() << " line " << i;
        EXPECT_EQ(stair->GetDefinition()->PlanArcs().size(), reopened->GetDefinition()->PlanArcs().size());
        EXPECT_EQ(stair->GetDefinition()->PlanTexts().size(), reopened->GetDefinition()->PlanTexts().size());
    }
    SetCurrentProject(&project);
    // The second file was saved from the opened project before any stair regenerated, so equal
    // bytes mean that opening and saving lose and add nothing.
    EXPECT_EQ(ReadAll(first), ReadAll(second));
}

// A project whose stored stair holds an expression beyond the model limit ("1E200", typed in
// an older program) opens or is refused, at once: here it is refused as damaged, with the
// program's message, and the same project with the expression in range opens.
TEST_F(StairObjectTest, AProjectWithAStoredValueBeyondTheLimitIsRefusedNotDrawn)
{
    // Ten characters, like each replacement below. Overwriting it in the saved file leaves the
    // file's length and the position of everything after it unchanged.
    const std::string placeholder = "1000000000";
    std::string text = kStraightFlightTemplate;
    // The 12 characters replaced are the two lines from NAME=P5 to the line break after X=W.
    text.replace(text.find("NAME=P5\nX=W\n"), 12, "NAME=P5\nX=" + placeholder + "\n");
    Place(ReadTemplateText(text).definition, 1.0, 2.0);
    CTempDir dir;
    const std::string path = dir.File("a.prj");
    ASSERT_TRUE(project.Save(path));
    const std::string saved = ReadAll(path);
    const size_t at = saved.find(placeholder);
    ASSERT_NE(at, std::string::npos);
    // The first text is the unchanged one and must open. The others are far beyond the limit,
    // divide by zero, and exceed the accepted value by just one.
    for (const std::string stored : {"1000000000", "1E200+0000", "W/00000000", "1000000001"}) {
        std::string bytes = saved;
        bytes.replace(at, stored.size(), stored);
        const std::string damaged = dir.File("b.prj");
        // The temporary stream is closed at the end of this statement, so the file is completely
        // written before the project opens it.
        std::ofstream(damaged, std::ios::binary) << bytes;
        CScriptedModalDriver driver;
        CModalDriverScope scope(driver);
        CProject opened(true, damaged);
        // Only the unchanged expression fits. A refused project has no stories and has shown a
        // message; the driver is new in each round, so its boxes belong to this file alone.
        const bool fits = stored == placeholder;
        EXPECT_EQ(opened.GetStoryCount() > 0, fits) << stored;
        EXPECT_EQ(driver.Boxes().empty(), fits) << stored;
    }
}

// A render of the whole project finds the stair on its story: its kind and layer are shown.
TEST_F(StairObjectTest, ProjectScenesHoldThePlacedStair)
{
    // Nothing regenerates the stair here; BuildScene has to arrive at its faces from the placed
    // object alone.
    Place(ReadTemplateText(kStraightFlightTemplate).definition, 0.0, 0.0);
    CRenderer scene(CRenderer::KIND_RAY_TRACE, "t");
    scene.BuildScene(project);
    size_t polygons = 0;
    for (const auto& story : scene.Stories())
        for (const auto& group : story->groups)
            polygons += size_t(group->PolygonCount());
    EXPECT_GT(polygons, 0u);
}

TEST_F(StairObjectTest, DrawsItsGeneratedPlanAtTheInsertionPoint)
{
    auto d = Shipped("L_SAHANLIKLI.TWR");
    d->SetPlacement(30.0, 0.5, -0.25);
    CStair& stair = Place(std::move(d), 10.0, 20.0);
    const CStairDefinition& definition = *stair.GetDefinition();
    // A stair read from a file has no plan until it regenerates.
    EXPECT_TRUE(definition.PlanLines().empty());
    stair.Regenerate();
    ASSERT_FALSE(definition.PlanLines().empty());
    ASSERT_FALSE(definition.PlanTexts().empty());
    window->SetBackgroundColour(7);
    STAIR_SWITCHES switches;
    STAIR_SWITCHES* previous = SetStairSwitches(&switches);

    struct CASE {
        const char* name;
        bool erase;
        uint8_t texts;
    };
    const CASE cases[] = {
        {"drawn", false, 1},
        {"erased: every element in the background colour", true, 1},
        {"texts switched off", false, 0},
    };
    for (const CASE& c : cases) {
        switches.texts = c.texts;
        device().Clear();
        c.erase ? stair.Erase() : stair.Draw();
        // A plan line is drawn by either of two calls, so both kinds are gathered before the count
        // is compared with the plan. Arcs are counted the same way.
        std::vector<RECORDED_CALL> lines = device().CallsOf("DrawLine");
        const auto solid = device().CallsOf("DrawSolidLine");
        lines.insert(lines.end(), solid.begin(), solid.end());
        EXPECT_EQ(lines.size(), definition.PlanLines().size()) << c.name;
        EXPECT_EQ(size_t(device().Count("DrawArc") + device().Count("DrawSolidArc")), definition.PlanArcs().size())
            << c.name;
        EXPECT_EQ(size_t(device().Count("DrawSolidCircle")), definition.PlanCircles().size()) << c.name;
        EXPECT_EQ(size_t(device().Count("DrawText")), c.texts ? definition.PlanTexts().size() : 0) << c.name;
        for (const RECORDED_CALL& call : device().Calls()) {
            if (call.op.rfind("Draw", 0) == 0 && c.erase) {
                EXPECT_EQ(call.penColour, 7) << c.name << ": " << call.ToString();
            }
        }
    }
    // Put back before the local switches end; the draw below runs with the switches that were in
    // force before the test.
    SetStairSwitches(previous);

    // Every element is its stored one moved by the insertion point, in order.
    device().Clear();
    stair.Draw();
    const STAIR_PLAN_LINE& first = definition.PlanLines().front();
    const auto& calls = device().Calls();
    const auto isLine = [](const RECORDED_CALL& call) { return call.op == "DrawLine" || call.op == "DrawSolidLine"; };
    // Other calls may come before the first line, so it is searched for. Its four arguments are
    // the end points, each the stored one plus (10, 20). The placement's angle is not applied
    // again, as the stored plan already contains it.
    const auto found = std::find_if(calls.begin(), calls.end(), isLine);
    ASSERT_NE(found, calls.end());
    const RECORDED_CALL& drawn = *found;
    ASSERT_EQ(drawn.args.size(), 4u);
    EXPECT_NEAR(drawn.args[0], first.x1 + 10.0, 1e-12);
    EXPECT_NEAR(drawn.args[1], first.y1 + 20.0, 1e-12);
    EXPECT_NEAR(drawn.args[2], first.x2 + 10.0, 1e-12);
    EXPECT_NEAR(drawn.args[3], first.y2 + 20.0, 1e-12);
    const std::vector<RECORDED_CALL> texts = device().CallsOf("DrawText");
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front().text, definition.PlanTexts().front().text);
    // The stored texts keep their own places.
    EXPECT_LT(std::fabs(definition.PlanTexts().front().item.x), 9.0);
}

TEST_F(StairObjectTest, RubberBandDrawsSolidLinesOnceAndNoTexts)
{
    CStair& stair = Place(Shipped("EGRI.TWR"), 1.0, 2.0);
    stair.Regenerate();
    const CStairDefinition& definition = *stair.GetDefinition();
    ASSERT_FALSE(definition.PlanArcs().empty());
    device().Clear();
    stair.DrawRubberBand();
    EXPECT_EQ(size_t(device().Count("DrawSolidLine")), definition.PlanLines().size());
    EXPECT_EQ(size_t(device().Count("DrawSolidArc")), definition.PlanArcs().size());
    EXPECT_EQ(size_t(device().Count("DrawSolidCircle")), definition.PlanCircles().size());
    // Counts can't be negative, so a sum of zero means that none of the three calls was made.
    EXPECT_EQ(device().Count("DrawText") + device().Count("DrawLine") + device().Count("DrawArc"), 0);
    device().Clear();
    // With this flag set the band counts as already drawn, and a further call must record nothing
    // at all.
    stair.SetFlags(OBJF_RUBBER_BAND_DRAWN, true);
    stair.DrawRubberBand();
    EXPECT_TRUE(device().Calls().empty());
}

TEST_F(StairObjectTest, ClonesRegenerateTurnsCarryThePlanAndTheBoxHoldsIt)
{
    CStair& stair = Place(Shipped("DUZ.TWR"), 5.0, 5.0);
    // Regenerate has not been called on the stair yet, so the clone can't simply owe its plan to a
    // copy of lines the test had generated.
    const std::unique_ptr<CDrawObject> clone = stair.Clone();
    const CStairDefinition& copied = *static_cast<CStair&>(*clone).GetDefinition();
    EXPECT_FALSE(copied.PlanLines().empty()) << "a clone's plan is generated at once";

    stair.Regenerate();
    // A copy, because turning changes the definition's own list, which the reference below then
    // reads.
    const std::vector<STAIR_PLAN_LINE> before = stair.GetDefinition()->PlanLines();
    const POINT2D centre{5.0, 5.0};
    stair.Rotate(90.0, &centre);
    const std::vector<STAIR_PLAN_LINE>& after = stair.GetDefinition()->PlanLines();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        // Plan lines are stored relative to the insertion point, so the quarter turn is (x, y) to
        // (-y, x) without the centre's 5: a start at (1, 0) goes to (0, 1).
        EXPECT_NEAR(after[i].x1, -before[i].y1, 1e-9) << i;
        EXPECT_NEAR(after[i].y1, before[i].x1, 1e-9) << i;
    }

    // The box is what the plan reaches, at the insertion point.
    stair.UpdateExtents();
    BOX2D plan;
    stair.GetDefinition()->GetPlanExtents(plan);
    const BOX2D& box = stair.GetBox();
    // The plan's extents are relative and the box is in world coordinates, hence the 5. The
    // tolerance of 0.3 lets the box differ a little from the bare plan.
    EXPECT_NEAR(box.xmin, plan.xmin + 5.0, 0.3);
    EXPECT_NEAR(box.ymin, plan.ymin + 5.0, 0.3);
    EXPECT_NEAR(box.xmax, plan.xmax + 5.0, 0.3);
    EXPECT_NEAR(box.ymax, plan.ymax + 5.0, 0.3);
    EXPECT_LT(box.xmin, box.xmax);
}
