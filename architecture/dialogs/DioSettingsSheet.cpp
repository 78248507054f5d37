/*
 * Runs the settings sheet for doors and windows, with pages for types, for placement and
 * materials, and for dimensioning. The pages read and write one record of defaults in the
 * settings, while the sheet owns the loaded type and its edits. A choice in the tree goes to
 * ChooseType, which saves the edits of the old type, loads the new one and shows it on the pages;
 * grid edits come back through SetParameter. The sheet copies the settings when it is built, and
 * Finish either saves the edited type or puts that copy back, so the types page must have called
 * SetOk before Finish runs.
 */
#include "architecture/dialogs/DioSettingsSheet.h"

#include "widgets/DialogKitHost.h"
#include "widgets/ColorButton.h"
#include "widgets/DialogPictures.h"
#include "widgets/FolderTree.h"
#include "widgets/GridListCtrl.h"
#include "widgets/PushButton.h"
#include "widgets/RunModal.h"
#include "widgets/TextureButton.h"
#include "architecture/DioDialogs.h"
#include "architecture/DioFolder.h"
#include "architecture/DoorWindow.h"
#include "architecture/dialogs/GLPreviewButton.h"
#include "model/DrawWnd.h"
#include "model/SafeFileSave.h"
#include "model/Settings.h"
#include "utilities/MessageBoxes.h"

#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

// On the placement page width, height and thickness take the set without the minus sign; distance,
// delta and elevation take the signed one.
constexpr const char* kPositive = "0123456789.";
constexpr const char* kSigned = "0123456789.-";
constexpr const char* kNoMaterial = "Mevcut Değil";
constexpr int32_t kNoMaterialColour = 500;

using T = CDioTypesPage;
using P = CDioPlacementPage;
using D = CDioDimensionPage;

// The Custom rows only reserve an id and a size: OnInitDialog creates the tree, the plan and the
// preview and puts them in place by id. An id of -1 is for labels that the code does not address.
const DLG_ITEM kTypesItems[] = {
    {T::IDC_TREE, DlgKind::Custom, nullptr, 0, 0, nullptr, 220, 260},
    {T::IDC_PLAN, DlgKind::Custom, nullptr, 0, 0, nullptr, 160, 120},
    {T::IDC_PREVIEW, DlgKind::Custom, nullptr, 0, 0, nullptr, 160, 120},
    {T::IDC_GRID, DlgKind::Grid, nullptr, 0, 0, nullptr, 220, 120},
    {T::IDC_SECTION_3D, DlgKind::Check, "&3Boyutlu kesit+görünüş"},
    {-1, DlgKind::Static, "&Kapı/pencere adı :"},
    {T::IDC_NAME, DlgKind::Edit},
    {T::IDC_NAME_LABEL, DlgKind::Static, "K/P"},
    {-1, DlgKind::Static, "Tanımlama :"},
    {T::IDC_DESCRIPTION, DlgKind::Static, "", 0, 0, nullptr, 0, 0, DLGF_WRAP},
};

