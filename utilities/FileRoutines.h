#pragma once
// Small file routines that all subsystems share: existence test, byte copy, stream length,
// whole reads and writes on descriptors, text lines, file-name extensions and directory
// scans. Patterns and names may use "\" as the separator (the shipped data's patterns do) and
// match case-insensitively, with "*" and "?" wildcards; a pattern ending in ".*" also matches
// names without a point. Paths are UTF-8.

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// The folder the shipped data lies in (set by the application at start-up).
void SetProgramFolder(const std::string& folder);
const std::string& GetProgramFolder();

// True when the path names an existing file or folder (false for an empty path).
bool FileExists(const std::string& path);
// Copies the whole source into the destination (created or truncated): 1 on success, 0 on
// any failure (the destination may then be partly written).
int CopyFileData(const std::string& source, const std::string& destination);
// Length of an open stream in bytes; the position is kept.
long GetFileLength(FILE* file);
// One line of at most 1023 characters without its line end (LF, and a CR before it);
// longer lines come in pieces. False at the end of the file.
bool ReadTextLine(FILE* file, std::string& line);
// The text after the last "." of the name (also when longer); true when it has at most
// 3 characters. False, with the text empty, for a name without ".".
bool GetFileExtension(const std::string& name, std::string& extension);

// One directory scan. Entries come sorted by name (case-insensitively); "." and ".." are
// among them when the pattern matches them.
class CFileFinder {
public:
    // True when nothing matches the pattern (a folder path and a wildcard name).
    bool FindFirst(const std::string& pattern);
    // True when there are no more entries.
    bool FindNext();
    void Close();
    // The name of the current entry; "" when there is none (nothing found, or past the end).
    const std::string& CurrentName() const;
    // Non-zero for a sub-folder; 0 for files, for "." and ".." and when there is no entry.
    int IsSubFolder() const;
    // True when the current name ends with the extension (given with its ".",
    // compared upper-cased); a name without "." has none.
    bool HasExtension(const std::string& extension) const;

private:
    struct Entry {
        std::string name;
        bool folder;
    };
    std::vector<Entry> m_entries;
    size_t m_current = 0;
};

// The names of the entries matching program folder + pattern, without their extension
// (cut at the last ".") when cutExtension is set.
std::vector<std::string> ListProgramFolderFiles(const std::string& pattern, bool cutExtension);

// The path with "\" turned into "/" and each folder or file name that does not exist as
// written replaced by an existing one that differs only in case.
std::string ResolvePathNoCase(const std::string& path);

// Writes all size bytes to the descriptor, on after short writes and interruptions; false when
// a write fails or writes nothing.
bool WriteAll(int fd, const void* data, size_t size);
// Reads up to length bytes of the descriptor from offset into buffer, on after short reads
// and interruptions; stops at the first read that gives nothing (the file ended, or became
// shorter since it was opened) or fails. The bytes read.
size_t ReadFileAt(int fd, void* buffer, size_t length, size_t offset);

// Upper-casing for comparing file names: ASCII letters as in English, the rest Turkish.
std::string FileNameUpper(const std::string& utf8);
