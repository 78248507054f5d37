#pragma once
// CDimension: a dimension line (vertices 0 and 1) along which up to four chains of measured
// points are stacked one chain spacing apart: the detail chain, the door/window axis chain,
// the wall total chain and the total chain. Each point is marked on its chain line and every
// interval between neighbouring points is labelled with its length.
//
// One class serves three type codes: inside dimensions (20) measure the walls their line
// cuts, outside dimensions (21) the faces, openings and columns of the objects chosen for
// them (both are children of what they measure and rebuild their chains in FollowParents);
// free dimensions (22) keep the points the user gave.
//
// The binary record of a free dimension starts with its points, before the base record;
// inside and outside dimensions store only their settings. Nothing goes to GPD2 files.

#include "geometry/Records.h"
#include "model/DrawObject.h"
#include "platform/LogFont.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class ZEL_FILE;
class CWall;

class CDimension : public CDrawObject {
public:
    // End marks.
    enum : int32_t {
        MARK_CIRCLE_CROSS = 29014,
        MARK_DOT = 29015,
        MARK_CIRCLE = 29016,
        MARK_STROKE = 29017,
    };
    // The chains, as LayOutChainTexts, SetChainEnds and SortChain number them.
    enum : int { CHAIN_DETAIL = 1, CHAIN_AXIS = 2, CHAIN_WALL_TOTAL = 3, CHAIN_TOTAL = 4 };
    // Text positions.
    enum : int32_t { TEXT_ABOVE = 1, TEXT_CENTRED = 2, TEXT_BELOW = 3 };
    // Digits of value texts are kept to this range.
    static constexpr int32_t kMaxDigits = 10;
    // The upright rule: directions strictly above the first and up to the second are turned.
    static constexpr double kTurnFrom = 90.0000091;
    static constexpr double kTurnTo = 270.0000271;

