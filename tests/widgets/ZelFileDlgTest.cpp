/*
 * Plays a user at CZelFileDlg through a scripted driver and checks the returned path, the message
 * boxes and the folder the dialog opens in. A modal test installs the driver with a scope object,
 * queues its answers and only then calls DoModal, because the answer has to be waiting when the
 * dialog appears. Files are made in temporary folders. The working folder and the program folder
 * belong to the whole process, so the tests that set them put the old values back at their end.
 */
#include "widgets/ZelFileDlg.h"
#include "support/TestEnvironment.h"

#include "utilities/FileRoutines.h"

#include <QAbstractProxyModel>
#include <QDir>
#include <QFileSystemModel>
#include <QRegularExpression>
#include <QStandardPaths>

#include <filesystem>

#include <fstream>

#include <gtest/gtest.h>

namespace {

// Writes one byte, which the list test later reads back as a size of "1 bayt". The unnamed stream
// closes at the end of the statement, so the file is complete when the call returns.
void Touch(const std::string& path)
{
    std::ofstream(path) << "x";
}

} // namespace

TEST(ZelFileDlg, ASaveDialogTakesANewNameAndAsksBeforeReplacing)
{
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    CTempDir dir;
    // OFN_FILEMUSTEXIST is set here although the first case types a name that does not exist: a
    // save dialog has to accept it, without a box.
    const unsigned flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_FILEMUSTEXIST;
    {
        CZelFileDlg dlg(false, "PRJ", "", flags | OFN_NOCHANGEDIR, "Proje Dosyaları (*.prj)|*.prj|", nullptr);
        dlg.SetInitialDir(dir.Path());
        driver.AnswerDialog(CScriptedModalDriver::Press(IDOK, {{CZelFileDlg::IDC_FILE_NAME, "yeni"}}));
        EXPECT_EQ(dlg.DoModal(), IDOK);
        // The default extension is added in lower case, as the program's own checks know it.
        EXPECT_EQ(dlg.GetPathName(), dir.File("yeni.prj"));
        EXPECT_EQ(dlg.GetFileName(), "yeni.prj");
        EXPECT_EQ(dlg.GetFileExt(), "prj");
        EXPECT_TRUE(driver.Boxes().empty());
    }
    Touch(dir.File("var.prj"));
    for (int answer : {IDNO, IDYES}) {
        CZelFileDlg dlg(false, "PRJ", "", flags | OFN_NOCHANGEDIR, "Proje Dosyaları (*.prj)|*.prj|", nullptr);
        dlg.SetInitialDir(dir.Path());
        // One driver serves both rounds, so the box of the first round has to go, or the second
        // would count two.
        driver.Clear();
        driver.AnswerBox(answer);
        driver.AnswerDialog(CScriptedModalDriver::Press(IDOK, {{CZelFileDlg::IDC_FILE_NAME, "var.prj"}}));
        // OK is pressed once. When the question is answered with No the dialog is not accepted,
        // and the run ends as IDCANCEL.
        EXPECT_EQ(dlg.DoModal(), answer == IDYES ? IDOK : IDCANCEL);
        ASSERT_EQ(driver.Boxes().size(), 1u);
        // The low four bits of message box flags hold the button set; icon and default button sit
        // in higher bits and are masked off.
        EXPECT_EQ(driver.Boxes()[0].flags & 0x0F, unsigned(MB_YESNO));
    }
}

TEST(ZelFileDlg, AnOpenDialogTakesOnlyExistingFilesAndChangesTheFolder)
{
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    CTempDir dir;
    Touch(dir.File("plan.dxf"));
    // Kept because an accepted OK without OFN_NOCHANGEDIR moves the working folder of the whole
    // process.
    const QString before = QDir::currentPath();
    {
        CZelFileDlg dlg(true, "DXF", "", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, "DXF Dosyaları (*.dxf)|*.dxf|", nullptr);
        dlg.SetInitialDir(dir.Path());
        // This file was never created, so the OK is turned down with one box and the path stays
        // empty.
        driver.AnswerDialog(CScriptedModalDriver::Press(IDOK, {{CZelFileDlg::IDC_FILE_NAME, "yok.dxf"}}));
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(driver.Boxes().size(), 1u);
        EXPECT_EQ(dlg.GetPathName(), "");
    }
    {
        CZelFileDlg dlg(true, "DXF", "", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, "DXF Dosyaları (*.dxf)|*.dxf|", nullptr);
        dlg.SetInitialDir(dir.Path());
        driver.AnswerDialog(CScriptedModalDriver::Press(IDOK, {{CZelFileDlg::IDC_FILE_NAME, "plan.dxf"}}));
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.GetPathName(), dir.File("plan.dxf"));
        // Both sides are resolved to canonical paths, since a temporary folder can be reached
        // through a symbolic link and would then differ as text.
        EXPECT_EQ(QDir(QDir::currentPath()).canonicalPath(), QDir(QString::fromStdString(dir.Path())).canonicalPath());
    }
    QDir::setCurrent(before);
}

