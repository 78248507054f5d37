#pragma once
// CStransCommand: turns structural slabs into ribbed ("STRANS NERVUR") or waffle ("STRANS
// CASETTE") slabs. Clicks pick the slabs (a slab that already has the target construction
// goes back to plain at once, as its own undo step); the right button ends the picking. Then
// each reference, one for ribs and two for a waffle, is given by clicking a beam or strip
// foundation (the face nearer to the slab's centre) or by two points of a direction. The
// picked slabs are converted together as one undo step.

#include "model/Command.h"

#include <memory>
#include <vector>

class CDrawObject;
class CSlab;

class CStransCommand : public CCommand {
public:
    enum : int32_t {
        ID_STRANS_RIBBED = 13580,
        ID_STRANS_WAFFLE = 13590,
        TOOLBAR_SLAB = 15123,
        CURSOR_POINT = 24040,
    };
    enum : int {
        IDS_UNDO_RIBBED = 3320,
        IDS_UNDO_WAFFLE = 3340,
        IDS_UNDO_BACK_TO_PLAIN = 4080,
        IDS_PICK_FOR_RIBBED = 21830,
        IDS_PICK_FOR_WAFFLE = 21840,
        IDS_FIRST_REFERENCE = 21850,
        IDS_RIB_DIRECTION = 21860,
        IDS_WAFFLE_DIRECTION = 21870,
        IDS_SECOND_REFERENCE = 21880,
        IDS_RIGHT_BUTTON_ENDS = 21890,
        IDS_NOT_STRUCTURAL = 21900,
    };

    CStransCommand(CDrawWnd* window, const std::string& name);
    ~CStransCommand() override;

    void Start() override;
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;
    void Cancel() override;
    bool OnRightButton() override;
    void DrawRubberBand() override;

    // Sets the slab's reference k (0 or 1) from the object: its nearer face, and its index
    // among the slab's parents when it is one. False when the object is neither a beam nor a
    // strip foundation.
    bool SetReference(CDrawObject* object, CSlab& slab);

    int32_t GetTarget() const { return m_target; }
    bool IsSelecting() const { return m_selecting; }
    int GetReferenceCount() const { return m_references; }
    bool IsLineMode() const { return m_lineMode; }
    const std::vector<CSlab*>& GetSlabs() const { return m_slabs; }

private:
    int ReferencesNeeded() const;
    void BackToPlain(CSlab& slab);
    void Convert(CSlab& slab);
    // Regenerates, follows the parents, finishes, refreshes the extents and draws.
    static void BringUpToDate(CSlab& slab);

    int32_t m_target = 1;
    bool m_selecting = false;
    std::vector<CSlab*> m_slabs;   // in the drawing; not owned
    int m_references = 0;
    bool m_lineMode = false;
    POINT2D m_lineStart{kPointNotGiven, kPointNotGiven};
    // Where the direction's line on the screen ends.
    POINT2D m_bandEnd{kPointNotGiven, kPointNotGiven};
    // The picked slabs as they were when the picking ended, for the undo record.
    std::vector<std::unique_ptr<CDrawObject>> m_copies;
};
