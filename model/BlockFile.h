#pragma once
// CBlockFile: the ".blk" file of "COPY FILE" and "PASTE FILE", the clipboard on disk. After the
// header text and its NUL: the origin flag byte, then an object list with names (per entry the
// type code, the object's record and the name of its layer), coordinates relative to the base
// point of the copy.
//
// Reading is all or nothing: a damaged file (a short read, an unknown type code, a layer name
// longer than the layer table's field, two entries with one id) leaves the clipboard as it
// was. Links that name no entry of the file are dropped. Writing goes through a temporary file
// renamed over the target, so a failed write keeps the previous file.

#include <string>

class CDrawWnd;
class CObjectClipboard;
class ZEL_FILE;

class CBlockFile {
public:
    static constexpr const char* kHeader =
        "ZEL BUILDING DESIGNER BLOCK FILE\r\nVer 3 SubVer 37\r\nCopyright Korvana\r\n";
    static constexpr const char* kExtension = "BLK";
    enum : int {
        IDS_FILTER = 20900,
        IDS_SAVE_TITLE = 20910,
        IDS_LOAD_TITLE = 20920,
        IDS_CANNOT_WRITE_FILE = 20141,
        IDS_NOT_ENOUGH_DISK = 25260,
    };

    // The flag byte and the entries after the header. Throws the stream when a write falls
    // short.
    static void WriteEntries(ZEL_FILE& file, const CObjectClipboard& clipboard);
    // The flag byte and the entries after the header into the clipboard's objects (its contour
    // stays), the objects made for the window. False on damage: the clipboard is unchanged and
    // the stream damaged.
    static bool ReadEntries(ZEL_FILE& file, CDrawWnd* window, CObjectClipboard& clipboard);

    // Writes the file; a failure is reported in a box and keeps what was at the path.
    static bool Write(const std::string& path, const CObjectClipboard& clipboard);
    // Reads the file into the clipboard. A header that does not match is reported by the
    // stream; a damaged file with message 22940. False (clipboard unchanged) on either.
    static bool Read(const std::string& path, CDrawWnd* window, CObjectClipboard& clipboard);
};