// MATERIAL_SLOT gives slot k the ids IDC_MATERIAL + 10 * k for the name, one more for the colour
// and two more for the texture; slot 2 has +20, +21 and +22. OnInitDialog, FillMaterials and
// StoreMaterials compute the same ids, so the step of 10 and the number of slots have to change
// together with them.
const DLG_ITEM kPlacementItems[] = {
    {-1, DlgKind::Static, "(Duvar ucundan uzaklık)"},
    {P::IDC_DISTANCE, DlgKind::Edit, nullptr, 0, 0, kSigned},
    {-1, DlgKind::Static, "(Genişlik) Dizayn :"},
    {P::IDC_DESIGN_WIDTH, DlgKind::Static, ""},
    {P::IDC_WIDTH, DlgKind::Edit, nullptr, 0, 0, kPositive},
    {-1, DlgKind::Static, "(Yükseklik) Dizayn :"},
    {P::IDC_DESIGN_HEIGHT, DlgKind::Static, ""},
    {P::IDC_HEIGHT, DlgKind::Edit, nullptr, 0, 0, kPositive},
    {-1, DlgKind::Static, "&Kalınlık :"},
    {P::IDC_DESIGN_DEPTH, DlgKind::Static, ""},
    {P::IDC_THICKNESS, DlgKind::Edit, nullptr, 0, 0, kPositive},
    {-1, DlgKind::Static, "De&lta :"},
    {P::IDC_DELTA, DlgKind::Edit, nullptr, 0, 0, kSigned},
    {-1, DlgKind::Static, "(Kot)"},
    {P::IDC_ELEVATION, DlgKind::Edit, nullptr, 0, 0, kSigned},
    {P::IDC_FROM_WALL, DlgKind::Check, "Kalınlık d&uvar kalınlığına eşit"},
    {P::IDC_REFERENCE_GROUP, DlgKind::Group, "Uzaklık"},
    {P::IDC_UPPER, DlgKind::Radio, "Duvarın &üstüne göre uzaklık hesapla", 0, P::IDC_REFERENCE_GROUP},
    {P::IDC_AXIS, DlgKind::Radio, "&Duvarın aksına göre uzaklık hesapla", 0, P::IDC_REFERENCE_GROUP},
    {P::IDC_LOWER, DlgKind::Radio, "Duvarın &altına göre uzaklık hesapla", 0, P::IDC_REFERENCE_GROUP},
    {P::IDC_MATERIAL_GROUP, DlgKind::Group, "Materyaller"},
#define MATERIAL_SLOT(k)                                                                     \
    {P::IDC_MATERIAL + 10 * (k), DlgKind::Static, "", 0, P::IDC_MATERIAL_GROUP},             \
        {P::IDC_MATERIAL + 10 * (k) + 1, DlgKind::ColorButton, nullptr, 0, P::IDC_MATERIAL_GROUP}, \
        {P::IDC_MATERIAL + 10 * (k) + 2, DlgKind::Custom, nullptr, 0, P::IDC_MATERIAL_GROUP, nullptr, 48, 32}
    MATERIAL_SLOT(0), MATERIAL_SLOT(1), MATERIAL_SLOT(2),
    MATERIAL_SLOT(3), MATERIAL_SLOT(4), MATERIAL_SLOT(5),
#undef MATERIAL_SLOT
};

// The captions A to F belong to the letters in the picture that OnInitDialog loads into
// PIC_ANNOTATION.
const DLG_ITEM kDimensionItems[] = {
    {D::IDC_ON, DlgKind::Check, "&Ölçülendirme Var"},
    {D::PIC_ANNOTATION, DlgKind::Static, "ölçülendirme ölçüleri A-F", 0, 0, nullptr, 0, 0, DLGF_OWNROW},
    {-1, DlgKind::Static, "A :"},
    {D::IDC_LEADER_BACK, DlgKind::Edit, nullptr, 0, 0, kSigned},
    {-1, DlgKind::Static, "B :"},
    {D::IDC_LEADER_LENGTH, DlgKind::Edit, nullptr, 0, 0, kSigned},
    {-1, DlgKind::Static, "C :"},
    {D::IDC_CIRCLE, DlgKind::Edit, nullptr, 0, 0, kSigned},
    {-1, DlgKind::Static, "D :"},
    {D::IDC_SIZE_GAP, DlgKind::Edit, nullptr, 0, 0, kSigned},
    {-1, DlgKind::Static, "E :"},
    {D::IDC_LETTER_HEIGHT, DlgKind::Edit, nullptr, 0, 0, kSigned},
    {-1, DlgKind::Static, "F :"},
    {D::IDC_TEXT_OFFSET, DlgKind::Edit, nullptr, 0, 0, kSigned},
    {-1, DlgKind::Static, "Ölçülendirme rengi :"},
    {D::IDC_COLOUR, DlgKind::ColorButton},
    {D::IDC_FONT_GROUP, DlgKind::Group, "Font :"},
    {D::IDC_FONT, DlgKind::FontButton, nullptr, 0, D::IDC_FONT_GROUP},
    {D::IDC_SIDE_GROUP, DlgKind::Group, "Ölçülendirme Yönü"},
    {D::IDC_ABOVE, DlgKind::Radio, "Üst", 0, D::IDC_SIDE_GROUP},
    {D::IDC_BELOW, DlgKind::Radio, "Alt", 0, D::IDC_SIDE_GROUP},
};

// The pages set fields on the returned record and do not hand it back, so a write reaches the
// settings directly. That is why leaving the sheet without OK has to restore a saved copy.
CRawRecord Record() { return TheSettings().Record(DIO_DEFAULTS); }

// The comma expression installs the runner during static initialization and then yields true; the
// sheet's constructor names the constant so that it counts as used.
const bool g_installed = (SetDioSettingsSheetRunner(&RunDioSettingsSheetDlg), true);

// Starts from 0.0, which is the result when the field yields no number.
double ReadDouble(const CDlgItemHost& host, int id)
{
    double value = 0.0;
    host.GetDlgItemDouble(id, &value);
    return value;
}

