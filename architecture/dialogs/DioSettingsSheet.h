#pragma once
// The door/window settings sheet "Kapı/Pencere Ayarları": the types page (a tree of the
// shipped ".DIO" files with plan and 3D previews, the chosen type's parameters, its section
// flag and the name or number of the next door), the placement and materials page (size,
// position on the wall, the first six materials of the type) and the dimensioning page (the
// size annotation). Everything but the type goes into the door/window record of the
// settings; Cancel puts the whole settings block back as it was.
//
// A type the user changed (a parameter, a material, the section flag) is written into the
// user's own DIO folder under its name, through a temporary file, before another type is
// chosen and on OK; an unchanged type is never written, the shipped folder never.

#include "widgets/ZelPropertyPage.h"
#include "widgets/ZelPropertySheet.h"
#include "architecture/DoorWindowType.h"

#include <QAbstractButton>

#include <array>
#include <memory>
#include <string>
#include <vector>

class CDrawWnd;
class CDoorWindowSettingsSheet;
class CFolderTree;
class CGLPreviewButton;
class CGridListCtrl;

// The upper preview of the types page: the type's plan lines, scaled into the control.
class CDioPlanPreview : public QAbstractButton {
    Q_OBJECT
public:
    explicit CDioPlanPreview(QWidget* parent = nullptr);
    void SetType(CDoorWindowType* type);
    CDoorWindowType* GetType() const { return m_type; }
    QSize sizeHint() const override { return QSize(160, 120); }
    // The plan lines as the control draws them in a client area of the size, in pixels.
    static std::vector<QLine> PreviewLines(CDoorWindowType& type, int width, int height);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CDoorWindowType* m_type = nullptr;
};

class CDioTypesPage : public CZelPropertyPage {
    Q_OBJECT
public:
    enum {
        IDD = 159,
        IDC_TREE = 10560,
        IDC_PLAN = 10570,
        IDC_PREVIEW = 10580,
        IDC_GRID = 10740,
        IDC_SECTION_3D = 1032,
        IDC_NAME = 1034,
        IDC_NAME_LABEL = 10050,
        IDC_DESCRIPTION = 39,
    };
    enum { IDS_TREE_ROOT = 85, ICON_FOLDER = 2003, ICON_FILE = 2004 };

    explicit CDioTypesPage(CDoorWindowSettingsSheet& sheet);
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool OnCommand(int id, int code) override;
    int OnCellInfo(CCellInfo& info) override;

    CFolderTree* Tree() const { return m_tree; }
    CGridListCtrl* Grid() const;
    CDioPlanPreview* PlanPreview() const { return m_plan; }
    CGLPreviewButton* Preview() const { return m_preview; }
    // Refills the grid, the section flag and the description from the sheet's type.
    void ShowType();

private:
    void SaveTreeState();

    CDoorWindowSettingsSheet& m_sheet;
    CFolderTree* m_tree = nullptr;
    CDioPlanPreview* m_plan = nullptr;
    CGLPreviewButton* m_preview = nullptr;
    bool m_filling = false;
};

class CDioPlacementPage : public CZelPropertyPage {
    Q_OBJECT
public:
    enum {
        IDD = 160,
        IDC_DISTANCE = 10700,
        IDC_WIDTH = 10710,
        IDC_HEIGHT = 10720,
        IDC_THICKNESS = 10721,
        IDC_DELTA = 10722,
        IDC_ELEVATION = 10730,
        IDC_FROM_WALL = 1041,
        IDC_UPPER = 1035,
        IDC_AXIS = 1037,
        IDC_LOWER = 1038,
        IDC_MATERIAL = 10750,   // + 10 k: the name, + 1 its colour, + 2 its texture
        IDC_DESIGN_WIDTH = 10810,
        IDC_DESIGN_HEIGHT = 10820,
        IDC_DESIGN_DEPTH = 10811,
        IDC_REFERENCE_GROUP = 10001,
        IDC_MATERIAL_GROUP = 10002,
    };
    static constexpr int kSlots = 6;

