/*
 * Fills a list box and a combo box from a pattern below the program folder, here a temporary one,
 * and checks the entries and the selection.
 */
#include "widgets/FileLists.h"

#include "utilities/FileRoutines.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>

#include <filesystem>
#include <fstream>

TEST(FileLists, ListsAndCombosShowTheMatchingEntries)
{
    CTempDir dir;
    std::filesystem::create_directories(dir.File("KTP"));
    for (const char* name : {"3DMOBLY.KTP", "Banyo.ktp", "notes.txt"})
        std::ofstream(dir.File(std::string("KTP/") + name)) << "";
    SetProgramFolder(dir.Path());

    QListWidget list;
    // With true the names lose their extension; the combo box below keeps it. Letter case in the
    // extension does not matter.
    FillListWithFiles(&list, "\\KTP\\*.KTP", true);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(0)->text().toStdString(), "3DMOBLY");
    EXPECT_EQ(list.item(1)->text().toStdString(), "Banyo");
    SelectListFile(&list, "banyo.ktp", true);
    EXPECT_EQ(list.currentRow(), 1);
    // A null name leaves the selection as it was.
    SelectListFile(&list, nullptr, true);
    EXPECT_EQ(list.currentRow(), 1);
    // With false the beginning is enough: "3D" finds "3DMOBLY".
    SelectListFile(&list, "3D", false);
    EXPECT_EQ(list.currentRow(), 0);

    QComboBox combo;
    FillComboWithFiles(&combo, "\\KTP\\*.KTP");
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(1).toStdString(), "Banyo.ktp");
    SetProgramFolder("");
}