// The name under its DIO folder of a file the tree shows.
std::string TypeNameOfFile(const std::string& file)
{
    // The slash keeps a folder whose name merely begins alike from matching. With the root /u/dio
    // the file /u/dio/kapi/a.DIO loses its first 7 characters and becomes kapi/a.DIO, so
    // subfolders stay part of the type name.
    for (const std::string& root : {GetUserDioFolder(), GetShippedDioFolder()}) {
        const std::string folder = root + "/";
        if (file.compare(0, folder.size(), folder) == 0)
            return file.substr(folder.size());
    }
    return DioTypeNameOfPath(file);
}

} // namespace

// Static, so the state outlives the sheet and the next one opens its tree as this one left it.
DIO_TREE_STATE& DioTreeState()
{
    static DIO_TREE_STATE state;
    return state;
}

// ---------------------------------------------------------------------------------------------
// The plan preview

CDioPlanPreview::CDioPlanPreview(QWidget* parent) : QAbstractButton(parent) {}

// Keeps a bare pointer to a type that the sheet owns, so the sheet has to hand over the new type
// whenever it replaces the old one.
void CDioPlanPreview::SetType(CDoorWindowType* type)
{
    m_type = type;
    update();
}

// Builds the type at its design size first, so the call changes the type's geometry and does not
// merely read it. The plan is then scaled to fit, centred and turned upside down, because widget
// rows count downward.
std::vector<QLine> CDioPlanPreview::PreviewLines(CDoorWindowType& type, int w, int h)
{
    std::vector<QLine> lines;
    type.Build(type.GetDesignWidth(), type.GetDesignHeight(), type.GetDesignDepth());
    BOX2D box;
    type.GetPlanExtents(box);
    const double bw = box.xmax - box.xmin, bh = box.ymax - box.ymin;
    // Only a box without extent in both directions is given up; a single straight line still has
    // one. Written with the negation, the test also catches values that are not numbers.
    if (!(bw > 1e-7) && !(bh > 1e-7))
        return lines;
    // A direction without extent counts as 1e300 and so does not limit the scale. A box of 100 by
    // 20 in an area of 160 by 120 gives the smaller of 1.6 and 6, times 0.95, which is 1.52.
    const double s = 0.95 * std::min(bw > 1e-7 ? w / bw : 1e300, bh > 1e-7 ? h / bh : 1e300);
    const double cx = (box.xmin + box.xmax) / 2.0, cy = (box.ymin + box.ymax) / 2.0;
    // For that box centred on the origin ox is 80 + 3 = 83 and oy is 60 + 3 = 63. The plan point
    // (0, 10) then lands at x 83 and y 120 - 15.2 - 63 = 41.8, cut to 41.
    const double ox = std::floor(w / 2.0) - s * cx + 3.0;
    const double oy = std::floor(h / 2.0) - s * cy + 3.0;
    for (const TAGGED_SEGMENT2D& line : type.GetPlanLines())
        lines.emplace_back(int(s * line.segment.start.x + ox), int(h - s * line.segment.start.y - oy),
                           int(s * line.segment.end.x + ox), int(h - s * line.segment.end.y - oy));
    return lines;
}

void CDioPlanPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width(), h = height();
    painter.setClipRect(rect());
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QPen(QColor(40, 40, 40), 1));
    // The lines are worked out anew at each paint, so after a parameter change a repaint is enough
    // to show the new plan.
    if (m_type)
        for (const QLine& line : PreviewLines(*m_type, w, h))
            painter.drawLine(line);
    // The frame comes last so that it lies over plan lines that reach the edge.
    painter.setPen(QPen(Qt::black, 2));
    painter.drawPolyline(QPolygon({QPoint(1, 1), QPoint(1, h - 1), QPoint(w - 1, h - 1),
                                   QPoint(w - 1, 1), QPoint(1, 1)}));
}

// ---------------------------------------------------------------------------------------------
// Page 1: types

CDioTypesPage::CDioTypesPage(CDoorWindowSettingsSheet& sheet)
    : CZelPropertyPage(IDD, kTypesItems, "Kapı/Pencere Tipleri"), m_sheet(sheet)
{
}

CGridListCtrl* CDioTypesPage::Grid() const
{
    return Item<CGridListCtrl>(IDC_GRID);
}

