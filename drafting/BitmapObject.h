#pragma once
// CBitmapObject: a picture from a BMP file placed in the plan as an axis-parallel rectangle
// (type 33). Vertex 0 is its lower left corner; width and height are drawing units. The
// object keeps the file's name, never its pixels: the picture is loaded whenever the object
// is read or brought up to date, and objects naming one file share one loaded picture. A
// picture that cannot be loaded draws nothing, but the rectangle still counts for picking and
// extents. Binary record only.
//
// A stored name is tried as it stands, then with its backslashes as slashes (names written on
// other systems); only regular files are opened.

#include "model/DrawObject.h"

#include <cstdint>
#include <memory>
#include <string>

class CDib;
class COutputDevice;
class ZEL_FILE;

// The defaults of new bitmaps, kept in the bitmap record of the program's settings.
struct BITMAP_DEFAULTS_RECORD {
    double width = 3.0;
    double height = 2.0;
    std::string fileName;
    bool proportional = true;   // the height follows the width in the settings dialog
};
BITMAP_DEFAULTS_RECORD GetBitmapDefaults();
void SetBitmapDefaults(const BITMAP_DEFAULTS_RECORD& defaults);

// The file a stored bitmap name stands for: the name itself when it is a regular file, else
// the name with backslashes as slashes when that is one; empty when neither is.
std::string ResolveBitmapPath(const std::string& name);
// The picture of the file, shared with every other holder of the same unchanged file; null
// when the name resolves to no regular file. An unreadable file gives an empty picture.
std::shared_ptr<const CDib> LoadSharedPicture(const std::string& name);
// How many times a BMP file was read for bitmap objects (measurements and tests).
uint64_t BitmapFileReads();

class CBitmapObject : public CDrawObject {
public:
    // The file name field: 1,023 bytes and the NUL.
    static constexpr size_t kFileNameField = 1024;

    // One vertex, width, height and file name from the defaults, no picture.
    explicit CBitmapObject(CDrawWnd* window);
    // Reads the record that follows the type code and loads the picture; a damaged record
    // leaves the stream damaged.
    CBitmapObject(ZEL_FILE& file, CDrawWnd* window);
    ~CBitmapObject() override;
    static std::unique_ptr<CDrawObject> ReadFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                     int32_t typeCode);

    double GetWidth() const { return m_width; }
    void SetWidth(double w) { m_width = w; }
    double GetHeight() const { return m_height; }
    void SetHeight(double h) { m_height = h; }
    const std::string& GetFileName() const { return m_fileName; }
    // Cut to 1,023 bytes of the file.
    void SetFileName(const std::string& name);
    const CDib* GetPicture() const { return m_picture.get(); }
    // Loads the picture from the file name again.
    void LoadPicture();

    void Draw() override;
    void DrawRubberBand() override;
    void DrawGrips() override;
    std::unique_ptr<CDrawObject> Clone() const override;
    void Erase() override;
    void StoreDefaults() override;
    void LoadDefaults() override;
    // Reloads the picture, keeps the plan angle at 0 and measures the box.
    void Rejoin() override;
    void Write(ZEL_FILE* file, GPD_FILE* text) const override;

private:
    // The pixel rectangle of the object in the window: left, top, width, height.
    bool PixelRect(int32_t& left, int32_t& top, int32_t& width, int32_t& height) const;
    void FillArea(COutputDevice& device) const;

    double m_width = 3.0;
    double m_height = 2.0;
    std::string m_fileName;
    std::shared_ptr<const CDib> m_picture;
};
