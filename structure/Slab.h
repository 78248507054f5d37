#pragma once
// CSlab: a floor slab of a story plan (type 7). One class serves three kinds: a room's floor
// (kind 0, room label with covering name, area and room name), a structural slab of the
// formwork plan (kind 1, "D%d", bubble label with thickness and loads) and a raft slab (kind
// 2, "RD%d"). A slab draws no outline of its own: it derives its outline from the members
// around it (its parents, in walk order) each time it follows them, going round columns at
// the joints. Structural and raft slabs may be ribbed (one rib direction) or waffle (two),
// laid out from reference lines. Its openings (CSlabHole) are its children.
//
// The elevation field holds the slab's thickness d, the thickness field its level offset.

#include "model/DrawObject.h"
#include "platform/LogFont.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CFaceModel;
class CRenderer;
class GPD_FILE;
class ZEL_FILE;

// Byte offsets of the room slab defaults (SLAB_DEFAULTS).
namespace SlabField {
constexpr size_t Colour = 4;            // int32
constexpr size_t Thickness = 8;         // double: d
constexpr size_t Level = 16;            // double: level offset
constexpr size_t NameFont = 28;         // LOGFONT
constexpr size_t NameHeight = 88;       // double
constexpr size_t NameColour = 100;      // int32
constexpr size_t AreaFont = 108;        // LOGFONT
constexpr size_t AreaHeight = 168;      // double
constexpr size_t AreaColour = 180;      // int32
constexpr size_t Gap = 184;             // double
constexpr size_t DrawText = 199;        // byte
constexpr size_t CoveringName = 200;    // text, 128 bytes
constexpr size_t Texture = 328;         // text, 64 bytes
constexpr size_t SubtractPlaster = 399; // byte
} // namespace SlabField

// Byte offsets of the structural and raft slab defaults (SLAB_DEFAULTS2).
namespace Slab2Field {
constexpr size_t Colour = 4;            // int32
constexpr size_t Thickness = 8;         // double
constexpr size_t Level = 16;            // double
constexpr size_t CoveringLoad = 28;     // int32
constexpr size_t LiveLoad = 36;         // int32
constexpr size_t CircleColour = 44;     // int32
constexpr size_t NameFont = 52;         // LOGFONT
constexpr size_t CircleDiameter = 112;  // double
constexpr size_t NameColour = 124;      // int32
constexpr size_t ParameterColour = 132; // int32
constexpr size_t Texture = 136;         // text, 64 bytes
constexpr size_t RibSizes = 200;        // 11 doubles in record order (NERVURD1 .. CASETTEH)
constexpr size_t RibColour = 292;       // int32
constexpr size_t WaffleColour = 300;    // int32
constexpr size_t Typicals = 308;        // 4 int32, 8 bytes apart
constexpr size_t TypicalCounts = 340;   // 4 int32, 8 bytes apart
constexpr size_t ElementWidth = 368;    // double
constexpr size_t ShowAxes = 383;        // byte
constexpr size_t DrawText = 391;        // byte
} // namespace Slab2Field

// A reinforced-concrete calculation axis, kept as its raw 176-byte block (only the line at
// 8, the leader at 32 and the point count at 64 mean anything here) and its own points.
struct SLAB_CALC_AXIS {
    static constexpr size_t kSize = 176;
    std::array<uint8_t, kSize> raw{};
    std::vector<POINT3D> points;

    LINE2D GetLine() const;
    void SetLine(const LINE2D& line);
    SEGMENT2D GetLeader() const;
    void SetLeader(const SEGMENT2D& leader);
};

// An auxiliary record: stored, copied and freed only.
using SLAB_AUX_RECORD = std::array<uint8_t, 464>;

// A rib line (or a drawn segment): typical and step are those of the rib it belongs to.
struct SLAB_RIB_LINE {
    SEGMENT2D segment{};
    uint8_t typical = 0;
    int32_t step = 0;
};
using SLAB_RIB_LIST = std::vector<SLAB_RIB_LINE>;

