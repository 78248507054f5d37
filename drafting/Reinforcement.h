#pragma once
// CReinforcement: a reinforcement bar shown in a plan (type 34, "Donatı"): a polyline kept as
// segment lengths and angles relative to the plan angle, labels that ride on its segments,
// and an optional mark, a circle with the bar's mark text set off beside one segment. Bars
// come from project and block files; they move, turn, copy, erase, draw, print and save like
// any object. Binary record only.
//
// Segment numbers in labels and in the mark are 1-based; one out of range is kept as read
// but neither placed nor drawn.

#include "model/DrawObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ZEL_FILE;

// One label of a bar: 120 bytes in the files.
struct BAR_LABEL {
    static constexpr size_t kRecordSize = 120;
    static constexpr size_t kTextField = 20;
    static constexpr size_t kFaceField = 32;

    std::string text;        // UTF-8, at most 19 bytes of the file
    std::string faceName;    // UTF-8, at most 31 bytes of the file
    int32_t segment = 1;     // 1-based
    double angle = 0.0;      // degrees, relative to the plan angle
    double fraction = 0.0;   // along the segment
    double x = 0.0, y = 0.0; // computed
    int32_t hAlign = 0;
    int32_t vAlign = 0;
    double offset = 0.0;     // the text item's perpendicular offset
    double xShift = 0.0;     // added to the computed x only
    int32_t colour = 0;
};

class CReinforcement : public CDrawObject {
public:
    // The mark text field: 51 bytes and the NUL.
    static constexpr size_t kMarkTextField = 52;

    // A bar with no vertices (Clone fills it): colour 5, letter height 0.1, circle radius
    // 0.3, mark not shown.
    explicit CReinforcement(CDrawWnd* window);
    // Reads the record that follows the type code; a damaged record leaves the stream damaged.
    CReinforcement(ZEL_FILE& file, CDrawWnd* window);
    ~CReinforcement() override;
    static std::unique_ptr<CDrawObject> ReadFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                     int32_t typeCode);

    // The shape: n vertices, n - 1 segments; the vertices follow from vertex 0 on Rejoin.
    void SetSegments(std::vector<double> lengths, std::vector<double> angles);
    const std::vector<double>& Lengths() const { return m_lengths; }
    const std::vector<double>& Angles() const { return m_angles; }
    int SegmentCount() const { return int(m_lengths.size()); }
    bool IsSegmentInRange(int32_t segment) const
    {
        return segment >= 1 && segment <= SegmentCount();
    }

    std::vector<BAR_LABEL>& Labels() { return m_labels; }
    const std::vector<BAR_LABEL>& Labels() const { return m_labels; }

    double GetLetterHeight() const { return m_letterHeight; }
    void SetLetterHeight(double h) { m_letterHeight = h; }
    const std::string& GetMarkText() const { return m_markText; }
    // Cut to 51 bytes of the file.
    void SetMarkText(const std::string& text);
    int32_t GetMarkSegment() const { return m_markSegment; }
    void SetMarkSegment(int32_t s) { m_markSegment = s; }
    double GetMarkAngle() const { return m_markAngle; }
    void SetMarkAngle(double a) { m_markAngle = a; }
    double GetMarkFraction() const { return m_markFraction; }
    void SetMarkFraction(double f) { m_markFraction = f; }
    const POINT2D& GetMarkBase() const { return m_markBase; }
    double GetMarkDistance() const { return m_markDistance; }
    void SetMarkDistance(double d) { m_markDistance = d; }
    int32_t GetMarkTextColour() const { return m_markTextColour; }
    void SetMarkTextColour(int32_t c) { m_markTextColour = c; }
    bool IsMarkShown() const { return m_markShown != 0; }
    void SetMarkShown(bool on) { m_markShown = on ? 1 : 0; }
    double GetCircleRadius() const { return m_circleRadius; }
    void SetCircleRadius(double r) { m_circleRadius = r; }
    const POINT2D& GetCircleCentre() const { return m_circleCentre; }

    void Draw() override;
    void DrawRubberBand() override;
    void DrawGrips() override;
    std::unique_ptr<CDrawObject> Clone() const override;
    void Rotate(double angle, const POINT2D* centre) override;
    void Erase() override;
    void FollowParents() override;
    void Rejoin() override;
    void Write(ZEL_FILE* file, GPD_FILE* text) const override;

private:
    int32_t m_anchor = 0;
    double m_letterHeight = 0.1;
    std::vector<double> m_lengths;
    std::vector<double> m_angles;
    std::string m_markText;
    int32_t m_markSegment = 1;
    double m_markAngle = 0.0;
    double m_markFraction = 0.0;
    POINT2D m_markBase{0.0, 0.0};
    int32_t m_stored1 = 0;
    int32_t m_stored2 = 0;
    double m_markDistance = 0.0;
    double m_storedDouble = 0.0;
    int32_t m_markTextColour = 5;
    uint8_t m_markShown = 0;
    double m_circleRadius = 0.3;
    POINT2D m_circleCentre{0.0, 0.0};
    std::vector<BAR_LABEL> m_labels;
};
