#pragma once
// CWallCommand: draws walls into the story plan. "WALL MULTI" draws a chain, each wall
// starting where the last one ended; "WALL SINGLE" one wall per start; "WALL RECTANGLE" the
// four walls of a rectangle from two points of one side and a third point that gives the
// depth and the side; "WALL SETTINGS" opens the wall settings sheet and goes on as
// "WALL MULTI". Walls take the wall record of the settings; the space bar cycles the
// alignment of the wall being drawn (upper face, centre, lower face). Walls snapped onto are
// split at the snapped point when the new wall is finished. Each wall (each rectangle) is one
// undo step; the chain's local undo takes back its last wall.

#include "drafting/PlacingCommand.h"

#include <array>
#include <memory>
#include <vector>

class CWall;
class CNode;

class CWallCommand : public CPlacingCommand {
public:
    enum : int32_t {
        ID_MULTI = 14100,
        ID_RECTANGLE = 14110,
        ID_SETTINGS = 14120,
        CURSOR_WALL = 24150,
        TOOLBAR_WALL = 15100,
    };
    enum : int {
        IDS_FIRST_POINT = 20590,
        IDS_RECT_FIRST_POINT = 20600,
        IDS_SECOND_POINT = 20610,
        IDS_RECT_THIRD_POINT = 22670,
        IDS_SAME_JOINT = 24260,
        IDS_UPPER_FACE = 20350,
        IDS_CENTRED = 20360,
        IDS_LOWER_FACE = 20370,
        IDS_USER_DEFINED = 57737,
    };

    CWallCommand(CDrawWnd* window, const std::string& name);
    ~CWallCommand() override;

    void Start() override;
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;
    void OnKey(uint32_t ch) override;
    void Cancel() override;
    void DrawRubberBand() override;
    void LocalUndo() override;

    bool IsMulti() const { return m_multi; }
    bool IsRectangle() const { return m_rectangle; }
    int32_t GetAlignmentState() const { return m_alignmentState; }
    // The wall following the cursor (null when none).
    const CWall* GetRubberWall() const { return m_wall.get(); }
    // Wall i (0..3) of the rectangle being drawn.
    const CWall* GetRectangleWall(int i) const { return m_walls[size_t(i)].get(); }
    const std::array<POINT2D, 4>& GetRectangleCorners() const { return m_corners; }
    // The chain's points so far (the last one is the start of the rubber wall).
    size_t GetChainPointCount() const { return m_points.size(); }

private:
    std::unique_ptr<CWall> NewWall() const;
    void SetRectangleDepth();
    void CommitWall(const POINT2D& point);
    void CommitRectangle();
    // Splits each snapped wall at its snapped joint, a creation record for each new part.
    void SplitSnappedWalls();
    // The records pushed since the step began, as one undo group.
    void CloseStep(int32_t firstRecord);
    // Puts a placed wall into the drawing as the first wall of the step or as a later one.
    void BringUpToDate(CWall& wall);

    // State of the space-bar cycle: 0 a user value (mirrored), 1 upper face, 2 lower face,
    // 3 centred; the next press goes 1 -> 3 -> 2 -> 1.
    int32_t m_alignmentState = 0;
    bool m_multi = false;
    bool m_rectangle = false;
    // Built but not yet in the drawing: owned here until added.
    std::unique_ptr<CWall> m_wall;
    std::array<std::unique_ptr<CWall>, 4> m_walls;
    std::array<CNode*, 4> m_cornerNodes{};
    std::array<POINT2D, 4> m_corners{};
    // The chain's points; with each, whether reaching it made an undo step of this command.
    struct CHAIN_POINT {
        POINT2D point;
        bool stepRecorded = false;
    };
    std::vector<CHAIN_POINT> m_points;
    bool m_lastStepRecorded = false;
};