class CSlab : public CDrawObject {
public:
    enum : int32_t { KIND_ROOM = 0, KIND_SLAB = 1, KIND_RAFT = 2 };
    enum : int32_t { PLAIN = 0, RIBBED = 1, WAFFLE = 2 };
    enum : int32_t { SIDE_LEFT = 3, SIDE_RIGHT = 4 };
    static constexpr int32_t kNoReference = 15000000;
    static constexpr size_t kTextureField = 64;
    static constexpr size_t kCoveringField = 128;
    // Eleven rib and waffle sizes, in record order.
    enum RibSize : int { NERVURD1, NERVURD2, NERVURW, NERVURH, CASETTED1A, CASETTED1B,
                         CASETTED2A, CASETTED2B, CASETTEWA, CASETTEWB, CASETTEH, RIB_SIZE_COUNT };
    // Typical step numbers and their counts, in record order.
    enum Typical : int { TYPICALNERVUR1, TYPICALNERVUR2, TYPICALCASETTEX, TYPICALCASETTEY,
                         TYPICAL_COUNT };
    // At most this many ribs on either side of a reference line.
    static constexpr int kMaxRibsPerSide = 100000;
    // At most this many rib pieces in a slab's layout: a second's work or less on each update.
    static constexpr double kMaxRibPieces = 4e6;

    using TextMeasurer = double (*)(const std::string& text, const LOGFONT& font, double height);
    static void SetTextMeasurer(TextMeasurer measurer);

