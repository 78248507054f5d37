#pragma once
// CPasteCommand: "PASTE" places clones of the clipboard's objects at a clicked point (or, with
// "Yapıştırırken Koordinat Al" off, with the copy's base point at the drawing origin), in one
// undo step; the clipboard stays for the next paste. "PASTE FILE" first reads a block file into
// the clipboard; "PASTE CONTOUR" makes the clipboard contour the window's story contour.

#include "editing/CopyPlacement.h"
#include "editing/EditingCommand.h"

#include <vector>

class CPasteCommand : public CEditingCommand {
public:
    enum : int32_t { ID_PASTE_CONTOUR = 12520, ID_PASTE = 12540, ID_PASTE_FILE = 12550 };
    enum : int {
        IDS_ONLY_STORY_WINDOWS = 20230,
        IDS_NOTHING_COPIED = 20240,
        IDS_ARE_YOU_SURE = 20210,
        IDS_OFFSET_POINT = 20510,
        IDS_UNDO_PASTE = 3220,
        CURSOR_POINT = 24100,
    };

    CPasteCommand(CDrawWnd* window, const std::string& name);
    ~CPasteCommand() override;

    void Start() override;
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;
    void Cancel() override;

    // The offset the clipboard's objects were moved by while following the cursor.
    const POINT2D& GetOffset() const { return m_offset; }
    const std::vector<POINT2D>& GetContourCopy() const { return m_contourCopy; }

private:
    // Every clipboard object follows the cursor by the increment since the last point.
    void FollowCursor();
    void CommitObjects();
    void CommitContour();
    void DrawObjectBands() override;

    bool m_contourMode = false;
    CCopyPlacement m_placement;
    POINT2D m_lastPoint{0.0, 0.0};
    POINT2D m_offset{0.0, 0.0};
    std::vector<POINT2D> m_contourCopy;
};