    explicit CDioPlacementPage(CDoorWindowSettingsSheet& sheet);
    bool OnInitDialog() override;
    void OnOK() override;
    // The slots from the type's first six materials; the others say "Mevcut Değil".
    void FillMaterials(const CDoorWindowType* type);
    // The design size in the statics and in the width, height and thickness edits.
    void ShowDesignSize(const CDoorWindowType& type, bool intoEdits);
    // Copies the slots back into the type's materials; true when anything changed.
    bool StoreMaterials(CDoorWindowType& type) const;

private:
    CDoorWindowSettingsSheet& m_sheet;
};

class CDioDimensionPage : public CZelPropertyPage {
    Q_OBJECT
public:
    enum {
        IDD = 161,
        IDC_LEADER_BACK = 10680,
        IDC_LEADER_LENGTH = 10600,
        IDC_CIRCLE = 10610,
        IDC_SIZE_GAP = 10660,
        IDC_LETTER_HEIGHT = 10670,
        IDC_TEXT_OFFSET = 10690,
        IDC_COLOUR = 10620,
        IDC_ON = 10590,
        PIC_ANNOTATION = 13120,
        IDC_FONT = 10630,
        IDC_ABOVE = 10650,
        IDC_BELOW = 10640,
        IDC_SIDE_GROUP = 10001,
        IDC_FONT_GROUP = 10002,
    };
    CDioDimensionPage();
    bool OnInitDialog() override;
    void OnOK() override;
};

class CDoorWindowSettingsSheet : public CZelPropertySheet {
    Q_OBJECT
public:
    enum { IDS_CAPTION = 84, IDS_CANNOT_WRITE = 20141 };
    static constexpr int kLastPageSlot = 11;

    // For the defaults (no object name) or for one door whose name field is given.
    CDoorWindowSettingsSheet(CDrawWnd* window, std::string* objectName, QWidget* parent = nullptr);
    ~CDoorWindowSettingsSheet() override;

    CDioTypesPage& Types() { return *m_types; }
    CDioPlacementPage& Placement() { return *m_placement; }
    CDioDimensionPage& Dimensioning() { return *m_dimensioning; }
    CDrawWnd* Window() const { return m_window; }
    std::string* ObjectName() const { return m_objectName; }

    CDoorWindowType* GetType() const { return m_type.get(); }
    // The chosen type's name under the DIO folder ("" when none is held).
    const std::string& GetTypeName() const { return m_typeName; }
    // Another type chosen (by its name under the DIO folder): the held one is saved when it
    // changed, the new one loaded; a name that does not load keeps the old type shown and
    // leaves the sheet without a name. True when the new type loaded.
    bool ChooseType(const std::string& name);
    // Writes the held type when it changed (a parameter, a material slot, the section flag)
    // into the user's DIO folder; false (after message 20141) when that failed.
    bool SaveCurrentType();
    // A parameter value typed into the grid.
    void SetParameter(const std::string& name, double value);
    void SetOk() { m_ok = true; }
    // What the sheet does when it closes: the type saved after OK, the settings restored
    // otherwise.
    void Finish();

private:
    CDrawWnd* m_window;
    std::string* m_objectName;
    std::unique_ptr<CDioTypesPage> m_types;
    std::unique_ptr<CDioPlacementPage> m_placement;
    std::unique_ptr<CDioDimensionPage> m_dimensioning;
    std::unique_ptr<CDoorWindowType> m_type;
    std::string m_typeName;
    bool m_typeChanged = false;
    bool m_ok = false;
    bool m_finished = false;
    std::vector<uint8_t> m_savedSettings;
};

// The tree's state kept for the rest of the run: expanded item names and scroll positions.
struct DIO_TREE_STATE {
    std::vector<std::string> expanded;
    int horizontal = 0;
    int vertical = 0;
    bool saved = false;
};
DIO_TREE_STATE& DioTreeState();

// Runs the sheet for the defaults; true on OK.
bool RunDioSettingsSheetDlg(CDrawWnd* window);