    // A new slab of the kind with one vertex at (0, 0) and its kind's defaults; a structural
    // slab is named after the window's slab counter, a raft slab after its raft slab counter
    // (neither is advanced).
    CSlab(CDrawWnd* window, int32_t kind);
    ~CSlab() override;
    // Reads the record after the type code; null (stream damaged) when any part of it does
    // not fit what is left or its texts overrun their fields.
    static std::unique_ptr<CDrawObject> CSlabFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                      int32_t type);
    // The common keys, then the slab's keys; absent keys read as 0 ("" for MATERIAL) except
    // DRAWTEXT, which reads as 1.
    void ReadKeywords(const GPD_FILE& file);

    // ---- fields ----
    int32_t GetKind() const { return m_kind; }
    int32_t GetConstruction() const { return m_construction; }
    void SetConstruction(int32_t construction) { m_construction = construction; }
    int32_t GetSide() const { return m_side; }
    void SetSide(int32_t side) { m_side = side; }
    double GetArea() const { return m_area; }
    double GetSlabThickness() const { return m_elevation; }
    double GetLevelOffset() const { return m_thickness; }
    const std::string& GetTextureName() const { return m_texture; }
    void SetTextureName(const std::string& name);
    POINT2D GetLabelOffset() const { return m_labelOffset; }
    void SetLabelOffset(const POINT2D& offset) { m_labelOffset = offset; }
    const std::string& GetCoveringName() const { return m_coveringName; }
    void SetCoveringName(const std::string& name);
    bool GetSubtractPlaster() const { return m_subtractPlaster != 0; }
    void SetSubtractPlaster(bool on) { m_subtractPlaster = on ? 1 : 0; }
    double GetNameHeight() const { return m_nameHeight; }
    double GetAreaHeight() const { return m_areaHeight; }
    double GetTextGap() const { return m_textGap; }
    void SetRoomTextSizes(double nameHeight, double areaHeight, double gap);
    double GetCircleDiameter() const { return m_circleDiameter; }
    void SetCircleDiameter(double d) { m_circleDiameter = d; }
    int32_t GetDeadLoad() const { return m_deadLoad; }
    void SetDeadLoad(int32_t load) { m_deadLoad = load; }
    int32_t GetLiveLoad() const { return m_liveLoad; }
    void SetLiveLoad(int32_t load) { m_liveLoad = load; }
    int32_t GetCoveringLoad() const { return m_coveringLoad; }
    void SetCoveringLoad(int32_t load) { m_coveringLoad = load; }
    double GetRibSize(RibSize which) const { return m_ribSizes[size_t(which)]; }
    void SetRibSize(RibSize which, double value) { m_ribSizes[size_t(which)] = value; }
    int32_t GetTypical(Typical which) const { return m_typicals[size_t(which)]; }
    void SetTypical(Typical which, int32_t value) { m_typicals[size_t(which)] = value; }
    int32_t GetTypicalCount(Typical which) const { return m_typicalCounts[size_t(which)]; }
    void SetTypicalCount(Typical which, int32_t count) { m_typicalCounts[size_t(which)] = count; }
    double GetElementWidth() const { return m_elementWidth; }
    double GetShowAxes() const { return m_showAxes; }
    void SetShowAxes(double value) { m_showAxes = value; }
    bool GetDrawText() const { return m_drawText != 0; }
    void SetDrawText(bool on) { m_drawText = on ? 1 : 0; }
    int32_t GetNameColour() const { return m_nameColour; }
    int32_t GetAreaColour() const { return m_areaColour; }
    void SetLabelColours(int32_t nameColour, int32_t areaColour)
    {
        m_nameColour = nameColour;
        m_areaColour = areaColour;
    }
    int32_t GetCircleColour() const { return m_circleColour; }
    int32_t GetParameterColour() const { return m_parameterColour; }
    int32_t GetRibColour() const { return m_ribColour; }
    void SetRibColour(int32_t colour) { m_ribColour = colour; }
    int32_t GetWaffleColour() const { return m_waffleColour; }
    void SetWaffleColour(int32_t colour) { m_waffleColour = colour; }
    const LOGFONT& GetNameFont() const { return m_nameFont; }
    // Direction 1 or 2.
    const LINE2D& GetReferenceLine(int direction) const;
    void SetReferenceLine(int direction, const LINE2D& line);
    int32_t GetReferenceMember(int direction) const;
    void SetReferenceMember(int direction, int32_t index);
    std::vector<SLAB_AUX_RECORD>& AuxRecords() { return m_aux; }
    std::vector<SLAB_CALC_AXIS>& CalcAxes() { return m_axes; }
    const std::vector<SLAB_CALC_AXIS>& CalcAxes() const { return m_axes; }
    // Runtime lists, rebuilt whenever the slab follows its parents.
    const SLAB_RIB_LIST& GetRibLines(int direction) const;
    SLAB_RIB_LIST& RibLines(int direction);
    const SLAB_RIB_LIST& GetDrawnSegments() const { return m_drawn; }
    SLAB_RIB_LIST& DrawnSegments() { return m_drawn; }

    // ---- values ----
    void ComputeArea();
    // The dead load of a structural slab from its thickness and covering load.
    void ComputeDeadLoad();
    POINT2D GetCentroid() const;
    POINT2D GetLabelPoint() const;

    // ---- outline from the members ----
    // The corner of a member at its end 0 or 1 on side 3 or 4 (left or right face).
    void GetMemberCorner(const CDrawObject& member, int end, int side, POINT2D* point) const;
    void AddVertexUnique(double x, double y);
    void AddColumnCorner(int32_t nodeId, const POINT2D& p, const POINT2D& a);
    bool IsFirstMemberReversed() const;
    void NormalizeParentOrder();
    void RemoveFoldBacks();

    // ---- ribs ----
    // Refreshes the reference lines from their reference members, lays out the rib lines and
    // cuts the drawn segments and crossing ribs by the rib strips. Sizes beyond the piece cap
    // (as a stored file may hold) lay out no ribs: the slab is drawn by its outline alone.
    void LayOutRibs();
    bool RibLayoutWithinCap() const;
    void BuildRibOutlines(int direction, double d1, double d2, double w, SLAB_RIB_LIST& list) const;
    static void CutSegmentsByStrip(const LINE2D& a, const LINE2D& b, SLAB_RIB_LIST& list);
    void DrawRibLines(int direction);

    // ---- drawing ----
    void FillArea();
    void DrawLabel();
    void DrawLabel(double x, double y);
    void DrawRoomLabel(double x, double y);
    void DrawSlabBubble(double x, double y);
    // Width and height of the label box.
    void GetLabelSize(double* width, double* height) const;
    void StoreDefaults() override;
    void LoadDefaults() override;

    // ---- operations of every object ----
    void Disconnect() override;
    void SelectDependents() override;
    void Draw() override;
    void DrawRubberBand() override;
    void DrawGrips() override;
    std::unique_ptr<CDrawObject> Clone() const override;
    bool SnapMidpoint(POINT2D* point, bool createNode) override;
    bool SnapEndpoint(POINT2D* point, bool createNode) override;
    bool SnapNearest(POINT2D* point, bool createNode) override;
    void Erase() override;
    void FollowParents() override;
    void SavePlace(std::vector<double>& numbers) const override;
    void RestorePlace(const std::vector<double>& numbers, size_t& at) override;
    // The side, then the members in the order the outline walks them.
    std::vector<int32_t> GetWalk() const override;
    void SetWalk(const std::vector<int32_t>& walk) override;
    void ConnectRestored() override;
    void AddSectionFaces(CFaceModel* model) override;
    void AddRenderMesh(CRenderer* scene) override;
    void Write(ZEL_FILE* file, GPD_FILE* text) const override;

