#pragma once
// CLabel: a leader label (type 31). A leader runs from the tip (vertex 0, where the end mark
// is drawn) through the elbow (vertex 1) to the end (vertex 2), beside which one line of text
// stands. The plan angle holds the direction from the tip to the elbow; it turns the end mark.
// Labels are stored in the binary drawing only (no GPD2 block).

#include "model/DrawObject.h"
#include "platform/LogFont.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class GPD_FILE;
class ZEL_FILE;

// The end marks of a label; any other value draws no mark.
enum : int32_t {
    LABEL_MARK_PLUS = 1,
    LABEL_MARK_OPEN_ARROW = 2,
    LABEL_MARK_FILLED_ARROW = 3,
    LABEL_MARK_CLOSED_ARROW = 4,
};

// The defaults new labels take, kept in the label record of the program's settings.
struct LABEL_DEFAULTS_RECORD {
    LOGFONT font;
    double letterHeight = 0.35;
    int32_t textColour = 5;
    int32_t lineColour = 5;
    int32_t endMark = LABEL_MARK_CLOSED_ARROW;
    double markLength = 0.4;
    double markHalfWidth = 0.15;
};
LABEL_DEFAULTS_RECORD GetLabelDefaults();
void SetLabelDefaults(const LABEL_DEFAULTS_RECORD& defaults);

class CLabel : public CDrawObject {
public:
    // The gap between the end point and the text, in drawing units.
    static constexpr double kTextGap = 0.15;
    // The longest text the LABEL command asks for.
    static constexpr int kMaxTextLength = 198;

    // Three vertices at the origin, the label defaults, no text, no id yet.
    explicit CLabel(CDrawWnd* window);
    // Reads the record that follows the type code; a damaged record leaves the stream damaged.
    CLabel(ZEL_FILE& file, CDrawWnd* window);
    ~CLabel() override;
    static std::unique_ptr<CDrawObject> ReadFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                     int32_t typeCode);

    // The text, or none until it is given (UTF-8).
    const std::optional<std::string>& GetText() const { return m_text; }
    void SetText(std::optional<std::string> text) { m_text = std::move(text); }
    double GetTextWidth() const { return m_textWidth; }

    const LOGFONT& GetFont() const { return m_font; }
    void SetFont(const LOGFONT& font) { m_font = font; }
    double GetLetterHeight() const { return m_letterHeight; }
    void SetLetterHeight(double height) { m_letterHeight = height; }
    int32_t GetTextColour() const { return m_textColour; }
    void SetTextColour(int32_t colour) { m_textColour = colour; }
    int32_t GetLineColour() const { return m_lineColour; }
    void SetLineColour(int32_t colour) { m_lineColour = colour; }
    int32_t GetEndMark() const { return m_endMark; }
    void SetEndMark(int32_t mark) { m_endMark = mark; }
    double GetMarkLength() const { return m_markLength; }
    void SetMarkLength(double length) { m_markLength = length; }
    double GetMarkHalfWidth() const { return m_markHalfWidth; }
    void SetMarkHalfWidth(double halfWidth) { m_markHalfWidth = halfWidth; }

    // Where the text starts (left end of its baseline).
    POINT2D TextStart() const;

    void Draw() override;
    void DrawRubberBand() override;
    // Grip squares at the four corners of the bounding box.
    void DrawGrips() override;
    std::unique_ptr<CDrawObject> Clone() const override;
    void FollowNodes() override;
    void Erase() override;
    void ConnectRestored() override;
    void ConnectToNodes() override;
    void ConnectNew() override;
    void StoreDefaults() override;
    void LoadDefaults() override;
    // Measures the text and turns the end mark to the first leg.
    void Rejoin() override;
    void Write(ZEL_FILE* file, GPD_FILE* text) const override;

private:
    void MeasureText();

    LOGFONT m_font;
    double m_letterHeight = 0.35;
    std::optional<std::string> m_text;
    int32_t m_textColour = 5;
    int32_t m_lineColour = 5;
    double m_textWidth = 0.0;   // measured, never stored
    int32_t m_endMark = LABEL_MARK_CLOSED_ARROW;
    double m_markLength = 0.4;
    double m_markHalfWidth = 0.15;
};
