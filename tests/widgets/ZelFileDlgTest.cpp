#include "widgets/ZelFileDlg.h"
#include "support/TestEnvironment.h"

#include <QDir>

#include <fstream>

#include <gtest/gtest.h>

namespace {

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
        driver.Clear();
        driver.AnswerBox(answer);
        driver.AnswerDialog(CScriptedModalDriver::Press(IDOK, {{CZelFileDlg::IDC_FILE_NAME, "var.prj"}}));
        EXPECT_EQ(dlg.DoModal(), answer == IDYES ? IDOK : IDCANCEL);
        ASSERT_EQ(driver.Boxes().size(), 1u);
        EXPECT_EQ(driver.Boxes()[0].flags & 0x0F, unsigned(MB_YESNO));
    }
}

TEST(ZelFileDlg, AnOpenDialogTakesOnlyExistingFilesAndChangesTheFolder)
{
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    CTempDir dir;
    Touch(dir.File("plan.dxf"));
    const QString before = QDir::currentPath();
    {
        CZelFileDlg dlg(true, "DXF", "", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, "DXF Dosyaları (*.dxf)|*.dxf|", nullptr);
        dlg.SetInitialDir(dir.Path());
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
        EXPECT_EQ(QDir(QDir::currentPath()).canonicalPath(), QDir(QString::fromStdString(dir.Path())).canonicalPath());
    }
    QDir::setCurrent(before);
}

TEST(ZelFileDlg, FiltersAndTheEnlargedSize)
{
    EXPECT_EQ(CZelFileDlg::NameFilters("DXF Dosyaları (*.dxf)|*.dxf|"), QStringList{"DXF Dosyaları (*.dxf)"});
    EXPECT_EQ(CZelFileDlg::NameFilters("Resimler|*.bmp;*.dib|Hepsi (*.*)|*.*||"),
              (QStringList{"Resimler (*.bmp *.dib)", "Hepsi (*.*)"}));
    EXPECT_EQ(CZelFileDlg::EnlargedSize(QSize(301, 200)), QSize(451, 300));
    EXPECT_EQ(CZelFileDlg::EnlargedSize(QSize(400, 301)), QSize(600, 451));
}
