// The object information sheet as OINFO opens it: the object's text in the sheet, a left click
// in it going on to the next selected object and a right click ending the walk.

#include "../EditingTestSupport.h"

#include "editing/OinfoCommand.h"
#include "editing/dialogs/ObjectInfoDlg.h"
#include "support/ScreenshotSupport.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

namespace {

int ClickIn(QDialog& dialog, Qt::MouseButton button)
{
    const QPointF at(10, 10);
    QMouseEvent press(QEvent::MouseButtonPress, at, dialog.mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &press);
    return dialog.result();
}

} // namespace

TEST_F(EditingTest, ObjectInfoSheetShowsTheTextAndClosesOnAClick)
{
    SelectObjects({plan.lines[0], plan.lines[1], plan.block});
    std::vector<std::string> texts;
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::LeftButton})
        driver.AnswerDialog([&texts, button](QDialog& d) {
            auto* text = static_cast<CObjectInfoDlg&>(d).Item<QLabel>(CObjectInfoDlg::IDC_TEXT);
            texts.push_back(text ? text->text().toStdString() : "?");
            SaveScreenshot(d, "object-info-sheet-" + std::to_string(texts.size()) + ".png");
            return ClickIn(d, button);
        });
    Start(COinfoCommand::ID_OINFO);
    EXPECT_FALSE(Running());
    // The right click in the second sheet ends the walk before the third.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], COinfoCommand::InfoText(*Object(plan.lines[0])));
    EXPECT_EQ(texts[1], COinfoCommand::InfoText(*Object(plan.lines[1])));
    EXPECT_EQ(driver.ShownItems().size(), 2u);
    EXPECT_EQ(driver.ShownItems()[0].text, "Obje Bilgileri");
}
