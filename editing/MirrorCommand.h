#pragma once
// CMirrorCommand: "MIRROR" makes mirrored copies of the selected drafting objects about a line
// given by two points, previewed while the second point follows the mouse. Texts stay
// readable. The drafting settings' delete-sources option (toolbar button) removes the
// sources in the same undo step.

#include "editing/CopyTransformCommand.h"

class CMirrorCommand : public CCopyTransformCommand {
public:
    enum : int32_t {
        ID_MIRROR = 13230,
        ID_DELETE_SOURCES = 14361,
        TOOLBAR_MIRROR = 15129,
        CURSOR_SELECT = 24450,
        CURSOR_POINT = 24100,
        CAPTION_MIRROR = 3560,
    };
    enum : int {
        IDS_SELECT = 22410,
        IDS_FIRST_POINT = 22420,
        IDS_SECOND_POINT = 22430,
        IDS_SAME_POINTS = 20330,
    };
    // The byte of the drafting settings that holds the delete-sources option.
    static constexpr size_t kDeleteSourcesField = 351;
    // A text at an angle strictly between these reads upside down.
    static constexpr double kUpsideDownFrom = 90.0000091;
    static constexpr double kUpsideDownTo = 269.9999729;

    CMirrorCommand(CDrawWnd* window, const std::string& name);

    void Start() override;
    void ObjectsSelected() override;
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;
    void OnBarCommand(int32_t commandId, int32_t code) override;

    static bool DeletesSources();
    static void SetDeletesSources(bool on);
    // The copy becomes the source mirrored about the line through a and b.
    static void MirrorCopy(const CDrawObject& source, CDrawObject& copy, const POINT2D& a, const POINT2D& b);

protected:
    void FinishCopy(const CDrawObject& source, CDrawObject& copy) override;

private:
    void RecomputeCopies();
};
