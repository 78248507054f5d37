#pragma once
// CStairCommand: places a stair ("STAIR", "STAIR SETTINGS"). A template is chosen first; the
// stair then follows the cursor with a reference node at the cursor (Space steps through the
// primary nodes, S mirrors it), a click fixes its insertion point, the stair turns towards the
// cursor and a second click puts it into the drawing as one undo step.

#include "drafting/PlacingCommand.h"

#include <memory>

class CStair;

class CStairCommand : public CPlacingCommand {
public:
    enum : int32_t {
        ID_STAIR = 13830,
        ID_STAIR_SETTINGS = 13840,
        CURSOR_STAIR = 24490,
        TOOLBAR_STAIR = 15101,
    };
    enum : int { IDS_INSERTION_POINT = 24580, IDS_ANGLE = 24590 };

    CStairCommand(CDrawWnd* window, const std::string& name);
    ~CStairCommand() override;

    void Start() override;
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;
    void OnKey(uint32_t ch) override;
    void Cancel() override;
    void DrawRubberBand() override;

    // 1 while the stair follows the cursor, 2 while it turns about its insertion point.
    int GetState() const { return m_pointCount == 0 ? 1 : 2; }
    // The stair being placed (null before a template was chosen and after the commit).
    const CStair* GetStair() const { return m_stair.get(); }
    int32_t GetReferenceCounter() const { return m_counter; }
    const POINT2D& GetReferenceOffset() const { return m_referenceOffset; }
    double GetAngle() const { return m_angle; }

private:
    void NextReferenceNode();
    void Mirror();
    void Commit();

    std::unique_ptr<CStair> m_stair;
    POINT2D m_lastCursor{0.0, 0.0};
    int32_t m_counter = 0;
    POINT2D m_referenceOffset{0.0, 0.0};
    double m_angle = 0.0;
};
