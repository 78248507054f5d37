#pragma once
// CSectionCmd: the SECTION command. The user gives the points of a stepped section line, each
// leg at right angles to the one before (cutting legs parallel to the first, jogs across), ends
// with Enter, then clicks the side whose part of the building stays and is seen. A full section
// then gets its settings in the section settings sheet and joins the project's section lines;
// "SECTION ST" and "SECTION FND" instead cut a formwork or foundation plan section at once,
// which goes on the object clipboard as one block.

#include "drafting/PlacingCommand.h"

#include <memory>

struct SECTION_LINE;

class CSectionCmd : public CPlacingCommand {
public:
    enum : int32_t {
        ID_SECTION = 13330,
        ID_SECTION_FORMWORK = 13340,
        ID_SECTION_FOUNDATION = 13350,
        ID_SECTION_DONE = 13360,   // "Tamam" on the context toolbar
        TOOLBAR_SECTION = 15115,
        CURSOR_POINTS = 24310,
        CURSOR_SIDE = 24320,
    };
    enum : int {
        IDS_SECTION_POINTS = 21780,
        IDS_SECTION_SIDE = 21790,
    };
    enum : int { MODE_FULL = 0, MODE_FORMWORK_PLAN = 1, MODE_FOUNDATION_PLAN = 2 };
    enum : int { STATE_POINTS = 0, STATE_SIDE = 1 };

    CSectionCmd(CDrawWnd* window, const std::string& name);
    ~CSectionCmd() override;

    void Start() override;
    void SetCursor() override;
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;
    void OnKey(uint32_t ch) override;
    void Cancel() override;
    void DrawRubberBand() override;
    void OnBarCommand(int32_t commandId, int32_t code) override;

    int GetMode() const { return m_mode; }
    int GetState() const { return m_state; }
    // The line being drawn, its last point the rubber point while points are given; null once
    // the command has ended.
    const SECTION_LINE* GetLine() const { return m_line.get(); }

    // The cursor pulled onto the line through the last fixed point along the direction of the
    // leg being drawn: the first leg's direction for cutting legs, across it for jogs.
    POINT2D ConstrainPoint(const POINT2D& cursor) const;

private:
    // Enter or "Tamam": the line ends with its last cutting leg and the side is asked for.
    void FinishPoints();
    void ChooseSide(const POINT2D& click);
    void StoreSection();
    void RunPlanSection();

    int m_mode = MODE_FULL;
    int m_state = STATE_POINTS;
    std::unique_ptr<SECTION_LINE> m_line;
    double m_firstLegAngle = 0.0;
    double m_secondLegAngle = 0.0;
    // Direction (degrees) of the leg being drawn.
    double m_expectedAngle = 0.0;
};
