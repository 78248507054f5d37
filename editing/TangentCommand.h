#pragma once
// CTangentCommand: "TANGENT" draws a line tangent to one or two circles or arcs, from a point
// to a circle or arc, or between two points. The user gives two elements (a circle, an arc or
// a free point where the click hits neither); every fitting tangent is computed, one is shown,
// Space steps through them and Enter or a click creates the line shown, one undo step.

#include "geometry/ArcGeometry.h"
#include "model/Command.h"

#include <vector>

class CTangentCommand : public CCommand {
public:
    enum : int32_t {
        ID_TANGENT = 14362,
        CURSOR_SELECT = 24450,
        KIND_ARC = 9,
        KIND_CIRCLE = 10,
        KIND_POINT = 1000,
    };
    enum : int {
        IDS_ELEMENT = 57741,
        IDS_CHOOSE = 57742,
        IDS_NONE = 57743,
    };

    // One of the two elements: a free point, or a circle or arc (centre, radius and, for an
    // arc, its range in degrees).
    struct ELEMENT {
        int32_t kind = KIND_POINT;
        POINT2D point{};
        ARC_RECORD circle{};
    };
    // Every tangent of the two elements in the fixed order: a tangent from a point runs from
    // the point, a common tangent from its touching point on the first element's circle.
    static std::vector<SEGMENT2D> Candidates(const ELEMENT& first, const ELEMENT& second);

    CTangentCommand(CDrawWnd* window, const std::string& name);

    void Start() override;
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;
    void OnKey(uint32_t ch) override;
    void Cancel() override;
    void DrawRubberBand() override;

    const SEGMENT2D& GetCandidate() const { return m_candidate; }
    size_t GetCandidateCount() const { return m_candidates.size(); }

private:
    ELEMENT ElementAtCursor(CDrawObject** object) const;
    // The next candidate of the list by the counter.
    void StepCandidate();
    void CreateLine();

    ELEMENT m_first, m_second;
    CDrawObject* m_firstObject = nullptr;
    CDrawObject* m_secondObject = nullptr;
    std::vector<SEGMENT2D> m_candidates;
    SEGMENT2D m_candidate{};
    int32_t m_counter = 0;
};
