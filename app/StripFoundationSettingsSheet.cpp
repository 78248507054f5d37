/*
 * Edits the strip foundation defaults record through a sheet of three pages. Each page fills its
 * fields from the record in OnInitDialog and writes them back in OnOK, so the pages share their
 * values through the record and not with each other; the name goes to a caller's string or to the
 * window's naming counter instead. To edit one existing foundation, the runner at the end borrows
 * the same record: it saves the bytes, lets the foundation store its values there, runs the sheet,
 * loads the values back on OK and then restores the bytes whatever the result.
 */
#include "app/StripFoundationSettingsSheet.h"

#include "app/ColorButton.h"
#include "app/DesignerApp.h"
#include "app/NumEdit.h"
#include "app/OffsetModeField.h"
#include "app/PushButton.h"
#include "app/RunModal.h"
#include "geometry/Tolerance.h"
#include "model/DrawWnd.h"
#include "model/Settings.h"
#include "platform/Cp1254.h"
#include "platform/ModalDriver.h"
#include "structure/StripFoundation.h"
#include "structure/StripFoundationDialogs.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Characters the edit items accept. The statics page uses the set without the minus sign, so no
// negative angle or share can be typed there.
constexpr const char* kNumbers = "0123456789.-";
constexpr const char* kUnsigned = "0123456789.";
constexpr const char* kDigits = "0123456789";

using G = CStripFoundationGeneralPage;
using A = CStripFoundationAdvancedPage;
using S = CStripFoundationStaticsPage;
namespace SF = StripFoundationField;

