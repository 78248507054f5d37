#pragma once
// CCrsdimCommand: "CRSDIM" measures along a cutting line the user draws: first the points
// (clicks, ended with the right button), then the line's two ends. The points and the places
// where the selected lines and axes cross the line are projected onto it and measured as a
// detail chain with a value per interval and a total chain with the overall length, styled
// by the dimension defaults and packed into one block, which one undo step removes.
// "CRSDIM SETTINGS" opens the dimension settings dialog first.

#include "drafting/PlacingCommand.h"

#include <cstdint>
#include <string>
#include <vector>

class CBlock;

// The dimension settings dialog on the dimension defaults, installed by the application; true
// on OK.
using CrsdimSettingsDialog = bool (*)(CDrawWnd* window);
// Returns the one installed before.
CrsdimSettingsDialog SetCrsdimSettingsDialog(CrsdimSettingsDialog dialog);
bool RunCrsdimSettingsDialog(CDrawWnd* window);

// A value text of a measured length: the digits kept to 0..10, metres or centimetres, the
// trailing zeros dropped.
std::string CrsdimValueText(double length, int32_t digits, bool centimetres);

class CCrsdimCommand : public CPlacingCommand {
public:
    enum : int32_t {
        ID_CRSDIM = 13310,
        ID_CRSDIM_SETTINGS = 13320,
        CURSOR_CRSDIM = 24100,
        CURSOR_AXIS = 24330,
        TOOLBAR_CRSDIM = 15124,
    };
    enum : int {
        IDS_GIVE_POINTS = 20050,
        IDS_AXIS_FIRST = 21720,
        IDS_AXIS_SECOND = 21730,
        IDS_UNDO_CRSDIM = 3800,
    };
    // The states: the collected points, the cutting line's first and second point.
    enum : int { STATE_POINTS = 1, STATE_LINE_FIRST = 2, STATE_LINE_SECOND = 3 };
    // Half the length of a point mark's arms, drawing units.
    static constexpr double kMarkHalf = 0.2;

    CCrsdimCommand(CDrawWnd* window, const std::string& name);
    ~CCrsdimCommand() override;

    void Start() override;
    void FirstPoint() override {}
    void Update() override;
    void NextPoint() override;
    void Cancel() override;
    bool OnRightButton() override;
    void DrawRubberBand() override;
    void LocalUndo() override;

    // Builds the block from the points and the selected lines and axes and adds it as one
    // undo step; null when nothing is made.
    CBlock* Generate();
    void RunSettingsDialog();

    const std::vector<POINT2D>& GetPoints() const { return m_points; }
    int GetState() const { return m_pointCount; }
    void SetCuttingLine(const POINT2D& first, const POINT2D& second)
    {
        m_first = first;
        m_second = second;
    }
    void AddCollectedPoint(const POINT2D& point) { m_points.push_back(point); }

private:
    void DrawMarks();
    void DrawMark(const POINT2D& point);
    void DrawCuttingLine();

    std::vector<POINT2D> m_points;
    POINT2D m_first{0.0, 0.0};
    POINT2D m_second{0.0, 0.0};
    int32_t m_markColour = 0;
    // The inverted cutting line is on the screen.
    bool m_lineShown = false;
};
