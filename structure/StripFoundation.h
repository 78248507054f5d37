#pragma once
// CStripFoundation: a strip foundation (type 12) between two joints of a story plan: a web of
// width THICKNESS (DELTA of it left of the axis) standing on a base that projects by
// "UPPERTHICKNESS" on the upper (left) side and "UNDERTHICKNESS" on the under (right) side, the
// flanges' tops sloping from "UPPERH2"/"UNDERH2" at the web face to "UPPERH1"/"UNDERH1" at the
// outer edge. The same class is the raft slab edge (type 45): no width, no projections, no
// name. Ends keep to their joints at fixed offsets; webs and footings mitre with their
// neighbours at shared joints, tie beams and panels standing on a joint cut them, and the
// object shows a name and a size label. Its GPD2 block is "FOUNDATION" or "FSEDGE"; new
// objects take their fields from STRIP_FOUNDATION_DEFAULTS.

#include "model/DrawObject.h"
#include "model/Settings.h"
#include "model/SubRecords.h"
#include "platform/LogFont.h"
#include "structure/MemberLabels.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CFaceModel;
class CNode;
class CRenderer;

class CStripFoundation : public CDrawObject {
public:
    // Stored label texts: 30 bytes, 29 characters.
    static constexpr size_t kLabelField = 30;
    enum : int32_t { CORNER_UPPER_START = 0, CORNER_UNDER_START = 1, CORNER_UPPER_END = 2,
                     CORNER_UNDER_END = 3 };
    // Corner codes of FindWebCorner / FindFootingCorner.
    enum : int { UPPER_START = 0, UNDER_START = 1, AXIS_START = 2, UPPER_END = 3, UNDER_END = 4,
                 AXIS_END = 5 };
    using POINT_RECORD = std::array<uint8_t, 16>;
    using RESERVED_MATRIX = std::array<uint8_t, 392>;

    using TextMeasurer = double (*)(const std::string& text, const LOGFONT& font, double height,
                                    double angle);
    static void SetTextMeasurer(TextMeasurer measurer);

    // A new foundation (12) or raft slab edge (45) with the defaults; a foundation is named
    // "TK%d" after the window's foundation counter (the placing command advances it).
    CStripFoundation(CDrawWnd* window, int32_t type);
    // Reads the record that follows the type code. A point-record count or value-table length
    // below 0 or beyond the bytes left, a label text over 29 characters damage the stream.
    CStripFoundation(ZEL_FILE& file, CDrawWnd* window, int32_t type);
    ~CStripFoundation() override;
    static std::unique_ptr<CDrawObject> CStripFoundationFromFile(ZEL_FILE& file,
                                                                 CDrawWnd* window, int32_t type);
    // The common keys, then the eleven own keys (missing keys read as 0).
    void ReadKeywords(const GPD_FILE& file);

    // ---- fields ----
    double GetHeight() const { return m_height; }
    void SetHeight(double height) { m_height = height; }
    // Flange thicknesses: upper/under side, 1 at the outer edge, 2 at the web face.
    double GetUpperH1() const { return m_upperH1; }
    double GetUpperH2() const { return m_upperH2; }
    double GetUnderH1() const { return m_underH1; }
    double GetUnderH2() const { return m_underH2; }
    void SetFlanges(double upperH1, double upperH2, double underH1, double underH2);
    double GetUpperProjection() const { return m_upperThickness; }
    double GetUnderProjection() const { return m_underThickness; }
    void SetProjections(double upper, double under);
    // The placement values as last taken from the settings or a file.
    double GetSavedDelta() const { return m_savedDelta; }
    double GetSavedUpperProjection() const { return m_savedUpper; }
    double GetSavedUnderProjection() const { return m_savedUnder; }
    void SavePlacement();
    // The placement the placing command chose (eccentricity step, exchanged projections).
    void SetSavedPlacement(double delta, double upper, double under);
    // DELTA and the projections back at the saved placement.
    void RestorePlacement();
    int32_t GetInnerColour() const { return m_innerColour; }
    int32_t GetOuterColour() const { return m_outerColour; }
    void GetVertexDelta(int end, double* dx, double* dy) const;
    void SetVertexDelta(int end, double dx, double dy);
    const std::string& GetSizeText() const { return m_sizeText; }
    const std::string& GetCombinedText() const { return m_combinedText; }
    int32_t GetCombinedCorner() const { return m_combinedCorner; }
    void SetCombinedCorner(int32_t corner) { m_combinedCorner = corner; }
    void SetLabelSwitches(bool nameOnUpper, bool sizeOnUpper, bool together);
    void SetLabelOffsets(double nameX, double nameY, double sizeX, double sizeY);
    int32_t GetNameColour() const { return m_labels.nameColour; }
    int32_t GetSizeColour() const { return m_labels.sizeColour; }
    void SetNameColour(int32_t colour) { m_labels.nameColour = colour; }
    void SetSizeColour(int32_t colour) { m_labels.sizeColour = colour; }
    const POINT2D& GetNameLabelPoint() const { return m_nameLabel; }
    const POINT2D& GetSizeLabelPoint() const { return m_sizeLabel; }
    // The blocks the program keeps and stores unchanged.
    RESERVED_MATRIX& ReservedMatrix() { return m_reservedMatrix; }
    VALUE_TABLE_14X5& ValueTable() { return m_valueTable; }
    END_VALUES_RECORD& EndValues() { return m_endValues; }
    STRIP_FOUNDATION_SUBRECORD& ReservedBlock() { return m_reservedBlock; }
    std::vector<POINT_RECORD>& PointRecords() { return m_pointRecords; }
    OUTLINE_LIST& GetFootingOutline() { return m_footingOutline; }
    const OUTLINE_LIST& GetFootingOutline() const { return m_footingOutline; }
    // Side lines: web upper/under, footing upper/under outer, from the start end to the far end.
    const SEGMENT2D& GetWebUpperSide() const { return m_webUpper; }
    const SEGMENT2D& GetWebUnderSide() const { return m_webUnder; }
    const SEGMENT2D& GetFootingUpperSide() const { return m_footingUpper; }
    const SEGMENT2D& GetFootingUnderSide() const { return m_footingUnder; }

