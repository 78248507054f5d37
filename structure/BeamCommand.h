#pragma once
// CBeamCommand: places beams, tie beams and shear-wall panels by two points each, singly or
// as a chain in which each member starts where the last one ended. While a member hangs at
// its first point, Space cycles how it lies against the drawn line (middle, bottom, top; a
// user-defined offset is mirrored). The second click places it, typed keys then edit its
// short name, and a further click or Enter commits it (in the fast drawing mode the second
// click commits). A point that snapped onto an existing beam or panel splits it there; the
// member with the splits it caused is one undo step. A chain's local undo takes back the last
// member and goes on from its start. The option words "SETTINGS", "CSETTINGS" and
// "PSETTINGS" open the beam, tie-beam and panel settings sheets first.

#include "structure/MemberChainCommand.h"

class CBeam;

class CBeamCommand : public CMemberChainCommand<CBeam> {
public:
    enum : int32_t {
        ID_BEAM = 12900,
        ID_BEAM_MULTI = 12910,
        ID_BEAM_SETTINGS = 12920,
        ID_PANEL = 13810,
        ID_PANEL_SETTINGS = 13820,
        // Tie beams have no placing command: these ids make none.
        ID_TIE_BEAM = 14170,
        ID_TIE_BEAM_SETTINGS = 14180,
        CURSOR_BEAM = 24120,
        TOOLBAR_BEAM = 15125,
    };
    enum : int {
        IDS_SAME_POINTS = 20330,
        IDS_ALIGN_TOP = 20350,
        IDS_ALIGN_MIDDLE = 20360,
        IDS_ALIGN_BOTTOM = 20370,
        IDS_ALIGN_USER = 57737,
        IDS_BEAM_FIRST_POINT = 21740,
        IDS_BEAM_SECOND_POINT = 21750,
        IDS_PANEL_FIRST_POINT = 22000,
        IDS_PANEL_SECOND_POINT = 22010,
        IDS_ELEVATED_BEAM = 24160,
        IDS_SAME_JOINTS = 24260,
        IDS_OBJECT_NAME = 20940,
    };
    // How the member lies against the drawn line (the Space key's states).
    enum : int32_t { ALIGN_USER = 0, ALIGN_TOP = 1, ALIGN_BOTTOM = 2, ALIGN_MIDDLE = 3 };

    CBeamCommand(CDrawWnd* window, const std::string& name);
    ~CBeamCommand() override;

    void Start() override;

    // The sheet openers: each runs its sheet for the defaults and goes on as the placing
    // command that Enter in the idle command repeats.
    void RunBeamSettings();
    void RunTieBeamSettings();
    void RunPanelSettings();

    // The alignment an offset describes for a width, tested in the sheet's order.
    static int32_t AlignmentOf(double offset, double width);

    int32_t GetMemberKind() const { return m_objectKind; }
    int32_t GetConstructorType() const { return m_constructorType; }
    int32_t GetSubtype() const { return m_subtype; }
    int32_t GetAlignment() const { return m_alignment; }

protected:
    std::unique_ptr<CBeam> NewMember() override;
    void MemberStarted() override;
    void ApplyDrawnPlacement(CBeam& member) override;
    void FinishPlacing(CBeam& member) override;
    int NamingCounter() const override;
    int32_t SplitType() const override;
    void PrepareCommit(CBeam& member) override;
    void KeepForNextMember(const CBeam& member) override;
    bool OnHangingKey(uint32_t ch) override;

private:
    void StepAlignment();

    int32_t m_constructorType = 0;
    int32_t m_subtype = 5;
    int32_t m_alignment = ALIGN_TOP;
};
