#pragma once
// CStredtCommand: the eight STREDT commands that edit placed stairs, one mode per option word:
// the editor sheet (PARAM), hiding a railing line (RAILING), a line's baluster count (BALC),
// dragging a primary or secondary node (DEFORM, DEFORM2) and taking every drag back
// (CANCELDEFORM, CANCELDEFORM2), and saving a stair as a template (SAVE). Each change is one
// undo step holding a copy of the stair as it was; the command keeps asking for the next stair
// until Esc.

#include "model/Command.h"

class CStair;
class CStairPrimaryNode;
class CStairRailingLine;
class CStairSecondaryNode;

class CStredtCommand : public CCommand {
public:
    enum Mode : int32_t {
        MODE_PARAM = 0,
        MODE_RAILING = 1,
        MODE_DEFORM = 2,
        MODE_CANCEL_DEFORM = 3,
        MODE_DEFORM2 = 4,
        MODE_CANCEL_DEFORM2 = 5,
        MODE_SAVE = 6,
        MODE_BALC = 7,
    };
    enum : int32_t {
        ID_PARAM = 13850,
        ID_RAILING = 13860,
        ID_BALC = 13870,
        ID_DEFORM = 13880,
        ID_SAVE = 13890,
        ID_CANCEL_DEFORM = 13900,
        ID_DEFORM2 = 13910,
        ID_CANCEL_DEFORM2 = 13920,
        CURSOR_RAILING = 24520,
        CURSOR_NODE = 24490,
        TOOLBAR_STAIR = 15101,
    };
    enum : int {
        IDS_PICK_PARAM = 24620,
        IDS_PICK_RAILING = 24690,
        IDS_PICK_NODE = 24700,
        IDS_PICK_CANCEL_DEFORM = 24710,
        IDS_PICK_SAVE = 24750,
        IDS_BALUSTER_COUNT = 24780,
        CAPTION_PARAM = 3920,
        CAPTION_DEFORM = 3940,
        CAPTION_CANCEL_DEFORM = 3960,
        CAPTION_DEFORM2 = 3980,
        CAPTION_CANCEL_DEFORM2 = 4000,
        CAPTION_RAILING = 4020,
        CAPTION_BALC = 4040,
    };
    // A railing line counts as picked within this many pick tolerances.
    static constexpr double kRailingPickFactor = 4.0;
    // The baluster count's text holds at most this many characters.
    static constexpr int kBalusterCountChars = 5;

    CStredtCommand(CDrawWnd* window, const std::string& name);
    ~CStredtCommand() override;

    void Start() override;
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;
    void Cancel() override;
    void DrawRubberBand() override;

    Mode GetMode() const { return m_mode; }
    // 1 while a node is dragged, else 0.
    int GetState() const { return m_pointCount; }
    const CStair* GetStair() const { return m_stair; }

    // The baluster count a typed text gives: its leading decimal number, 0 for text that is
    // none and for a negative number, at most the largest count.
    static int32_t ParseBalusterCount(const std::string& text);
    // The stair the point is nearest to, the first in set order among equals; null without one.
    static CStair* NearestStair(const CDrawWnd& window, const POINT2D& point);

private:
    CStair* PickStair() const;
    // The railing line nearest to the click among the railings of the nearest stair; null
    // when it lies beyond four pick tolerances.
    CStairRailingLine* PickRailingLine(CStair*& stair) const;
    // One undo step: the caption, the copy of the stair before the change, the caption.
    void PushEditStep(int32_t captionId, CStair& copyOf);
    static void RegenerateAndDraw(CStair& stair);
    void EraseBand();
    void ShowBand();

    void EditParameters();
    void ToggleRailingLine();
    void SetBalusterCount();
    void PickNode();
    void CancelDeformation(bool secondary);
    void SaveTemplate();
    void SetNodeDisplay(bool on);
    // The picked node's drag offsets (primary) or DX and DY (secondary).
    POINT2D GetNodeShift() const;
    void SetNodeShift(const POINT2D& shift);

    Mode m_mode = MODE_PARAM;
    CStair* m_stair = nullptr;
    CStairPrimaryNode* m_primary = nullptr;
    CStairSecondaryNode* m_secondary = nullptr;
    POINT2D m_savedShift{0.0, 0.0};
    POINT2D m_lastCursor{0.0, 0.0};
};