TEST(ZelFileDlg, FiltersAndTheEnlargedSize)
{
    EXPECT_EQ(CZelFileDlg::NameFilters("DXF Dosyaları (*.dxf)|*.dxf|"), QStringList{"DXF Dosyaları (*.dxf)"});
    // A label without its patterns gets them appended in brackets, with semicolons turned into the
    // spaces Qt expects; one that already has them stays as it is. The doubled bar at the end adds
    // no empty entry.
    EXPECT_EQ(CZelFileDlg::NameFilters("Resimler|*.bmp;*.dib|Hepsi (*.*)|*.*||"),
              (QStringList{"Resimler (*.bmp *.dib)", "Hepsi (*.*)"}));
    // Half as large again in whole pixels, rounded down: 301 gives 451, not 451.5, and 200 gives
    // 300.
    EXPECT_EQ(CZelFileDlg::EnlargedSize(QSize(301, 200)), QSize(451, 300));
    EXPECT_EQ(CZelFileDlg::EnlargedSize(QSize(400, 301)), QSize(600, 451));
}

TEST(ZelFileDlg, OpensInTheLastFolderUsedAndNeverInTheProgramFolder)
{
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    CTempDir program, work;
    std::filesystem::create_directories(program.File("DIO"));
    const std::string previousProgram = GetProgramFolder();
    const QString before = QDir::currentPath();
    SetProgramFolder(program.Path());
    // Earlier dialogs in the same process may have left a last folder, which would win over the
    // fallback tested first.
    CZelFileDlg::ForgetLastFolder();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The expected fallback is the documents folder, or the home folder on a machine where that
    // does not exist.
    const QString away = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    // Builds a dialog without running it, so what is compared is the folder picked at
    // construction. No SetInitialDir call interferes.
    auto opensIn = [](const QString& folder) {
        CZelFileDlg dlg(false, "PDF", "", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "PDF (*.pdf)|*.pdf|", nullptr);
        return QDir(dlg.directory()).canonicalPath() == QDir(folder).canonicalPath();
    };
    // A subfolder of the program folder has to be refused just like the program folder itself.
    for (const std::string& inside : {program.Path(), program.File("DIO")}) {
        QDir::setCurrent(QString::fromStdString(inside));
        EXPECT_TRUE(opensIn(away)) << inside;
    }
    QDir::setCurrent(QString::fromStdString(work.Path()));
    EXPECT_TRUE(opensIn(QString::fromStdString(work.Path())));
    // A file chosen elsewhere, even without moving the working folder, leads the next dialog.
    CTempDir chosen;
    {
        CZelFileDlg dlg(false, "PDF", "", OFN_NOCHANGEDIR, "PDF (*.pdf)|*.pdf|", nullptr);
        // The typed name is a full path, so the file lands in chosen although the dialog opened
        // elsewhere.
        driver.AnswerDialog(CScriptedModalDriver::Press(IDOK, {{CZelFileDlg::IDC_FILE_NAME, chosen.File("plan.pdf")}}));
        ASSERT_EQ(dlg.DoModal(), IDOK);
    }
    // The working folder is again one the dialog refuses, so only the remembered folder can lead
    // it to chosen.
    QDir::setCurrent(QString::fromStdString(program.Path()));
    EXPECT_TRUE(opensIn(QString::fromStdString(chosen.Path())));
    CZelFileDlg::ForgetLastFolder();
    SetProgramFolder(previousProgram);
    QDir::setCurrent(before);
}

TEST(ZelFileDlg, TheListShowsFolderKindsAndDatesInTurkish)
{
    CTempDir dir;
    std::filesystem::create_directories(dir.File("alt"));
    Touch(dir.File("plan.prj"));
    CZelFileDlg dlg(true, "PRJ", "", 0, "Projeler (*.prj)|*.prj|", nullptr);
    dlg.SetInitialDir(dir.Path());
    auto* files = dlg.findChild<QFileSystemModel*>();
    ASSERT_NE(files, nullptr);
    ASSERT_NE(dlg.proxyModel(), nullptr);
    // Finds the path in the file system model, then reads the cell through the proxy, which is
    // where the displayed text is taken from. Columns 1, 2 and 3 are size, kind and date.
    auto shown = [&](const std::string& path, int column) {
        return dlg.proxyModel()->mapFromSource(files->index(QString::fromStdString(path), column)).data().toString();
    };
    EXPECT_EQ(shown(dir.File("alt"), 2).toStdString(), "Klasör");
    EXPECT_EQ(shown(dir.File("plan.prj"), 2).toStdString(), "prj Dosyası");
    EXPECT_EQ(shown(dir.File("plan.prj"), 1).toStdString(), "1 bayt");
    // Day, month, year with dots and a 24-hour time.
    const QRegularExpression turkishDate("^\\d{1,2}\\.\\d{2}\\.\\d{4} \\d{2}:\\d{2}$");
    for (const std::string& path : {dir.File("alt"), dir.File("plan.prj")})
        EXPECT_TRUE(turkishDate.match(shown(path, 3)).hasMatch()) << shown(path, 3).toStdString();
}
