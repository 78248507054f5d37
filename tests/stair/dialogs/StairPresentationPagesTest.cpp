// The line types, railing and textures pages of the stair editor over folders of our own:
// "NULL" and a project's own line type survive OK, a list without a selection keeps the stored
// name, profiles are read again only when the user picks one (a profile travelling in the
// project without its file survives), the lists merge both folders in any letter case, and a
// texture name longer than its field is refused.

#include "stair/dialogs/StairLineTypesPage.h"
#include "stair/dialogs/StairRailingPage.h"
#include "stair/dialogs/StairTexturesPage.h"

#include "stair/StairTestSupport.h"
#include "stair/dialogs/StairEditSheet.h"
#include "utilities/FileRoutines.h"
#include "widgets/ColorButton.h"
#include "widgets/TextureButton.h"

#include <QComboBox>
#include <QListWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// A user folder and a program folder of our own, each with a STAIR folder, for the test's life.
class StairFolders {
public:
    StairFolders() : m_savedProgram(GetProgramFolder())
    {
        const char* data = std::getenv("XDG_DATA_HOME");
        m_hadData = data != nullptr;
        m_savedData = data ? data : "";
        ::setenv("XDG_DATA_HOME", m_user.Path().c_str(), 1);
        SetProgramFolder(m_program.Path());
        std::filesystem::create_directories(UserStair());
        std::filesystem::create_directories(ShippedStair());
    }
    ~StairFolders()
    {
        SetProgramFolder(m_savedProgram);
        if (m_hadData)
            ::setenv("XDG_DATA_HOME", m_savedData.c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }
    std::string UserStair() const { return m_user.Path() + "/tessaro/STAIR"; }
    std::string ShippedStair() const { return m_program.Path() + "/STAIR"; }

private:
    CTempDir m_user, m_program;
    std::string m_savedProgram, m_savedData;
    bool m_hadData = false;
};

void WriteHandrail(const std::string& path, double size)
{
    std::ofstream(path) << "TREADWRIGHT_HANDRAIL\n1\n0|0\n" << size << "|0\n" << size << "|" << -size << "\n0|" << -size
                        << "\n";
}

void WriteBaluster(const std::string& path, double radius)
{
    std::ofstream(path) << "TREADWRIGHT_BALUSTER\n1\n0|0\n" << radius << "|0\n" << radius << "|1\n0|1\n";
}

std::vector<std::string> Texts(const QListWidget* list)
{
    std::vector<std::string> texts;
    for (int i = 0; i < list->count(); ++i)
        texts.push_back(list->item(i)->text().toStdString());
    return texts;
}

class StairPresentationPagesTest : public ::testing::Test {
protected:
    StairPresentationPagesTest() : scope(driver)
    {
        WriteHandrail(folders.ShippedStair() + "/AHSAP.HNR", 0.06);
        WriteHandrail(folders.ShippedStair() + "/boru.hnr", 0.04);
        WriteHandrail(folders.UserStair() + "/Boru.HNR", 0.05);   // the same name: listed once
        WriteBaluster(folders.ShippedStair() + "/CUBUK.BAL", 0.008);
        WriteBaluster(folders.UserStair() + "/kare.bal", 0.01);
        std::ofstream(folders.ShippedStair() + "/NOT.TWR") << "TREADWRIGHT\n1\n";
        CScriptedModalDriver quiet;
        CModalDriverScope quietScope(quiet);
        definition->ReadText(SourceDir() + "/data/STAIR/DUZ.TWR");
    }
    std::unique_ptr<CStairEditSheet> Open()
    {
        auto sheet = std::make_unique<CStairEditSheet>(nullptr, definition.get());
        sheet->PrepareModal();
        return sheet;
    }

