#pragma once
// CBeam: a straight structural member drawn as a strip between two joints of a story plan.
// One class serves four kinds: beams (type 5), tie beams (type 15), shear-wall panels (type 5
// with member kind "SUBTYPE" 17, effective type 17) and structural slab edges (type 44, no
// width). Each end keeps to its joint at a fixed offset ("DELTAXi", "DELTAYi"). The member
// normalises its direction so that it runs rightwards (or upwards), builds its outline of four
// edges from the axis, the width (THICKNESS) and the part of it left of the axis (DELTA), stops
// at the column standing on a joint, mitres its sides with the neighbouring members at a
// shared joint, fills its body with a pattern, shows a name and a size label, and adds its box
// to sections and to the render scene.
//
// Its binary record follows the base record; its GPD2 block is "BEAM", "CONBEAM", "PANEL" or
// "SSEDGE" after its effective type. New members take their fields from their kind's settings
// record (BEAM_DEFAULTS, TIE_BEAM_DEFAULTS, PANEL_DEFAULTS).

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

class CBeam : public CDrawObject {
public:
    enum : int32_t { SUBTYPE_PANEL = 17 };
    // Pattern value of a body without a pattern.
    static constexpr int32_t kNoPattern = 25000;
    // Stored text fields: 20 bytes (19 characters) for the two labels, 64 for the texture.
    static constexpr size_t kLabelField = 20;
    static constexpr size_t kTextureField = 64;
    static constexpr size_t kMaxTextureChars = kTextureField - 1;
    // Combined label corners.
    enum : int32_t { CORNER_START_LEFT = 0, CORNER_START_RIGHT = 1, CORNER_END_LEFT = 2,
                     CORNER_END_RIGHT = 3 };
    // The analysis blocks that members carry unchanged.
    using POINT_RECORD = std::array<uint8_t, 16>;
    static constexpr int kAnalysisValues = 10;
    static constexpr int kFurtherAnalysisValues = 2;

    // Width in drawing units of a label text (font, letter height, angle). Tests install
    // their own; null restores MeasureTextWidth.
    using TextMeasurer = double (*)(const std::string& text, const LOGFONT& font, double height,
                                    double angle);
    static void SetTextMeasurer(TextMeasurer measurer);

