// The text dialogs: the font settings dialog behind every font button, the text settings
// dialog, and CHANGE TEXT with its dialog.

#include "model/CommandTestSupport.h"

#include "drafting/dialogs/ChangeTextDlg.h"
#include "widgets/FontSettingsDlg.h"
#include "widgets/PushButton.h"
#include "drafting/dialogs/TextSettingsDlg.h"
#include "drafting/Text.h"
#include "drafting/TextCommands.h"
#include "model/CommandFactory.h"
#include "model/TypeCodes.h"
#include "platform/FontMapping.h"
#include "platform/ScriptedModalDriver.h"
#include "platform/StringTable.h"
#include "support/FixedTextMeasurer.h"
#include "support/SettingsRecordGuard.h"

#include <QApplication>
#include <QFontDatabase>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>

#include <algorithm>
#include <map>

namespace {

// Runs the text dialogs without a user. Each test queues an answer on the scripted driver, opens a
// dialog through its run function, a button or a command, and then checks the returned result and
// the data behind it. The answer has to be queued before the dialog opens, because it runs while
// the opening call is still waiting. Values seen inside the dialog are carried out through
// captured variables, and texts for CHANGE TEXT are placed in the fixture's window by a shared
// helper.
class TextDialogsTest : public CommandTest {
protected:
    TextDialogsTest() : m_scope(driver) {}
    // Places a text with its two vertices at x 1 and x 2 on the given y. The window's object list
    // takes ownership, so the returned pointer is only for looking at the text and must not be
    // deleted.
    CText* AddText(const std::string& content, double y)
    {
        auto text = std::make_unique<CText>(window.get());
        text->AssignNewId();
        text->SetVertexXY(0, 1, y);
        text->SetVertexXY(1, 2, y);
        text->SetText(content);
        // Taken before release(), which leaves the unique_ptr empty.
        CText* added = text.get();
        window->GetObjects().Add(text.release());
        added->UpdateExtents();
        return added;
    }
    // Items carry their numeric id as object name. A missing item gives false just as a disabled
    // one does.
    static bool Enabled(QDialog& dialog, int id)
    {
        QWidget* item = dialog.findChild<QWidget*>(QString::number(id));
        return item && item->isEnabled();
    }

    CScriptedModalDriver driver;
    CFixedTextMeasurer measurer;

private:
    // Declared after the driver: members are destroyed in reverse order, so the scope ends while
    // the driver it refers to still exists.
    CModalDriverScope m_scope;
    CSettingsRecordGuard m_saved{DRAFTING_DEFAULTS};
};

}  // namespace

