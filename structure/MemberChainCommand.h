#pragma once
// CMemberChainCommand: the two-point placing steps that beams and strip foundations share.
// The first click hangs a new member at its point, the second places it, typed keys then
// edit its short name, and a further click or Enter commits it together with the splits of
// the members its points snapped onto (one undo step). Chaining starts the next member at
// the last one's end; the chain's local undo takes back the last member and goes on from its
// start. What differs per member type (making one, drawing it, finishing its placement,
// counters and the keys while it hangs) the derived command supplies.

#include "model/Command.h"

#include <memory>
#include <vector>

template <class MEMBER>
class CMemberChainCommand : public CCommand {
public:
    CMemberChainCommand(CDrawWnd* window, const std::string& name);
    ~CMemberChainCommand() override;

    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;
    void OnKey(uint32_t ch) override;
    void Cancel() override;
    void DrawRubberBand() override;
    void LocalUndo() override;

    // The member in progress; null between placements.
    MEMBER* GetMember() const { return m_member.get(); }
    bool IsChaining() const { return m_chaining; }
    bool IsNameTyped() const { return m_nameTyped; }
    const std::vector<POINT2D>& GetChainPoints() const { return m_chainPoints; }

protected:
    // The object under a click serves only the object snaps.
    bool PicksAtClick() const override { return false; }

    // A new member for the first click; null when the command places none.
    virtual std::unique_ptr<MEMBER> NewMember() = 0;
    // The member hangs at its first point (m_member set).
    virtual void MemberStarted() = 0;
    // Brings the hanging member's drawn placement onto its body before the band is drawn.
    virtual void ApplyDrawnPlacement(MEMBER& member) = 0;
    // The second click was accepted: orients and draws the placed member.
    virtual void FinishPlacing(MEMBER& member) = 0;
    // The naming counter a member placed without a typed name advances.
    virtual int NamingCounter() const = 0;
    // The type of the snapped members the commit splits.
    virtual int32_t SplitType() const = 0;
    // The committed member, added and freed at offset ends, before it joins.
    virtual void PrepareCommit(MEMBER& /*member*/) {}
    // Keeps what the next member of a chain starts with.
    virtual void KeepForNextMember(const MEMBER& member) = 0;
    // A key while the member hangs at its first point; false passes it on.
    virtual bool OnHangingKey(uint32_t ch) = 0;

    void EraseBand();
    void ShowBand();

    std::unique_ptr<MEMBER> m_member;
    bool m_chaining = false;
    bool m_nameTyped = false;
    std::vector<POINT2D> m_chainPoints;

private:
    // The second click: false when the member keeps hanging.
    bool PlaceMember();
    void Commit();
    // Draws the member with its labels in the background colour, so they disappear.
    void EraseLabels();
};

class CBeam;
class CStripFoundation;
extern template class CMemberChainCommand<CBeam>;
extern template class CMemberChainCommand<CStripFoundation>;
