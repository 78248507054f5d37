#pragma once
// CBlock: a generated drawing that behaves as one object (type 35). It holds plain line,
// circle and text records placed relative to its origin (vertex 0) and a list of ordinary
// drawing objects, its children, which it owns and which keep their own drawing coordinates.
// Blocks are made by the programs's generators (sections, intersection dimensioning), never
// drawn by hand; they move, turn, copy, erase, save and export as a whole and never enter the
// 3D scene or the GPD2 file.
//
// The binary record keeps the records raw: a line of 40 bytes, a circle of 32 and a text of
// 88 followed by its string; the children follow as a counted object list. Reserved bytes and
// the text pointer slot are written as zero and ignored when read.

#include "model/DrawObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ZEL_FILE;

struct BLOCK_LINE {
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;   // relative to the origin
    int32_t colour = 0;
};

struct BLOCK_CIRCLE {
    double x = 0.0, y = 0.0;   // centre, relative to the origin
    double radius = 0.0;
    int32_t colour = 0;
};

struct BLOCK_TEXT {
    double x = 0.0, y = 0.0;   // reference point, relative to the origin
    double angle = 0.0;        // degrees, counter-clockwise
    std::string text;          // UTF-8
    std::string faceName;      // UTF-8, at most kMaxFaceBytes bytes of the file
    double height = 0.0;       // letter height, drawing units
    int32_t colour = 0;
    int32_t vAlign = 0;        // 0 top, 24 baseline
    int32_t hAlign = 0;        // 0 left, 2 right, 6 centre
};

class CBlock : public CDrawObject {
public:
    // Sizes of the raw records in the files.
    static constexpr size_t kLineRecordSize = 40;
    static constexpr size_t kCircleRecordSize = 32;
    static constexpr size_t kTextRecordSize = 88;
    // The face name field holds 36 bytes: 35 and the NUL.
    static constexpr size_t kFaceField = 36;
    // Blocks inside blocks deeper than this make a file damaged.
    static constexpr int kMaxNesting = 16;

    // One vertex at (0, 0), no records, no children; the creator sets the origin.
    explicit CBlock(CDrawWnd* window);
    // Reads the record that follows the type code; a damaged record leaves the stream damaged.
    CBlock(ZEL_FILE& file, CDrawWnd* window);
    ~CBlock() override;
    static std::unique_ptr<CDrawObject> ReadFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                     int32_t typeCode);

    // Coordinates relative to the origin. A line without length is not stored.
    void AddLine(double x1, double y1, double x2, double y2, int32_t colour);
    BLOCK_CIRCLE& AddCircle(double x, double y, double radius, int32_t colour);
    // The face name keeps at most 35 bytes of the file, never half a character.
    BLOCK_TEXT& AddText(const std::string& text, double x, double y, double height,
                        const std::string& faceName, double angle, int32_t colour,
                        int32_t hAlign, int32_t vAlign);
    // Moves the last text by d across its direction (to its left).
    void OffsetLastText(double d);
    // Takes the object out of the window's object set; the block owns it from now on.
    void AdoptObject(CDrawObject* object);
    // Appends an object that belongs to no set.
    void AddChild(std::unique_ptr<CDrawObject> object);
    // The block's window and that of every child (nested blocks hand it on).
    void SetOwner(CDrawWnd* window);
    // A text record drawn at (x + dx, y + dy): as a text, or with outline its box.
    void DrawTextRecord(const BLOCK_TEXT& record, double dx, double dy, bool outline);

    const std::vector<BLOCK_LINE>& Lines() const { return m_lines; }
    const std::vector<BLOCK_CIRCLE>& Circles() const { return m_circles; }
    const std::vector<BLOCK_TEXT>& Texts() const { return m_texts; }
    std::vector<BLOCK_TEXT>& Texts() { return m_texts; }
    const std::vector<std::unique_ptr<CDrawObject>>& Children() const { return m_children; }

    void Draw() override;
    void DrawRubberBand() override;
    void DrawGrips() override;
    std::unique_ptr<CDrawObject> Clone() const override;
    void Move(double dx, double dy, bool flag) override;
    void Rotate(double angle, const POINT2D* centre) override;
    void SavePlace(std::vector<double>& numbers) const override;
    void RestorePlace(const std::vector<double>& numbers, size_t& at) override;
    void Erase() override;
    void FollowParents() override;
    void Write(ZEL_FILE* file, GPD_FILE* text) const override;

private:
    void DrawRecords(bool withPens, bool textOutlines);

    std::vector<BLOCK_LINE> m_lines;
    std::vector<BLOCK_CIRCLE> m_circles;
    std::vector<BLOCK_TEXT> m_texts;
    std::vector<std::unique_ptr<CDrawObject>> m_children;
};

// A text cut to at most maxBytes bytes of code page 1254, never in the middle of a character.
std::string CutToFileBytes(const std::string& utf8, size_t maxBytes);