// The controls are put in place, the tree is filled and its old state restored before a type is
// chosen, because ChooseType leads to ShowType, which fills the plan, the preview and the grid.
bool CDioTypesPage::OnInitDialog()
{
    CZelPropertyPage::OnInitDialog();
    if (CGridListCtrl* grid = Grid()) {
        grid->InsertColumnRelativeText("Parametre", 0.7, true, 0, 0);
        grid->InsertColumnRelativeText("Değer", 0.3, false, 0, 0);
    }
    m_plan = new CDioPlanPreview(this);
    SubclassDlgItemHelper(m_plan, this, IDC_PLAN);
    m_preview = new CGLPreviewButton(ApplicationPreviewCamera(PREVIEW_DOOR_WINDOW), this);
    SubclassDlgItemHelper(m_preview, this, IDC_PREVIEW);

    m_tree = new CFolderTree(this);
    SubclassDlgItemHelper(m_tree, this, IDC_TREE);
    m_tree->CreateImageList(16, 16, 2, ICON_FOLDER);
    m_tree->AddIcon(ICON_FOLDER);
    m_tree->AddIcon(ICON_FILE);
    m_tree->AttachImageList();
    // The user's own types join the shipped ones; a user type of a shipped name stands for it,
    // as it does when a type is looked up by name.
    QTreeWidgetItem* root =
        m_tree->FillFromPath(GetShippedDioFolder(), ".DIO", IDS_TREE_ROOT, ICON_FOLDER, ICON_FILE);
    m_tree->MergeFromPath(root, GetUserDioFolder(), ".DIO", ICON_FOLDER, ICON_FILE);
    const DIO_TREE_STATE& state = DioTreeState();
    if (state.saved) {
        std::vector<std::string> paths;
        // The state holds type names and each is looked up again, so a type that has since got a
        // copy in the user's folder is found there. A name without a file is left out.
        for (const std::string& name : state.expanded)
            if (const std::string file = FindDioTypeFile(name); !file.empty())
                paths.push_back(file);
        m_tree->EnsureVisiblePaths(paths);
        m_tree->horizontalScrollBar()->setValue(state.horizontal);
        m_tree->verticalScrollBar()->setValue(state.vertical);
    } else {
        m_tree->ExpandRoot();
    }
    QObject::connect(m_tree, &QTreeWidget::currentItemChanged, this,
                     [this](QTreeWidgetItem* item, QTreeWidgetItem*) {
                         // A selection made by the code, or an empty one, must not load a type.
                         if (m_filling || !item)
                             return;
                         if (const std::string* path = m_tree->GetItemPath(item))
                             m_sheet.ChooseType(TypeNameOfFile(*path));
                     });

    const std::string name =
        DioTypeNameOfPath(Record().GetText(DioField::TypePath, DioField::TypePathSize));
    // Keeps the selection made here from reaching ChooseType through the signal. The direct call
    // below loads the type once, and it also runs when the stored name is not valid and nothing
    // was selected.
    m_filling = true;
    if (IsValidDioTypeName(name))
        m_tree->SelectPath(FindDioTypeFile(name));
    m_filling = false;
    m_sheet.ChooseType(name);

    // Given an object name, the sheet edits that name; otherwise the field shows the window's
    // naming counter. OnOK makes the same choice when it stores the field, so the two must agree.
    if (std::string* objectName = m_sheet.ObjectName()) {
        SetDlgItemText(IDC_NAME_LABEL, "");
        SetDlgItemText(IDC_NAME, *objectName);
    } else if (m_sheet.Window()) {
        SetDlgItemInt(IDC_NAME, m_sheet.Window()->GetNamingCounter(COUNTER_WINDOW));
    }
    return true;
}

