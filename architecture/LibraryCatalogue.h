#pragma once
// Library catalogues: small text files ("*.KTP") in the library folder, each naming a group
// of library files the library settings dialog offers together.
//
//   [TANIMLAMA]
//   title shown in the dialog's list
//   [ELEMANLAR]
//   3DDOL3.ZLB
//   MASA1.ZLB ...        (names separated by white space, in practice one per line)
//
// The text is in code page 1254. A file over 1 MiB, a line over 98 characters, a name over
// 99 characters or more than 10,000 names is malformed, as is a missing section line; the
// user is told which once, and the catalogue then offers nothing.

#include <cstdint>
#include <string>
#include <vector>

struct LIBRARY_CATALOGUE {
    static constexpr size_t kMaxBytes = 1024 * 1024;
    static constexpr size_t kMaxLine = 98;
    static constexpr size_t kMaxName = 99;
    static constexpr int32_t kMaxItems = 10000;

    std::string fileName;           // as the folder scan gave it, upper-cased
    std::string title;              // line 2, upper-cased (UTF-8)
    int32_t count = 0;              // the number of items, -1 when the file failed its checks
    std::vector<std::string> items; // library file names, upper-cased
};

// What reading a catalogue's text found.
enum class CatalogueStatus {
    Ok,
    Unreadable,     // no such file, or over the limits: "Dosya problemi...(KTP)"
    NoHeader,       // line 1 is not "[TANIMLAMA]": "Dosya problemi...(TANIMLAMA)"
    NoItemsSection, // line 3 is not "[ELEMANLAR]", or the names break the limits:
                    // "Dosya problemi...(ELEMANLAR)"
};

// String ids of the three messages.
enum : int {
    IDS_CATALOGUE_UNREADABLE = 24601,
    IDS_CATALOGUE_NO_HEADER = 24602,
    IDS_CATALOGUE_NO_ITEMS = 24603,
};

// Parses a catalogue's bytes into title and items (not upper-cased, UTF-8); nothing is kept
// unless the result is Ok.
CatalogueStatus ParseCatalogueText(const std::string& bytes, std::string& title,
                                   std::vector<std::string>& items);

// The message id of a status; 0 for Ok.
int CatalogueStatusMessage(CatalogueStatus status);

// The number of items of the catalogue file of that bare name in the program folder's
// library folder (found whatever its case); -1 after telling the user what is wrong.
int CountCatalogueItems(const std::string& name, const std::string& programFolder);

// Every catalogue of the program folder's library folder, in name order, titles and names
// upper-cased. No catalogue at all is reported once ("Dosya problemi...(KTP)").
std::vector<LIBRARY_CATALOGUE> LoadLibraryCatalogues(const std::string& programFolder);
