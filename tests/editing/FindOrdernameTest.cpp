// FIND and ORDERNAME over the every-kind plan: names found without regard to case (the Turkish
// rule), in set order and wrapping; names given in pick order by number or letter, skipped
// indexes, runs named whole, one undo step.

#include "EditingTestSupport.h"

#include "editing/FindObjectSearch.h"
#include "editing/OrdernameCommand.h"
#include "model/ObjectClassification.h"
#include "structure/Beam.h"
#include "structure/Column.h"

namespace {

struct NAMES_CASE {
    const char* entered;
    size_t count;
    std::vector<std::string> names;
};

}  // namespace

TEST(OrdernameNames, CountUpTheTrailingNumberOrLetter)
{
    const NAMES_CASE cases[] = {
        {"S5", 3, {"S5", "S6", "S7"}},
        {"S", 3, {"S", "T", "U"}},
        {"Y", 3, {"Y", "Z", "ZA"}},
        {"z", 3, {"z", "za", "zb"}},
        {"K09", 2, {"K09", "K10"}},
        // Neither a letter nor a digit at the end: a 1 is appended.
        {"K-", 2, {"K-1", "K-2"}},
        {"", 2, {"1", "2"}},
        // Seven digits are read; the eighth is lost from the second name on.
        {"A12345678", 2, {"A12345678", "A1234568"}},
        // Turkish letters advance by their code page 1254 code.
        {"Ç", 2, {"Ç", "È"}},
        {"ş", 2, {"ş", "ÿ"}},
    };
    for (const NAMES_CASE& c : cases) {
        const COrdernameCommand::NAMING naming = COrdernameCommand::ParseFirstName(c.entered);
        EXPECT_EQ(COrdernameCommand::Names(naming, c.count), c.names) << c.entered;
    }
}

TEST(OrdernameNames, ALetterRunGrowsPastZ)
{
    COrdernameCommand::NAMING naming = COrdernameCommand::ParseFirstName("zzzzzzzzzzzzzzzzz");
    ASSERT_TRUE(naming.letterMode);
    // A z grows the name by a letter, which then runs to z again.
    const std::vector<std::string> names = COrdernameCommand::Names(naming, 28);
    const std::string z17(17, 'z');
    EXPECT_EQ(names[1], z17 + "a");
    EXPECT_EQ(names[26], z17 + "z");
    EXPECT_EQ(names[27], z17 + "za");
}

class FindOrdernameTest : public EditingTest {
protected:
    // Three beams in a run along y = 10 (no columns at their joints), left to right.
    std::vector<int32_t> AddBeamRun()
    {
        std::vector<int32_t> ids;
        for (int i = 0; i < 3; ++i) {
            auto* beam = new CBeam(window, OBJ_BEAM, 5);
            beam->AssignNewId();
            beam->SetVertexXY(0, 3.0 * i, 10);
            beam->SetVertexXY(1, 3.0 * (i + 1), 10);
            beam->SetThickness(0.25);
            beam->SetDelta(0.125);
            window->GetObjects().Add(beam);
            beam->ConnectRestored();
            ids.push_back(beam->GetId());
        }
        window->Regenerate();
        return ids;
    }
    int32_t AddPanel(double x0, double y0, double x1, double y1)
    {
        auto* panel = new CBeam(window, OBJ_BEAM, OBJ_PANEL);
        panel->AssignNewId();
        panel->SetVertexXY(0, x0, y0);
        panel->SetVertexXY(1, x1, y1);
        panel->SetThickness(0.25);
        panel->SetDelta(0.125);
        window->GetObjects().Add(panel);
        panel->ConnectRestored();
        window->Regenerate();
        return panel->GetId();
    }
    std::string NameOf(int32_t id) const { return Object(id)->GetName(); }
    void StartOrdername(const std::string& firstName)
    {
        driver.AnswerInput(true, firstName);
        Start(COrdernameCommand::ID_ORDERNAME);
    }
    // The columns' click points (their centres).
    POINT2D ColumnAt(int i) const
    {
        static const POINT2D corners[4] = {{0, 0}, {10, 0}, {10, 6}, {0, 6}};
        return corners[i];
    }
};