TEST_F(TextDialogsTest, FontDialogListsOutlineFacesAndSetsTheStyle)
{
    const std::vector<std::string> faces = CFontSettingsDlg::OutlineFaces();
    ASSERT_FALSE(faces.empty());
    EXPECT_LE(faces.size(), CFontSettingsDlg::kMaxFaces);
    for (const std::string& face : faces) {
        // size() counts bytes, and in UTF-8 a letter such as ş takes two, so 31 letters are
        // allowed 62 bytes.
        EXPECT_LE(face.size(), 31u * 2) << face;
        EXPECT_TRUE(QFontDatabase::isScalable(QString::fromStdString(face))) << face;
    }

    struct Case {
        int32_t weight;
        std::map<int, std::string> clicks;   // check boxes set before OK
        bool boldShown;
        int32_t weightAfter;
    };
    // With no click the weight must come back untouched, so 701 stays 701 although the box shows
    // it as not bold. Ticking the box turns 400 into 700, and clearing it turns 700 into 400.
    const Case cases[] = {
        {700, {}, true, 700},
        {701, {}, false, 701},      // bold is only exactly 700
        {400, {{CFontSettingsDlg::IDC_BOLD, "1"}}, false, 700},
        {700, {{CFontSettingsDlg::IDC_BOLD, "0"}, {CFontSettingsDlg::IDC_ITALIC, "1"}}, true,
         400},
    };
    for (const Case& c : cases) {
        LOGFONT font;
        InitDefaultLogFont(font);
        font.weight = c.weight;
        bool boldShown = false;
        std::string selected;
        // The lambda runs inside RunFontSettingsDlg below, and it notes the bold box and the
        // selected face before any click changes them.
        driver.AnswerDialog([&](QDialog& dialog) {
            boldShown = CScriptedModalDriver::GetItem(dialog, CFontSettingsDlg::IDC_BOLD) == "1";
            auto* list = dialog.findChild<QListWidget*>(QString::number(CFontSettingsDlg::IDC_FACES));
            if (list && list->currentItem())
                selected = list->currentItem()->text().toStdString();
            for (const auto& [id, value] : c.clicks) {
                // A check box click reports the change as the user's click would.
                auto* box = dialog.findChild<QAbstractButton*>(QString::number(id));
                // click() toggles the box, so it is used only when the present state differs from
                // the wanted one.
                if (box && box->isChecked() != (value == "1"))
                    box->click();
            }
            // Press(IDOK) makes an answer function, which is called here at once on the open
            // dialog so that its result goes back to the driver.
            return CScriptedModalDriver::Press(IDOK)(dialog);
        });
        ASSERT_TRUE(RunFontSettingsDlg(nullptr, font)) << c.weight;
        EXPECT_EQ(boldShown, c.boldShown) << c.weight;
        EXPECT_EQ(font.weight, c.weightAfter) << c.weight;
        // The default Windows face shows its installed look-alike.
        EXPECT_EQ(selected, LookAlikeFace("Times New Roman"));
        // The look-alike is for display only. OK without choosing another face must keep the
        // stored name and not write the substitute into the font.
        EXPECT_EQ(font.GetFaceName(), "Times New Roman");
    }

    // Choosing a face in the list, the sample text; Cancel changes nothing.
    LOGFONT font;
    InitDefaultLogFont(font);
    driver.AnswerDialog([&](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>(QString::number(CFontSettingsDlg::IDC_FACES));
        // The last outline face is certain to be a real choice, since faces was checked not to be
        // empty, and front() relies on the list offering it.
        const auto found = list->findItems(QString::fromStdString(faces.back()), Qt::MatchExactly);
        list->setCurrentItem(found.front());
        CScriptedModalDriver::SetItem(dialog, CFontSettingsDlg::IDC_SAMPLE_TEXT, "Kolon");
        EXPECT_EQ(static_cast<CFontSettingsDlg&>(dialog).GetSampleText(), "Kolon");
        dialog.grab();   // paints the sample
        return CScriptedModalDriver::Press(IDOK)(dialog);
    });
    ASSERT_TRUE(RunFontSettingsDlg(nullptr, font));
    EXPECT_EQ(font.GetFaceName(), faces.back());
    // The italic box is set before Cancel is pressed, so the unchanged italic value below shows
    // that the edit was dropped and not merely never made.
    driver.AnswerDialog(CScriptedModalDriver::Press(IDCANCEL, {{CFontSettingsDlg::IDC_ITALIC, "1"}}));
    EXPECT_FALSE(RunFontSettingsDlg(nullptr, font));
    EXPECT_EQ(font.italic, 0);
}

TEST_F(TextDialogsTest, EveryFontButtonOpensTheFontDialog)
{
    CPushButton button;
    // The button is never shown, so it is given a size that contains the click point (5, 5) used
    // below.
    button.resize(120, 24);
    InitDefaultLogFont(button.m_font);
    driver.AnswerDialog([](QDialog& dialog) {
        dialog.findChild<QAbstractButton*>(QString::number(CFontSettingsDlg::IDC_ITALIC))->click();
        return CScriptedModalDriver::Press(IDOK)(dialog);
    });
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // Qt reports the buttons held after the event, hence LeftButton for the press and NoButton for
    // the release.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&button, &press);
    // sendEvent returns only after the event is handled, so the checks below can follow directly
    // without running an event loop.
    QApplication::sendEvent(&button, &release);
    ASSERT_EQ(driver.ShownItems().size(), 1u);
    EXPECT_EQ(driver.ShownItems()[0].text, "Yazı Tipi Ayarları");
    EXPECT_EQ(button.m_font.italic, 1);
}

