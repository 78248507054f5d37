// Qt's own dialogs speak Turkish once the system's catalogue is installed: the file dialog's
// buttons and the standard buttons under the program's questions.

#include "app/QtTranslations.h"
#include "widgets/ZelFileDlg.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The catalogue for one test, taken out again so that other tests see Qt's own texts.
class QtTranslationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        translator = InstallQtTurkishTranslations(*QCoreApplication::instance());
        // tools/setup.sh installs the catalogue; without it the program falls back to English.
        ASSERT_NE(translator, nullptr) << "qt6-translations-l10n is not installed";
    }
    void TearDown() override
    {
        if (translator) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
    QTranslator* translator = nullptr;
};

TEST_F(QtTranslationsTest, FileDialogAndStandardButtonsSpeakTurkish)
{
    for (const bool open : {true, false}) {
        CZelFileDlg dialog(open, "PRJ", "", 0, "Projeler (*.prj)|*.prj||", nullptr);
        const auto* box = dialog.findChild<QDialogButtonBox*>();
        ASSERT_NE(box, nullptr);
        const QPushButton* cancel = box->button(QDialogButtonBox::Cancel);
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text().remove('&').toStdString(), "İptal") << (open ? "open" : "save");
        const QPushButton* accept = box->button(open ? QDialogButtonBox::Open : QDialogButtonBox::Save);
        ASSERT_NE(accept, nullptr);
        EXPECT_EQ(accept->text().remove('&').toStdString(), open ? "Aç" : "Kaydet")
            << (open ? "open" : "save");
    }
    QDialogButtonBox questions(QDialogButtonBox::Yes | QDialogButtonBox::No);
    EXPECT_EQ(questions.button(QDialogButtonBox::Yes)->text().remove('&').toStdString(), "Evet");
    EXPECT_EQ(questions.button(QDialogButtonBox::No)->text().remove('&').toStdString(), "Hayır");
}

} // namespace