    // A new dimension of the type with the dimension defaults; no id yet.
    CDimension(CDrawWnd* window, int32_t typeCode);
    // Reads the record that follows the type code; a damaged record leaves the stream damaged.
    CDimension(ZEL_FILE& file, CDrawWnd* window, int32_t typeCode);
    ~CDimension() override;
    static std::unique_ptr<CDrawObject> ReadFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                     int32_t typeCode);

    bool IsInside() const { return m_type == 20; }
    bool IsOutside() const { return m_type == 21; }
    bool IsFree() const { return m_type == 22; }

    // ---- the chains ----
    const std::vector<POINT2D>& DetailPoints() const { return m_detail; }
    const std::vector<POINT2D>& AxisPoints() const { return m_axis; }
    const std::vector<POINT2D>& WallTotalPoints() const { return m_wallTotal; }
    const POINT2D* TotalPoints() const { return m_total; }
    // Appends the point unless a detail point lies on it (within tolerance).
    void AddDetailPoint(double x, double y);
    void AddAxisPoint(double x, double y);
    // Removes the last detail point equal to it; the later ones move up.
    void RemoveDetailPoint(double x, double y);
    // Every measured point of every chain replaced by its image (a mirrored or scaled copy).
    void MapMeasuredPoints(const std::function<POINT2D(const POINT2D&)>& map);
    // Drops the last detail point (the command's local undo); false when there is none.
    bool DropLastDetailPoint();
    // Fits the ends of the chain's line (1: vertices 0 and 1; 2: vertices 2 and 3) to the
    // extreme feet of its points, the line overshoot beyond them.
    void SetChainEnds(int chain);
    // Orders the chain's points by the distance of their feet from the line's start.
    void SortChain(int chain);

    // ---- automatic chains (inside and outside dimensions) ----
    void ComputeInsideChain();
    void ComputeOutsideChains(bool creating = false);
    void SetTotalChain();
    void CopyWallTotalChain();
    // The side the chains stack on: away from the first detail point.
    void ComputeSide();
    // Points of the wall's face nearer the line (none for a wall square to it).
    void AddWallFacePoints(const CDrawObject& wall);
    // The face of the wall nearest its axis among its side outline segments, cut at a
    // measured column it touches; false when the wall has no side segment.
    bool GetWallFaceSegment(const CDrawObject& wall, SEGMENT2D* face) const;
    SEGMENT2D GetTrimmedFaceEnds(const CDrawObject& wall, int32_t side) const;
    int CountSharedJoints(const CDrawObject& wall) const;
    // Drops the points where the last parent continues a collinear wall at the joint.
    void RemoveCollinearJoint(int32_t nodeId);
    void AddOpeningPoints(const CDrawObject& wall);
    void AddOpeningCorners(const CDrawObject& opening);
    void AddColumnPoints(const CDrawObject& column);
    // The line at the offset distance from the reference wall's reference face.
    void PlaceAtOffset();
    void SetReferenceWall(int32_t id) { m_referenceWall = id; }
    void SetReferenceFace(int32_t face) { m_referenceFace = face; }
    void SetOffsetPlacement(bool on) { m_offsetPlacement = on ? 1 : 0; }
    void SetOffsetDistance(double v) { m_offsetDistance = v; }
    void SetConsiderPlasters(bool on) { m_considerPlasters = on ? 1 : 0; }
    void SetConsiderColumns(bool on) { m_considerColumns = on ? 1 : 0; }
    // The body corners of a wall, widened by its plaster when asked and it has one.
    static void WallBodyCorners(const CDrawObject& wall, bool withPlaster, POINT2D corners[4]);

    // ---- text layout ----
    // The text point of every interval of the chain (1 detail .. 4 total); empty when the
    // chain has not been laid out.
    const std::vector<POINT2D>& TextPoints(int chain) const;
    // Lays out the texts of the chain drawn at the stacking level.
    void LayOutChainTexts(int level, int chain);
    // Lays out every chain that is on, in stacking order.
    void RelayoutChainTexts();
    // The point lies on the baseline of one of the first i texts of the chain being laid out.
    bool TextOverlaps(const POINT2D& point, int i) const;
    // Turns the line so that its texts read from left to right or from bottom to top.
    void OrientForReading();
    // The value text of an interval of length l; empty when the interval gets none.
    std::string ValueText(double length) const;

    // ---- drawing ----
    void Draw() override;
    void DrawExtensionLines(const POINT2D* points, int count, const SEGMENT2D& chainLine);
    // Texts of intervals beyond the text points given are left out.
    void DrawValueTexts(const POINT2D* points, int count, const std::vector<POINT2D>& textPoints,
                        const SEGMENT2D& chainLine);
    void DrawStroke(double angle, double x, double y);
    void DrawTickCircle(double x, double y);
    void DrawDot(double x, double y);
    void DrawCircleCross(double x, double y);
    // The 11-pixel cross at the last detail point (the command's marks), in the colour.
    void MarkLastPoint(int32_t colour);
    // The crosses of every detail point in the window's background colour.
    void EraseMarks();

    // ---- settings ----
    int32_t GetSide() const { return m_side; }
    void SetSide(int32_t side) { m_side = side; }
    const LOGFONT& GetFont() const { return m_font; }
    void SetFont(const LOGFONT& font) { m_font = font; }
    bool IsInCentimetres() const { return m_inCentimetres != 0; }
    void SetInCentimetres(bool on) { m_inCentimetres = on ? 1 : 0; }
    double GetLineOvershoot() const { return m_lineOvershoot; }
    void SetLineOvershoot(double v) { m_lineOvershoot = v; }
    int32_t GetExtensionStyle() const { return m_extensionStyle; }
    void SetExtensionStyle(int32_t v) { m_extensionStyle = v; }
    double GetObjectGap() const { return m_objectGap; }
    void SetObjectGap(double v) { m_objectGap = v; }
    double GetTickSize() const { return m_tickSize; }
    void SetTickSize(double v) { m_tickSize = v; }
    double GetExtensionOvershoot() const { return m_extensionOvershoot; }
    void SetExtensionOvershoot(double v) { m_extensionOvershoot = v; }
    int32_t GetEndMark() const { return m_endMark; }
    void SetEndMark(int32_t v) { m_endMark = v; }
    int32_t GetTextPosition() const { return m_textPosition; }
    void SetTextPosition(int32_t v) { m_textPosition = v; }
    int32_t GetDigits() const { return m_digits; }
    void SetDigits(int32_t v) { m_digits = v; }
    int32_t GetTextColour() const { return m_textColour; }
    void SetTextColour(int32_t v) { m_textColour = v; }
    int32_t GetMarkColour() const { return m_markColour; }
    void SetMarkColour(int32_t v) { m_markColour = v; }
    double GetTextHeight() const { return m_textHeight; }
    void SetTextHeight(double v) { m_textHeight = v; }
    double GetTextGap() const { return m_textGap; }
    void SetTextGap(double v) { m_textGap = v; }
    double GetTextOffset() const { return m_textOffset; }
    void SetTextOffset(double v) { m_textOffset = v; }
    double GetChainSpacing() const { return m_chainSpacing; }
    void SetChainSpacing(double v) { m_chainSpacing = v; }
    // The chain switches (1 detail .. 4 total).
    bool IsChainOn(int chain) const;
    void SetChainOn(int chain, bool on);
    bool IsOffsetPlacement() const { return m_offsetPlacement != 0; }
    double GetOffsetDistance() const { return m_offsetDistance; }
    bool ConsidersPlasters() const { return m_considerPlasters != 0; }
    bool ConsidersColumns() const { return m_considerColumns != 0; }
    int32_t GetReferenceFace() const { return m_referenceFace; }
    int32_t GetReferenceWall() const { return m_referenceWall; }
    uint8_t GetReservedByte() const { return m_reserved; }
    // Test fixtures fill the chains that the automatic chains build from walls.
    void SetChain(int chain, std::vector<POINT2D> points);

    // ---- object operations ----
    void Disconnect() override;
    void DrawRubberBand() override;
    void DrawGrips() override;
    std::unique_ptr<CDrawObject> Clone() const override;
    bool SnapMidpoint(POINT2D* point, bool createNode) override;
    bool SnapEndpoint(POINT2D* point, bool createNode) override;
    bool SnapNearest(POINT2D* point, bool createNode) override;
    void Move(double dx, double dy, bool flag) override;
    void SavePlace(std::vector<double>& numbers) const override;
    void RestorePlace(const std::vector<double>& numbers, size_t& at) override;
    void Erase() override;
    void FollowParents() override;
    void ConnectRestored() override;
    void ConnectNew() override;
    void StoreDefaults() override;
    void LoadDefaults() override;
    bool GetSegment(SEGMENT2D* segment) const override;
    void Write(ZEL_FILE* file, GPD_FILE* text) const override;