TEST_F(TextDialogsTest, TextSettingsDialogEditsTheDefaults)
{
    TEXT_DEFAULTS defaults = GetTextDefaults();
    // The dialog answer never touches the colour, so finding 9 again after OK shows that the other
    // defaults survive the edit.
    defaults.colour = 9;
    defaults.height = 0.25;
    SetTextDefaults(defaults);
    std::string shownHeight;
    driver.AnswerDialog([&](QDialog& dialog) {
        // Read before the edits below, so that it holds the stored 0.25 and not the new 1.5.
        shownHeight = CScriptedModalDriver::GetItem(dialog, CTextSettingsDlg::IDC_HEIGHT);
        CScriptedModalDriver::SetItem(dialog, CTextSettingsDlg::IDC_LINE_SPACING, "0");
        CScriptedModalDriver::SetItem(dialog, CTextSettingsDlg::IDC_HEIGHT, "1.5");
        return CScriptedModalDriver::Press(IDOK)(dialog);
    });
    EXPECT_TRUE(RunTextSettingsDlg(window.get()));
    EXPECT_EQ(shownHeight, "0.25");
    // 1.5 has an exact binary form, so an exact comparison is sound here.
    EXPECT_EQ(GetTextDefaults().height, 1.5);
    EXPECT_EQ(GetTextDefaults().lineSpacing, 0.0);   // zero is accepted
    EXPECT_EQ(GetTextDefaults().colour, 9);
    driver.AnswerDialog(CScriptedModalDriver::Press(IDCANCEL, {{CTextSettingsDlg::IDC_HEIGHT, "7"}}));
    EXPECT_FALSE(RunTextSettingsDlg(window.get()));
    EXPECT_EQ(GetTextDefaults().height, 1.5);
}

