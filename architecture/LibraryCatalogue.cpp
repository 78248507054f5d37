/*
 * Finds the catalogue files in the KTP folder under the program folder and turns each into a title
 * and a list of item names. A file is checked and read whole, then ParseCatalogueText splits it:
 * header line, title line, items line, then names separated by blanks. Failures travel as a
 * CatalogueStatus and are shown to the user by the counting and loading functions, not by the
 * parser. LoadLibraryCatalogues first collects the file names and then reads each file twice, once
 * to count and once for its contents.
 */
#include "architecture/LibraryCatalogue.h"

#include "architecture/LibraryFile.h"
#include "platform/Cp1254.h"
#include "platform/ModalDriver.h"
#include "utilities/FileRoutines.h"
#include "utilities/MessageBoxes.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>

namespace {

// Compared with the whole line, including case; a trailing blank already makes the line a
// mismatch.
constexpr const char kHeader[] = "[TANIMLAMA]";
constexpr const char kItemsSection[] = "[ELEMANLAR]";

// Bytes above 127, such as Turkish letters in code page 1254, are not blanks and stay part of a
// name.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string CataloguePath(const std::string& name, const std::string& programFolder)
{
    // An empty folder means the current one: "DOORS.KTP" becomes "./KTP/DOORS.KTP" before it is
    // resolved.
    const std::string program = programFolder.empty() ? std::string(".") : programFolder;
    return ResolvePathNoCase(program + "/KTP/" + name);
}

// The file's bytes; Unreadable for a name that is not a bare file name, a file that is not
// there or one over the size limit (never read whole).
CatalogueStatus ReadCatalogueFile(const std::string& name, const std::string& programFolder, std::string& bytes)
{
    // Must come before the path is built, so that a name with folder parts cannot lead out of the
    // KTP folder.
    if (!IsValidLibraryFileName(name))
        return CatalogueStatus::Unreadable;
    const std::string path = CataloguePath(name, programFolder);
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || size_t(info.st_size) > LIBRARY_CATALOGUE::kMaxBytes)
        return CatalogueStatus::Unreadable;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return CatalogueStatus::Unreadable;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The size is checked again because the file can grow between stat and the read.
    if (in.bad() || bytes.size() > LIBRARY_CATALOGUE::kMaxBytes)
        return CatalogueStatus::Unreadable;
    return CatalogueStatus::Ok;
}

CatalogueStatus ReadAndParse(const std::string& name, const std::string& programFolder, std::string& title,
                             std::vector<std::string>& items)
{
    std::string bytes;
    const CatalogueStatus read = ReadCatalogueFile(name, programFolder, bytes);
    // If the read fails, title and items keep what the caller had in them; once parsing starts
    // they are cleared.
    return read != CatalogueStatus::Ok ? read : ParseCatalogueText(bytes, title, items);
}

// Only for failures: Ok maps to message 0, which is no text.
void Tell(CatalogueStatus status)
{
    MessageBoxRes(CatalogueStatusMessage(status), MB_ICONINFORMATION);
}

} // namespace