    StairFolders folders;
    CScriptedModalDriver driver;
    CModalDriverScope scope;
    std::unique_ptr<CStairDefinition> definition = std::make_unique<CStairDefinition>();
};

TEST_F(StairPresentationPagesTest, LineTypesKeepNullAndTheirOwnNamesAndOkTakesAPickAtOnce)
{
    using P = CStairLineTypesPage;
    definition->SetLineType(0, "NULL");
    definition->SetLineType(1, "OURDASH");
    definition->SetLineType(2, "HIDDEN2");
    definition->SetLineType(3, "");
    auto sheet = Open();
    P& page = *sheet->LineTypesPage();
    auto* list0 = page.Item<QComboBox>(P::IDC_LINE_TYPE_FIRST);
    auto* list1 = page.Item<QComboBox>(P::IDC_LINE_TYPE_FIRST + 10);
    EXPECT_EQ(list0->count(), 23);   // the 22 names and "NULL"
    EXPECT_EQ(list0->currentText().toStdString(), "NULL");
    EXPECT_EQ(list1->count(), 24);   // and the stored name of its own
    EXPECT_EQ(list1->currentText().toStdString(), "OURDASH");
    EXPECT_EQ(page.Item<QComboBox>(P::IDC_LINE_TYPE_FIRST + 30)->currentIndex(), -1);

    // A pick and a colour reach the definition on OK without a tick; the page wakes no tick.
    CScriptedModalDriver::SetItem(*sheet, P::IDC_LINE_TYPE_FIRST + 20, "DASHDOT");
    page.Item<CColorButton>(P::IDC_COLOUR_FIRST + 50)->SetColor(5);
    EXPECT_FALSE(sheet->IsChanged());
    sheet->accept();
    struct CASE {
        int index;
        const char* stored;
    };
    const CASE cases[] = {{0, "NULL"}, {1, "OURDASH"}, {2, "DASHDOT"}, {3, ""}};
    for (const CASE& c : cases)
        EXPECT_EQ(definition->GetLineType(c.index), c.stored) << c.index;
    EXPECT_EQ(definition->GetColour(5), 5);
}

TEST_F(StairPresentationPagesTest, ProfileListsMergeBothFoldersAndLoadOnlyWhatTheUserPicked)
{
    using P = CStairRailingPage;
    // Profiles travelling in the project under names this machine has no file for.
    definition->SetProfilePoints(std::vector<POINT2D>{{0, 0}, {0.1, 0}, {0.1, -0.1}},
                                 std::vector<POINT2D>{{0, 0}, {0.02, 0}, {0.02, 1}});
    definition->LoadHandrailProfile("AHSAP.HNR");
    auto sheet = Open();
    P& page = *sheet->RailingPage();
    auto* handrails = page.Item<QListWidget>(P::IDC_HANDRAILS);
    auto* balusters = page.Item<QListWidget>(P::IDC_BALUSTERS);
    EXPECT_EQ(Texts(handrails), (std::vector<std::string>{"AHSAP", "Boru"}));
    EXPECT_EQ(Texts(balusters), (std::vector<std::string>{"CUBUK", "kare"}));
    EXPECT_EQ(handrails->currentItem()->text().toStdString(), "AHSAP");
    EXPECT_EQ(balusters->currentItem(), nullptr);

    // Ticks and OK without a pick keep the stored baluster profile and its points.
    sheet->SetChanged();
    sheet->OnTimer();
    ASSERT_TRUE(definition->GetBalusterPoints().has_value());
    ASSERT_EQ(definition->GetBalusterPoints()->size(), 3u);
    EXPECT_DOUBLE_EQ((*definition->GetBalusterPoints())[1].x, 0.02);

    balusters->setCurrentRow(1);
    EXPECT_TRUE(sheet->IsChanged());
    sheet->OnTimer();
    EXPECT_EQ(definition->GetBalusterProfileName(), "kare.BAL");
    ASSERT_TRUE(definition->GetBalusterPoints().has_value());
    EXPECT_DOUBLE_EQ((*definition->GetBalusterPoints())[1].x, 0.01);

    handrails->setCurrentRow(1);
    sheet->accept();
    EXPECT_EQ(definition->GetHandrailProfileName(), "Boru.HNR");
    EXPECT_DOUBLE_EQ((*definition->GetHandrailPoints())[1].x, 0.05);   // the user's file first
}

TEST_F(StairPresentationPagesTest, TexturesStoreOnOkAndRefuseNamesLongerThanTheirField)
{
    using P = CStairTexturesPage;
    definition->SetTexture(0, "BETON.BMP");
    definition->SetTexture(1, "MERMER.BMP");
    definition->SetTexture(2, "AHSAP.BMP");
    auto sheet = Open();
    P& page = *sheet->TexturesPage();
    EXPECT_EQ(page.Item<CTextureButton>(P::IDC_BODY)->GetName(), "BETON.BMP");
    page.Item<CTextureButton>(P::IDC_BODY + 10)->ClearTexture();
    page.Item<CTextureButton>(P::IDC_BODY + 20)->SetTexture("UZUN_BIR_ISIM.BMP");   // 17 characters
    page.Item<CTextureButton>(P::IDC_BODY + 30)->SetTexture("CELIK.BMP");
    sheet->SetChanged();
    sheet->OnTimer();
    EXPECT_EQ(definition->GetTexture(3), "");   // not before OK
    sheet->accept();
    EXPECT_EQ(definition->GetTexture(0), "BETON.BMP");
    EXPECT_EQ(definition->GetTexture(1), "");
    EXPECT_EQ(definition->GetTexture(2), "AHSAP.BMP");
    EXPECT_EQ(definition->GetTexture(3), "CELIK.BMP");
}

} // namespace
