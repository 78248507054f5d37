/*
 * Shows and saves strip foundation settings in a three-page sheet over one settings record. The
 * general page keeps working copies of the width and the offset, because the offset is worked out
 * again whenever the mode or the width changes; the record is written when the pages handle OK.
 * Tables of control ids and record fields let shared helpers fill and read most boxes. To edit one
 * foundation, the sheet runs inside RunSheetForMember, and an accepted edit is followed by
 * rebuilding the geometry.
 */
#include "structure/dialogs/StripFoundationSettingsSheet.h"

#include "widgets/DialogKitHost.h"
#include "widgets/ColorButton.h"
#include "structure/dialogs/MemberSheetFields.h"
#include "structure/dialogs/OffsetModeField.h"
#include "widgets/RecordFields.h"
#include "widgets/RunModal.h"
#include "geometry/Tolerance.h"
#include "model/DrawWnd.h"
#include "model/Settings.h"
#include "platform/ModalDriver.h"
#include "structure/StripFoundation.h"
#include "structure/StripFoundationDialogs.h"

#include <QPainter>
#include <QWidget>

#include <iterator>
#include <vector>

namespace {

constexpr const char* kNumbers = "0123456789.-";
// Leaves out the minus sign for the angle and the shares of the statics page. The general page
// uses the signed set, since an offset or a level can lie below zero.
constexpr const char* kUnsigned = "0123456789.";
constexpr const char* kDigits = "0123456789";

using G = CStripFoundationGeneralPage;
using A = CStripFoundationAdvancedPage;
using S = CStripFoundationStaticsPage;
namespace SF = StripFoundationField;

// The section sketch of the general page: the web on its base with the names of the fields.
class CSectionSketch : public QWidget {
public:
    // The minimum size matches the 220 by 130 given for the sketch in kGeneralItems.
    explicit CSectionSketch(QWidget* parent) : QWidget(parent) { setMinimumSize(220, 130); }

protected:
    // Draws a fixed picture that does not follow the typed sizes. Positions are fractions of the
    // widget, so the shape grows with it: at a width of 220 the web runs from 92.4 to 127.6 and
    // the base from 26.4 to 193.6.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(Qt::black);
        const double w = width(), h = height();
        // Web, sloping flanges and base, in proportion to the default section.
        const QPointF outline[] = {
            {w * 0.42, h * 0.12}, {w * 0.58, h * 0.12}, {w * 0.58, h * 0.55}, {w * 0.88, h * 0.70},
            {w * 0.88, h * 0.88}, {w * 0.12, h * 0.88}, {w * 0.12, h * 0.70}, {w * 0.42, h * 0.55}};
        // drawPolygon joins the last point to the first, which draws the left side of the web; the
        // outline therefore needs no repeated start point.
        p.drawPolygon(outline, int(std::size(outline)));
        QFont font = p.font();
        // The text size is fixed in points. Enlarging the widget moves the labels apart but does
        // not enlarge them.
        font.setPointSizeF(7.0);
        p.setFont(font);
        p.drawText(QPointF(w * 0.40, h * 0.09), "KALINLIK");
        p.drawText(QPointF(w * 0.60, h * 0.30), "YÜKSEKLİK");
        p.drawText(QPointF(w * 0.20, h * 0.30), "DELTA");
        p.drawText(QPointF(w * 0.01, h * 0.80), "H1");
        p.drawText(QPointF(w * 0.32, h * 0.74), "H2");
        p.drawText(QPointF(w * 0.64, h * 0.74), "H2");
        p.drawText(QPointF(w * 0.91, h * 0.80), "H1");
        p.drawText(QPointF(w * 0.08, h * 0.98), "ÜST AMPATMAN");
        p.drawText(QPointF(w * 0.58, h * 0.98), "ALT AMPATMAN");
    }
};