// The section sketch of the general page: the web on its base with the names of the fields.
class CSectionSketch : public QWidget {
public:
    // The minimum matches the 220 x 130 given for IDC_SKETCH in the item table.
    explicit CSectionSketch(QWidget* parent) : QWidget(parent) { setMinimumSize(220, 130); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(Qt::black);
        // Every coordinate is a fraction of the widget's size, so the drawing stretches with it.
        // At 220 x 130 the web runs from x = 92.4 to 127.6 and the base from 26.4 to 193.6.
        const double w = width(), h = height();
        // Web, sloping flanges and base, in proportion to the default section.
        const QPointF outline[] = {
            {w * 0.42, h * 0.12}, {w * 0.58, h * 0.12}, {w * 0.58, h * 0.55}, {w * 0.88, h * 0.70},
            {w * 0.88, h * 0.88}, {w * 0.12, h * 0.88}, {w * 0.12, h * 0.70}, {w * 0.42, h * 0.55}};
        p.drawPolygon(outline, int(std::size(outline)));
        QFont font = p.font();
        // The text size is fixed in points and does not grow with the sketch; only the text
        // positions do.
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

// Items with id -1 are labels that no code addresses. The fifth value ties an item to its group
// box. The digit filter on IDC_NAME suits the naming number and is lifted in OnInitDialog when a
// whole name is edited.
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

// The radios form three separate choices: side of the name, side of the size, and corner for the
// combined text. Their captions are sample texts and are not updated from the record.
const DLG_ITEM kAdvancedItems[] = {
    {A::IDC_NAME_GROUP, DlgKind::Group, "Temel Adı Ayarları :"},
    {-1, DlgKind::Static, "Ya&zı yüksekliği :", 0, A::IDC_NAME_GROUP},
    {A::IDC_NAME_HEIGHT, DlgKind::Edit, nullptr, 0, A::IDC_NAME_GROUP, kNumbers},
    {-1, DlgKind::Static, "Yazı rengi :", 0, A::IDC_NAME_GROUP},
    {A::IDC_NAME_COLOUR, DlgKind::ColorButton, nullptr, 0, A::IDC_NAME_GROUP},
    {A::IDC_NAME_FONT, DlgKind::FontButton, nullptr, 0, A::IDC_NAME_GROUP},
    {-1, DlgKind::Static, "Yazı &X :", 0, A::IDC_NAME_GROUP},
    {A::IDC_NAME_X, DlgKind::Edit, nullptr, 0, A::IDC_NAME_GROUP, kNumbers},
    {-1, DlgKind::Static, "Yazı &Y :", 0, A::IDC_NAME_GROUP},
    {A::IDC_NAME_Y, DlgKind::Edit, nullptr, 0, A::IDC_NAME_GROUP, kNumbers},
    {A::IDC_SIZE_GROUP, DlgKind::Group, "Temel Boyutu Ayarları :"},
    {-1, DlgKind::Static, "Y&azı yüksekliği :", 0, A::IDC_SIZE_GROUP},
    {A::IDC_SIZE_HEIGHT, DlgKind::Edit, nullptr, 0, A::IDC_SIZE_GROUP, kNumbers},
    {-1, DlgKind::Static, "Yazı rengi :", 0, A::IDC_SIZE_GROUP},
    {A::IDC_SIZE_COLOUR, DlgKind::ColorButton, nullptr, 0, A::IDC_SIZE_GROUP},
    {A::IDC_SIZE_FONT, DlgKind::FontButton, nullptr, 0, A::IDC_SIZE_GROUP},
    {-1, DlgKind::Static, "&Boyut X :", 0, A::IDC_SIZE_GROUP},
    {A::IDC_SIZE_X, DlgKind::Edit, nullptr, 0, A::IDC_SIZE_GROUP, kNumbers},
    {-1, DlgKind::Static, "B&oyut Y :", 0, A::IDC_SIZE_GROUP},
    {A::IDC_SIZE_Y, DlgKind::Edit, nullptr, 0, A::IDC_SIZE_GROUP, kNumbers},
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

const DLG_ITEM kStaticsItems[] = {
    {-1, DlgKind::Static, "&Pilye açısı :"},
    {S::IDC_BENT_UP_ANGLE, DlgKind::Edit, nullptr, 0, 0, kUnsigned},
    {-1, DlgKind::Static, "P&ilye/Toplam min:"},
    {S::IDC_SHARE_MIN, DlgKind::Edit, nullptr, 0, 0, kUnsigned},
    {-1, DlgKind::Static, "Pi&lye/Toplam max:"},
    {S::IDC_SHARE_MAX, DlgKind::Edit, nullptr, 0, 0, kUnsigned},
    {S::IDC_DOUBLE_BENT_UP, DlgKind::Check, "&Çift pilye"},
};

// Number fields and their record fields; `keep`: a value within 1e-7 of zero keeps the old.
struct NUMBER_FIELD {
    int id;
    // Position of the number within the settings record, as used by GetDouble and SetDouble.
    size_t offset;
    bool keep;
};

// Width and delta are left out on purpose: they depend on each other through the eccentricity
// mode, so the page reads and writes them itself. The H1 and H2 heights keep their old value on a
// zero entry, while projections, height and elevation may become zero.
const NUMBER_FIELD kGeneralNumbers[] = {
    {G::IDC_UPPER_H1, SF::UpperH1, true},          {G::IDC_UPPER_H2, SF::UpperH2, true},
    {G::IDC_UPPER_PROJECTION, SF::UpperProjection, false},
    {G::IDC_UNDER_H1, SF::UnderH1, true},          {G::IDC_UNDER_H2, SF::UnderH2, true},
    {G::IDC_UNDER_PROJECTION, SF::UnderProjection, false},
    {G::IDC_HEIGHT, SF::Height, false},            {G::IDC_ELEVATION, SF::Elevation, false},
};

// No entry keeps its old value here, so a text offset of 0 is stored as typed.
const NUMBER_FIELD kAdvancedNumbers[] = {
    {A::IDC_NAME_HEIGHT, SF::NameHeight, false}, {A::IDC_NAME_X, SF::NameOffsetX, false},
    {A::IDC_NAME_Y, SF::NameOffsetY, false},     {A::IDC_SIZE_HEIGHT, SF::SizeHeight, false},
    {A::IDC_SIZE_X, SF::SizeOffsetX, false},     {A::IDC_SIZE_Y, SF::SizeOffsetY, false},
};

// A bent-up angle of zero is refused by keeping the old one; the two shares may be zero.
const NUMBER_FIELD kStaticsNumbers[] = {
    {S::IDC_BENT_UP_ANGLE, SF::BentUpAngle, true},
    {S::IDC_SHARE_MIN, SF::BentUpShareMin, false},
    {S::IDC_SHARE_MAX, SF::BentUpShareMax, false},
};

// The returned object is a view of the settings' own bytes, not a copy. Setters called on a
// temporary, as in the statics page's OnOK, therefore still change the record, and several views
// may be used side by side.
CRawRecord Record() { return TheSettings().Record(STRIP_FOUNDATION_DEFAULTS); }

template <size_t N>
void ShowNumbers(CDlgItemHost& page, const NUMBER_FIELD (&fields)[N])
{
    const CRawRecord r = Record();
    for (const NUMBER_FIELD& f : fields)
        page.SetDlgItemDouble(f.id, r.GetDouble(f.offset));
}

template <size_t N>
void StoreNumbers(const CDlgItemHost& page, const NUMBER_FIELD (&fields)[N])
{
    CRawRecord r = Record();
    for (const NUMBER_FIELD& f : fields) {
        // Starting from the stored number lets a kept field write the same number back. With 30
        // stored, an entry of 0 leaves 30 when keep is set and stores 0 when it is not.
        double value = r.GetDouble(f.offset);
        page.GetDlgItemDouble(f.id, &value, f.keep);
        r.SetDouble(f.offset, value);
    }
}

// The index is the mode number from ModeOf, so the order must follow MODE_UPPER, MODE_UNDER,
// MODE_MIDDLE, MODE_DEFINED.
const int kModeRadios[] = {G::IDC_UPPER, G::IDC_UNDER, G::IDC_MIDDLE, G::IDC_DEFINED};
// The index is the number stored in CombinedCorner; reordering these would change the meaning of
// saved records.
const int kCornerRadios[] = {A::IDC_CORNER_0, A::IDC_CORNER_1, A::IDC_CORNER_2, A::IDC_CORNER_3};

// Registers the runner during static initialisation. The comma expression only serves to give the
// variable a value after the call.
const bool g_installed = (SetStripFoundationSheetRunner(&RunStripFoundationSheetDlg), true);

}  // namespace

// ---------------------------------------------------------------------------------------------
// General page

CStripFoundationGeneralPage::CStripFoundationGeneralPage(CDrawWnd* window, std::string* nameBuffer)
    : CZelPropertyPage(IDD, kGeneralItems, "Genel Ayarlar"), m_window(window), m_nameBuffer(nameBuffer)
{
}

// Derives the eccentricity mode from the numbers. With a width of 60, delta 0 is upper, 60 is
// under, 30 is middle and 20 is defined. The zero test comes first, so a width and delta of 0
// count as upper although the other tests would match too.
int32_t CStripFoundationGeneralPage::ModeOf(double delta, double width)
{
    if (std::fabs(delta) <= kEps)
        return MODE_UPPER;
    // The tolerance here follows the width, unlike the fixed one used for zero above.
    if (std::fabs(delta - width) <= Tol(width))
        return MODE_UNDER;
    if (std::fabs(delta - width / 2.0) <= Tol(width))
        return MODE_MIDDLE;
    return MODE_DEFINED;
}

bool CStripFoundationGeneralPage::OnInitDialog()
{
    // Filling the width field can raise EN_CHANGE before m_mode and m_delta are loaded. The flag
    // keeps OnCommand from applying a mode until they are.
    m_initialising = true;
    const CRawRecord r = Record();
    CZelPropertyPage::OnInitDialog();
    SubclassDlgItemHelper(new CSectionSketch(this), this, IDC_SKETCH);
    ShowNumbers(*this, kGeneralNumbers);
    m_width = r.GetDouble(SF::Width);
    m_delta = r.GetDouble(SF::Delta);
    SetDlgItemDouble(IDC_WIDTH, m_width);
    SetDlgItemDouble(IDC_DELTA, m_delta);
    // The record holds no mode, only width and delta, so the radio to check is worked out anew
    // each time the page opens.
    m_mode = ModeOf(m_delta, m_width);
    CheckDlgButton(kModeRadios[m_mode], 1);
    if (m_nameBuffer) {
        // The field holds the whole name.
        SetDlgItemText(IDC_NAME_PREFIX, "");
        // Lifts the digits-only filter, since a whole name also contains letters.
        if (auto* edit = Item<CNumEdit>(IDC_NAME))
            edit->SetAllowed("");
        LimitText(IDC_NAME, int(kMaxNameChars));
        SetDlgItemText(IDC_NAME, *m_nameBuffer);
    } else {
        // Without a name buffer the field shows the window's next foundation number, or 1 when
        // there is no window.
        SetDlgItemInt(IDC_NAME, m_window ? m_window->GetNamingCounter(COUNTER_FOUNDATION) : 1);
    }
    if (auto* swatch = Item<CColorButton>(IDC_INNER_COLOUR))
        swatch->SetColor(r.GetInt(SF::InnerColour));
    if (auto* swatch = Item<CColorButton>(IDC_OUTER_COLOUR))
        swatch->SetColor(r.GetInt(SF::OuterColour));
    // Called once by hand, now that mode, width and delta are all known, to bring the delta field
    // in line with the mode.
    ApplyMode();
    m_initialising = false;
    return true;
}

// Takes the width as currently typed, lets ApplyOffsetMode work out the delta for the mode, and
// keeps the result in m_delta as the starting value of the next call.
void CStripFoundationGeneralPage::ApplyMode()
{
    GetDlgItemDouble(IDC_WIDTH, &m_width);
    m_delta = ApplyOffsetMode(*this, m_mode, IDC_DELTA, m_width, m_delta);
}

void CStripFoundationGeneralPage::OnMode(int32_t mode)
{
    m_mode = mode;
    ApplyMode();
}

bool CStripFoundationGeneralPage::OnCommand(int id, int code)
{
    if (code == BN_CLICKED) {
        for (int32_t mode = 0; mode < 4; ++mode) {
            if (id == kModeRadios[mode]) {
                OnMode(mode);
                return true;
            }
        }
    }
    // Under and middle are defined relative to the width, so delta must be redone when it changes.
    // If the width went from 60 to 80 in under mode and delta stayed 60, ModeOf would read the
    // pair as defined at the next opening.
    if (id == IDC_WIDTH && code == EN_CHANGE) {
        if (!m_initialising)
            ApplyMode();
        // The message counts as handled even while the page is being filled.
        return true;
    }
    return CZelPropertyPage::OnCommand(id, code);
}

void CStripFoundationGeneralPage::OnOK()
{
    CRawRecord r = Record();
    // Both are read from the fields and stored as a pair, since the mode is recovered from them
    // later.
    double width = 0.0, delta = 0.0;
    GetDlgItemDouble(IDC_WIDTH, &width);
    GetDlgItemDouble(IDC_DELTA, &delta);
    r.SetDouble(SF::Width, width);
    r.SetDouble(SF::Delta, delta);
    // Works through its own view of the same record, so it does not undo the width and delta just
    // set through r.
    StoreNumbers(*this, kGeneralNumbers);
    // With a buffer the name goes only there, cut to the length limit and then put in upper case;
    // the runner hands it to the foundation. The naming counter is left alone in that case, even
    // if there is a window.
    if (m_nameBuffer)
        *m_nameBuffer = ToUpperTurkish(Utf8Truncate(GetDlgItemText(IDC_NAME), kMaxNameChars));
    else if (m_window)
        m_window->SetNamingCounter(COUNTER_FOUNDATION, std::atoi(GetDlgItemText(IDC_NAME).c_str()));
    if (auto* swatch = Item<CColorButton>(IDC_INNER_COLOUR))
        r.SetInt(SF::InnerColour, swatch->GetColor());
    if (auto* swatch = Item<CColorButton>(IDC_OUTER_COLOUR))
        r.SetInt(SF::OuterColour, swatch->GetColor());
}

// Cancelling from the page ends the whole sheet, and the runner then sees a result other than
// IDOK. A page without a sheet does nothing.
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
    // Loaded before the base OnInitDialog so that the member is already right when a data exchange
    // copies it to the check box; nothing else here sets that box.
    m_together = r.GetByte(SF::NameAndSizeTogether);
    CZelPropertyPage::OnInitDialog();
    // The button carries the font itself; OnOK reads the same m_font back, including any change
    // made meanwhile.
    if (auto* font = Item<CPushButton>(IDC_NAME_FONT))
        font->m_font = r.GetLogFont(SF::NameFont);
    if (auto* font = Item<CPushButton>(IDC_SIZE_FONT))
        font->m_font = r.GetLogFont(SF::SizeFont);
    ShowNumbers(*this, kAdvancedNumbers);
    if (auto* swatch = Item<CColorButton>(IDC_NAME_COLOUR))
        swatch->SetColor(r.GetInt(SF::NameColour));
    if (auto* swatch = Item<CColorButton>(IDC_SIZE_COLOUR))
        swatch->SetColor(r.GetInt(SF::SizeColour));
    // One byte stands for each pair of radios: nonzero checks the upper one, zero the under one,
    // so a choice is always shown.
    CheckDlgButton(r.GetByte(SF::SizeOnUpper) ? IDC_SIZE_UPPER : IDC_SIZE_UNDER, 1);
    CheckDlgButton(r.GetByte(SF::NameOnUpper) ? IDC_NAME_UPPER : IDC_NAME_UNDER, 1);
    const int32_t corner = r.GetInt(SF::CombinedCorner);
    // The range test protects the array index. A corner outside 0 to 3 checks no radio, and OnOK
    // then leaves the stored number unchanged unless the user picks one.
    if (corner >= 0 && corner < 4)
        CheckDlgButton(kCornerRadios[corner], 1);
    return true;
}

void CStripFoundationAdvancedPage::DoDataExchange(CDataExchange& dx)
{
    // Leaving the page exchanges too: the record is written on OK only.
    DDXCheck(dx, IDC_TOGETHER, &m_together);
}

void CStripFoundationAdvancedPage::OnOK()
{
    StoreNumbers(*this, kAdvancedNumbers);
    CRawRecord r = Record();
    r.SetByte(SF::SizeOnUpper, IsDlgButtonChecked(IDC_SIZE_UPPER) ? 1 : 0);
    r.SetByte(SF::NameOnUpper, IsDlgButtonChecked(IDC_NAME_UPPER) ? 1 : 0);
    for (int32_t corner = 0; corner < 4; ++corner) {
        if (IsDlgButtonChecked(kCornerRadios[corner])) {
            r.SetInt(SF::CombinedCorner, corner);
            break;
        }
    }
    // Runs DoDataExchange to bring the check box into m_together; without it the next line would
    // store the value from the last exchange.
    UpdateData(true);
    r.SetByte(SF::NameAndSizeTogether, m_together);
    if (auto* font = Item<CPushButton>(IDC_NAME_FONT))
        r.SetLogFont(SF::NameFont, font->m_font);
    if (auto* font = Item<CPushButton>(IDC_SIZE_FONT))
        r.SetLogFont(SF::SizeFont, font->m_font);
    if (auto* swatch = Item<CColorButton>(IDC_NAME_COLOUR))
        r.SetInt(SF::NameColour, swatch->GetColor());
    if (auto* swatch = Item<CColorButton>(IDC_SIZE_COLOUR))
        r.SetInt(SF::SizeColour, swatch->GetColor());
}

// ---------------------------------------------------------------------------------------------
// Statics page

CStripFoundationStaticsPage::CStripFoundationStaticsPage() : CZelPropertyPage(IDD, kStaticsItems, "Statik") {}

bool CStripFoundationStaticsPage::OnInitDialog()
{
    CZelPropertyPage::OnInitDialog();
    SetItemUnit(IDC_BENT_UP_ANGLE, "°");
    ShowNumbers(*this, kStaticsNumbers);
    CheckDlgButton(IDC_DOUBLE_BENT_UP, Record().GetByte(SF::DoubleBentUpBars) ? 1 : 0);
    return true;
}

void CStripFoundationStaticsPage::OnOK()
{
    StoreNumbers(*this, kStaticsNumbers);
    Record().SetByte(SF::DoubleBentUpBars, IsDlgButtonChecked(IDC_DOUBLE_BENT_UP) ? 1 : 0);
}

// ---------------------------------------------------------------------------------------------
// Sheet

CStripFoundationSettingsSheet::CStripFoundationSettingsSheet(CDrawWnd* window, std::string* nameBuffer,
                                                             QWidget* parent)
    : CZelPropertySheet(IDS_CAPTION, TheApp().LastPageSlot(kLastPageSlot), parent),
      m_general(std::make_unique<CStripFoundationGeneralPage>(window, nameBuffer)),
      m_advanced(std::make_unique<CStripFoundationAdvancedPage>()),
      m_statics(std::make_unique<CStripFoundationStaticsPage>())
{
    // The unique_ptr members own the pages and the sheet is handed plain pointers, so the pages
    // live as long as the sheet object.
    AddPage(m_general.get());
    AddPage(m_advanced.get());
    AddPage(m_statics.get());
}

CStripFoundationSettingsSheet::~CStripFoundationSettingsSheet() = default;

// Returns true only when the sheet ended with OK. Without a foundation the defaults themselves are
// edited, and what OK wrote stays in the record.
bool RunStripFoundationSheetDlg(CDrawWnd* window, CStripFoundation* foundation)
{
    (void)g_installed;
    if (!foundation) {
        CStripFoundationSettingsSheet sheet(window, nullptr, MainFrameWindow());
        return RunModal(sheet) == IDOK;
    }
    // One foundation: the record holds its values while the sheet runs and comes back after.
    CRawRecord r = Record();
    // A byte copy taken before StoreDefaults overwrites the record with the foundation's values.
    const std::vector<uint8_t> saved(r.Data(), r.Data() + r.Size());
    foundation->StoreDefaults();
    std::string name = foundation->GetName();
    // Passing the address of the name makes the general page edit the whole name instead of the
    // naming number.
    CStripFoundationSettingsSheet sheet(window, &name, MainFrameWindow());
    const bool ok = RunModal(sheet) == IDOK;
    if (ok) {
        // Must come before the saved bytes are put back, or the foundation would receive the
        // general defaults instead of the edited values. The joining and geometry calls follow
        // once the new values and name are in place.
        foundation->LoadDefaults();
        foundation->SetName(name);
        foundation->Rejoin();
        foundation->FollowParents();
        foundation->FinishGeometry();
    }
    // Needed after Cancel as well, because StoreDefaults has already changed the record by then.
    std::copy(saved.begin(), saved.end(), r.Data());
    return ok;
}
