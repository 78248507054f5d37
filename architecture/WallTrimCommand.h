#pragma once
// Making walls meet after they were drawn. CWallTrimCommand ("WALLTRIM") takes two picked
// walls to the crossing of their axes: a wall that the crossing lies on is split there, any
// other one is extended (its nearer end moves to the crossing), so that both end at or pass
// through one joint. SplitCrossingWalls ("TRIMINT", a one-shot command) splits every pair of
// crossing walls of the plan at the crossing, making no piece shorter than a minimum length
// the user types. Each is one undo step; the joins come from the regeneration after it (around
// the two walls for WALLTRIM, of the whole plan for TRIMINT).

#include "model/Command.h"

class CDrawObject;
class CWall;

class CWallTrimCommand : public CCommand {
public:
    enum : int32_t { ID_WALLTRIM = 14130, ID_TRIMINT = 14150 };
    enum : int {
        IDS_FIRST_WALL = 20750,
        IDS_SECOND_WALL = 20760,
        IDS_BAD_WALLS = 20770,
        IDS_UNDO_TRIM = 3240,
        IDS_UNDO_SPLIT_CROSSING = 3140,
        IDS_MINIMUM_LENGTH = 22480,
    };

    CWallTrimCommand(CDrawWnd* window, const std::string& name);

    void Start() override;
    void FirstPoint() override;
    void NextPoint() override;
    void Cancel() override;

    CWall* GetFirstWall() const { return m_first; }
    CWall* GetSecondWall() const { return m_second; }

private:
    // Splits the wall at the joint (a creation record for the new part); the new part, or null
    // when refused.
    CDrawObject* Split(CWall& wall, CNode& joint);
    void Extend(CWall& wall, CNode& joint, const POINT2D& crossing);

    CWall* m_first = nullptr;
    CWall* m_second = nullptr;
};

// The "TRIMINT" work on the window: asks for the minimum length, then splits every pair of
// crossing walls without children at their crossing, as one undo step.
void SplitCrossingWalls(CDrawWnd& window);
// The same with the minimum length given (no question asked).
void SplitCrossingWalls(CDrawWnd& window, double minimumLength);