TEST_F(FindOrdernameTest, FindComparesNamesWithoutCaseAndStepsInSetOrder)
{
    Object(plan.columns[1])->SetName("k101");
    Object(plan.columns[3])->SetName("K101");
    Object(plan.walls[0])->SetName("ışık");
    Object(plan.walls[1])->SetName("iç");
    CFindObjectSearch search(*window);

    // Two of one name in turn, wrapping.
    std::vector<int32_t> found;
    for (int i = 0; i < 3; ++i) {
        CDrawObject* object = search.FindNext("K101");
        ASSERT_NE(object, nullptr);
        found.push_back(object->GetId());
    }
    EXPECT_EQ(found, (std::vector<int32_t>{plan.columns[1], plan.columns[3], plan.columns[1]}));

    // The Turkish rule: ı is I, i is İ.
    struct TURKISH { const char* text; int32_t id; };
    const TURKISH turkish[] = {{"IŞIK", plan.walls[0]}, {"ışık", plan.walls[0]}, {"İÇ", plan.walls[1]}};
    for (const TURKISH& t : turkish) {
        search.Reset();
        CDrawObject* object = search.FindNext(t.text);
        EXPECT_EQ(object ? object->GetId() : 0, t.id) << t.text;
    }
    search.Reset();
    EXPECT_EQ(search.FindNext("ICH"), nullptr);
    EXPECT_EQ(search.FindNext("IÇ"), nullptr) << "I is the capital of ı, not of i";
    // An empty text finds none of the unnamed objects.
    EXPECT_EQ(search.FindNext(""), nullptr);

    // Seç toggles the object at the search position, and only when its name is the text.
    search.Reset();
    ASSERT_NE(search.FindNext("k101"), nullptr);
    EXPECT_FALSE(search.ToggleSelection("K102"));
    EXPECT_TRUE(search.ToggleSelection("K101"));
    EXPECT_TRUE(Object(plan.columns[1])->IsSelected());
    EXPECT_EQ(window->GetSelectedCount(), 1);
    EXPECT_TRUE(search.ToggleSelection("K101"));
    EXPECT_FALSE(Object(plan.columns[1])->IsSelected());
    EXPECT_EQ(window->GetSelectedCount(), 0);
}

TEST_F(FindOrdernameTest, NamesColumnsInPickOrderWithASkippedIndexInOneUndoStep)
{
    const PLAN_SNAPSHOT before = TakePlanSnapshot(*window);
    const std::string untouched = NameOf(plan.columns[1]);
    StartOrdername("K1");
    ASSERT_TRUE(Running());
    Click(ColumnAt(2).x, ColumnAt(2).y);
    Key(' ');
    Click(ColumnAt(0).x, ColumnAt(0).y);
    // A second pick takes an object out of the sequence.
    Click(ColumnAt(1).x, ColumnAt(1).y);
    Click(ColumnAt(1).x, ColumnAt(1).y);
    EXPECT_FALSE(Object(plan.columns[1])->IsSelected());
    Click(ColumnAt(3).x, ColumnAt(3).y);
    Key(13);
    EXPECT_FALSE(Running());
    EXPECT_EQ(NameOf(plan.columns[2]), "K1");
    EXPECT_EQ(NameOf(plan.columns[0]), "K3");
    EXPECT_EQ(NameOf(plan.columns[1]), untouched);
    EXPECT_EQ(NameOf(plan.columns[3]), "K4");
    EXPECT_EQ(window->GetSelectedCount(), 0);
    EXPECT_EQ(LastGroupSize(), 3);
    ExpectUndoRedo(before, "ORDERNAME");
}

TEST_F(FindOrdernameTest, ARunIsNamedWholeAndOnlyItsFirstMemberIsPicked)
{
    project.SetWorkingMode(CProject::MODE_FORMWORK);
    const std::vector<int32_t> run = AddBeamRun();
    ASSERT_EQ(FollowRunFromStart(*Object(run[2])), Object(run[0]));
    const PLAN_SNAPSHOT before = TakePlanSnapshot(*window);
    StartOrdername("K1");
    // The middle member is not the start of its run: ignored.
    Click(4.5, 10);
    EXPECT_EQ(window->GetSelectedCount(), 0);
    Click(1.5, 10);
    Key(13);
    for (int32_t id : run)
        EXPECT_EQ(NameOf(id), "K1");
    ExpectUndoRedo(before, "ORDERNAME on a run");
}

TEST_F(FindOrdernameTest, ColumnsAndPanelsShareOneSequence)
{
    // Panels are members of the structural plan.
    project.SetWorkingMode(CProject::MODE_FORMWORK);
    const int32_t panel = AddPanel(0, 20, 4, 20);
    const std::vector<int32_t> run = AddBeamRun();
    const std::string beamName = NameOf(run[0]);
    StartOrdername("P");
    Click(ColumnAt(0).x, ColumnAt(0).y);
    // A beam that is not a panel stays out of a column sequence.
    Click(1.5, 10);
    Click(2, 20);
    Click(ColumnAt(1).x, ColumnAt(1).y);
    Key(13);
    EXPECT_EQ(NameOf(plan.columns[0]), "P");
    EXPECT_EQ(NameOf(panel), "Q");
    EXPECT_EQ(NameOf(plan.columns[1]), "R");
    EXPECT_EQ(NameOf(run[0]), beamName);
}

TEST_F(FindOrdernameTest, CancelAndEscapeChangeNothing)
{
    driver.AnswerInput(false);
    Start(COrdernameCommand::ID_ORDERNAME);
    EXPECT_FALSE(Running());
    StartOrdername("S5");
    Click(ColumnAt(0).x, ColumnAt(0).y);
    Click(ColumnAt(1).x, ColumnAt(1).y);
    Key(27);
    EXPECT_FALSE(Running());
    EXPECT_EQ(window->GetSelectedCount(), 0);
    EXPECT_EQ(ComparePlans(first, TakePlanSnapshot(*window)), "");
    EXPECT_EQ(window->GetUndoCurrent(), 0);
}
