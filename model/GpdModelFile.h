#pragma once
// The GPD2 model file: a key=value text export of the project's stories and of the objects
// that have a GPD2 block keyword (GetGpdKeyword), and its import into the current project.
//
//     GPD2
//     PROJECT block, then per story (top first): STORY block, GRAPHWINDOW block,
//     one block per object in set order, an empty DUMMY block.

#include <string>

class CDrawWnd;
class GPD_FILE;

enum : int {
    IDS_GPD_SAVED = 113,          // "Genel Proje Datası (GPD) kaydedildi."
    IDS_GPD_FILE_FILTER = 23740,  // "GPD Dosyaları (*.gpd)|*.gpd|"
};

// The first line of every GPD2 file.
inline constexpr const char* kGpdFileMagic = "GPD2";

// Writes the current project into the file at the path (through a temporary file renamed
// over it, so a failed write keeps the previous file). Reports success on the status bar and
// a failure in a message box; false on failure or without a project.
bool SaveGpdFile(const std::string& path);
// Reads the file into the current project, replacing its stories and their windows. The
// file is read into a project aside and put in place only when it was read whole: a file that
// is not a GPD2 file, ends before its last story was read whole, or holds a number that is
// not finite or a coordinate beyond the model limit is reported (message 22940) and changes
// nothing. False in those cases and without a project.
bool LoadGpdFile(const std::string& path);
// Reads the object blocks of one story into its window up to the story's "DUMMY" block, then
// cleans up dangling ids and regenerates the window. Blocks of unknown kinds are passed over.
// False when the file ended before the "DUMMY" block or was damaged.
bool ReadGpdObjects(GPD_FILE& file, CDrawWnd* window);
