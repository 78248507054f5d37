#pragma once
// A part of a stair definition: a flight (STAIR_AREA) or a landing. A flight is bounded by
// contours and walked along its first line of travel; its step rules give the number of steps,
// the riser height and the tread, and place the riser lines, balancing winder treads along the
// inner contour. Areas chain by name (PREV, NEXT), name the railings beside them and carry the
// plan's section break and step-number settings and the slab thickness and base level.

#include "geometry/Records.h"
#include "platform/LogFont.h"
#include "stair/StairExpression.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CStairContour;
class CStairLot;
class CStairSegment;

enum : int32_t { STAIR_AREA = 0, STAIR_LANDING = 1 };
enum : int32_t { STAIR_SKEW_CONSTANT = 0, STAIR_SKEW_LINEAR = 1, STAIR_SKEW_NONLINEAR = 2 };
enum : int32_t { STAIR_NUMBER_LEFT = 0, STAIR_NUMBER_RIGHT = 1, STAIR_NUMBER_LOT = 2 };

// Messages of the area records.
enum : int {
    IDS_STAIR_BAD_AREA_TYPE = 25100,     // line %d
    IDS_STAIR_LOT_MISSING = 25120,       // line %d
    IDS_STAIR_RAILING_MISSING = 25180,   // line %d, railing %s
    IDS_STAIR_CONTOUR_MISSING = 25190,   // line %d, contour %s
    IDS_STAIR_NO_STEP_RULE = 24770,      // area %s
    IDS_STAIR_TOO_MANY_RISERS = 24790,   // area %s, the largest count %d
    IDS_STAIR_NO_INNER_CONTOUR = 24680,  // area %s
};

class CStairArea {
public:
    // Bounds of the step rules: SKEWBEGIN and SKEWEND, and the step count of a flight.
    static constexpr int32_t kMaxSkew = 499;
    static constexpr int32_t kMaxRisers = 1000;

    CStairArea(CStairDefinition& owner, int32_t index, std::string name);

    // Takes the next area index, then the keys of one @AREA section in their order.
    static std::unique_ptr<CStairArea> ReadText(CStairDefinition& owner, USTAIR_FILE& reader);
    void WriteText(std::string& out) const;
    static std::unique_ptr<CStairArea> ReadBinary(CStairDefinition& owner, ZEL_FILE& file);
    void Write(ZEL_FILE& file) const;
    std::unique_ptr<CStairArea> Clone(CStairDefinition& target) const;
    void Reset();
    // Drops the id lists, the stringer switches and the three expressions.
    void FreeArrays();

    // ---- records ----
    const std::string& GetName() const { return m_name; }
    int32_t GetIndex() const { return m_index; }
    int32_t GetType() const { return m_type; }
    bool IsLanding() const { return m_type == STAIR_LANDING; }
    const std::vector<int32_t>& GetContourIds() const { return m_contours; }
    const std::vector<uint8_t>& GetStringerSwitches() const { return m_stringers; }
    // The stringer along the contour (by its place in the area's list) is built or not.
    void SetStringerSwitch(size_t contour, bool on)
    {
        if (contour < m_stringers.size())
            m_stringers[contour] = on ? 1 : 0;
    }
    const std::vector<int32_t>& GetRailingIds() const { return m_railings; }
    const std::vector<int32_t>& GetLotIds() const { return m_lots; }
    const std::string& GetPrevious() const { return m_previous; }
    const std::string& GetNext() const { return m_next; }
    // A stair built as an inclined slab (construction method 3) always ends in a tread.
    bool HasTopTread() const;
    bool HasFirstRiserOption() const { return m_firstRiser != 0; }
    bool HasBreak() const { return m_hasBreak != 0; }
    double GetBreakRatio() const { return m_breakRatio; }
    int32_t GetSkewBegin() const { return m_skewBegin; }
    int32_t GetSkewEnd() const { return m_skewEnd; }
    int32_t GetSkewMethod() const { return m_skewMethod; }
    double GetMinTread() const { return m_minTread; }
    uint8_t GetInnerSide() const { return m_innerSide; }
    int32_t GetNumberLocation() const { return m_numberLocation; }
    bool IsNumberAngleGlobal() const { return m_numberGlobal != 0; }
    const LOGFONT& GetNumberFont() const { return m_font; }
    double GetNumberFontHeight() const { return m_fontHeight; }
    double GetTotalRise() const { return m_totalRise ? m_totalRise->Evaluate() : 0.0; }
    double GetElevation() const { return m_elevation ? m_elevation->Evaluate() : 0.0; }
    double GetThickness() const { return m_thickness ? m_thickness->Evaluate() : 0.0; }
    // The step-rule values as read (RISERCOUNT, RISE, TREAD); the one that is not zero drives.
    void SetStepValues(double riserCount, double rise, double tread);
    double GetStoredRiserCount() const { return m_riserCount; }
    double GetStoredRise() const { return m_rise; }
    double GetStoredTread() const { return m_tread; }
    // The first values of TOPTREAD, FIRST_RISER_OPT and LAST_RISER_OPT as stored, and their
    // second values: whether the editor offers the option.
    bool GetTopTreadOption() const { return m_topTread != 0; }
    bool HasLastRiserOption() const { return m_lastRiser != 0; }
    bool IsTopTreadEditable() const { return m_topTreadEditable != 0; }
    bool IsFirstRiserEditable() const { return m_firstRiserEditable != 0; }
    bool IsLastRiserEditable() const { return m_lastRiserEditable != 0; }
    double GetBreakAngle() const { return m_breakAngle; }
    double GetBreakDelta() const { return m_breakDelta; }
    double GetBreakExtension() const { return m_breakExtension; }
    bool DrawsBreakArrow() const { return m_breakArrow != 0; }
    void SetHasBreak(bool hasBreak) { m_hasBreak = hasBreak ? 1 : 0; }
    double GetNumberAngle() const { return m_numberAngle; }
    double GetNumberOffsetX() const { return m_numberOffsetX; }
    double GetNumberOffsetY() const { return m_numberOffsetY; }
    void SetNumberFont(const LOGFONT& font, double height)
    {
        m_font = font;
        m_fontHeight = height;
    }
    void SetSkew(int32_t begin, int32_t end, int32_t method, double minTread);
    void SetOptions(bool topTread, bool firstRiser, bool lastRiser);
    void SetTotalRise(std::string_view text);

