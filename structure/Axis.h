#pragma once
// CAxis: a structural grid line of a story plan (type 6), a straight line from its left or
// lower end (vertex 0) to its right or upper end (vertex 1), with a round label at either end
// showing its name, a coordinate text, and its own line type for the part inside the story
// contour. Stretched to the window's axis border when asked, extended beyond its ends by its
// two extensions, and holding a joint at every crossing with another axis; the joint records
// both axes, so it moves to their crossing when either moves, and what stands on it follows.
//
// New axes take their fields from the axis record of the settings block (AxisField below).

#include "model/DrawObject.h"
#include "platform/LogFont.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct LINETYPE;

// The fields of the axis record of the settings block, as offsets inside the record.
namespace AxisField {
constexpr size_t LabelRadius = 0;        // double
constexpr size_t LabelFont = 12;         // LOGFONT
constexpr size_t LabelTextColour = 76;   // int32
constexpr size_t LabelCircleColour = 84; // int32
constexpr size_t LeftLabelShown = 95;    // byte
constexpr size_t RightLabelShown = 103;  // byte
constexpr size_t LeftX = 104;            // doubles
constexpr size_t LeftY = 112;
constexpr size_t RightX = 120;
constexpr size_t RightY = 128;
constexpr size_t InfoShown = 143;        // byte
constexpr size_t InfoFont = 148;         // LOGFONT
constexpr size_t InfoHeight = 208;       // double
constexpr size_t InfoDistance = 216;     // double
constexpr size_t InfoColour = 228;       // int32
constexpr size_t InnerLineType = 232;    // text
constexpr size_t InnerLineTypeSize = 48;
constexpr size_t OuterLineType = 280;    // text
constexpr size_t OuterLineTypeSize = 52;
constexpr size_t InnerColour = 332;      // int32
constexpr size_t OuterColour = 340;      // int32
constexpr size_t InnerShown = 351;       // byte
constexpr size_t HorizontalText = 359;   // byte
constexpr size_t InputMode = 367;        // byte: the axis command's cursor mode, 0..2
constexpr size_t ExtendToBorder = 375;   // byte
constexpr size_t LeftExtension = 376;    // doubles
constexpr size_t RightExtension = 384;
constexpr size_t InfoInCentimetres = 399; // byte
constexpr size_t AutoLabelHeight = 407;  // byte
constexpr size_t LabelTextHeight = 408;  // double
} // namespace AxisField

class CAxis : public CDrawObject {
public:
    // Filter flags of the window's object-kind filter for the parts of axes.
    enum : int { FILTER_LABELS = 54, FILTER_INFO = 55, FILTER_INNER = 56 };

