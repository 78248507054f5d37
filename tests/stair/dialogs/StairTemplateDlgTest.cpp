// The stair template chooser, scripted: the shipped templates and the user's own in any letter
// case, the last one chosen selected so that Enter takes it again, its name kept relative to
// the STAIR folder, and a template that cannot be read keeping the chooser open; STAIR with
// the real chooser places nothing when it is cancelled.

#include "stair/dialogs/StairTemplateDlg.h"

#include "model/CommandFactory.h"
#include "model/CommandTestSupport.h"
#include "model/Settings.h"
#include "model/TypeCodes.h"
#include "platform/ScriptedModalDriver.h"
#include "stair/StairCommand.h"
#include "stair/StairDefinition.h"
#include "stair/StairDialogs.h"
#include "stair/StairTemplates.h"
#include "support/DialogTestSupport.h"
#include "support/SettingsRecordGuard.h"
#include "support/TestEnvironment.h"
#include "utilities/FileRoutines.h"
#include "widgets/FolderTree.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// The shipped STAIR folder of the source tree and a user's STAIR folder holding a sub-folder
// with a copy of the straight template under another letter case and a broken template.
class StairTemplateDlgTest : public CommandTest {
protected:
    StairTemplateDlgTest()
    {
        const char* data = std::getenv("XDG_DATA_HOME");
        m_hadData = data != nullptr;
        m_savedData = data ? data : "";
        m_savedProgram = GetProgramFolder();
        ::setenv("XDG_DATA_HOME", user.Path().c_str(), 1);
        SetProgramFolder(SourceDir() + "/data");
        std::filesystem::create_directories(user.Path() + "/tessaro/STAIR/Kendi");
        std::filesystem::copy_file(SourceDir() + "/data/STAIR/DUZ.TWR", UserFile("Kendi/Uzun.TwR"));
        // Two nodes that name each other: the template cannot be evaluated.
        std::ofstream(UserFile("Bozuk.twr")) << "TREADWRIGHT\n1\n@SECONDARY_NODE\nNAME=A\nMETHOD=FREE|XOFB|0\n"
                                                "DX=0\nDY=0\n@SECONDARY_NODE\nNAME=B\nMETHOD=FREE|XOFA|0\nDX=0\nDY=0\n";
        std::ofstream(UserFile("Notlar.txt")) << "not listed\n";
    }
    ~StairTemplateDlgTest() override
    {
        SetProgramFolder(m_savedProgram);
        if (m_hadData)
            ::setenv("XDG_DATA_HOME", m_savedData.c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }
    std::string UserFile(const std::string& name) const { return user.Path() + "/tessaro/STAIR/" + name; }
    static CStairTemplateDlg& Dialog(QDialog& dialog) { return static_cast<CStairTemplateDlg&>(dialog); }

    CTempDir user;
    CDefaultSettingsScope defaults{STAIR_DEFAULTS};
    CScriptedModalDriver driver;
    CModalDriverScope scope{driver};

private:
    bool m_hadData = false;
    std::string m_savedData;
    std::string m_savedProgram;
};

TEST_F(StairTemplateDlgTest, ListsBothFoldersAndEnterTakesTheLastTemplateAgain)
{
    SetLastStairTemplate("duz.twr");
    std::vector<std::string> listed;
    std::string selected;
    driver.AnswerDialog([&](QDialog& dialog) {
        CFolderTree* tree = Dialog(dialog).Tree();
        QTreeWidgetItemIterator it(tree);
        for (; *it; ++it)
            if (const std::string* path = tree->GetItemPath(*it))
                listed.push_back(FileNameUpper(std::filesystem::path(*path).filename().string()));
        if (const std::string* path = tree->GetSelectedPath())
            selected = *path;
        EXPECT_EQ(listed.size(), 7u) << ::testing::PrintToString(listed);
        // Enter presses the default button, OK.
        auto* ok = dialog.findChild<QPushButton*>(QString::number(IDOK));
        EXPECT_TRUE(ok && ok->isDefault());
        if (ok)
            ok->click();
        return dialog.result() == QDialog::Accepted ? IDOK : IDCANCEL;
    });
    std::unique_ptr<CStairDefinition> definition = RunStairTemplateChooser(window.get());
    ASSERT_NE(definition, nullptr);
    EXPECT_FALSE(definition->HasReadError());
    EXPECT_FALSE(definition->PlanLines().empty());
    EXPECT_TRUE(definition->IsRegenerating());
    EXPECT_EQ(selected, SourceDir() + "/data/STAIR/DUZ.TWR");
    for (const char* name : {"DUZ.TWR", "EGRI.TWR", "UZUN.TWR", "BOZUK.TWR"})
        EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end()) << name;
    EXPECT_EQ(std::find(listed.begin(), listed.end(), "NOTLAR.TXT"), listed.end());
    EXPECT_EQ(GetLastStairTemplate(), "DUZ.TWR");
}

TEST_F(StairTemplateDlgTest, ABrokenTemplateKeepsTheChooserOpenAndTheNameStaysInsideTheFolder)
{
    bool stayedOpen = false;
    driver.AnswerDialog([&](QDialog& dialog) {
        CFolderTree* tree = Dialog(dialog).Tree();
        tree->SelectPath(UserFile("Bozuk.twr"));
        dialog.accept();
        stayedOpen = dialog.result() != QDialog::Accepted;
        tree->SelectPath(UserFile("Kendi/Uzun.TwR"));
        dialog.accept();
        return dialog.result() == QDialog::Accepted ? IDOK : IDCANCEL;
    });
    std::unique_ptr<CStairDefinition> definition = RunStairTemplateChooser(window.get());
    EXPECT_TRUE(stayedOpen);
    EXPECT_FALSE(driver.Boxes().empty());
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(GetLastStairTemplate(), "Kendi/Uzun.TwR");
    EXPECT_EQ(FindStairTemplateFile("Kendi/Uzun.TwR"), UserFile("Kendi/Uzun.TwR"));
    // A kept name never leads out of the STAIR folders.
    EXPECT_EQ(StairTemplateNameOfPath(user.Path() + "/elsewhere.twr"), "");
    EXPECT_EQ(FindStairTemplateFile("../../elsewhere.twr"), "");
}

TEST_F(StairTemplateDlgTest, StairPlacesNothingWhenOnlyABrokenTemplateWasTriedAndCancelled)
{
    driver.AnswerDialog([&](QDialog& dialog) {
        Dialog(dialog).Tree()->SelectPath(UserFile("Bozuk.twr"));
        dialog.accept();
        dialog.reject();
        return IDCANCEL;
    });
    std::unique_ptr<CCommand> command(CreateCommand(CStairCommand::ID_STAIR, window.get()));
    CCommand* started = command.get();
    window->StartCommand(std::move(command));
    EXPECT_NE(window->GetCommand(), started);
    Click(20, 15);
    Click(25, 15);
    for (CDrawObject* object : window->GetObjects())
        EXPECT_NE(object->GetType(), OBJ_STAIR);
    EXPECT_EQ(window->GetUndoTop(), 0);
    EXPECT_TRUE(driver.AllAnswersUsed());
}

} // namespace
