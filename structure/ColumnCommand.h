#pragma once
// CColumnCommand: places columns. Rectangular columns hang at their joint by one of four
// anchors (the settings' offsets, the middle of the left side, the upper left corner, the
// centre); Enter switches turning on, and the mouse then turns them about the joint, snapping
// to the directions of the two objects whose crossing made it; Space flips them; the context
// toolbar's two combo boxes resize them. Circular columns take a centre and a radius point,
// polygon columns the current section file. The second click places the column, typed keys
// then edit its short name, and the third click or Enter commits it as one undo step (in the
// fast drawing mode the second click commits). "COLUMN SETTINGS" and "COLUMN PEDIT" open the
// column settings sheet and the polygon column dialog first.

#include "model/Command.h"

#include <memory>

class CColumn;

class CColumnCommand : public CCommand {
public:
    enum : int32_t {
        ID_COLUMN_RECT = 12820,
        ID_COLUMN_POLY = 12830,
        ID_COLUMN_CIRCLE = 12840,
        ID_COLUMN_LEFTMID = 12850,
        ID_COLUMN_LEFTTOP = 12860,
        ID_COLUMN_CENTER = 12870,
        ID_COLUMN_PEDIT = 12880,
        ID_COLUMN_SETTINGS = 12890,
        ID_WIDTH_COMBO = 17000,
        ID_DEPTH_COMBO = 17010,
        CURSOR_COLUMN = 24130,
        TOOLBAR_COLUMN = 15103,
    };
    enum : int {
        IDS_PICK_ORIGIN = 20400,
        IDS_PICK_CIRCLE_CENTRE = 22600,
        IDS_BAD_COLUMN = 20290,
        IDS_OBJECT_NAME = 20940,
    };
    enum : int32_t { ANCHOR_NONE = 0, ANCHOR_LEFTMID = 1, ANCHOR_LEFTTOP = 2, ANCHOR_CENTER = 3 };
    // Turning snaps to a crossing object's direction within this many degrees.
    static constexpr double kSnapDegrees = 15.0;

    CColumnCommand(CDrawWnd* window, const std::string& name);
    ~CColumnCommand() override;

    void Start() override;
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;
    void OnKey(uint32_t ch) override;
    void Cancel() override;
    void DrawRubberBand() override;
    void OnBarCommand(int32_t commandId, int32_t code) override;

    void RunSettings();
    void RunPolygonDialog();
    void SetWidth(double width);
    void SetDepth(double depth);
    // The second click: true when the column was placed.
    bool PlaceColumn();
    void NextCirclePoint();
    // A combo box of the context toolbar changed to the text.
    void OnComboText(int32_t commandId, const std::string& text);

    int32_t GetMode() const { return m_mode; }
    bool IsCircle() const { return m_circle; }
    int32_t GetAnchor() const { return m_anchor; }
    bool IsRotating() const { return m_rotate; }
    bool IsNameTyped() const { return m_nameTyped; }
    double GetRadius() const { return m_radius; }
    // The column being placed; null when none.
    CColumn* GetColumn() const { return m_column.get(); }

private:
    void Commit();
    void CommitCircle();
    void EraseBand();
    void ShowBand();
    void ApplyGrowthFlags();
    // Draws the column with its name in the background colour, so the name disappears.
    void EraseNameLabel();
    void ShowNamePrompt();
    // The setup every finished commit shares: rejoin, bring up to date, draw, one undo step.
    void FinishCommit(CColumn* column);
    void ResizeAxis(bool xAxis, double size);

    std::unique_ptr<CColumn> m_column;
    int32_t m_nodeId = 0;
    int32_t m_mode = 0;            // 0 rectangular, 1 circular or polygon
    bool m_circle = false;
    int32_t m_anchor = ANCHOR_NONE;
    bool m_rotate = false;
    bool m_placed = false;
    bool m_nameTyped = false;
    double m_radius = 0.0;
};