    // A new axis of the window with two vertices and the axis record's fields.
    explicit CAxis(CDrawWnd* window);
    // Reads the record that follows the type code; fewer than two vertices damage the stream.
    CAxis(ZEL_FILE& file, CDrawWnd* window);
    static std::unique_ptr<CDrawObject> ReadFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                     int32_t typeCode);
    // The "AXIS" block that is the file's current block, added to the window; a block with
    // fewer than two points is passed over.
    static CDrawObject* CreateFromGpd(GPD_FILE& file, CDrawWnd* window);
    // The common keys, then the axis keys (missing numbers 0, a missing or unknown line type
    // the first one). False when the block has fewer than two points.
    bool ReadKeywords(const GPD_FILE& file);

    // Points the axis to the right or upwards (the ends exchanged when it points into
    // (90, 270]) and sets its plan angle.
    void Orient();
    // The label circle and name at the centre.
    void DrawLabel(double cx, double cy, double r);
    // The coordinate text of an axis parallel to a plan axis.
    void DrawInfoText(double x, double y, double h);
    // Where the start (end) label's centre stands.
    POINT2D GetLabelCentre(bool end) const;
    // The coordinate text as drawn ("713" or "7.13"); empty for an oblique axis.
    std::string GetInfoText() const;

    // ---- the operations ----
    void Disconnect() override;
    void Draw() override;
    void DrawRubberBand() override;
    void DrawGrips() override;
    std::unique_ptr<CDrawObject> Clone() const override;
    void FollowNodes() override;
    void ConnectRestored() override;
    bool SnapMidpoint(POINT2D*, bool) override { return false; }
    bool SnapEndpoint(POINT2D*, bool) override { return false; }
    bool SnapNearest(POINT2D* point, bool createNode) override;
    void Rotate(double angle, const POINT2D* centre) override;
    void Erase() override;
    void Regenerate() override;
    void StoreDefaults() override;
    void LoadDefaults() override;
    void Rejoin() override;
    bool GetSegment(SEGMENT2D* segment) const override;
    bool GetLine(LINE2D* line) const override;
    void Write(ZEL_FILE* file, GPD_FILE* text) const override;

    // ---- fields ----
    double GetLabelRadius() const { return m_labelRadius; }
    void SetLabelRadius(double r) { m_labelRadius = r; }
    bool IsInfoInCentimetres() const { return m_infoInCm != 0; }
    void SetInfoInCentimetres(bool on) { m_infoInCm = on ? 1 : 0; }
    const LOGFONT& GetLabelFont() const { return m_labelFont; }
    const LOGFONT& GetInfoFont() const { return m_infoFont; }
    int32_t GetLabelTextColour() const { return m_labelTextColour; }
    int32_t GetLabelCircleColour() const { return m_labelCircleColour; }
    const LINETYPE* GetInnerLineType() const { return m_innerLineType; }
    const LINETYPE* GetOuterLineType() const { return m_outerLineType; }
    int32_t GetInnerColour() const { return m_innerColour; }
    int32_t GetOuterColour() const { return m_outerColour; }
    const POINT2D& GetInnerStart() const { return m_innerStart; }
    const POINT2D& GetInnerEnd() const { return m_innerEnd; }
    double GetLeftExtension() const { return m_leftExtension; }
    double GetRightExtension() const { return m_rightExtension; }
    void SetLeftExtension(double d) { m_leftExtension = d; }
    void SetRightExtension(double d) { m_rightExtension = d; }
    double GetAppliedLeftExtension() const { return m_appliedLeft; }
    double GetAppliedRightExtension() const { return m_appliedRight; }
    // The extensions count as already applied to the end points (read and copied axes).
    void MarkExtensionsApplied();
    double GetLabelTextHeight() const { return m_labelTextHeight; }
    void SetLabelTextHeight(double h) { m_labelTextHeight = h; }
    bool IsAutoLabelHeight() const { return m_autoLabelHeight != 0; }
    void SetAutoLabelHeight(bool on) { m_autoLabelHeight = on ? 1 : 0; }
    bool IsHorizontalText() const { return m_horizontalText != 0; }
    void SetHorizontalText(bool on) { m_horizontalText = on ? 1 : 0; }
    bool ExtendsToBorder() const { return m_extendToBorder != 0; }
    void SetExtendToBorder(bool on) { m_extendToBorder = on ? 1 : 0; }
    bool IsInnerShown() const { return m_innerShown != 0; }
    void SetInnerShown(bool on) { m_innerShown = on ? 1 : 0; }
    bool IsInfoShown() const { return m_infoShown != 0; }
    void SetInfoShown(bool on) { m_infoShown = on ? 1 : 0; }
    bool IsLeftLabelShown() const { return m_leftLabelShown != 0; }
    bool IsRightLabelShown() const { return m_rightLabelShown != 0; }
    void SetLabelsShown(bool left, bool right)
    {
        m_leftLabelShown = left ? 1 : 0;
        m_rightLabelShown = right ? 1 : 0;
    }

private:
    void CopyAxisFieldsTo(CAxis& target) const;

    double m_labelRadius = 0.2;
    LOGFONT m_labelFont;
    int32_t m_labelTextColour = 235;
    int32_t m_labelCircleColour = 1;
    double m_leftX = -0.2, m_leftY = 0.0, m_rightX = 0.2, m_rightY = 0.0;
    LOGFONT m_infoFont;
    double m_infoHeight = 0.1;
    double m_infoDistance = 0.15;
    int32_t m_infoColour = 235;
    const LINETYPE* m_innerLineType = nullptr;
    const LINETYPE* m_outerLineType = nullptr;
    int32_t m_innerColour = 233;
    int32_t m_outerColour = 234;
    POINT2D m_innerStart{0.0, 0.0};
    POINT2D m_innerEnd{0.0, 0.0};
    double m_leftExtension = 0.0;
    double m_rightExtension = 0.0;
    double m_appliedLeft = 0.0;
    double m_appliedRight = 0.0;
    double m_labelTextHeight = 0.2;
    uint8_t m_infoInCm = 1;
    uint8_t m_autoLabelHeight = 1;
    uint8_t m_labelTextSuppressed = 0;
    uint8_t m_horizontalText = 1;
    uint8_t m_extendToBorder = 1;
    uint8_t m_innerShown = 1;
    uint8_t m_infoShown = 1;
    uint8_t m_leftLabelShown = 1;
    uint8_t m_rightLabelShown = 1;
};

// The window's next axis name: the letter label, or in number mode the number as decimal
// text, with the index text appended when the index is on and the name is shorter than 3.
std::string NextAxisName(CDrawWnd& window);
// Advances the window's axis naming state (NextAxisLabel).
void AdvanceAxisNaming(CDrawWnd& window);
// The offset step's placement: the reference segment moved sideways by the distance, above a
// horizontal reference and to the right of a vertical one for a positive distance.
SEGMENT2D OffsetAxisSegment(const SEGMENT2D& reference, double distance);