    // Every plain number of the area (step rules, break, numbering) is finite and within the
    // model limit.
    bool HoldsModelLimit() const;

    const CStairLot* FirstLot() const;
    std::vector<const CStairContour*> Contours() const;

    // ---- step rules ----
    // The number of steps: 0 for a landing and for a flight without a line of travel; else at
    // least SKEWBEGIN + SKEWEND + 1 and at most kMaxRisers.
    int32_t GetRiserCount() const;
    // The step rule of a flight with a line of travel asks for more than kMaxRisers steps
    // (a total rise of 3 with a rise of 1e-6, say), which GetRiserCount cuts down: the stair
    // would not reach its floor, so the editor refuses it.
    bool HasTooManyRisers() const;
    double GetRise() const;
    double GetTread() const;
    // n + 1 entries each: the riser lines' points on the inner contour and on the line of
    // travel, and their ratios along the line of travel. Recomputes the inner-side flag.
    void ComputeStepPoints(std::vector<POINT2D>& inner, std::vector<POINT2D>& lot,
                           std::vector<double>& ratios);
    // The lengths the balanced (middle) steps add along the inner contour.
    std::vector<double> BalancedTreads(int32_t m, double tread, double rest) const;
    // The shortest INSIDE contour; else (24680, once per definition) the first contour.
    const CStairContour* FindInnerContour() const;
    // The nearest crossing ahead of a on the line a-b with the INSIDE contours: with flag 1
    // every one but the inner contour, with flag 0 the inner contour only. out unchanged when
    // nothing is crossed.
    void ExtendRiserLine(const POINT2D& a, const POINT2D& b, POINT2D& out, int flag) const;
    // The riser line p-q-r moved by the distance towards the start of the flight, its ends
    // found again on the contours.
    void OffsetRiserLine(const POINT2D& p, const POINT2D& q, const POINT2D& r, POINT2D& outP,
                         POINT2D& outQ, POINT2D& outR, double distance) const;

