#pragma once
// CColumn: a column of a story plan (type 4), a vertical prism standing on one joint. Its
// section is a rectangle (XLENGTH by YLENGTH, the joint DELTAX right of its left side and
// DELTAY below its top side), a circle sampled as a regular polygon about the joint, or a
// free polygon section, turned about the joint by the plan angle. The vertices are the
// section's corners in the world; they are always rebuilt from the fields (Rejoin), never
// edited directly. The prism rises from ELEVATION above the story floor to the story's top
// plus UPPERELEV.
//
// In the plan it draws its section filled with a hatch pattern, its plaster outline, its
// outline, a direction arrow along its local x axis and, in the formwork plan, its name and
// its size in centimetres. Its binary record follows the base record; its GPD2 block is
// "COLUMN". New columns take their fields from the column record of the settings block.

#include "geometry/OutlineSegment.h"
#include "model/DrawObject.h"
#include "model/SubRecords.h"
#include "platform/LogFont.h"
#include "structure/MemberLabels.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CFaceModel;
class CRenderer;

class CColumn : public CDrawObject {
public:
    enum : int32_t { TYPE_RECTANGULAR = 0, TYPE_POLYGON = 1 };   // 1: circular or polygon
    static constexpr size_t kMaxTextureChars = 63;
    // Offset of the plaster outline beyond the plaster thickness.
    static constexpr double kPlasterGap = 0.0001;

    // A new rectangular column with the settings record's fields, named "S<n>" after the
    // window's column counter (the placing command advances it), one vertex, one joint slot,
    // the section values 1.0, no polygon points.
    explicit CColumn(CDrawWnd* window);
    // Reads the record that follows the type code. A record that no column can have (a
    // section type other than 0 or 1, a polygon section of fewer than three points, a
    // texture name longer than 63 characters) damages the stream.
    CColumn(ZEL_FILE& file, CDrawWnd* window);
    ~CColumn() override;
    static std::unique_ptr<CDrawObject> ReadFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                     int32_t typeCode);
    // The "COLUMN" block that is the file's current block: a new column with its keys, added
    // to the window and attached to its joint. A block no column can have is passed over.
    static CDrawObject* CreateFromGpd(GPD_FILE& file, CDrawWnd* window);

    // The common keys, then the section keys; missing keys read as 0. False when the block
    // describes no column (type other than 0 or 1, fewer than three polygon points, a point
    // count beyond the reader's bound).
    bool ReadKeywords(const GPD_FILE& file);

    // ---- fields ----
    int32_t GetColumnType() const { return m_columnType; }
    void SetColumnType(int32_t type) { m_columnType = type; }
    double GetDeltaX() const { return m_deltaX; }
    double GetDeltaY() const { return m_deltaY; }
    double GetXLength() const { return m_xLength; }
    double GetYLength() const { return m_yLength; }
    void SetDeltaX(double value) { m_deltaX = value; }
    void SetDeltaY(double value) { m_deltaY = value; }
    void SetXLength(double value) { m_xLength = value; }
    void SetYLength(double value) { m_yLength = value; }
    // A rectangular section; the vertices are sized to four.
    void SetRectangle(double xLength, double yLength, double deltaX, double deltaY);
    // A polygon section (points relative to the joint, local axes); the vertices are sized
    // to the point count. With circle set the points describe a circle.
    void SetPolygonSection(std::vector<POINT2D> points, bool circle);
    const std::vector<POINT2D>& GetPolygonPoints() const { return m_polygon; }
    bool IsCircular() const { return HasFlags2(OBJF2_CIRCLECOLUMN); }
    const POINT2D& GetOrigin() const { return m_origin; }
    // The joint position; the attach point takes it too.
    void SetOrigin(const POINT2D& origin);
    const POINT2D& GetAttachPoint() const { return m_attach; }
    double GetUpperElevation() const { return m_upperElevation; }
    void SetUpperElevation(double value) { m_upperElevation = value; }
    double GetPlasterThickness() const { return m_plasterThickness; }
    void SetPlasterThickness(double value) { m_plasterThickness = value; }
    const std::string& GetTexture() const { return m_texture; }
    // Cut to 63 characters.
    void SetTexture(const std::string& name);
    int32_t GetOutlineColour() const { return m_outlineColour; }
    void SetOutlineColour(int32_t colour) { m_outlineColour = colour; }
    int32_t GetHatchPattern() const { return m_hatchPattern; }
    int32_t GetHatchColour(int bit) const { return bit ? m_hatchColour1 : m_hatchColour0; }
    int32_t GetPlasterColour() const { return m_plasterColour; }
    int32_t GetNameColour() const { return m_labels.nameColour; }
    void SetNameColour(int32_t colour) { m_labels.nameColour = colour; }
    const POINT2D& GetNameLabelPoint() const { return m_nameLabel; }
    const POINT2D& GetSizeLabelPoint() const { return m_sizeLabel; }
    const ANALYSIS_TABLE& GetReservedTable() const { return m_reservedTable; }
    const COLUMN_RESERVED_RECORD& GetReservedRecord() const { return m_reservedRecord; }
    const COLUMN_SUBRECORD& GetReservedBlock() const { return m_reservedBlock; }
    // Derived by BuildPlasterOutline: one segment per edge of the plaster polygon.
    OUTLINE_LIST& GetPlasterOutline() { return m_plasterOutline; }
    const OUTLINE_LIST& GetPlasterOutline() const { return m_plasterOutline; }
    const std::vector<POINT2D>& GetPlasterPolygon() const { return m_plasterPolygon; }

    // ---- further operations ----
    // The position of its joint, or the centroid of its outline when the joint is gone.
    POINT2D GetJointPosition() const;
    // Story height + UPPERELEV - ELEVATION (0 for a story without window or story).
    double GetHeight() const;
    // A rectangular section with one side at least r times the other (r: the wall-like
    // ratio of the extra settings), each comparison within (|r s| + 1) * 1e-7.
    bool IsWallLike() const;
    // The name label left of and above the left one of the two highest vertices, the size
    // label right of and above the right one.
    void PlaceLabels();
    // The vertices offset outwards by the plaster thickness + 0.0001, as polygon and edges.
    void BuildPlasterOutline();
    void FillSection();
    void DrawPlaster();
    void DrawSizeLabel();
    void DrawDirectionArrow();
    // The size label, "%d/%d" of the sides in centimetres rounded half away from zero.
    std::string GetSizeText() const;

    // ---- operations of every object ----
    void Disconnect() override;
    void SelectDependents() override;
    void Draw() override;
    void DrawRubberBand() override;
    void DrawGrips() override;
    std::unique_ptr<CDrawObject> Clone() const override;
    void FollowNodes() override;
    void Move(double dx, double dy, bool flag) override;
    CDrawObject* FindDuplicate(CDrawWnd* window) override;
    BOX2D GetSetBox() const override;
    void Rotate(double angle, const POINT2D* centre) override;
    void SavePlace(std::vector<double>& numbers) const override;
    void RestorePlace(const std::vector<double>& numbers, size_t& at) override;
    void Erase() override;
    void Regenerate() override;
    void ConnectRestored() override;
    void ConnectToNodes() override;
    void ConnectNew() override;
    void Reconnect() override;
    void StoreDefaults() override;
    void LoadDefaults() override;
    // Position from its joint (or its outline's centroid when the joint is gone), the
    // vertices rebuilt from the section and turned by the plan angle, the box recomputed.
    void Rejoin() override;
    void AddSectionFaces(CFaceModel* model) override;
    void AddRenderMesh(CRenderer* scene) override;
    void Write(ZEL_FILE* file, GPD_FILE* text) const override;

