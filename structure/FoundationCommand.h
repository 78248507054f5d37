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

#include "model/Command.h"

#include <memory>
#include <vector>

class CStripFoundation;

class CFoundationCommand : public CCommand {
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
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;
    void OnKey(uint32_t ch) override;
    void Cancel() override;
    void DrawRubberBand() override;
    void LocalUndo() override;

    // The first Space step for an eccentricity: 0 gives the middle, the width flush upper,
    // half the width flush under, any other the mirror (the sheet's order of tests).
    static int32_t FirstStepOf(double delta, double width);

    // The foundation in progress; null between placements.
    CStripFoundation* GetFoundation() const { return m_foundation.get(); }
    bool IsChaining() const { return m_chaining; }
    bool IsNameTyped() const { return m_nameTyped; }
    int32_t GetStep() const { return m_step; }
    const std::vector<POINT2D>& GetChainPoints() const { return m_chainPoints; }

protected:
    // The object under a click serves only the object snaps.
    bool PicksAtClick() const override { return false; }

private:
    // The second click: false when the foundation keeps hanging.
    bool PlaceFoundation();
    void Commit();
    void EraseBand();
    void ShowBand();
    void StepEccentricity();
    void ExchangeProjections();
    // Draws the foundation with its labels in the background colour, so they disappear.
    void EraseLabels();

    std::unique_ptr<CStripFoundation> m_foundation;
    bool m_chaining = false;
    bool m_nameTyped = false;
    int32_t m_step = STEP_MIDDLE;
    std::vector<POINT2D> m_chainPoints;
};
