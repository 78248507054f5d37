#pragma once
// The 3D page of the stair editor: the OpenGL preview, the buttons that move balusters, hide
// stringers and put both back, and the shift of the baluster being moved.

#include "widgets/ZelPropertyPage.h"

class CStairEditSheet;
class CStairGLPreview;

class CStair3DPage : public CZelPropertyPage {
    Q_OBJECT
public:
    enum : int {
        IDD = 181,
        IDC_MOVE_BALUSTER = 1036,
        IDC_HIDE_STRINGER = 1037,
        IDC_SHOW_STRINGERS = 1038,
        IDC_RESET_BALUSTERS = 1039,
        IDC_SHIFT = 1040,
        IDC_PREVIEW = 10180,
        IDS_RESET_BALUSTERS = 139,
        IDS_SHOW_STRINGERS = 140,
    };

    explicit CStair3DPage(CStairEditSheet& sheet);

    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    void OnOK() override;
    void OnCancel() override;

    // The faces changed elsewhere: the preview compiles them again and redraws.
    void InvalidatePreview();
    CStairGLPreview* Preview() const { return m_preview; }

private:
    // Every stringer shown again, or every baluster back at its computed place, after asking.
    void ShowAllStringers();
    void ResetBalusters();
    void RebuildFaces();

    CStairEditSheet& m_sheet;
    CStairGLPreview* m_preview = nullptr;
};
