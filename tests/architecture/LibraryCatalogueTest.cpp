// Library catalogues: the text's checks and limits (each failure with its own message, told
// once), upper-casing and name order of a folder's catalogues, and the shipped ones.

#include "architecture/LibraryCatalogue.h"
#include "architecture/LibraryFile.h"

#include "platform/ScriptedModalDriver.h"
#include "platform/StringTable.h"
#include "support/TestEnvironment.h"
#include "utilities/FileRoutines.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sys/stat.h>

namespace {

std::string Catalogue(const std::string& title, const std::string& items)
{
    return "[TANIMLAMA]\r\n" + title + "\r\n[ELEMANLAR]\r\n" + items;
}

// Gives n item lines, A0.ZLB up to A(n-1).ZLB, each closed by a bare LF; 10000 of them therefore
// end with A9999.ZLB.
std::string Names(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "A" + std::to_string(i) + ".ZLB\n";
    return s;
}

// Binary mode keeps CR LF pairs and code page bytes as given. The stream closes on return, so the
// file is complete before the loader reads it.
void Write(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// The texts of the message boxes shown.
std::vector<std::string> BoxTexts(const CScriptedModalDriver& driver)
{
    std::vector<std::string> texts;
    for (const auto& box : driver.Boxes())
        texts.push_back(box.text);
    return texts;
}

// Swaps the global program folder for the length of a scope. The old folder is saved in the
// initialiser, before the body sets the new one, and the destructor puts it back even when an
// ASSERT leaves the test early.
class CProgramFolderScope {
public:
    explicit CProgramFolderScope(const std::string& folder) : m_saved(GetProgramFolder()) { SetProgramFolder(folder); }
    ~CProgramFolderScope() { SetProgramFolder(m_saved); }

private:
    std::string m_saved;
};

} // namespace

TEST(LibraryCatalogueTest, ParsesTheTextAndRefusesWhatBreaksItsRules)
{
    // The longest line accepted; one more character makes the whole catalogue Unreadable, whether
    // it is the title or an item line.
    const std::string line98(98, 'X');
    // 95 letters and the 4 of ".ZLB" make 99, one over the line limit.
    const std::string name99 = std::string(95, 'N') + ".ZLB";
    struct Case {
        const char* what;
        std::string bytes;
        CatalogueStatus status;
        std::string title;
        std::vector<std::string> items;
    } cases[] = {
        {"CR LF lines", Catalogue("Mobilya", "A.ZLB\r\nB.ZLB\r\n"), CatalogueStatus::Ok, "Mobilya", {"A.ZLB", "B.ZLB"}},
        {"LF lines, no end after the last",
         "[TANIMLAMA]\nT\n[ELEMANLAR]\nA.ZLB", CatalogueStatus::Ok, "T", {"A.ZLB"}},
        {"several words a line, blanks and tabs between",
         Catalogue("T", "  A.ZLB\tB.ZLB  \r\n\r\n C.ZLB"), CatalogueStatus::Ok, "T", {"A.ZLB", "B.ZLB", "C.ZLB"}},
        {"no items", Catalogue("T", ""), CatalogueStatus::Ok, "T", {}},
        {"empty title", Catalogue("", "A.ZLB"), CatalogueStatus::Ok, "", {"A.ZLB"}},
        {"code page title", Catalogue("Yatak Odas\xFD", ""), CatalogueStatus::Ok, "Yatak Odası", {}},
        {"a line of 98", Catalogue(line98, ""), CatalogueStatus::Ok, line98, {}},
        {"10000 items", Catalogue("T", Names(10000)), CatalogueStatus::Ok, "T", {}},
        {"empty file", "", CatalogueStatus::NoHeader, "", {}},
        {"header in lower case", "[tanimlama]\r\nT\r\n[ELEMANLAR]\r\nA.ZLB", CatalogueStatus::NoHeader, "", {}},
        {"blank after the header", "[TANIMLAMA] \r\nT\r\n[ELEMANLAR]\r\nA.ZLB", CatalogueStatus::NoHeader, "", {}},
        {"header and title only", "[TANIMLAMA]\r\nT\r\n", CatalogueStatus::NoItemsSection, "", {}},
        {"items section on line 4", "[TANIMLAMA]\r\nT\r\n\r\n[ELEMANLAR]\r\nA.ZLB", CatalogueStatus::NoItemsSection, "", {}},
        {"a line of 99", Catalogue(line98 + "X", "A.ZLB"), CatalogueStatus::Unreadable, "", {}},
        {"an item line of 99", Catalogue("T", name99 + "\r\n"), CatalogueStatus::Unreadable, "", {}},
        {"10001 items", Catalogue("T", Names(10001)), CatalogueStatus::NoItemsSection, "", {}},
        {"over 1 MiB", Catalogue("T", std::string(LIBRARY_CATALOGUE::kMaxBytes, '\n')), CatalogueStatus::Unreadable, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both outputs start with old content, so a parse that fails without clearing them, or
        // that appends to them, is noticed.
        std::string title = "old";
        std::vector<std::string> items = {"old"};
        EXPECT_EQ(ParseCatalogueText(c.bytes, title, items), c.status);
        EXPECT_EQ(title, c.title);
        // This row leaves its items empty in the table and is checked by count and last name
        // instead; the text compared here must stay equal to the row's description.
        if (std::string(c.what) == "10000 items") {
            ASSERT_EQ(items.size(), 10000u);
            EXPECT_EQ(items.back(), "A9999.ZLB");
        } else {
            EXPECT_EQ(items, c.items);
        }
    }
    // Each failure has its own text.
    EXPECT_EQ(ResText(CatalogueStatusMessage(CatalogueStatus::Unreadable)), "Dosya problemi...(KTP)");
    EXPECT_EQ(ResText(CatalogueStatusMessage(CatalogueStatus::NoHeader)), "Dosya problemi...(TANIMLAMA)");
    EXPECT_EQ(ResText(CatalogueStatusMessage(CatalogueStatus::NoItemsSection)), "Dosya problemi...(ELEMANLAR)");
}

TEST(LibraryCatalogueTest, FolderCataloguesComeInNameOrderUpperCasedAndMalformedOnesOfferNothing)
{
    CTempDir dir;
    CProgramFolderScope folder(dir.Path());
    // The folder is in lower case here and in capitals in the next test; the loader has to find
    // either on a file system that tells them apart.
    ASSERT_EQ(::mkdir(dir.File("ktp").c_str(), 0755), 0);
    Write(dir.File("ktp/zemin.ktp"), Catalogue("mobilya", "masa1.zlb Kirli.zlb\r\n"));
    // The third line is [ELEMAN] instead of [ELEMANLAR], which makes this the malformed catalogue.
    Write(dir.File("ktp/BOZUK.KTP"), "[TANIMLAMA]\r\nT\r\n[ELEMAN]\r\n");
    Write(dir.File("ktp/Banyo.Ktp"), Catalogue("Banyo", ""));
    Write(dir.File("ktp/NOTES.TXT"), "not a catalogue");
    // A directory with a catalogue's extension; like NOTES.TXT it must not be listed, which leaves
    // three entries.
    ASSERT_EQ(::mkdir(dir.File("ktp/SUB.KTP").c_str(), 0755), 0);

    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    const std::vector<LIBRARY_CATALOGUE> catalogues = LoadLibraryCatalogues(dir.Path());
    ASSERT_EQ(catalogues.size(), 3u);
    // The order is that of the upper-cased names. Sorted by the bytes on disk, BOZUK.KTP would
    // come before Banyo.Ktp, since 'O' is less than 'a'.
    EXPECT_EQ(catalogues[0].fileName, "BANYO.KTP");
    EXPECT_EQ(catalogues[0].title, "BANYO");
    // Zero means a valid catalogue without items; -1 below marks one that could not be parsed.
    EXPECT_EQ(catalogues[0].count, 0);
    EXPECT_EQ(catalogues[1].fileName, "BOZUK.KTP");
    // A malformed catalogue keeps its place in the list, with a title of eleven blanks and no
    // items.
    EXPECT_EQ(catalogues[1].title, std::string(11, ' '));
    EXPECT_EQ(catalogues[1].count, -1);
    EXPECT_TRUE(catalogues[1].items.empty());
    EXPECT_EQ(catalogues[2].fileName, "ZEMIN.KTP");
    // Titles take Turkish capitals; file names plain ones, so that "i" matches the stored names.
    EXPECT_EQ(catalogues[2].title, "MOBİLYA");
    EXPECT_EQ(catalogues[2].items, (std::vector<std::string>{"MASA1.ZLB", "KIRLI.ZLB"}));
    EXPECT_EQ(catalogues[2].count, 2);
    // The malformed one is told once.
    EXPECT_EQ(BoxTexts(driver), std::vector<std::string>{"Dosya problemi...(ELEMANLAR)"});

    driver.Clear();
    // The name is matched without regard to case: the file on disk is zemin.ktp. A successful
    // count shows no box.
    EXPECT_EQ(CountCatalogueItems("zemin.KTP", dir.Path()), 2);
    EXPECT_EQ(CountCatalogueItems("BOZUK.KTP", dir.Path()), -1);
    // Two of these names carry a path that would lead to the real ZEMIN.KTP if simply joined to a
    // folder, so they show that only a bare file name is taken. A missing file, a directory and an
    // empty name fail the same way.
    for (const char* name : {"NONE.KTP", "../ktp/ZEMIN.KTP", "ktp/ZEMIN.KTP", "SUB.KTP", ""})
        EXPECT_EQ(CountCatalogueItems(name, dir.Path()), -1) << name;
    // One box for BOZUK.KTP, told again because counting reports on its own, then one for each of
    // the five names in the loop.
    const std::vector<std::string> expected = {"Dosya problemi...(ELEMANLAR)", "Dosya problemi...(KTP)",
                                               "Dosya problemi...(KTP)", "Dosya problemi...(KTP)",
                                               "Dosya problemi...(KTP)", "Dosya problemi...(KTP)"};
    EXPECT_EQ(BoxTexts(driver), expected);
    for (const auto& box : driver.Boxes())
        EXPECT_EQ(box.flags, unsigned(MB_ICONINFORMATION));
}

// A missing folder and an empty one each give an empty list and one box. The driver is not cleared
// between the two loads, hence two equal texts at the end.
TEST(LibraryCatalogueTest, NoCatalogueAtAllIsToldOnce)
{
    CTempDir dir;
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    EXPECT_TRUE(LoadLibraryCatalogues(dir.Path()).empty()); // no library folder
    ASSERT_EQ(::mkdir(dir.File("KTP").c_str(), 0755), 0);
    EXPECT_TRUE(LoadLibraryCatalogues(dir.Path()).empty()); // an empty one
    EXPECT_EQ(BoxTexts(driver), (std::vector<std::string>{"Dosya problemi...(KTP)", "Dosya problemi...(KTP)"}));
}

TEST(LibraryCatalogueTest, ShippedCataloguesNameOnlyShippedItems)
{
    const std::string data = SourceDir() + "/data";
    // LoadLibraryFile below is given only an item and a catalogue name, so the shipped data must
    // be the program folder while the meshes load.
    CProgramFolderScope folder(data);
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    const std::vector<LIBRARY_CATALOGUE> catalogues = LoadLibraryCatalogues(data);
    // A malformed shipped catalogue would have shown its message during the load.
    EXPECT_TRUE(driver.Boxes().empty());
    ASSERT_GE(catalogues.size(), 3u);
    bool defaultsFound = false;
    for (const LIBRARY_CATALOGUE& c : catalogues) {
        SCOPED_TRACE(c.fileName);
        EXPECT_GT(c.count, 0);
        EXPECT_FALSE(c.title.empty());
        for (const std::string& item : c.items) {
            // The caller owns the mesh returned, so each one is freed before the next item loads.
            std::unique_ptr<LIBRARY_FILE> mesh(LoadLibraryFile(item, c.fileName));
            EXPECT_NE(mesh, nullptr) << item;
            // Stays true once the pair is met; the default item has to be listed in this very
            // catalogue, not just in some other one.
            defaultsFound |= c.fileName == "3DMOBLY.KTP" && item == "3DDOL3.ZLB";
        }
    }
    EXPECT_TRUE(defaultsFound);
}