private:
    std::vector<POINT2D>* ChainPoints(int chain);
    std::vector<POINT2D>* ChainTextPoints(int chain);
    // The points of the chain (the total chain's two) and their number.
    const POINT2D* ChainSpan(int chain, int& count);
    // The number of chains switched on (the axis chain counts even when empty).
    int ChainsOn() const;
    // The end mark at the point in the current pen.
    void DrawEndMark(double x, double y);
    // The cross of the command's marks at a point.
    void DrawCross(const POINT2D& point, int32_t colour);

    int32_t m_side = 1;
    int32_t m_referenceFace = 1;
    int32_t m_referenceWall = 0;
    std::vector<POINT2D> m_detail;
    LOGFONT m_font;
    uint8_t m_inCentimetres = 0;
    double m_lineOvershoot = 0.1;
    std::vector<POINT2D> m_axis;
    std::vector<POINT2D> m_wallTotal;
    POINT2D m_total[2] = {};
    int32_t m_extensionStyle = 1;
    double m_objectGap = 0.25;
    double m_tickSize = 0.075;
    double m_extensionOvershoot = 0.2;
    int32_t m_endMark = MARK_CIRCLE;
    int32_t m_textPosition = TEXT_ABOVE;
    int32_t m_digits = 2;
    int32_t m_textColour = 9;
    int32_t m_markColour = 233;
    std::vector<POINT2D> m_detailText;
    std::vector<POINT2D> m_axisText;
    std::vector<POINT2D> m_wallTotalText;
    std::vector<POINT2D> m_totalText;   // always one point
    double m_textHeight = 0.15;
    uint8_t m_detailOn = 1;
    uint8_t m_axisOn = 0;
    uint8_t m_wallTotalOn = 0;
    uint8_t m_totalOn = 0;
    uint8_t m_offsetPlacement = 0;
    double m_offsetDistance = 2.0;
    double m_textGap = 0.3;
    uint8_t m_reserved = 0;
    uint8_t m_considerPlasters = 0;
    double m_textOffset = 0.01;
    double m_chainSpacing = 0.4;
    uint8_t m_considerColumns = 0;
    // False once an automatic total found no measured point: the total chain then shows
    // nothing rather than an old total.
    bool m_totalMeasured = true;

    // Layout scratch: the widths of the texts of the chain being laid out, and its points.
    std::vector<double> m_widths;
    const std::vector<POINT2D>* m_layoutTexts = nullptr;
};

// Digits of value texts, kept to 0..10.
int32_t ClampDimensionDigits(int32_t digits);
