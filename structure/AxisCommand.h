#pragma once
// CAxisCommand: places one axis by two points. The first click starts a new axis, the
// mouse drags its end, the second click places it under the window's next axis name, which
// the user may then retype (up to three characters); the third click or Enter commits it as
// one undo step and advances the window's naming (unless the name was typed). In the fast
// drawing mode the second click commits. Before the first point, digits, "-" and "." go into
// the offset box of the context toolbar, and Enter (or the "Aks Ofset" button) places an axis
// parallel to the reference axis (the last selected axis, else the last one placed) at that
// distance. Space cycles the input mode (its cursor), remembered in the axis record.
// "AXIS SETTINGS" opens the axis settings sheet first and goes on as "AXIS".
//
// The story contour is entered with CContourCommand ("CONTOUR"): points until the first one
// is clicked again; at most 100 points.

#include "geometry/Records.h"
#include "model/Command.h"

#include <memory>
#include <string>
#include <vector>

class CAxis;

class CAxisCommand : public CCommand {
public:
    enum : int32_t {
        ID_AXIS = 12590,
        ID_AXIS_SETTINGS = 12580,
        ID_AXIS_OFFSET = 12670,
        ID_OFFSET_COMBO = 17030,
        TOOLBAR_AXIS = 15102,
        CURSOR_MODE_0 = 24190,
        CURSOR_MODE_1 = 24200,
        CURSOR_MODE_2 = 24210,
    };
    enum : int {
        IDS_FIRST_POINT = 21720,
        IDS_SAME_POINTS = 20330,
        IDS_OBJECT_NAME = 20940,
    };

    CAxisCommand(CDrawWnd* window, const std::string& name);
    ~CAxisCommand() override;

    void Start() override;
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;
    void OnKey(uint32_t ch) override;
    void Cancel() override;
    void DrawRubberBand() override;
    void OnBarCommand(int32_t commandId, int32_t code) override;

    // The offset step (Enter before the first point, or the "Aks Ofset" button).
    void OffsetAxis();

    CAxis* GetAxis() const { return m_axis.get(); }
    bool IsNameTyped() const { return m_nameTyped; }
    int GetInputMode() const { return m_inputMode; }

private:
    void Commit();
    void ShowNamePrompt();
    // The offset box's number becomes the window's offset distance unless it is 0 or beyond
    // the model limit (refused with a message when tell is set); false when beyond.
    bool TakeOffsetDistance(bool tell);
    void SetModeCursor();

    std::unique_ptr<CAxis> m_axis;
    bool m_nameTyped = false;
    int m_inputMode = 0;
    bool m_firstKey = true;
};

class CContourCommand : public CCommand {
public:
    enum : int32_t { ID_CONTOUR = 12660, CURSOR_CONTOUR = 24170 };
    enum : int { IDS_NEW_CONTOUR = 22710, IDS_SAME_POINTS = 20330 };
    static constexpr size_t kMaxPoints = 100;

    CContourCommand(CDrawWnd* window, const std::string& name);

    void Start() override;
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;
    void Cancel() override;
    void DrawRubberBand() override;
    void LocalUndo() override;

    const std::vector<POINT2D>& GetPoints() const { return m_points; }

private:
    void Commit(size_t count);

    std::vector<POINT2D> m_points;
};

// The contour of one story window becomes the box of its structural members (columns,
// beams and panels, tie beams, strip foundations with their footings, single footings, slab
// edges); the axis border follows and the window is regenerated. No undo step. A window
// without such members keeps its contour. Returns true when the contour changed.
bool CalculateContours(CDrawWnd& window);
// "CALCCONT": the routine for the window of every story, first to last.
void CalculateProjectContours(CDrawWnd& window);

// The axis settings sheet as the commands reach it (it lives in structure/dialogs/ and installs itself);
// for the defaults (no axis) or for one axis's name. True on OK; false when none is installed.
using AxisSettingsSheetRunner = bool (*)(CDrawWnd* window, std::string* axisName);
AxisSettingsSheetRunner SetAxisSettingsSheetRunner(AxisSettingsSheetRunner runner);
bool RunAxisSettingsSheet(CDrawWnd* window, std::string* axisName);
// The object edit of an axis: its fields go into the axis record, the sheet runs with its
// name, on OK the record comes back into the axis (and the name); the record is put back as
// it was afterwards when restore is set. True on OK.
bool EditAxisObject(CAxis& axis, bool restore);