// Both outputs are cleared first and filled only at the very end, so a failed parse leaves them
// empty, never half filled.
CatalogueStatus ParseCatalogueText(const std::string& bytes, std::string& title, std::vector<std::string>& items)
{
    title.clear();
    items.clear();
    if (bytes.size() > LIBRARY_CATALOGUE::kMaxBytes)
        return CatalogueStatus::Unreadable;
    // Lines without their ends (LF, and a CR before it).
    std::vector<std::string_view> lines;
    const std::string_view text(bytes);
    // "A\r\nB" gives the lines "A" and "B": the last line needs no line end, and a line end at the
    // close of the file adds no empty line. The views point into bytes, so nothing is copied here.
    for (size_t pos = 0; pos < text.size();) {
        size_t end = text.find('\n', pos);
        const size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.size() > LIBRARY_CATALOGUE::kMaxLine)
            return CatalogueStatus::Unreadable;
        lines.push_back(line);
        pos = next;
    }
    if (lines.empty() || lines[0] != kHeader)
        return CatalogueStatus::NoHeader;
    // The size test comes first, as it guards lines[2] here and lines[1] for the title below.
    if (lines.size() < 3 || lines[2] != kItemsSection)
        return CatalogueStatus::NoItemsSection;

    std::vector<std::string> names;
    // Names may be spread over lines in any way: "A1  B2" on one line equals two lines with one
    // name each. Duplicates are kept.
    for (size_t i = 3; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        for (size_t pos = 0; pos < line.size();) {
            while (pos < line.size() && IsBlank(line[pos]))
                ++pos;
            size_t end = pos;
            while (end < line.size() && !IsBlank(line[end]))
                ++end;
            // After trailing blanks end equals pos at the end of the line; no empty name is added
            // and the loop stops.
            if (end > pos) {
                // A name that is too long, or one name too many, rejects the whole file instead of
                // cutting the list short. Length is measured in file bytes, before conversion to
                // UTF-8.
                if (end - pos > LIBRARY_CATALOGUE::kMaxName || names.size() >= size_t(LIBRARY_CATALOGUE::kMaxItems))
                    return CatalogueStatus::NoItemsSection;
                names.push_back(Cp1254ToUtf8(line.substr(pos, end - pos)));
            }
            pos = end;
        }
    }
    title = Cp1254ToUtf8(lines[1]);
    items = std::move(names);
    return CatalogueStatus::Ok;
}

int CatalogueStatusMessage(CatalogueStatus status)
{
    switch (status) {
    case CatalogueStatus::Ok: return 0;
    case CatalogueStatus::Unreadable: return IDS_CATALOGUE_UNREADABLE;
    case CatalogueStatus::NoHeader: return IDS_CATALOGUE_NO_HEADER;
    case CatalogueStatus::NoItemsSection: return IDS_CATALOGUE_NO_ITEMS;
    }
    // Reached only by a value outside the enumeration.
    return IDS_CATALOGUE_UNREADABLE;
}

// A readable catalogue without items gives 0, a failed one -1 after the message has been shown, so
// callers need not report it again.
int CountCatalogueItems(const std::string& name, const std::string& programFolder)
{
    std::string title;
    std::vector<std::string> items;
    const CatalogueStatus status = ReadAndParse(name, programFolder, title, items);
    if (status != CatalogueStatus::Ok) {
        Tell(status);
        return -1;
    }
    return int(items.size());
}

std::vector<LIBRARY_CATALOGUE> LoadLibraryCatalogues(const std::string& programFolder)
{
    std::vector<LIBRARY_CATALOGUE> catalogues;
    const std::string program = programFolder.empty() ? std::string(".") : programFolder;
    CFileFinder finder;
    // FindFirst and FindNext return true when there is nothing more, hence the inverted loop
    // condition.
    bool done = finder.FindFirst(ResolvePathNoCase(program + "/KTP") + "/*.KTP");
    for (; !done; done = finder.FindNext())
        if (!finder.IsSubFolder()) {
            LIBRARY_CATALOGUE catalogue;
            catalogue.fileName = FileNameUpper(finder.CurrentName());
            catalogues.push_back(std::move(catalogue));
        }
    finder.Close();
    if (catalogues.empty()) {
        Tell(CatalogueStatus::Unreadable);
        return catalogues;
    }

    for (LIBRARY_CATALOGUE& catalogue : catalogues) {
        catalogue.count = CountCatalogueItems(catalogue.fileName, programFolder);
        // A catalogue that cannot be read stays in the list with a count of -1 and a blank title,
        // so users of the list must expect negative counts.
        if (catalogue.count < 0) {
            catalogue.title = std::string(11, ' ');
            continue;
        }
        std::string title;
        std::vector<std::string> items;
        const CatalogueStatus status = ReadAndParse(catalogue.fileName, programFolder, title, items);
        if (status != CatalogueStatus::Ok) {
            // Changed since it was counted: its name stands for it, and it offers nothing.
            Tell(status);
            catalogue.title = catalogue.fileName;
            catalogue.count = 0;
            continue;
        }
        catalogue.title = ToUpperTurkish(title);
        for (std::string& item : items)
            item = FileNameUpper(item);
        catalogue.items = std::move(items);
        // Taken from the second read, so the count matches the items even if the file changed
        // after it was counted.
        catalogue.count = int32_t(catalogue.items.size());
    }
    return catalogues;
}
