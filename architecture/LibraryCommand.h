#pragma once
// CLibraryCommand: places one library item from the library defaults. The item follows the
// pointer; Space steps it through the nine insertion points; the first click sets it down
// (on the slab under it, or on the slab of the hatch under it); Enter then lets the pointer
// turn it about its insertion point, a second Enter freezes the turn; the second click
// commits it as one undo step (in fast drawing mode the first click commits). An item that
// would leave the model limit, by its scales or where it is put, is refused. "LIBRARY
// SETTINGS" opens the library settings dialog first and then places like "LIBRARY".

#include "model/Command.h"

#include <memory>

class CLibraryObject;

class CLibraryCommand : public CCommand {
public:
    enum : int32_t {
        ID_LIBRARY = 12990,
        ID_LIBRARY_SETTINGS = 13000,
        CURSOR_LIBRARY = 24100,
        TOOLBAR_LIBRARY = 15121,
    };
    enum : int {
        IDS_PICK_POINT = 25270,
        IDS_BAD_LIBRARY = 25280,
        IDS_BEYOND_LIMIT = 20341,
    };
    // The pointer angle a placement's turning starts from: the item's own x axis then points
    // from its insertion point towards the pointer.
    static constexpr double kStartPointerAngle = 180.0;

    CLibraryCommand(CDrawWnd* window, const std::string& name);
    ~CLibraryCommand() override;

    void Start() override;
    void Update() override;
    void NextPoint() override;
    void OnKey(uint32_t ch) override;
    void Cancel() override;
    void DrawRubberBand() override;

    // The item being placed; null before Start, after the commit and when the library is
    // missing.
    CLibraryObject* GetObject() const { return m_object.get(); }
    bool IsRotating() const { return m_rotating; }
    int32_t GetInsertionMode() const { return m_insertionMode; }
    int32_t GetEnterCount() const { return m_enterCount; }

private:
    void EraseBand();
    void ShowBand();
    // The first click: parents, box, insertion point fixed; false (nothing done) where the
    // item would leave the model limit.
    bool SetDown();
    void Commit();
    void RefreshSlabHatches(CLibraryObject& object);
    void StepInsertionMode();

    std::unique_ptr<CLibraryObject> m_object;
    bool m_rotating = false;
    POINT2D m_storedInsertion{0.0, 0.0};
    int32_t m_insertionMode = 0;
    int32_t m_enterCount = 0;
    double m_previousAngle = kStartPointerAngle;
    POINT2D m_rotationEnd{0.0, 0.0};
};