    // ---- plan ----
    CStairDefinition& Owner() const { return *m_owner; }
    // The break splits the plan: HASBREAK with the definition's section line drawn.
    bool BreakApplies() const;
    // Break line 1 (points 0 and 1) and break line 2 (points 2 and 3), as last built.
    const std::array<POINT2D, 4>& GetBreakPoints() const { return m_breakPoints; }
    void SetBreak(bool hasBreak, const std::array<POINT2D, 4>& points)
    {
        m_hasBreak = hasBreak ? 1 : 0;
        m_breakPoints = points;
    }
    void SetBreakValues(double ratio, double angle, double delta, double extension, bool arrow);
    void SetDrawRisers(bool first, bool last);
    void SetNumbering(int32_t location, bool global, double angle, double offsetX, double offsetY);
    bool DrawsFirstRiser() const { return m_drawFirstRiser != 0; }
    bool DrawsLastRiser() const { return m_drawLastRiser != 0; }
    // The area's finish lines, step lines, contours, lines of travel and step numbers; a
    // landing (or any area of construction method 3) only its contours and lines of travel.
    void BuildPlan();
    // Riser line i from its inner to its outer end at the ratio along the line of travel, as a
    // finish-line method (CONSTANT, RATIO or FULL) with its two parameters.
    void AddRiserPlanLine(int32_t i, const POINT2D& inner, const POINT2D& outer, double ratio,
                          const std::string& before, const std::string& after, int32_t method,
                          double par1, double par2);
    void BuildBreakAndRailingPlan();
    // The two break lines across the first line of travel, stored as the break points.
    void BuildBreakLines();
    void BuildStepNumbers();
    // The line types before and after the cut, following the breaks of the previous areas.
    const std::string& GetContourStyle() const;
    const std::string& GetLotStyle() const;
    const std::string& GetRailingStyle() const;
    const std::string& GetContourStyleAfterBreak() const;
    const std::string& GetLotStyleAfterBreak() const;
    const std::string& GetRailingStyleAfterBreak() const;
    // The segment is the first or the last (or only the first, or the last) segment of one
    // of the area's INSIDE contours.
    bool IsContourEndSegment(const CStairSegment& segment) const;
    bool IsContourFirstSegment(const CStairSegment& segment) const;
    bool IsContourLastSegment(const CStairSegment& segment) const;
    // The areas reached through PREV, nearest first; a name met before ends the walk.
    std::vector<const CStairArea*> PreviousAreas() const;

private:
    // The count of the step rule before the bounds: the count given, or the total rise over
    // the rise, or the line of travel over the tread, rounded; not finite when the division
    // is not. Needs the line of travel.
    double RequestedRiserCount() const;
    // An odd number of previous areas have a break: this area starts after the cut.
    bool StartsAfterCut() const;
    const std::string& StyleBefore(int before, int after) const;
    const std::string& StyleAfter(int before, int after) const;
    // Inner, line-of-travel and outer points and ratios of the riser lines.
    void ComputeRiserLines(std::vector<POINT2D>& inner, std::vector<POINT2D>& lot,
                           std::vector<POINT2D>& outer, std::vector<double>& ratios);

    void ReadNames(USTAIR_FILE& reader);
    void ReadNumbers(USTAIR_FILE& reader);
    bool ReadBinaryFields(ZEL_FILE& file);

    std::string m_name;
    int32_t m_index;
    int32_t m_type = STAIR_AREA;
    std::vector<int32_t> m_contours;
    std::vector<uint8_t> m_stringers;
    std::vector<int32_t> m_railings;
    std::vector<int32_t> m_lots;
    double m_riserCount = 0.0;
    double m_rise = 0.0;
    double m_tread = 0.0;
    int32_t m_skewBegin = 0;
    int32_t m_skewEnd = 0;
    int32_t m_skewMethod = STAIR_SKEW_LINEAR;
    double m_minTread = 0.0;
    uint8_t m_hasBreak = 0;
    double m_breakRatio = 0.0;
    double m_breakAngle = 0.0;
    double m_breakDelta = 0.0;
    double m_breakExtension = 0.0;
    uint8_t m_breakArrow = 0;
    std::array<POINT2D, 4> m_breakPoints{};
    std::unique_ptr<CStairExpression> m_totalRise;
    std::unique_ptr<CStairExpression> m_elevation;
    uint8_t m_topTread = 0;
    uint8_t m_topTreadEditable = 1;
    uint8_t m_firstRiser = 0;
    uint8_t m_firstRiserEditable = 1;
    uint8_t m_lastRiser = 0;
    uint8_t m_lastRiserEditable = 1;
    uint8_t m_innerSide = 0;
    uint8_t m_drawFirstRiser = 1;
    uint8_t m_drawLastRiser = 1;
    std::string m_previous;
    std::string m_next;
    uint8_t m_numberGlobal = 0;
    double m_numberAngle = 0.0;
    double m_numberOffsetX = 0.0;
    double m_numberOffsetY = 0.0;
    int32_t m_numberLocation = STAIR_NUMBER_LOT;
    LOGFONT m_font;
    double m_fontHeight = 0.0;
    std::unique_ptr<CStairExpression> m_thickness;
    CStairDefinition* m_owner;
};
