#pragma once
// CFoundationCommand: places strip foundations by two points each, singly ("FOUNDATION") or
// as a chain in which each one starts where the last ended ("FOUNDATION MULTI");
// "FOUNDATION SETTINGS" opens the strip foundation sheet first and then places single ones.
// While a foundation hangs at its first point, Space steps its eccentricity (centred, flush
// under, flush upper; a user-defined one is mirrored) and S exchanges its two projections. The
// second click places it, typed keys then edit its short name, and a further click or Enter
// commits it (in the fast drawing mode the second click commits). A point that snapped onto
// an existing foundation splits it there; the foundation with the splits it caused is one undo
// step. A chain's local undo takes back the last foundation and goes on from its start.

#include "structure/MemberChainCommand.h"

class CStripFoundation;

class CFoundationCommand : public CMemberChainCommand<CStripFoundation> {
public:
    enum : int32_t {
        ID_FOUNDATION = 12680,
        ID_FOUNDATION_MULTI = 12690,
        ID_FOUNDATION_SETTINGS = 12700,
        CURSOR_FOUNDATION = 24250,
        TOOLBAR_FOUNDATION = 15108,
    };
    enum : int {
        IDS_FIRST_POINT = 20380,
        IDS_SECOND_POINT = 21610,
        IDS_SAME_POINTS = 20330,
        IDS_SAME_JOINTS = 24260,
        IDS_ALIGN_UPPER = 20350,
        IDS_ALIGN_MIDDLE = 20360,
        IDS_ALIGN_UNDER = 20370,
        IDS_ALIGN_USER = 57737,
    };
    // The Space key's states: what the next press makes of the eccentricity.
    enum : int32_t { STEP_MIRROR = 0, STEP_MIDDLE = 1, STEP_UPPER = 2, STEP_UNDER = 3 };

    CFoundationCommand(CDrawWnd* window, const std::string& name);
    ~CFoundationCommand() override;

    void Start() override;

    // The first Space step for an eccentricity: 0 gives the middle, the width flush upper,
    // half the width flush under, any other the mirror (the sheet's order of tests).
    static int32_t FirstStepOf(double delta, double width);

    // The foundation in progress; null between placements.
    CStripFoundation* GetFoundation() const { return GetMember(); }
    int32_t GetStep() const { return m_step; }

protected:
    std::unique_ptr<CStripFoundation> NewMember() override;
    void MemberStarted() override;
    void ApplyDrawnPlacement(CStripFoundation& foundation) override;
    void FinishPlacing(CStripFoundation& foundation) override;
    int NamingCounter() const override;
    int32_t SplitType() const override;
    void KeepForNextMember(const CStripFoundation& foundation) override;
    bool OnHangingKey(uint32_t ch) override;

private:
    void StepEccentricity();
    void ExchangeProjections();

    int32_t m_step = STEP_MIDDLE;
};