    // ---- joints ----
    void AttachEndToNode(int end);
    CDrawObject* SplitAtNode(CNode* node, bool recordUndo) override;

    // ---- geometry ----
    void OrientMember();
    // DELTA and the two projections from the saved placement for the direction in which the
    // member is being drawn, so that it shows as it will be stored once oriented.
    void ApplyDrawnDirection();
    // Footing outline, then the four web edges, then the web side lines (appends).
    void BuildOutlines();
    void BuildFootingOutline();
    // The line through edge 0-3 of the web band (outline 0) or footing band (outline 1).
    void GetEdgeLine(int edge, int outline, LINE2D* line) const;
    // Trims or extends one outline's side against the neighbour at the joint.
    void JoinAtNode(CStripFoundation& other, int32_t edge, int32_t otherEdge, const CNode& node,
                    int outline);
    void FindWebCorner(int code, POINT2D* point) const;
    bool FindFootingCorner(int code, POINT2D* point) const;
    // The hip lines of sloping flanges.
    void RegenerateOutline();
    double MakeLabelTexts();
    void PlaceLabels();

    // ---- operations of every object ----
    void Disconnect() override;
    void SelectDependents() override;
    void Draw() override;
    void DrawRubberBand() override;
    void DrawGrips() override;
    std::unique_ptr<CDrawObject> Clone() const override;
    CDrawObject* AddToDrawing(CDrawWnd* window, bool flag) override;
    void FollowNodes() override;
    bool SnapMidpoint(POINT2D* point, bool createNode) override;
    bool SnapEndpoint(POINT2D* point, bool createNode) override;
    bool SnapNearest(POINT2D* point, bool createNode) override;
    void Erase() override;
    void Regenerate() override;
    void FollowParents() override;
    void FinishGeometry() override;
    void ConnectRestored() override;
    void ConnectToNodes() override;
    void Reconnect() override;
    void StoreDefaults() override;
    void LoadDefaults() override;
    void Rejoin() override;
    void AddSectionFaces(CFaceModel* model) override;
    void AddRenderMesh(CRenderer* scene) override;
    bool GetSegment(SEGMENT2D* segment) const override;
    bool GetLine(LINE2D* line) const override;
    void Write(ZEL_FILE* file, GPD_FILE* text) const override;

private:
    void WebBand(POINT2D corners[4]) const;
    void FootingBand(POINT2D corners[4]) const;
    bool FindCorner(const OUTLINE_LIST& outline, int code, POINT2D* point) const;
    bool ShowsLabels(bool names) const;
    void DrawLabel(const POINT2D& at, const std::string& text, const LOGFONT& font,
                   int32_t colour, double height);

    int32_t m_innerColour = 6;
    int32_t m_outerColour = 235;
    double m_upperH1 = 0.4;
    double m_upperH2 = 0.4;
    double m_underH1 = 0.4;
    double m_underH2 = 0.4;
    double m_upperThickness = 0.4;
    double m_underThickness = 0.4;
    double m_deltaX0 = 0.0;
    double m_deltaY0 = 0.0;
    double m_deltaX1 = 0.0;
    double m_deltaY1 = 0.0;
    double m_height = 0.8;
    double m_bentUpAngle = 60.0;
    double m_bentUpShareMin = 0.375;
    double m_bentUpShareMax = 0.5;
    MEMBER_LABELS m_labels{.nameFont = {}, .nameHeight = 0.125, .nameColour = 8,
                           .sizeFont = {}, .sizeHeight = 0.125, .sizeColour = 8,
                           .nameOffsetX = 0.6, .nameOffsetY = 0.025, .sizeOffsetX = 0.6, .sizeOffsetY = 0.025};
    // Whole in memory; cut to 29 characters when written.
    std::string m_sizeText;
    uint8_t m_nameOnUpper = 0;
    uint8_t m_sizeOnUpper = 0;
    uint8_t m_together = 1;
    int32_t m_combinedCorner = CORNER_UNDER_START;
    std::string m_combinedText;
    RESERVED_MATRIX m_reservedMatrix{};
    VALUE_TABLE_14X5 m_valueTable;
    END_VALUES_RECORD m_endValues;
    STRIP_FOUNDATION_SUBRECORD m_reservedBlock{};
    std::vector<POINT_RECORD> m_pointRecords;

    OUTLINE_LIST m_footingOutline;
    SEGMENT2D m_webUpper{};
    SEGMENT2D m_webUnder{};
    SEGMENT2D m_footingUpper{};
    SEGMENT2D m_footingUnder{};
    double m_savedDelta = 0.0;
    double m_savedUpper = 0.0;
    double m_savedUnder = 0.0;
    POINT2D m_nameLabel{0.0, 0.0};
    POINT2D m_sizeLabel{0.0, 0.0};
};