TEST_F(TextDialogsTest, ChangeTextStepsThroughTheTextsWithOneUndo)
{
    CText* texts[] = {AddText("Bir", 1), AddText("İki", 3), AddText("Üç", 5)};
    // The line becomes 523 letters long with exactly one blank between words. The joining check
    // further down depends on those single blanks.
    std::string longLine = "Kat";
    for (int i = 0; i < 40; ++i)
        longLine += " planı ölçeği";
    struct Seen {
        std::string shown;
        bool previous, next;
    };
    std::vector<Seen> seen;
    // Notes the text on show and the state of the two step buttons. It has to be called after each
    // step and before the edit is overwritten.
    const auto look = [&](QDialog& dialog) {
        seen.push_back({CScriptedModalDriver::GetItem(dialog, CChangeTextDlg::IDC_TEXT),
                        Enabled(dialog, CChangeTextDlg::IDC_PREVIOUS),
                        Enabled(dialog, CChangeTextDlg::IDC_NEXT)});
    };
    // One answer covers the whole walk, because all three texts are stepped through in a single
    // dialog.
    driver.AnswerDialog([&](QDialog& dialog) {
        look(dialog);
        CScriptedModalDriver::SetItem(dialog, CChangeTextDlg::IDC_TEXT, "Bir\nsatır daha");
        // Setting the button item stands for pressing it. The step stores the edited text and then
        // shows the next one.
        CScriptedModalDriver::SetItem(dialog, CChangeTextDlg::IDC_NEXT, "");
        look(dialog);
        // A long line wraps in the edit, and each line the edit shows is a line of the text.
        dialog.show();
        CScriptedModalDriver::SetItem(dialog, CChangeTextDlg::IDC_TEXT, longLine);
        CScriptedModalDriver::SetItem(dialog, CChangeTextDlg::IDC_HEIGHT, "0.8");
        CScriptedModalDriver::SetItem(dialog, CChangeTextDlg::IDC_NEXT, "");
        look(dialog);
        EXPECT_FALSE(Enabled(dialog, CChangeTextDlg::IDC_LAST));
        EXPECT_TRUE(Enabled(dialog, CChangeTextDlg::IDC_FIRST));
        // Cancel: the last text keeps its wording, the two stored ones their changes.
        CScriptedModalDriver::SetItem(dialog, CChangeTextDlg::IDC_TEXT, "dropped");
        return CScriptedModalDriver::Press(IDCANCEL)(dialog);
    });
    CCommand* command = CreateCommand(CChangeTextCommand::ID_CHANGE_TEXT, window.get());
    // The window takes ownership of the command. The raw pointer kept above serves only for the
    // selection, before the command ends.
    window->StartCommand(std::unique_ptr<CCommand>(command));
    EXPECT_EQ(status.Last(), ResText(CChangeTextCommand::IDS_SELECT));
    for (CText* text : texts)
        command->ToggleSelect(text, false);
    // The right button ends the selection and brings up the dialog, so the queued answer has run
    // in full when this call returns.
    window->OnRightButtonUp();
    EXPECT_TRUE(window->GetCommand()->IsIdle());
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].shown, "Bir");
    EXPECT_FALSE(seen[0].previous);
    EXPECT_TRUE(seen[0].next);
    EXPECT_EQ(seen[1].shown, "İki");
    EXPECT_TRUE(seen[1].previous);
    EXPECT_EQ(seen[2].shown, "Üç");
    EXPECT_FALSE(seen[2].next);

    // A line break typed as \n in the edit is stored as \r in the text.
    EXPECT_EQ(texts[0]->GetText(), "Bir\rsatır daha");
    // The count is that of the breaks, so a text of two lines gives 1 and the last valid line
    // index equals the count.
    EXPECT_EQ(texts[0]->GetLineCount(), 1);
    // The wrapped lines, joined again by the blanks the wraps took, give the line typed.
    std::vector<std::string> wrapped;
    std::string joined;
    // Runs up to and including the count, since n breaks separate n + 1 lines.
    for (int32_t i = 0; i <= texts[1]->GetLineCount(); ++i) {
        wrapped.push_back(texts[1]->GetLine(i));
        joined += (i == 0 ? "" : " ") + wrapped.back();
    }
    EXPECT_GT(texts[1]->GetLineCount(), 1);
    EXPECT_EQ(int(std::count(texts[1]->GetText().begin(), texts[1]->GetText().end(), '\r')),
              texts[1]->GetLineCount());
    EXPECT_EQ(joined, longLine);
    for (const std::string& line : wrapped)
        EXPECT_TRUE(!line.empty() && line.back() != ' ') << "[" << line << "]";
    EXPECT_EQ(texts[1]->GetLetterHeight(), 0.8);
    EXPECT_EQ(texts[2]->GetText(), "Üç");
    EXPECT_EQ(window->GetUndoTop(), 3);

    // One undo step brings all three back.
    const int32_t ids[] = {texts[0]->GetId(), texts[1]->GetId()};
    window->Undo();
    const auto textOf = [&](int32_t id) {
        return static_cast<CText*>(window->FindObjectById(id))->GetText();
    };
    EXPECT_EQ(textOf(ids[0]), "Bir");
    EXPECT_EQ(textOf(ids[1]), "İki");
    EXPECT_EQ(window->GetUndoCurrent(), 0);
}

// Ending the selection with nothing chosen must finish the command without a dialog. No answer is
// queued, and neither a shown item nor an undo record may appear.
TEST_F(TextDialogsTest, ChangeTextWithoutTextsDoesNothing)
{
    CCommand* command = CreateCommand(CChangeTextCommand::ID_CHANGE_TEXT, window.get());
    window->StartCommand(std::unique_ptr<CCommand>(command));
    window->OnRightButtonUp();
    EXPECT_TRUE(window->GetCommand()->IsIdle());
    EXPECT_TRUE(driver.ShownItems().empty());
    EXPECT_EQ(window->GetUndoTop(), 0);
}