const DLG_ITEM kGeneralItems[] = {
    {G::IDC_SKETCH, DlgKind::Custom, nullptr, 0, 0, nullptr, 220, 130, DLGF_OWNROW},
    {-1, DlgKind::Static, "Üst &H1 :"},
    {G::IDC_UPPER_H1, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {-1, DlgKind::Static, "Ü&st H2 :"},
    {G::IDC_UPPER_H2, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {-1, DlgKind::Static, "Üst am&patman :"},
    {G::IDC_UPPER_PROJECTION, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {-1, DlgKind::Static, "Alt H&1 :"},
    {G::IDC_UNDER_H1, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {-1, DlgKind::Static, "A&lt H2 :"},
    {G::IDC_UNDER_H2, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {-1, DlgKind::Static, "Alt a&mpatman :"},
    {G::IDC_UNDER_PROJECTION, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {-1, DlgKind::Static, "Kal&ınlık :"},
    {G::IDC_WIDTH, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {-1, DlgKind::Static, "&Yükseklik :"},
    {G::IDC_HEIGHT, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {-1, DlgKind::Static, "&Kot : "},
    {G::IDC_ELEVATION, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {G::IDC_ECCENTRICITY_GROUP, DlgKind::Group, "Kaçıklık :"},
    {G::IDC_UPPER, DlgKind::Radio, "&Üst", 0, G::IDC_ECCENTRICITY_GROUP},
    {G::IDC_UNDER, DlgKind::Radio, "&Alt", 0, G::IDC_ECCENTRICITY_GROUP},
    {G::IDC_MIDDLE, DlgKind::Radio, "&Orta", 0, G::IDC_ECCENTRICITY_GROUP},
    {G::IDC_DEFINED, DlgKind::Radio, "&Tanımlı", 0, G::IDC_ECCENTRICITY_GROUP},
    {G::IDC_DELTA, DlgKind::Edit, nullptr, 0, G::IDC_ECCENTRICITY_GROUP, kNumbers},
    {G::IDC_NAME_GROUP, DlgKind::Group, "T&emel adı:"},
    {G::IDC_NAME_PREFIX, DlgKind::Static, "TK", 0, G::IDC_NAME_GROUP},
    {G::IDC_NAME, DlgKind::Edit, nullptr, 0, G::IDC_NAME_GROUP, kDigits},
    {-1, DlgKind::Static, "İç renk :"},
    {G::IDC_INNER_COLOUR, DlgKind::ColorButton},
    {-1, DlgKind::Static, "Dış renk :"},
    {G::IDC_OUTER_COLOUR, DlgKind::ColorButton},
};

// Filled by position: group, height, colour, font, X and Y, first for the name and then for the
// size. Two swapped ids would still compile but would connect the wrong boxes.
const LABEL_FONT_IDS kFontIds = {
    A::IDC_NAME_GROUP, A::IDC_NAME_HEIGHT, A::IDC_NAME_COLOUR, A::IDC_NAME_FONT, A::IDC_NAME_X, A::IDC_NAME_Y,
    A::IDC_SIZE_GROUP, A::IDC_SIZE_HEIGHT, A::IDC_SIZE_COLOUR, A::IDC_SIZE_FONT, A::IDC_SIZE_X, A::IDC_SIZE_Y};
const LABEL_PLACE_IDS kPlaceIds = {A::IDC_NAME_UPPER, A::IDC_NAME_UNDER, A::IDC_SIZE_UPPER, A::IDC_SIZE_UNDER,
                                   {A::IDC_CORNER_0, A::IDC_CORNER_1, A::IDC_CORNER_2, A::IDC_CORNER_3}};
const LABEL_PLACE_FIELDS kPlaceFields = {SF::NameOnUpper, SF::SizeOnUpper, SF::CombinedCorner};
// Both ShowNameBox and TakeNameBox receive this one description, so the box is filled and read
// with the same counter and length limit.
const NAME_BOX kNameBox = {G::IDC_NAME_PREFIX, G::IDC_NAME, COUNTER_FOUNDATION, G::kMaxNameChars};

// The group id in a radio row assigns it to one of three separate choices: the side of the name,
// the side of the size, or the corner for both together.
const DLG_ITEM kPlaceItems[] = {
    // "Yazılacak Yazılar": the name's side and the size's side each choose one of two.
    {A::IDC_NAME_SIDE_GROUP, DlgKind::Group, "Yazılacak Yazılar :"},
    {A::IDC_NAME_UPPER, DlgKind::Radio, "TK1", 0, A::IDC_NAME_SIDE_GROUP},
    {A::IDC_NAME_UNDER, DlgKind::Radio, "TK1", 0, A::IDC_NAME_SIDE_GROUP},
    {A::IDC_SIZE_SIDE_GROUP, DlgKind::Group, ""},
    {A::IDC_SIZE_UPPER, DlgKind::Radio, "60/60/140", 0, A::IDC_SIZE_SIDE_GROUP},
    {A::IDC_SIZE_UNDER, DlgKind::Radio, "60/60/140", 0, A::IDC_SIZE_SIDE_GROUP},
    {A::IDC_TOGETHER, DlgKind::Check, "&İsim ve boyut birlikte"},
    {A::IDC_CORNER_GROUP, DlgKind::Group, ""},
    {A::IDC_CORNER_0, DlgKind::Radio, "TK1 60/60/140", 0, A::IDC_CORNER_GROUP},
    {A::IDC_CORNER_1, DlgKind::Radio, "TK1 60/60/140", 0, A::IDC_CORNER_GROUP},
    {A::IDC_CORNER_2, DlgKind::Radio, "TK1 60/60/140", 0, A::IDC_CORNER_GROUP},
    {A::IDC_CORNER_3, DlgKind::Radio, "TK1 60/60/140", 0, A::IDC_CORNER_GROUP},
};

// The label font rows come from a function and the placement rows from a fixed table, so the
// complete list has to be put together at run time.
std::vector<DLG_ITEM> AdvancedItems()
{
    std::vector<DLG_ITEM> items =
        LabelFontItems(kFontIds, {"Temel Adı Ayarları :", "Ya&zı yüksekliği :", "Yazı &X :", "Yazı &Y :",
                                  "Temel Boyutu Ayarları :", "Y&azı yüksekliği :", "&Boyut X :", "B&oyut Y :"});
    items.insert(items.end(), std::begin(kPlaceItems), std::end(kPlaceItems));
    return items;
}

// Objects of one source file are initialised in the order of their definition, so this must stay
// below kFontIds and kPlaceItems, which AdvancedItems reads.
const std::vector<DLG_ITEM> kAdvancedItems = AdvancedItems();

const DLG_ITEM kStaticsItems[] = {
    {-1, DlgKind::Static, "&Pilye açısı :"},
    {S::IDC_BENT_UP_ANGLE, DlgKind::Edit, nullptr, 0, 0, kUnsigned},
    {-1, DlgKind::Static, "P&ilye/Toplam min:"},
    {S::IDC_SHARE_MIN, DlgKind::Edit, nullptr, 0, 0, kUnsigned},
    {-1, DlgKind::Static, "Pi&lye/Toplam max:"},
    {S::IDC_SHARE_MAX, DlgKind::Edit, nullptr, 0, 0, kUnsigned},
    {S::IDC_DOUBLE_BENT_UP, DlgKind::Check, "&Çift pilye"},
};

// Width and offset are missing here because they depend on each other through the mode; the
// general page handles them by hand.
const RECORD_DOUBLE_FIELD kGeneralNumbers[] = {
    {G::IDC_UPPER_H1, SF::UpperH1, true},          {G::IDC_UPPER_H2, SF::UpperH2, true},
    {G::IDC_UPPER_PROJECTION, SF::UpperProjection, false},
    {G::IDC_UNDER_H1, SF::UnderH1, true},          {G::IDC_UNDER_H2, SF::UnderH2, true},
    {G::IDC_UNDER_PROJECTION, SF::UnderProjection, false},
    {G::IDC_HEIGHT, SF::Height, false},            {G::IDC_ELEVATION, SF::Elevation, false},
};

const RECORD_DOUBLE_FIELD kStaticsNumbers[] = {
    {S::IDC_BENT_UP_ANGLE, SF::BentUpAngle, true},
    {S::IDC_SHARE_MIN, SF::BentUpShareMin, false},
    {S::IDC_SHARE_MAX, SF::BentUpShareMax, false},
};

CRawRecord Record() { return TheSettings().Record(STRIP_FOUNDATION_DEFAULTS); }

// The index is the mode number: 0 upper, 1 under, 2 middle, 3 defined. OnInitDialog indexes this
// array with the result of ModeOf, so the order must agree with the numbers OffsetModeOf returns.
const int kModeRadios[] = {G::IDC_UPPER, G::IDC_UNDER, G::IDC_MIDDLE, G::IDC_DEFINED};

// Registers the runner during static initialisation; the value true itself carries no information.
const bool g_installed = (SetStripFoundationSheetRunner(&RunStripFoundationSheetDlg), true);

}  // namespace

// ---------------------------------------------------------------------------------------------
// General page

CStripFoundationGeneralPage::CStripFoundationGeneralPage(CDrawWnd* window, std::string* nameBuffer)
    : CZelPropertyPage(IDD, kGeneralItems, "Genel Ayarlar"), m_window(window), m_nameBuffer(nameBuffer)
{
}

// The record holds no mode. It is derived from the stored offset and width each time the page
// opens.
int32_t CStripFoundationGeneralPage::ModeOf(double delta, double width)
{
    // Centred within the tolerance of the whole width.
    return OffsetModeOf(delta, width, Tol(width));
}

bool CStripFoundationGeneralPage::OnInitDialog()
{
    // Filling the width box can raise EN_CHANGE. The flag stops OnCommand from working out the
    // offset while the mode and offset of this run are not yet set.
    m_initialising = true;
    const CRawRecord r = Record();
    CZelPropertyPage::OnInitDialog();
    SubclassDlgItemHelper(new CSectionSketch(this), this, IDC_SKETCH);
    ShowRecordDoubles(*this, r, kGeneralNumbers);
    m_width = r.GetDouble(SF::Width);
    m_delta = r.GetDouble(SF::Delta);
    SetDlgItemDouble(IDC_WIDTH, m_width);
    SetDlgItemDouble(IDC_DELTA, m_delta);
    // Needs both stored values, so it comes after they are read, and the result picks the radio
    // button to check.
    m_mode = ModeOf(m_delta, m_width);
    CheckDlgButton(kModeRadios[m_mode], 1);
    if (m_nameBuffer)
        LimitText(IDC_NAME, int(kMaxNameChars));
    ShowNameBox(*this, kNameBox, m_window, m_nameBuffer);
    if (auto* swatch = Item<CColorButton>(IDC_INNER_COLOUR))
        swatch->SetColor(r.GetInt(SF::InnerColour));
    if (auto* swatch = Item<CColorButton>(IDC_OUTER_COLOUR))
        swatch->SetColor(r.GetInt(SF::OuterColour));
    // Comes last because it reads the width back from its box and uses m_mode, which both have to
    // be set by now.
    ApplyMode();
    m_initialising = false;
    return true;
}

// Takes the current width from the box and lets ApplyOffsetMode work out the offset for the mode.
// The result is kept in m_delta, which is also the starting value for the next call.
void CStripFoundationGeneralPage::ApplyMode()
{
    GetDlgItemDouble(IDC_WIDTH, &m_width);
    m_delta = ApplyOffsetMode(*this, m_mode, IDC_DELTA, m_width, m_delta);
}

// The mode must be stored first, since ApplyMode reads it from the member.
void CStripFoundationGeneralPage::OnMode(int32_t mode)
{
    m_mode = mode;
    ApplyMode();
}

bool CStripFoundationGeneralPage::OnCommand(int id, int code)
{
    if (code == BN_CLICKED) {
        // Looks up the clicked button by its place in the array: a click on IDC_MIDDLE matches at
        // index 2 and so selects mode 2. Other clicks fall through to the base class.
        for (int32_t mode = 0; mode < 4; ++mode) {
            if (id == kModeRadios[mode]) {
                OnMode(mode);
                return true;
            }
        }
    }
    // Each change of the width works out the offset anew. During initialisation the message still
    // counts as handled but has no effect.
    if (id == IDC_WIDTH && code == EN_CHANGE) {
        if (!m_initialising)
            ApplyMode();
        return true;
    }
    return CZelPropertyPage::OnCommand(id, code);
}

// Reads width and offset from the boxes and not from m_width and m_delta: OnCommand does not react
// to typing in the offset box, so m_delta can lag behind what the user sees.
void CStripFoundationGeneralPage::OnOK()
{
    CRawRecord r = Record();
    double width = 0.0, delta = 0.0;
    GetDlgItemDouble(IDC_WIDTH, &width);
    GetDlgItemDouble(IDC_DELTA, &delta);
    r.SetDouble(SF::Width, width);
    r.SetDouble(SF::Delta, delta);
    TakeRecordDoubles(*this, r, kGeneralNumbers);
    TakeNameBox(*this, kNameBox, m_window, m_nameBuffer);
    if (auto* swatch = Item<CColorButton>(IDC_INNER_COLOUR))
        r.SetInt(SF::InnerColour, swatch->GetColor());
    if (auto* swatch = Item<CColorButton>(IDC_OUTER_COLOUR))
        r.SetInt(SF::OuterColour, swatch->GetColor());
}

// Closes the whole sheet, not just this page, and writes nothing to the record. A page that stands
// in no sheet ignores the call.
void CStripFoundationGeneralPage::OnCancel()
{
    if (Sheet())
        Sheet()->EndDialog(IDCANCEL);
}

// ---------------------------------------------------------------------------------------------
// Advanced page

CStripFoundationAdvancedPage::CStripFoundationAdvancedPage()
    : CZelPropertyPage(IDD, kAdvancedItems, "İleri Ayarlar")
{
}

bool CStripFoundationAdvancedPage::OnInitDialog()
{
    const CRawRecord r = Record();
    // Has to be loaded before the base call, because the check box gets its state from this member
    // through the data exchange and no later line sets it.
    m_together = r.GetByte(SF::NameAndSizeTogether);
    CZelPropertyPage::OnInitDialog();
    ShowLabelFonts(*this, r, kFontIds, kStripFoundationLabelFields);
    ShowLabelPlaces(*this, r, kPlaceIds, kPlaceFields);
    return true;
}

void CStripFoundationAdvancedPage::DoDataExchange(CDataExchange& dx)
{
    // Leaving the page exchanges too: the record is written on OK only.
    DDXCheck(dx, IDC_TOGETHER, &m_together);
}

void CStripFoundationAdvancedPage::OnOK()
{
    CRawRecord r = Record();
    TakeLabelFonts(*this, r, kFontIds, kStripFoundationLabelFields);
    TakeLabelPlaces(*this, r, kPlaceIds, kPlaceFields);
    // Brings the state of the check box into m_together, so it must come before the byte is
    // written; otherwise an older state would be saved.
    UpdateData(true);
    r.SetByte(SF::NameAndSizeTogether, m_together);
}

// ---------------------------------------------------------------------------------------------
// Statics page

CStripFoundationStaticsPage::CStripFoundationStaticsPage() : CZelPropertyPage(IDD, kStaticsItems, "Statik") {}

bool CStripFoundationStaticsPage::OnInitDialog()
{
    CZelPropertyPage::OnInitDialog();
    SetItemUnit(IDC_BENT_UP_ANGLE, "°");
    const CRawRecord r = Record();
    ShowRecordDoubles(*this, r, kStaticsNumbers);
    // This page has no data exchange of its own and sets the check box directly. Any nonzero byte
    // shows as checked, and OK writes it back as 1.
    CheckDlgButton(IDC_DOUBLE_BENT_UP, r.GetByte(SF::DoubleBentUpBars) ? 1 : 0);
    return true;
}

// Saves the three numbers through the same table that filled them, so both directions use the same
// fields.
void CStripFoundationStaticsPage::OnOK()
{
    CRawRecord r = Record();
    TakeRecordDoubles(*this, r, kStaticsNumbers);
    r.SetByte(SF::DoubleBentUpBars, IsDlgButtonChecked(IDC_DOUBLE_BENT_UP) ? 1 : 0);
}

// ---------------------------------------------------------------------------------------------
// Sheet

CStripFoundationSettingsSheet::CStripFoundationSettingsSheet(CDrawWnd* window, std::string* nameBuffer,
                                                             QWidget* parent)
    : CZelPropertySheet(IDS_CAPTION, SheetLastPageSlot(kLastPageSlot), parent),
      m_general(std::make_unique<CStripFoundationGeneralPage>(window, nameBuffer)),
      m_advanced(std::make_unique<CStripFoundationAdvancedPage>()),
      m_statics(std::make_unique<CStripFoundationStaticsPage>())
{
    // The calls set the tab order. The unique_ptr members keep ownership and delete the pages
    // before the base class is destroyed.
    AddPage(m_general.get());
    AddPage(m_advanced.get());
    AddPage(m_statics.get());
}

CStripFoundationSettingsSheet::~CStripFoundationSettingsSheet() = default;

bool RunStripFoundationSheetDlg(CDrawWnd* window, CStripFoundation* foundation)
{
    (void)g_installed;
    // A null name edits the defaults. The sheet lives only for this call, and only IDOK counts as
    // accepted.
    auto run = [&](std::string* name) {
        CStripFoundationSettingsSheet sheet(window, name, MainFrameWindow());
        return RunModal(sheet) == IDOK;
    };
    // Editing the defaults changes no existing foundation, so no geometry has to be rebuilt.
    if (!foundation)
        return run(nullptr);
    // RunSheetForMember gets the record id, the foundation and the function that runs the sheet.
    // When it returns false, the foundation's joints and labels are left as they are.
    if (!RunSheetForMember(STRIP_FOUNDATION_DEFAULTS, *foundation, run))
        return false;
    // The outlines it shares with tie beams and panels at its joints are cut again, and its
    // labels placed anew.
    foundation->FollowParents();
    foundation->FinishGeometry();
    return true;
}