private:
    // Attaches to the joint at the point, found or made, as joint 0.
    void AttachAt(const POINT2D& point);
    // Every own field but the label points into the copy.
    void CopyColumnTo(CColumn& copy) const;
    // The vertex count the section needs (4, or the point count).
    int SectionVertexCount() const;

    int32_t m_columnType = TYPE_RECTANGULAR;
    double m_deltaX = 1.0;
    double m_deltaY = 1.0;
    double m_xLength = 1.0;
    double m_yLength = 1.0;
    POINT2D m_origin{0.0, 0.0};
    POINT2D m_nameLabel{0.0, 0.0};
    POINT2D m_sizeLabel{0.0, 0.0};
    MEMBER_LABELS m_labels{.nameFont = {}, .nameHeight = 0.125, .nameColour = 235,
                           .sizeFont = {}, .sizeHeight = 0.125, .sizeColour = 235,
                           .nameOffsetX = 0.4, .nameOffsetY = 0.05, .sizeOffsetX = 0.05, .sizeOffsetY = 0.05};
    int32_t m_outlineColour = 176;
    int32_t m_hatchColour0 = 2;
    int32_t m_hatchColour1 = 7;
    int32_t m_hatchPattern = 25047;
    std::string m_texture;
    double m_upperElevation = 0.0;
    double m_plasterThickness = 0.025;
    int32_t m_plasterColour = 230;
    std::vector<POINT2D> m_polygon;
    ANALYSIS_TABLE m_reservedTable{};
    COLUMN_RESERVED_RECORD m_reservedRecord{};
    COLUMN_SUBRECORD m_reservedBlock{};

    POINT2D m_attach{0.0, 0.0};
    OUTLINE_LIST m_plasterOutline;
    std::vector<POINT2D> m_plasterPolygon;
};