    // A new member of the kind: sub-records cleared, type and member kind set, the kind's
    // defaults loaded, named after the window's counter of the kind (the placing command
    // advances it). Slab edges (44) have no width, no delta and no name.
    CBeam(CDrawWnd* window, int32_t type, int32_t subtype);
    // Reads the record that follows the type code. A count of point records below 0 or
    // beyond the bytes left, a label text over 19 or a texture over 63 characters damage
    // the stream.
    CBeam(ZEL_FILE& file, CDrawWnd* window, int32_t type);
    ~CBeam() override;
    static std::unique_ptr<CDrawObject> CBeamFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                      int32_t type);
    // The common keys, then "SUBTYPE", "HEIGHT", "WALLLOAD", "GAMAI", "GAMAJ" and the four
    // end offsets (missing keys read as 0).
    void ReadKeywords(const GPD_FILE& file);

    // The settings record of the member's kind: panels, tie beams, else beams.
    SettingsRecord GetSettingsRecord() const;

    // ---- fields ----
    int32_t GetSubtype() const { return m_subtype; }
    void SetSubtype(int32_t subtype) { m_subtype = subtype; }
    bool IsPanel() const { return m_subtype == SUBTYPE_PANEL; }
    // A panel whose run is short beside its thickness counts as a column (layer kinds).
    bool IsColumnLike() const;
    double GetHeight() const { return m_height; }
    void SetHeight(double height) { m_height = height; }
    double GetDrawnOffset() const { return m_drawnOffset; }
    void SetDrawnOffset(double offset) { m_drawnOffset = offset; }
    double GetWallLoad() const { return m_wallLoad; }
    void SetWallLoad(double load) { m_wallLoad = load; }
    double GetEndFactor(int end) const { return end == 0 ? m_gammaI : m_gammaJ; }
    void SetEndFactor(int end, double value) { (end == 0 ? m_gammaI : m_gammaJ) = value; }
    // The offset of the end's vertex from its joint.
    void GetVertexDelta(int end, double* dx, double* dy) const;
    void SetVertexDelta(int end, double dx, double dy);
    const SEGMENT2D& GetLeftSide() const { return m_leftSide; }
    const SEGMENT2D& GetRightSide() const { return m_rightSide; }
    int32_t GetPattern() const { return m_pattern; }
    void SetPattern(int32_t pattern) { m_pattern = pattern; }
    int32_t GetPatternForeground() const { return m_patternForeground; }
    int32_t GetPatternBackground() const { return m_patternBackground; }
    void SetPatternColours(int32_t foreground, int32_t background);
    const std::string& GetSizeText() const { return m_sizeText; }
    const std::string& GetCombinedText() const { return m_combinedText; }
    const std::string& GetTexture() const { return m_texture; }
    // Cut to 63 characters.
    void SetTexture(const std::string& name);
    int32_t GetCombinedCorner() const { return m_combinedCorner; }
    void SetCombinedCorner(int32_t corner) { m_combinedCorner = corner; }
    // The label switches: separate name at the left start corner, size at the left end
    // corner, one combined label.
    void SetLabelSwitches(bool nameOnLeft, bool sizeOnLeft, bool together);
    bool IsNameOnLeft() const { return m_nameOnLeft != 0; }
    bool IsSizeOnLeft() const { return m_sizeOnLeft != 0; }
    bool AreNameAndSizeTogether() const { return m_together != 0; }
    void SetLabelOffsets(double nameX, double nameY, double sizeX, double sizeY);
    double GetNameHeight() const { return m_labels.nameHeight; }
    double GetSizeHeight() const { return m_labels.sizeHeight; }
    int32_t GetNameColour() const { return m_labels.nameColour; }
    int32_t GetSizeColour() const { return m_labels.sizeColour; }
    // The placing commands erase the labels by drawing them in the background colour.
    void SetNameColour(int32_t colour) { m_labels.nameColour = colour; }
    void SetSizeColour(int32_t colour) { m_labels.sizeColour = colour; }
    const POINT2D& GetNameLabelPoint() const { return m_nameLabel; }
    const POINT2D& GetSizeLabelPoint() const { return m_sizeLabel; }
    // The analysis blocks, carried unchanged. A member whose blocks hold their initial
    // contents keeps none in memory; the changing accessors make them.
    struct ANALYSIS_BLOCKS {
        std::array<double, kAnalysisValues> values{};
        std::array<double, kFurtherAnalysisValues> furtherValues{};
        END_VALUES_RECORD endValues;
        BEAM_SUBRECORD extra{};
        ANALYSIS_TABLE table{};
    };
    std::vector<POINT_RECORD>& PointRecords() { return m_pointRecords; }
    const std::vector<POINT_RECORD>& PointRecords() const { return m_pointRecords; }
    const ANALYSIS_BLOCKS& Analysis() const;
    std::array<double, kAnalysisValues>& AnalysisValues() { return EditAnalysis().values; }
    std::array<double, kFurtherAnalysisValues>& FurtherAnalysisValues()
    {
        return EditAnalysis().furtherValues;
    }
    ANALYSIS_TABLE& AnalysisTable() { return EditAnalysis().table; }
    END_VALUES_RECORD& EndValues() { return EditAnalysis().endValues; }
    BEAM_SUBRECORD& ExtraRecord() { return EditAnalysis().extra; }
    const BEAM_SUBRECORD& ExtraRecord() const { return Analysis().extra; }

    // ---- joints ----
    // The joint at vertex i minus the end's offset, found or made, kept as joint i; nothing
    // is attached.
    void AttachEndToNode(int end);
    // Splits the member at a joint lying on it: the part from the joint on becomes a new
    // member (the window's). Null when a slab hangs on it (message 24150) or when the joint
    // is one of its ends. With recordUndo the moved end is recorded for undo.
    CDrawObject* SplitAtNode(CNode* node, bool recordUndo) override;

    // ---- outline ----
    // Runs rightwards, or upwards: a member pointing into (90, 270] degrees turns round
    // (vertices, joints and end offsets exchanged); stored flag 0x10000 turns it once more.
    void OrientMember();
    // DELTA from the drawn offset for the direction in which the member was drawn.
    void ApplyDrawnOffset();
    // Appends the four edges (an end only where its joint holds no column), sets both side
    // segments and trims an end at the single column of its joint.
    void BuildOutline();
    // Ends the sides of the outline at the column's face nearest to their far ends; end 0
    // or 2.
    void TrimEndAtColumn(const CDrawObject& column, OUTLINE_LIST& outline, const LINE2D& right,
                         const LINE2D& left, int end);
    // The line through strip corners k and k + 1 (3 and 0 for k = 3), from the vertices.
    void GetEdgeLine(int edge, LINE2D* line) const;
    void GetLeftSideLine(LINE2D* line) const;
    void GetRightSideLine(LINE2D* line) const;
    // Mitres this member's edge against the other's at the joint (the joint's recomputation
    // calls it for neighbouring members).
    void JoinAtNode(CBeam& other, int32_t edge, int32_t otherEdge, const CNode& node);
    // 0 start-left, 1 start-right, 2 vertex 0, 3 end-left, 4 end-right, 5 vertex 1: the
    // outermost outline point in each corner's quadrant.
    void GetOutlinePoint(int index, POINT2D* point) const;

    // ---- drawing and labels ----
    void DrawPattern();
    void DrawNameText();
    void DrawSizeText();
    void DrawCombinedText();
    // Rebuilds both label texts; the width of the right-aligned text (the combined text when
    // name and size go together, else the size text).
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
    ANALYSIS_BLOCKS& EditAnalysis();
    // The strip corners of the current vertices, width and delta.
    void StripCorners(POINT2D corners[4]) const;
    // Heights of the member's box above the story floor (before ELEVATION).
    void BoxHeights(double* bottom, double* top) const;
    // The window shows the names (or sizes) of the member's kind; the combined label goes
    // with the names.
    bool ShowsLabels(bool names) const;
    void DrawLabel(const POINT2D& at, const std::string& text, const LOGFONT& font,
                   int32_t colour, double height);

    double m_height = 0.5;
    SEGMENT2D m_leftSide{};
    SEGMENT2D m_rightSide{};
    double m_drawnOffset = 0.0;
    int32_t m_subtype = 0;
    double m_wallLoad = 325.0;
    double m_bentUpAngle = 45.0;
    double m_bentUpShareMin = 0.3;
    double m_bentUpShareMax = 0.5;
    double m_gammaI = 1.0;
    double m_gammaJ = 1.0;
    double m_deltaX0 = 0.0;
    double m_deltaX1 = 0.0;
    double m_deltaY0 = 0.0;
    double m_deltaY1 = 0.0;
    std::vector<POINT_RECORD> m_pointRecords;
    // Null: the initial contents.
    std::unique_ptr<ANALYSIS_BLOCKS> m_analysis;
    int32_t m_pattern = 25004;
    int32_t m_patternForeground = 4;
    int32_t m_patternBackground = 7;
    // Whole in memory; cut to 19 characters when written.
    std::string m_sizeText;
    std::string m_combinedText;
    int32_t m_combinedCorner = CORNER_START_RIGHT;
    MEMBER_LABELS m_labels{.nameFont = {}, .nameHeight = 0.125, .nameColour = 235,
                           .sizeFont = {}, .sizeHeight = 0.125, .sizeColour = 235,
                           .nameOffsetX = 0.02, .nameOffsetY = 0.025, .sizeOffsetX = 0.02, .sizeOffsetY = 0.025};
    std::string m_texture;
    uint8_t m_nameOnLeft = 0;
    uint8_t m_sizeOnLeft = 0;
    uint8_t m_together = 1;
    POINT2D m_nameLabel{0.0, 0.0};
    POINT2D m_sizeLabel{0.0, 0.0};
};
