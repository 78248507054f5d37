#pragma once
// CSingleFooting: a pad footing under one column (type 28). In the column's own frame it is a
// WIDTH by HEIGHT rectangle placed against the column's box (centred, at a corner, at a side
// or at stored eccentricities) and turned with the column. In 3D it is a pad HEIGHTBYSIDE high
// at its edges whose top slopes up to HEIGHTBYCOLUMN over an inner frame around the column.
//
// The footing is the child of its column (parent 0): every update takes the column's angle,
// origin and box again and rebuilds the plan lines. The plan lines are the outline list, each
// segment's edge field holding its colour index. New footings take their fields from the
// footing record of the settings block.

#include "geometry/OutlineSegment.h"
#include "model/DrawObject.h"
#include "model/SubRecords.h"
#include "platform/LogFont.h"
#include "structure/MemberLabels.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CColumn;
class CFaceModel;

class CSingleFooting : public CDrawObject {
public:
    enum : int32_t { PLACE_CENTRED = 0, PLACE_CORNER = 1, PLACE_SIDE = 2, PLACE_ECCENTRIC = 3 };
    // The reserved matrix of 16 x 14 int32, stored and copied unchanged.
    using RESERVED_MATRIX = std::array<uint8_t, 16 * 14 * 4>;
    // Bytes of the record that follow the base record.
    static constexpr size_t kRecordSize = 1373;

    // A footing with the record's defaults, named "T<n>" after the window's footing counter
    // (read, not advanced), four vertices, hidden in working mode 1.
    explicit CSingleFooting(CDrawWnd* window);
    // Reads the record that follows the type code; a short record damages the stream.
    CSingleFooting(ZEL_FILE& file, CDrawWnd* window);
    static std::unique_ptr<CDrawObject> ReadFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                     int32_t typeCode);
    // The "SFOUND" block that is the file's current block: a footing made with the defaults
    // and the block's keys, added to the window and to its column's children.
    static CDrawObject* CreateFromGpd(GPD_FILE& file, CDrawWnd* window);
    // The common keys, then the footing's keys; missing keys read as 0.
    void ReadKeywords(const GPD_FILE& file);

    // ---- fields ----
    double GetDeltaX() const { return m_deltaX; }
    double GetDeltaY() const { return m_deltaY; }
    void SetDeltaX(double value) { m_deltaX = value; }
    void SetDeltaY(double value) { m_deltaY = value; }
    double GetWidth() const { return m_width; }
    double GetHeight() const { return m_height; }
    void SetWidth(double value) { m_width = value; }
    void SetHeight(double value) { m_height = value; }
    int32_t GetPlacement() const { return m_placement; }
    int32_t GetPosition() const { return m_position; }
    void SetPlacement(int32_t placement, int32_t position)
    {
        m_placement = placement;
        m_position = position;
    }
    double GetHeightBySide() const { return m_heightBySide; }
    double GetHeightByColumn() const { return m_heightByColumn; }
    void SetHeightBySide(double value) { m_heightBySide = value; }
    void SetHeightByColumn(double value) { m_heightByColumn = value; }
    double GetInnerOffset() const { return m_innerOffset; }
    void SetInnerOffset(double value) { m_innerOffset = value; }
    bool GetDrawInner() const { return m_drawInner != 0; }
    void SetDrawInner(bool on) { m_drawInner = on ? 1 : 0; }
    bool HasLeftLine() const { return m_leftLine != 0; }
    bool HasRightLine() const { return m_rightLine != 0; }
    bool HasTopLine() const { return m_topLine != 0; }
    bool HasBottomLine() const { return m_bottomLine != 0; }
    // Inner frame corners: 0 upper-left, 1 upper-right, 2 lower-right, 3 lower-left.
    const POINT2D& GetInnerCorner(int i) const { return m_inner[size_t(i)]; }
    const SEGMENT2D& GetColumnBoxSegment() const { return m_columnBox; }
    const POINT2D& GetOrigin() const { return m_origin; }
    const POINT2D& GetColumnOrigin() const { return m_columnOrigin; }
    int32_t GetLineColour() const { return m_lineColour; }
    int32_t GetInnerColour() const { return m_innerColour; }
    void SetLineColour(int32_t colour) { m_lineColour = colour; }
    void SetInnerColour(int32_t colour) { m_innerColour = colour; }
    const POINT2D& GetNameLabelPoint() const { return m_nameLabel; }
    const POINT2D& GetSizeLabelPoint() const { return m_sizeLabel; }
    const SINGLE_FOOTING_SUBRECORD& GetReservedBlock() const { return m_reservedBlock; }
    const RESERVED_MATRIX& GetReservedMatrix() const { return m_reservedMatrix; }
    // The column of parent 0, or null.
    CColumn* GetColumn() const;

    // ---- further operations ----
    // DELTAX and DELTAY from the placement and position for a column box of dx by dy (the
    // eccentricities from the settings record), then Rejoin. Other values only run Rejoin.
    void ApplyPlacement(double dx, double dy);
    // The inner frame and the four side flags for a column box of dx by dy.
    void ComputeInnerFrame(double dx, double dy);
    // Name label left of the top-left vertex, size label right of the top-right one.
    void PlaceLabels();
    // The footing is larger than a column box of dx by dy in both directions.
    bool FitsColumn(double dx, double dy) const;
    // "%d/%d/%d": WIDTH, HEIGHT and HEIGHTBYCOLUMN in centimetres.
    std::string GetSizeText() const;
    // The plan lines without clipping: outer edges, inner frame sides, slope lines.
    void BuildPlanLines(OUTLINE_LIST& lines) const;
    // The column's angle, origin and box become the footing's frame; the box is returned.
    SEGMENT2D TakeColumnFrame(const CColumn& column);
    // Takes the column's angle, origin and box, rebuilds the plan lines and clips them (and
    // the tie beams at the column's joint).
    void FollowColumn();

    // ---- operations of every object ----
    void Disconnect() override;
    void Draw() override;
    void DrawRubberBand() override;
    void DrawGrips() override;
    std::unique_ptr<CDrawObject> Clone() const override;
    bool SnapMidpoint(POINT2D* point, bool createNode) override;
    bool SnapEndpoint(POINT2D* point, bool createNode) override;
    bool SnapNearest(POINT2D* point, bool createNode) override;
    void Move(double dx, double dy, bool flag) override;
    void SavePlace(std::vector<double>& numbers) const override;
    void RestorePlace(const std::vector<double>& numbers, size_t& at) override;
    // The plan points a move takes along besides the vertices.
    std::array<POINT2D*, 8> MovedPoints();
    void Erase() override;
    void FinishGeometry() override;
    void ConnectRestored() override;
    void StoreDefaults() override;
    void LoadDefaults() override;
    void Rejoin() override;
    void AddSectionFaces(CFaceModel* model) override;
    void Write(ZEL_FILE* file, GPD_FILE* text) const override;

