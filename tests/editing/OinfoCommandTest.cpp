// OINFO over the every-kind plan: the sheet's text per kind, the walk over a selection ended
// by a right click, and picks one after another, with the sheet answered by a scripted runner.

#include "EditingTestSupport.h"

#include "architecture/Wall.h"
#include "drafting/Hatch.h"
#include "editing/ObjectInfoDialog.h"
#include "editing/OinfoCommand.h"

#include <algorithm>

namespace {

// The objects the sheet was shown for, and the answers it gives in turn (then 1).
std::vector<int32_t> g_shown;
std::vector<int> g_answers;

int ScriptedSheet(const CDrawObject& object)
{
    g_shown.push_back(object.GetId());
    if (g_answers.empty())
        return 1;
    const int answer = g_answers.front();
    g_answers.erase(g_answers.begin());
    return answer;
}

} // namespace

class OinfoTest : public EditingTest {
protected:
    OinfoTest() : m_previous(SetObjectInfoDialogRunner(&ScriptedSheet))
    {
        g_shown.clear();
        g_answers.clear();
    }
    ~OinfoTest() override { SetObjectInfoDialogRunner(m_previous); }

private:
    ObjectInfoDialogRunner m_previous;
};

TEST_F(OinfoTest, TextPerKind)
{
    struct Case {
        const char* name;
        int32_t id;
        std::string text;
    };
    const Case cases[] = {
        // No name: no ID line.
        {"bottom wall", plan.walls[0],
         "Tip\t\t\t= Duvar\nKatman\t\t\t= Duvar\n"
         "Başlangıç Noktası:\tX= 0.000000\t\tY= 0.000000\nBitiş Noktası:\t\tX= 10.000000\t\tY= 0.000000\n"
         "DX\t\t\t= 10.000000\t\tDY = 0.000000\nAçı\t\t\t= 0.000000\nUzunluk\t\t\t= 10.000000\n"
         "Yükseklik\t\t= 2.300000\nKot\t\t\t= 0.000000\nKalınlık\t\t\t= 0.200000\nDelta\t\t\t= 0.100000"},
        {"column", plan.columns[0],
         "Tip\t\t\t= Kolon\nID \t\t\t= S1\nKatman\t\t\t= Kolon\nOrijin\t\t\tX = 0.000000\t\tY = 0.000000\n"
         "Açı\t\t\t= 0.000000\nYükseklik\t\t= 2.800000\nKot\t\t\t= 0.000000"},
        {"beam", plan.beams[0],
         "Tip\t\t\t= Kiriş\nID \t\t\t= K1\nKatman\t\t\t= Kiriş\n"
         "Başlangıç Noktası:\tX= 0.000000\t\tY= 0.000000\nBitiş Noktası:\t\tX= 10.000000\t\tY= 0.000000\n"
         "DX\t\t\t= 10.000000\t\tDY = 0.000000\nAçı\t\t\t= 0.000000\nUzunluk\t\t\t= 10.000000\n"
         "Yükseklik\t\t= 0.500000\nKot\t\t\t= 0.000000\nKalınlık\t\t\t= 0.250000\nDelta\t\t\t= 0.125000"},
        {"slab", plan.slab,
         "Tip\t\t\t= Döşeme\nID \t\t\t= D1\nKatman\t\t\t= Döşeme\nKot\t\t\t= 0.120000\nKalınlık\t\t\t= 0.000000"},
        {"line", plan.lines[0],
         "Tip\t\t\t= Çizgi\nKatman\t\t\t= Çizgi\n"
         "Başlangıç Noktası:\tX= 2.000000\t\tY= 2.000000\nBitiş Noktası:\t\tX= 4.000000\t\tY= 2.000000\n"
         "DX\t\t\t= 2.000000\t\tDY = 0.000000\nAçı\t\t\t= 0.000000\nUzunluk\t\t\t= 2.000000"},
        // The length line is the opening's width, the lintel its elevation.
        {"door", plan.door,
         "Tip\t\t\t= Kapı/Pencere\nID \t\t\t= P1\nKatman\t\t\t= Kapı/Pencere\n"
         "Başlangıç Noktası:\tX= 3.000010\t\tY= 0.000000\nBitiş Noktası:\t\tX= 4.000010\t\tY= 0.000000\n"
         "DX\t\t\t= 1.000000\t\tDY = 0.000000\nAçı\t\t\t= 0.000000\nUzunluk\t\t\t= 1.000000\n"
         "Yükseklik\t\t= 2.100000\nLento\t\t\t= 0.500000\nKalınlık\t\t\t= 0.200000\nDosya\t\t\t= "},
        // A kind without lines of its own: the three common lines.
        {"block", plan.block, "Tip\t\t\t= Blok\nKatman\t\t\t= Standart"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(COinfoCommand::InfoText(*Object(c.id)), c.text) << c.name;
}

TEST_F(OinfoTest, WallFromRightToLeftAndHatchOfAnotherKind)
{
    CWall wall(window, OBJ_WALL);
    wall.SetVertexXY(0, 10.0, 3.0);
    wall.SetVertexXY(1, 2.0, 3.0);
    const std::string text = COinfoCommand::InfoText(wall);
    EXPECT_NE(text.find("DX\t\t\t= -8.000000\t\tDY = 0.000000\nAçı\t\t\t= 180.000000\nUzunluk\t\t\t= 8.000000"),
              std::string::npos)
        << text;

    // Neither parametric nor from a pattern file: the three common lines only.
    CHatch hatch(window);
    hatch.SetKind(23);
    const std::string hatchText = COinfoCommand::InfoText(hatch);
    // Kind and layer: no name, no ID line.
    EXPECT_EQ(std::count(hatchText.begin(), hatchText.end(), '\n'), 1) << hatchText;
    hatch.SetKind(1);
    EXPECT_NE(COinfoCommand::InfoText(hatch).find("Aralık 1"), std::string::npos);
}

TEST_F(OinfoTest, SelectionWalkEndsAtARightClick)
{
    // Five objects that the working mode lets the user select.
    std::vector<int32_t> five;
    for (CDrawObject* object : window->GetObjects()) {
        object->Select();
        if (object->IsSelected() && five.size() < 5)
            five.push_back(object->GetId());
        object->Deselect(false);
    }
    ASSERT_EQ(five.size(), 5u);
    SelectObjects(five);
    // A right click in the second sheet ends the walk: the other three are not shown.
    g_answers = {1, 2};
    Start(COinfoCommand::ID_OINFO);
    EXPECT_FALSE(Running());
    ASSERT_EQ(g_shown.size(), 2u);
    // The window's selection order is kept.
    for (int32_t id : g_shown)
        EXPECT_NE(std::find(five.begin(), five.end(), id), five.end());
    EXPECT_EQ(window->CountSelected(), 0);
    EXPECT_EQ(ComparePlans(first, TakePlanSnapshot(*window)), "");

    g_shown.clear();
    SelectObjects(five);
    EXPECT_EQ(window->CountSelected(), 5);
    Start(COinfoCommand::ID_OINFO);
    EXPECT_EQ(g_shown.size(), 5u);
    EXPECT_FALSE(Running());
}

TEST_F(OinfoTest, PicksGoOnWhileTheSheetIsAnsweredOk)
{
    Start(COinfoCommand::ID_OINFO);
    EXPECT_EQ(status.Last(), Text(COinfoCommand::IDS_SELECT_OBJECT));
    // Nothing under the click: nothing shown, the command waits.
    Click(30, 25);
    EXPECT_TRUE(g_shown.empty());
    EXPECT_TRUE(Running());
    g_answers = {1, 2};
    Click(3, 2);
    EXPECT_EQ(g_shown, std::vector<int32_t>{plan.lines[0]});
    EXPECT_TRUE(Running());
    Click(3, 2);
    EXPECT_EQ(g_shown.size(), 2u);
    EXPECT_FALSE(Running());
    EXPECT_EQ(ComparePlans(first, TakePlanSnapshot(*window)), "");
    EXPECT_EQ(window->GetUndoCurrent(), 0);
}