// Shows the sheet's current type, after a load as well as after a changed parameter. With no type
// the grid is emptied, the check box cleared and the description blank.
void CDioTypesPage::ShowType()
{
    CDoorWindowType* type = m_sheet.GetType();
    if (m_plan)
        m_plan->SetType(type);
    if (m_preview)
        m_preview->SetType(type);
    if (CGridListCtrl* grid = Grid()) {
        // While this is set, OnCellInfo does not take a notice from the grid for an edit by the
        // user; otherwise filling the rows could lead back into SetParameter and from there to
        // here.
        m_filling = true;
        grid->DeleteAllRows();
        if (type) {
            for (const auto& parameter : type->Parameters()) {
                grid->AppendRow();
                const int row = grid->GetRowCount() - 1;
                grid->SetCellText(row, 0, parameter->name);
                grid->SetCellDouble(row, 1, parameter->value);
            }
            // Column 1 holds the values and is the only column whose commits OnCellInfo accepts.
            if (grid->GetRowCount() > 0)
                grid->SelectCell(0, 1);
        }
        m_filling = false;
    }
    CheckDlgButton(IDC_SECTION_3D, type && type->GetSectionIn3D() ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(IDC_DESCRIPTION, type ? type->GetDescription() : "");
}

bool CDioTypesPage::OnCommand(int id, int code)
{
    return CZelPropertyPage::OnCommand(id, code);
}

// Only a committed value in column 1 is handled here; other notices go to the base class.
int CDioTypesPage::OnCellInfo(CCellInfo& info)
{
    if (info.kind != CCellInfo::kCommit || m_filling || info.column != 1)
        return CZelPropertyPage::OnCellInfo(info);
    CGridListCtrl* grid = Grid();
    if (!grid)
        return 0;
    // The name in column 0 is the key for the parameter, and text without a leading number counts
    // as 0. SetParameter can end in ShowType, which deletes and refills the rows, so nothing may
    // be read from the grid after this call.
    m_sheet.SetParameter(grid->GetCellText(info.row, 0), std::atof(info.text.c_str()));
    return 1;
}

// Called for OK and for cancel, so the tree is remembered either way. Without a tree the page was
// not set up and the earlier state is kept.
void CDioTypesPage::SaveTreeState()
{
    if (!m_tree)
        return;
    DIO_TREE_STATE& state = DioTreeState();
    std::vector<std::string> paths;
    m_tree->CollectVisibleItems(paths);
    state.expanded.clear();
    for (const std::string& path : paths)
        state.expanded.push_back(TypeNameOfFile(path));
    state.horizontal = m_tree->horizontalScrollBar()->value();
    state.vertical = m_tree->verticalScrollBar()->value();
    state.saved = true;
}

void CDioTypesPage::OnOK()
{
    CRawRecord r = Record();
    r.SetText(DioField::TypePath, DioField::TypePathSize, m_sheet.GetTypeName());
    SaveTreeState();
    // Without this mark Finish would restore the saved settings and undo what the pages have
    // stored.
    m_sheet.SetOk();
    if (std::string* objectName = m_sheet.ObjectName()) {
        // Goes through QString because a byte by byte conversion would miss letters such as ş and
        // ç, which take more than one byte in UTF-8.
        QString upper = QString::fromStdString(GetDlgItemText(IDC_NAME)).toUpper();
        std::string name = upper.toStdString();
        // The name field holds 39 characters (cut on a character boundary).
        while (QString::fromStdString(name).size() > int(CDrawObject::kMaxNameChars))
            name = QString::fromStdString(name).left(int(CDrawObject::kMaxNameChars)).toStdString();
        *objectName = name;
    } else if (m_sheet.Window()) {
        m_sheet.Window()->SetNamingCounter(COUNTER_WINDOW, GetDlgItemInt(IDC_NAME));
    }
}

// Only the tree state is kept; putting the settings back is left to Finish.
void CDioTypesPage::OnCancel()
{
    SaveTreeState();
}

// ---------------------------------------------------------------------------------------------
// Page 2: placement and materials

CDioPlacementPage::CDioPlacementPage(CDoorWindowSettingsSheet& sheet)
    : CZelPropertyPage(IDD, kPlacementItems, "Yerleşim-Materyaller"), m_sheet(sheet)
{
}

bool CDioPlacementPage::OnInitDialog()
{
    const CRawRecord r = Record();
    CZelPropertyPage::OnInitDialog();
    // The texture buttons must be in place before FillMaterials runs, since it passes over a slot
    // without one. The page is their parent and deletes them, so the pointers are not kept.
    for (int k = 0; k < kSlots; ++k) {
        auto* texture = new CTextureButton(this);
        texture->SubclassDlgItem(IDC_MATERIAL + 10 * k + 2, this);
    }
    SetDlgItemDouble(IDC_DISTANCE, r.GetDouble(DioField::Distance));
    SetDlgItemDouble(IDC_ELEVATION, r.GetDouble(DioField::Elevation));
    SetDlgItemDouble(IDC_WIDTH, r.GetDouble(DioField::Width));
    SetDlgItemDouble(IDC_HEIGHT, r.GetDouble(DioField::Height));
    SetDlgItemDouble(IDC_THICKNESS, r.GetDouble(DioField::Thickness));
    SetDlgItemDouble(IDC_DELTA, r.GetDouble(DioField::Delta));
    CheckDlgButton(IDC_FROM_WALL, r.GetByte(DioField::ThicknessFromWall) ? BST_CHECKED : BST_UNCHECKED);
    const int radios[] = {IDC_UPPER, IDC_AXIS, IDC_LOWER};
    // A stored value outside 0 to 2 is pulled to the nearest one, so that exactly one radio button
    // is set: -1 selects the upper reference and 7 the lower one.
    const int32_t reference = std::clamp(r.GetInt(DioField::Reference), 0, 2);
    for (int i = 0; i < 3; ++i)
        CheckDlgButton(radios[i], i == reference ? BST_CHECKED : BST_UNCHECKED);
    // With false the edits keep the stored sizes filled in above; ChooseType passes true, so that
    // a newly chosen type brings its own design size along.
    if (const CDoorWindowType* type = m_sheet.GetType())
        ShowDesignSize(*type, false);
    FillMaterials(m_sheet.GetType());
    return true;
}

void CDioPlacementPage::ShowDesignSize(const CDoorWindowType& type, bool intoEdits)
{
    SetDlgItemDouble(IDC_DESIGN_WIDTH, type.GetDesignWidth(), "%.2f");
    SetDlgItemDouble(IDC_DESIGN_HEIGHT, type.GetDesignHeight(), "%.2f");
    SetDlgItemDouble(IDC_DESIGN_DEPTH, type.GetDesignDepth(), "%.2f");
    if (!intoEdits)
        return;
    SetDlgItemDouble(IDC_WIDTH, type.GetDesignWidth());
    SetDlgItemDouble(IDC_HEIGHT, type.GetDesignHeight());
    SetDlgItemDouble(IDC_THICKNESS, type.GetDesignDepth());
}

void CDioPlacementPage::FillMaterials(const CDoorWindowType* type)
{
    // ChooseType calls this whether or not the page exists; OnInitDialog calls it again with the
    // sheet's type once the controls are there.
    if (!IsCreated())
        return;
    // All slots are emptied and disabled first. Otherwise a type with two materials, chosen after
    // one with five, would still show three slots of the old one.
    for (int k = 0; k < kSlots; ++k) {
        const int id = IDC_MATERIAL + 10 * k;
        SetDlgItemText(id, kNoMaterial);
        if (auto* colour = Item<CColorButton>(id + 1))
            colour->SetColor(kNoMaterialColour);
        if (auto* texture = Item<CTextureButton>(id + 2))
            texture->SetTexture("");
        EnableItem(id + 1, false);
        EnableItem(id + 2, false);
    }
    if (!type)
        return;
    const int n = std::min(kSlots, int(type->Materials().size()));
    for (int k = 0; k < n; ++k) {
        const CDioMaterial& material = *type->Materials()[size_t(k)];
        const int id = IDC_MATERIAL + 10 * k;
        EnableItem(id + 1, true);
        EnableItem(id + 2, true);
        if (auto* colour = Item<CColorButton>(id + 1))
            colour->SetColor(material.colour);
        if (auto* texture = Item<CTextureButton>(id + 2))
            texture->SetTexture(material.texture);
        SetDlgItemText(id, material.name);
    }
}

// Copies colours and textures from the buttons into the type and tells whether one of them
// differed, so that an untouched type is not written to a file. The slots must still show this
// very type, so the call has to come before FillMaterials for the next one. Materials beyond the
// slots are left as they are.
bool CDioPlacementPage::StoreMaterials(CDoorWindowType& type) const
{
    if (!IsCreated())
        return false;
    bool changed = false;
    const int n = std::min(kSlots, int(type.Materials().size()));
    for (int k = 0; k < n; ++k) {
        CDioMaterial& material = *type.Materials()[size_t(k)];
        const int id = IDC_MATERIAL + 10 * k;
        if (auto* colour = Item<CColorButton>(id + 1); colour && colour->GetColor() != material.colour) {
            material.colour = colour->GetColor();
            changed = true;
        }
        if (auto* texture = Item<CTextureButton>(id + 2)) {
            std::string name;
            texture->GetTexture(name);
            if (name != material.texture) {
                material.texture = name;
                changed = true;
            }
        }
    }
    return changed;
}

void CDioPlacementPage::OnOK()
{
    CRawRecord r = Record();
    // These four may be zero and are stored untested, unlike width and height below.
    r.SetDouble(DioField::Distance, ReadDouble(*this, IDC_DISTANCE));
    r.SetDouble(DioField::Elevation, ReadDouble(*this, IDC_ELEVATION));
    r.SetDouble(DioField::Thickness, ReadDouble(*this, IDC_THICKNESS));
    r.SetDouble(DioField::Delta, ReadDouble(*this, IDC_DELTA));
    // A width or height of nothing keeps the stored one.
    const double width = ReadDouble(*this, IDC_WIDTH);
    const double height = ReadDouble(*this, IDC_HEIGHT);
    if (std::fabs(width) > 1e-7)
        r.SetDouble(DioField::Width, width);
    if (std::fabs(height) > 1e-7)
        r.SetDouble(DioField::Height, height);
    // The numbers follow the order of the radios array in OnInitDialog; 0, the upper reference,
    // also stands when neither of the other two is checked.
    int32_t reference = 0;
    if (IsDlgButtonChecked(IDC_AXIS) == BST_CHECKED)
        reference = 1;
    else if (IsDlgButtonChecked(IDC_LOWER) == BST_CHECKED)
        reference = 2;
    r.SetInt(DioField::Reference, reference);
    r.SetByte(DioField::ThicknessFromWall, IsDlgButtonChecked(IDC_FROM_WALL) == BST_CHECKED ? 1 : 0);
}

// ---------------------------------------------------------------------------------------------
// Page 3: dimensioning

CDioDimensionPage::CDioDimensionPage() : CZelPropertyPage(IDD, kDimensionItems, "Ölçülendirme") {}

namespace {

// One table serves both directions: OnInitDialog fills the edits from it and OnOK stores them with
// it. A new edit needs an item in kDimensionItems and a row here, or it is neither shown with its
// value nor saved.
const std::pair<int, size_t> kDimensionEdits[] = {
    {CDioDimensionPage::IDC_LEADER_BACK, DioField::LeaderBack},
    {CDioDimensionPage::IDC_LEADER_LENGTH, DioField::LeaderLength},
    {CDioDimensionPage::IDC_CIRCLE, DioField::CircleDiameter},
    {CDioDimensionPage::IDC_SIZE_GAP, DioField::SizeTextGap},
    {CDioDimensionPage::IDC_LETTER_HEIGHT, DioField::LetterHeight},
    {CDioDimensionPage::IDC_TEXT_OFFSET, DioField::TextOffset},
};

} // namespace

bool CDioDimensionPage::OnInitDialog()
{
    const CRawRecord r = Record();
    CZelPropertyPage::OnInitDialog();
    ShowDialogPictures(*this, {{PIC_ANNOTATION, PIC_ANNOTATION}});
    // The button carries the font while the page is open, and OnOK takes it from there.
    if (auto* font = Item<CPushButton>(IDC_FONT))
        font->m_font = r.GetLogFont(DioField::Font);
    if (auto* swatch = Item<CColorButton>(IDC_COLOUR))
        swatch->SetColor(r.GetInt(DioField::AnnotationColour));
    // Only a stored 1 means above. Any other value, such as 2, shows as below and is stored as 0
    // by OnOK.
    const bool above = r.GetByte(DioField::AnnotationSide) == 1;
    CheckDlgButton(IDC_ABOVE, above ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_BELOW, above ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(IDC_ON, r.GetByte(DioField::AnnotationOn) ? BST_CHECKED : BST_UNCHECKED);
    for (const auto& [id, offset] : kDimensionEdits)
        SetDlgItemDouble(id, r.GetDouble(offset));
    return true;
}

void CDioDimensionPage::OnOK()
{
    CRawRecord r = Record();
    for (const auto& [id, offset] : kDimensionEdits)
        r.SetDouble(offset, ReadDouble(*this, id));
    r.SetByte(DioField::AnnotationSide, IsDlgButtonChecked(IDC_ABOVE) == BST_CHECKED ? 1 : 0);
    if (auto* font = Item<CPushButton>(IDC_FONT))
        r.SetLogFont(DioField::Font, font->m_font);
    if (auto* swatch = Item<CColorButton>(IDC_COLOUR))
        r.SetInt(DioField::AnnotationColour, swatch->GetColor());
    r.SetByte(DioField::AnnotationOn, IsDlgButtonChecked(IDC_ON) == BST_CHECKED ? 1 : 0);
}

// ---------------------------------------------------------------------------------------------
// The sheet

CDoorWindowSettingsSheet::CDoorWindowSettingsSheet(CDrawWnd* window, std::string* objectName,
                                                   QWidget* parent)
    : CZelPropertySheet(IDS_CAPTION, SheetLastPageSlot(kLastPageSlot), parent),
      m_window(window), m_objectName(objectName),
      m_types(std::make_unique<CDioTypesPage>(*this)),
      m_placement(std::make_unique<CDioPlacementPage>(*this)),
      m_dimensioning(std::make_unique<CDioDimensionPage>())
{
    (void)g_installed;
    // A byte copy of the whole settings, taken before the pages can write, because their OnOK
    // methods write straight into the settings.
    const CSettings& settings = TheSettings();
    m_savedSettings.assign(settings.Data(), settings.Data() + settings.Size());
    AddPage(m_types.get());
    AddPage(m_placement.get());
    AddPage(m_dimensioning.get());
}

// Covers a caller that did not call Finish. The pages are members and still exist while this body
// runs, which Finish needs in order to read their controls.
CDoorWindowSettingsSheet::~CDoorWindowSettingsSheet()
{
    Finish();
}

// Saves the current type first, because edits to the materials and the check box live only in the
// controls until then, and showing the new type overwrites them. Returns false when the name is
// not valid, has no file or does not load.
bool CDoorWindowSettingsSheet::ChooseType(const std::string& name)
{
    SaveCurrentType();
    std::unique_ptr<CDoorWindowType> type;
    if (IsValidDioTypeName(name)) {
        const std::string file = FindDioTypeFile(name);
        if (!file.empty()) {
            type = CDoorWindowType::Load(file);
            // A load can also yield an object that is marked as failed; it is dropped here so that
            // the one test below covers every way of getting no type.
            if (type && type->IsLoadFailed())
                type.reset();
        }
    }
    if (!type) {
        // The old type stays shown; nothing is written back for a name that did not load.
        m_typeName.clear();
        return false;
    }
    // The old type is destroyed here while the previews still point at it, so ShowType has to
    // follow before they are painted again.
    m_type = std::move(type);
    m_typeName = name;
    m_typeChanged = false;
    m_types->ShowType();
    if (m_placement->IsCreated())
        m_placement->ShowDesignSize(*m_type, true);
    // Needs no test of its own, since FillMaterials returns at once for a page that is not
    // created.
    m_placement->FillMaterials(m_type.get());
    return true;
}

// Changes the type in memory only; the file is written by SaveCurrentType when another type is
// chosen or the sheet ends with OK.
void CDoorWindowSettingsSheet::SetParameter(const std::string& name, double value)
{
    if (!m_type)
        return;
    CDioParameter* parameter = m_type->FindParameterByName(name);
    // An unchanged value stops here, so that merely committing a cell does not mark the type as
    // edited and put a copy in the user's folder.
    if (!parameter || parameter->value == value)
        return;
    parameter->value = value;
    m_typeChanged = true;
    // Comes before ShowType, so that the previews are handed a type already marked for
    // regeneration.
    m_type->SetRegenerate();
    m_types->ShowType();
}

// Gathers what was edited in the grid, the material slots and the check box and writes the type if
// something differs. True also means that there was nothing to write; false means that the file
// could not be written and the user was told.
bool CDoorWindowSettingsSheet::SaveCurrentType()
{
    if (!m_type || m_typeName.empty())
        return true;
    bool changed = m_typeChanged;
    // StoreMaterials stands on the left so that it runs in any case. With the operands swapped, a
    // changed parameter would make || skip it and the edits in the slots would be lost.
    changed = m_placement->StoreMaterials(*m_type) || changed;
    if (m_types->IsCreated()) {
        const bool section = m_types->IsDlgButtonChecked(CDioTypesPage::IDC_SECTION_3D) == BST_CHECKED;
        if (section != m_type->GetSectionIn3D()) {
            m_type->SetSectionIn3D(section);
            changed = true;
        }
    }
    if (!changed)
        return true;
    // Edited types go to the user's own folder; the shipped ones stay as they came.
    const std::string target = GetUserDioFolder() + "/" + m_typeName;
    std::error_code error;
    // A type name can contain subfolders, so the parent of the file is created and not just the
    // user's folder. With the error code the call does not throw for a folder it cannot make; the
    // result is judged by the save that follows.
    std::filesystem::create_directories(std::filesystem::path(target).parent_path(), error);
    CSafeFileSave save(target);
    // The chain stops at the first failure, so Commit is reached only after the type was written
    // in full to the temporary path.
    const bool written = save.IsOpen() && m_type->Save(save.GetTempPath()) && save.Commit();
    if (!written) {
        std::string text;
        FormatResString(text, IDS_CANNOT_WRITE, target.c_str());
        MessageBoxText(text, MB_OK | MB_ICONSTOP);
        return false;
    }
    // Keeps a later ChooseType or Finish from writing the same type again without a new edit.
    m_typeChanged = false;
    return true;
}

void CDoorWindowSettingsSheet::Finish()
{
    // Both RunDioSettingsSheetDlg and the destructor get here. A second run could put the old
    // settings back over changes made since.
    if (m_finished)
        return;
    m_finished = true;
    if (m_ok) {
        SaveCurrentType();
        return;
    }
    CSettings& settings = TheSettings();
    // Relies on the settings having the same size as when the constructor copied them.
    std::copy(m_savedSettings.begin(), m_savedSettings.end(), settings.Data());
}

bool RunDioSettingsSheetDlg(CDrawWnd* window)
{
    // With a null object name the name field works on the window's naming counter.
    CDoorWindowSettingsSheet sheet(window, nullptr, MainFrameWindow());
    const bool ok = RunModal(sheet) == IDOK;
    // Saves the tree state when the sheet was left in any way other than OK, as the OK path does
    // in OnOK.
    if (!ok)
        sheet.Types().OnCancel();
    sheet.Finish();
    return ok;
}