private:
    explicit CSlab(CDrawWnd* window);
    bool ReadRecord(ZEL_FILE& file);
    void CopyFieldsTo(CSlab& copy) const;
    void RefreshReferenceLine(int direction);
    void DrawText(double x, double y, const std::string& text, const LOGFONT& font,
                  int32_t colour, double height, int32_t align);

    int32_t m_kind = 0;
    int32_t m_construction = 0;
    int32_t m_side = SIDE_LEFT;
    double m_area = 0.0;
    std::string m_texture;
    POINT2D m_labelOffset{0.0, 0.0};
    double m_nameHeight = 0.0;
    double m_areaHeight = 0.0;
    double m_textGap = 0.0;
    LOGFONT m_nameFont;
    LOGFONT m_areaFont;
    int32_t m_nameColour = 0;
    int32_t m_areaColour = 0;
    std::string m_coveringName;
    uint8_t m_subtractPlaster = 0;
    double m_circleDiameter = 0.0;
    int32_t m_circleColour = 0;
    int32_t m_parameterColour = 0;
    int32_t m_deadLoad = 0;
    int32_t m_liveLoad = 0;
    int32_t m_coveringLoad = 0;
    std::array<double, RIB_SIZE_COUNT> m_ribSizes{};
    int32_t m_ribColour = 0;
    int32_t m_waffleColour = 0;
    std::array<int32_t, TYPICAL_COUNT> m_typicals{};
    double m_elementWidth = 0.0;
    double m_showAxes = 0.0;
    uint8_t m_drawText = 1;
    std::array<int32_t, TYPICAL_COUNT> m_typicalCounts{};
    LINE2D m_reference[2]{{1.0, 0.0, 0.0}, {1.0, 0.0, 0.0}};
    int32_t m_referenceMember[2]{kNoReference, kNoReference};
    std::vector<SLAB_AUX_RECORD> m_aux;
    std::vector<SLAB_CALC_AXIS> m_axes;

    SLAB_RIB_LIST m_ribs[2];
    SLAB_RIB_LIST m_drawn;
};

// Lays out the pieces of a direction's rib faces inside the slab's outline into the list:
// offsets D1 on both sides of the reference line, then every W + D2 (with nudge the three
// sizes grow by a few micrometres so that faces do not run through outline corners); both
// faces of each rib with bothFaces. Nothing when W or D2 does not exceed 1e-7.
void GenerateRibLines(const CSlab& slab, int direction, SLAB_RIB_LIST& list, double d1, double d2,
                      double w, int32_t typical1, int32_t typical2, bool nudge, bool bothFaces);
// An upper estimate of the pieces a ribbed or waffle layout (the construction) of the slab
// makes with the sizes (in RibSize order): each direction's strips across the outline box's
// diagonal with two faces each, and in a waffle each face cut by the other direction's strips.
double EstimateRibPieces(const CSlab& slab, int32_t construction, const double* sizes);
// Whether the rib sizes of the slab defaults would lay out the construction in the slab within
// CSlab::kMaxRibPieces; when not, the user is told so.
bool AcceptDefaultRibSizes(const CSlab& slab, int32_t construction);
// The normalised line through the face of a beam or strip foundation nearer to the point:
// the left face unless the right one is farther by more than the tolerance. Distances are
// to the face segments, or to the lines through them with toLines. False when the member
// has no faces.
bool NearerFaceLine(const CDrawObject& member, const POINT2D& point, bool toLines, LINE2D* line);
// Refits the axis's leader to the first and last crossing of its line with the outline.
void FitCalcAxisLeader(SLAB_CALC_AXIS& axis, const CSlab& slab);
// Moves the point onto the polygon's boundary (its nearest foot on an edge, else its nearest
// vertex) unless it lies on an edge already.
void SnapPointToPolygon(POINT2D& point, const POINT2D* polygon, int n);
