#pragma once
// CSectionLevelMark: a level mark on a section or elevation (type 23), where the drawing's y
// is the height. A level line runs from the mark's point (vertex 0) over the line length and
// its extension; a triangle stands on it (or hangs below it) with its tip on the line, and
// the point's y is written near the triangle. Binary record only (no GPD2 block).

#include "model/DrawObject.h"
#include "platform/LogFont.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class GPD_FILE;
class ZEL_FILE;

class CSectionLevelMark : public CDrawObject {
public:
    // Digits after the decimal point are kept within this range.
    static constexpr int32_t kMaxDecimals = 20;

    // One vertex at the origin, tip position 0, the section level defaults, no id yet.
    explicit CSectionLevelMark(CDrawWnd* window);
    // Reads the record that follows the type code; a damaged record leaves the stream damaged.
    CSectionLevelMark(ZEL_FILE& file, CDrawWnd* window);
    ~CSectionLevelMark() override;
    static std::unique_ptr<CDrawObject> ReadFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                     int32_t typeCode);

    // The number text for a height: "%f" (a plus-minus sign before zero), cut after the
    // decimals; positive numbers get no "+".
    static std::string LevelText(double y, int32_t decimals);

    // Works out the number, the tip and the geometry; with draw on, also draws the triangle
    // and the lines.
    virtual void DrawMark(bool draw);
    // Draws the number where DrawMark put it.
    virtual void DrawTextItem();

    void Draw() override;
    void DrawRubberBand() override;
    // Grip squares at the four corners of the bounding box.
    void DrawGrips() override;
    std::unique_ptr<CDrawObject> Clone() const override;
    void Erase() override;
    void StoreDefaults() override;
    void LoadDefaults() override;
    void Write(ZEL_FILE* file, GPD_FILE* text) const override;

    // Tip position 0, 1, 2 and back to 0 (the space bar of SELEV).
    void AdvanceTip() { m_tipPosition = (m_tipPosition + 1) % 3; }
    // The line runs to the other side of the point ("S" of SELEV).
    void FlipLine()
    {
        m_lineLength = -m_lineLength;
        m_lineExtension = -m_lineExtension;
    }

    // ---- settings ----
    double GetLetterHeight() const { return m_letterHeight; }
    void SetLetterHeight(double h) { m_letterHeight = h; }
    int32_t GetTextColour() const { return m_textColour; }
    void SetTextColour(int32_t c) { m_textColour = c; }
    int32_t GetLineColour() const { return m_lineColour; }
    void SetLineColour(int32_t c) { m_lineColour = c; }
    int32_t GetTriangleColour() const { return m_triangleColour; }
    void SetTriangleColour(int32_t c) { m_triangleColour = c; }
    int32_t GetTextStyle() const { return m_textStyle; }
    void SetTextStyle(int32_t s) { m_textStyle = s; }
    int32_t GetProportion() const { return m_proportion; }
    void SetProportion(int32_t m) { m_proportion = m; }
    int32_t GetSide() const { return m_side; }
    // Keeps the side sign with the side.
    void SetSide(int32_t side)
    {
        m_side = side;
        m_sideSign = side == 1 ? 1 : -1;
    }
    int32_t GetFill() const { return m_fill; }
    void SetFill(int32_t f) { m_fill = f; }
    double GetTriangleSize() const { return m_triangleSize; }
    void SetTriangleSize(double a) { m_triangleSize = a; }
    double GetLineLength() const { return m_lineLength; }
    void SetLineLength(double b) { m_lineLength = b; }
    double GetLineExtension() const { return m_lineExtension; }
    void SetLineExtension(double c) { m_lineExtension = c; }
    const LOGFONT& GetFont() const { return m_font; }
    void SetFont(const LOGFONT& font) { m_font = font; }
    int32_t GetTipPosition() const { return m_tipPosition; }
    int32_t GetDecimals() const { return m_decimals; }
    // Clamped to 0..kMaxDecimals.
    void SetDecimals(int32_t decimals);
    double GetTextOffsetX() const { return m_textOffsetX; }
    double GetTextOffsetY() const { return m_textOffsetY; }
    void SetTextOffset(double dx, double dy)
    {
        m_textOffsetX = dx;
        m_textOffsetY = dy;
    }

    // ---- worked out by DrawMark ----
    const std::string& GetText() const { return m_text; }
    POINT2D GetTip() const { return {m_tipX, m_tipY}; }
    // P0 (the tip), P1, P2 of the triangle.
    const std::array<POINT2D, 3>& GetTriangle() const { return m_triangle; }
    // Where the number's baseline starts.
    POINT2D GetTextPosition() const { return m_textPosition; }
    double GetTextWidth() const { return m_textWidth; }

private:
    double m_letterHeight = 0.2;
    int32_t m_textColour = 5;
    int32_t m_lineColour = 5;
    int32_t m_triangleColour = 5;
    int32_t m_textStyle = 5;
    int32_t m_proportion = 1;
    int32_t m_side = 1;
    int32_t m_fill = 1;
    double m_triangleSize = 0.4;
    double m_lineLength = 2.0;
    double m_lineExtension = 0.2;
    LOGFONT m_font;
    int32_t m_sideSign = 1;
    POINT2D m_unusedPoints[2];    // kept as read
    int32_t m_tipPosition = 0;
    double m_tipX = 0.0;
    double m_tipY = 0.0;
    std::string m_text;
    std::array<POINT2D, 3> m_triangle{};
    POINT2D m_textPosition;
    double m_textWidth = 0.0;
    int32_t m_decimals = 2;
    double m_textOffsetX = 0.1;
    double m_textOffsetY = 0.1;
};