private:
    void CopyFootingTo(CSingleFooting& copy) const;
    void DrawLines(bool labels);

    double m_deltaX = 0.0;
    double m_deltaY = 0.0;
    double m_height = 1.5;
    double m_width = 1.5;
    int32_t m_placement = PLACE_CENTRED;
    int32_t m_position = 0;
    std::array<POINT2D, 4> m_inner{};
    SEGMENT2D m_columnBox{};
    POINT2D m_origin{0.0, 0.0};
    POINT2D m_columnOrigin{0.0, 0.0};
    double m_heightBySide = 0.3;
    double m_heightByColumn = 0.4;
    SINGLE_FOOTING_SUBRECORD m_reservedBlock{};
    double m_innerOffset = 0.05;
    uint8_t m_leftLine = 0;
    uint8_t m_rightLine = 0;
    uint8_t m_topLine = 0;
    uint8_t m_bottomLine = 0;
    RESERVED_MATRIX m_reservedMatrix{};
    MEMBER_LABELS m_labels{.nameFont = {}, .nameHeight = 0.125, .nameColour = 9,
                           .sizeFont = {}, .sizeHeight = 0.125, .sizeColour = 8,
                           .nameOffsetX = 0.3, .nameOffsetY = 0.05, .sizeOffsetX = 0.0, .sizeOffsetY = 0.05};
    POINT2D m_sizeLabel{0.0, 0.0};
    POINT2D m_nameLabel{0.0, 0.0};
    int32_t m_lineColour = 235;
    int32_t m_innerColour = 235;
    uint8_t m_drawInner = 1;
};

// The offsets (DELTAX, DELTAY) of a footing of w by h placed against a column box of dx by dy
// (eccentricities ex, ey for the eccentric placement); false, offsets unchanged, for a
// placement or position outside the table.
bool FootingPlacementOffsets(int32_t placement, int32_t position, double w, double h, double dx,
                             double dy, double ex, double ey, double* deltaX, double* deltaY);

// The box of the column's vertices in its own frame (turned back about its origin by its
// plan angle): start (xmin, ymin), end (xmax, ymax).
SEGMENT2D GetColumnBox(const CColumn& column);
