#pragma once
// CLevelMark: a level mark on a story plan (type 24). A symbol at the mark's point (a circle
// with a cross, optionally with two filled quarters, or a cross with a shelf) and the level of
// what lies under the point as a signed number with two decimals. The mark sits on a joint
// and follows it; the level is worked out whenever the mark follows its parents and is never
// stored. A mark belongs to the working mode it was made in and draws nothing in the other.
// Binary record only (no GPD2 block).

#include "model/DrawObject.h"
#include "platform/LogFont.h"

#include <cstdint>
#include <memory>
#include <string>

class GPD_FILE;
class ZEL_FILE;

class CLevelMark : public CDrawObject {
public:
    // The gaps around the number, in drawing units.
    static constexpr double kTextGap = 0.01;

    // One vertex and one joint slot at the origin, the level mark defaults, no id yet.
    explicit CLevelMark(CDrawWnd* window);
    // Reads the record that follows the type code; a damaged record leaves the stream damaged.
    CLevelMark(ZEL_FILE& file, CDrawWnd* window);
    ~CLevelMark() override;
    static std::unique_ptr<CDrawObject> ReadFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                     int32_t typeCode);

    // The number text of a level: "%.2f"; with the sign "+" above zero and a plus-minus sign
    // before zero; without it no sign at all.
    static std::string LevelText(double level, bool showSign);
    // The level at a point of the window: the story's level (plus its height in the formwork
    // plan mode) or the level of the object found under the point.
    static double LevelAt(const CDrawWnd& window, const POINT2D& point);

    double GetLevel() const { return m_level; }
    std::string GetText() const { return LevelText(m_level, m_showSign != 0); }
    double GetTextWidth() const { return m_textWidth; }
    // Where the number's baseline starts in the mark's own frame (before the text offset).
    POINT2D TextAnchor() const;

    const LOGFONT& GetFont() const { return m_font; }
    void SetFont(const LOGFONT& font) { m_font = font; }
    double GetLetterHeight() const { return m_letterHeight; }
    void SetLetterHeight(double h) { m_letterHeight = h; }
    int32_t GetSymbolType() const { return m_symbolType; }
    void SetSymbolType(int32_t type) { m_symbolType = type; }
    bool HasFrame() const { return m_frame != 0; }
    void SetFrame(bool on) { m_frame = on ? 1 : 0; }
    bool ShowsSign() const { return m_showSign != 0; }
    void SetShowSign(bool on) { m_showSign = on ? 1 : 0; }
    double GetRadius() const { return m_radius; }
    void SetRadius(double r) { m_radius = r; }
    int32_t GetTextColour() const { return m_textColour; }
    void SetTextColour(int32_t c) { m_textColour = c; }
    int32_t GetSymbolColour() const { return m_symbolColour; }
    void SetSymbolColour(int32_t c) { m_symbolColour = c; }
    int32_t GetWorkingMode() const { return m_workingMode; }
    // The mode it belongs to; the other mode is its excluded one.
    void SetWorkingMode(int32_t mode);
    double GetTextOffsetX() const { return m_textOffsetX; }
    double GetTextOffsetY() const { return m_textOffsetY; }
    void SetTextOffset(double dx, double dy)
    {
        m_textOffsetX = dx;
        m_textOffsetY = dy;
    }

    void Disconnect() override;
    void Draw() override;
    void DrawRubberBand() override;
    // Grip squares at the four corners of the bounding box.
    void DrawGrips() override;
    std::unique_ptr<CDrawObject> Clone() const override;
    // Moves the point to the joint's position plus the joint offset.
    void FollowNodes() override;
    void Erase() override;
    // The level becomes the level at the mark's point.
    void FollowParents() override;
    void ConnectRestored() override;
    void ConnectToNodes() override;
    void ConnectNew() override;
    void Reconnect() override;
    void StoreDefaults() override;
    void LoadDefaults() override;
    void Write(ZEL_FILE* file, GPD_FILE* text) const override;

private:
    // The point of the mark's own frame (u, v) in the drawing.
    POINT2D Local(double u, double v) const;
    void LocalLine(double u1, double v1, double u2, double v2) const;
    void FillQuarters() const;

    double m_level = 0.0;
    LOGFONT m_font;
    double m_letterHeight = 0.2;
    int32_t m_symbolType = 1;
    uint8_t m_frame = 0;
    uint8_t m_showSign = 1;
    double m_radius = 0.1;
    int32_t m_textColour = 235;
    int32_t m_symbolColour = 1;
    double m_textWidth = 0.0;
    double m_jointOffsetX = 0.0;
    double m_jointOffsetY = 0.0;
    int32_t m_workingMode = 0;
    double m_textOffsetX = 0.0;
    double m_textOffsetY = 0.0;
};
