/*
 * Shows the footing defaults record on two pages, general values and label fonts, and writes it
 * back on OK. For placements other than 3, the general page also follows the typed width and
 * length: a change is marked as pending, a timer lets the typing settle, and then the eccentricity
 * for that direction is computed again and shown. The runner has to hand over the placement data
 * before the sheet opens, because the page decides from it which boxes can be edited.
 */
#include "structure/dialogs/SingleFootingSettingsSheet.h"

#include "widgets/DialogKitHost.h"
#include "widgets/ColorButton.h"
#include "structure/dialogs/MemberSheetFields.h"
#include "widgets/RecordFields.h"
#include "widgets/RunModal.h"
#include "model/DrawWnd.h"
#include "model/Settings.h"
#include "structure/SbsmnCommand.h"
#include "structure/SingleFooting.h"

#include <utility>
#include <vector>

namespace {

constexpr const char* kNumbers = "0123456789.-";

using G = CSingleFootingGeneralPage;
using A = CSingleFootingAdvancedPage;

const DLG_ITEM kGeneralItems[] = {
    {-1, DlgKind::Static, "&Boy X:"},
    {G::IDC_WIDTH, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {-1, DlgKind::Static, "B&oy Y:"},
    {G::IDC_LENGTH, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {-1, DlgKind::Static, "&Kaçıklık X:"},
    {G::IDC_ECCENTRICITY_X, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {-1, DlgKind::Static, "K&açıklık Y:"},
    {G::IDC_ECCENTRICITY_Y, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {-1, DlgKind::Static, "K&enarda yükseklik :"},
    {G::IDC_HEIGHT_BY_SIDE, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {-1, DlgKind::Static, "Ko&lon hizasında yükseklik :"},
    {G::IDC_HEIGHT_BY_COLUMN, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {-1, DlgKind::Static, "Ko&t :"},
    {G::IDC_ELEVATION, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {-1, DlgKind::Static, "&Çerçeve mesafesi :"},
    {G::IDC_INNER_OFFSET, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {-1, DlgKind::Static, "Dış çerçeve  rengi :"},
    {G::IDC_COLOUR, DlgKind::ColorButton},
    {-1, DlgKind::Static, "İç çerçeve  rengi :"},
    {G::IDC_INNER_COLOUR, DlgKind::ColorButton},
    {-1, DlgKind::Static, "Bağlantı çizgisi rengi :"},
    {G::IDC_LINE_COLOUR, DlgKind::ColorButton},
    {G::IDC_DRAW_INNER, DlgKind::Check, "&İç çerçeve var "},
    {-1, DlgKind::Static, "Temel adı :"},
    {G::IDC_NAME_PREFIX, DlgKind::Static, "T"},
    {G::IDC_NAME, DlgKind::Edit, nullptr, 0, 0, "0123456789-"},
};

const LABEL_FONT_IDS kFontIds = {
    A::IDC_NAME_GROUP, A::IDC_NAME_HEIGHT, A::IDC_NAME_COLOUR, A::IDC_NAME_FONT, A::IDC_NAME_X, A::IDC_NAME_Y,
    A::IDC_SIZE_GROUP, A::IDC_SIZE_HEIGHT, A::IDC_SIZE_COLOUR, A::IDC_SIZE_FONT, A::IDC_SIZE_X, A::IDC_SIZE_Y};

const std::vector<DLG_ITEM> kAdvancedItems =
    LabelFontItems(kFontIds, {"Ad Yazısı :", "&Tekil temel ad yüksekliği :", "Yazı &X :", "Yazı &Y :",
                              "Boyut Yazısı :", "&Boyut yüksekliği :", "B&oyut X :", "Boy&ut Y :"});

// Used for both showing and taking, so a box added here is covered in both directions. The
// record's Height is the plan length in Y; the thicknesses are HeightByColumn and HeightBySide.
const RECORD_DOUBLE_FIELD kGeneralNumbers[] = {
    {G::IDC_WIDTH, FootingField::Width, false},
    {G::IDC_LENGTH, FootingField::Height, false},
    {G::IDC_ECCENTRICITY_X, FootingField::EccentricityX, false},
    {G::IDC_ECCENTRICITY_Y, FootingField::EccentricityY, false},
    {G::IDC_HEIGHT_BY_COLUMN, FootingField::HeightByColumn, false},
    {G::IDC_HEIGHT_BY_SIDE, FootingField::HeightBySide, false},
    {G::IDC_INNER_OFFSET, FootingField::InnerOffset, false},
    {G::IDC_ELEVATION, FootingField::Elevation, false},
};

const std::pair<int, size_t> kColours[] = {{G::IDC_COLOUR, FootingField::Colour},
                                           {G::IDC_INNER_COLOUR, FootingField::InnerColour},
                                           {G::IDC_LINE_COLOUR, FootingField::LineColour}};

const NAME_BOX kNameBox = {G::IDC_NAME_PREFIX, G::IDC_NAME, COUNTER_SINGLE_FOUNDATION, G::kMaxNameChars};

// The returned object refers to the settings' own data: OnOK sets fields through it and nothing is
// copied back afterwards.
CRawRecord Record() { return TheSettings().Record(FOOTING_DEFAULTS); }

// Registers the sheet's runner while the program's globals are initialised.
const bool g_installed = (SetFootingSettingsSheetRunner(&RunSingleFootingSettingsSheet), true);

}  // namespace

// ---------------------------------------------------------------------------------------------

CSingleFootingGeneralPage::CSingleFootingGeneralPage(CDrawWnd* window, std::string* nameBuffer)
    : CZelPropertyPage(IDD, kGeneralItems, "Genel Ayarlar"), m_window(window), m_nameBuffer(nameBuffer)
{
    // Only the period is set here; the timer starts in OnInitDialog and is stopped by OnOK and
    // OnCancel.
    m_timer.setInterval(TIMER_PERIOD_MS);
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimerTick(); });
}

bool CSingleFootingGeneralPage::OnInitDialog()
{
    const CRawRecord r = Record();
    CZelPropertyPage::OnInitDialog();
    // Notifications caused by the filling below must not count as typing.
    m_ready = false;
    // The eccentricities of a placed footing follow from its placement.
    if (m_placement != 3) {
        EnableItem(IDC_ECCENTRICITY_X, false);
        EnableItem(IDC_ECCENTRICITY_Y, false);
    }
    ShowRecordDoubles(*this, r, kGeneralNumbers);
    ShowNameBox(*this, kNameBox, m_window, m_nameBuffer);
    for (const auto& [id, offset] : kColours)
        if (auto* swatch = Item<CColorButton>(id))
            swatch->SetColor(r.GetInt(offset));
    // Recompute works on these copies, so they start from the record's values, the same ones the
    // boxes have just been given.
    m_width = r.GetDouble(FootingField::Width);
    m_length = r.GetDouble(FootingField::Height);
    m_eccentricityX = r.GetDouble(FootingField::EccentricityX);
    m_eccentricityY = r.GetDouble(FootingField::EccentricityY);
    CheckDlgButton(IDC_DRAW_INNER, r.GetByte(FootingField::DrawInner) ? 1 : 0);
    m_widthPending = m_lengthPending = 0;
    // For placement 3 this stays false, so the size boxes never start a recalculation and the
    // eccentricities remain the user's own.
    m_ready = m_placement != 3;
    m_timer.start();
    return true;
}

// A typed change only marks the size as pending. Another change sets the mark back to 1, so the
// wait starts again with each keystroke.
bool CSingleFootingGeneralPage::OnCommand(int id, int code)
{
    if (code == EN_CHANGE && m_ready) {
        if (id == IDC_WIDTH) {
            m_widthPending = 1;
            return true;
        }
        if (id == IDC_LENGTH) {
            m_lengthPending = 1;
            return true;
        }
    }
    return CZelPropertyPage::OnCommand(id, code);
}

// The mark goes from 1 to 2 on the first tick, and on the second it is cleared and the size is
// applied. The new size therefore takes effect between one and two timer periods after the last
// change, not in the middle of typing.
void CSingleFootingGeneralPage::OnTimerTick()
{
    for (auto [pending, width] : {std::pair{&m_widthPending, true}, std::pair{&m_lengthPending, false}}) {
        if (*pending == 1) {
            *pending = 2;
        } else if (*pending == 2) {
            *pending = 0;
            ApplySize(width);
        }
    }
}

// Takes one size from its box, recomputes, and rewrites the eccentricity of the same direction:
// width goes with X, length with Y.
void CSingleFootingGeneralPage::ApplySize(bool width)
{
    // Off while the boxes are read and written, so that no new wait starts from here. Setting it
    // to true at the end is right for every caller, since a size becomes pending only when m_ready
    // was true.
    m_ready = false;
    GetDlgItemDouble(width ? IDC_WIDTH : IDC_LENGTH, width ? &m_width : &m_length, true);
    Recompute();
    if (width)
        SetDlgItemDouble(IDC_ECCENTRICITY_X, m_eccentricityX);
    else
        SetDlgItemDouble(IDC_ECCENTRICITY_Y, m_eccentricityY);
    m_ready = true;
}

// The present eccentricities go in and the new ones come back in the same fields, so each call
// builds on the result of the one before.
void CSingleFootingGeneralPage::Recompute()
{
    // The eccentric placement keeps what the boxes say.
    if (m_placement != 3)
        FootingPlacementOffsets(m_placement, m_position, m_width, m_length, m_boxWidth, m_boxDepth,
                                m_eccentricityX, m_eccentricityY, &m_eccentricityX,
                                &m_eccentricityY);
}

// Pending sizes have to be applied first, because TakeRecordDoubles reads the eccentricity boxes,
// which ApplySize may still change. The record is filled only after that.
void CSingleFootingGeneralPage::OnOK()
{
    // A size typed just before OK still moves the eccentricity.
    if (m_widthPending != 0) {
        m_widthPending = 0;
        ApplySize(true);
    }
    if (m_lengthPending != 0) {
        m_lengthPending = 0;
        ApplySize(false);
    }
    CRawRecord r = Record();
    TakeRecordDoubles(*this, r, kGeneralNumbers);
    for (const auto& [id, offset] : kColours)
        if (auto* swatch = Item<CColorButton>(id))
            r.SetInt(offset, swatch->GetColor());
    r.SetByte(FootingField::DrawInner, IsDlgButtonChecked(IDC_DRAW_INNER) ? 1 : 0);
    TakeNameBox(*this, kNameBox, m_window, m_nameBuffer);
    m_timer.stop();
}

// Nothing is written to the record; the timer is stopped so that no late tick works on a closed
// page.
void CSingleFootingGeneralPage::OnCancel()
{
    m_timer.stop();
    if (Sheet())
        Sheet()->EndDialog(IDCANCEL);
}

// ---------------------------------------------------------------------------------------------

CSingleFootingAdvancedPage::CSingleFootingAdvancedPage()
    : CZelPropertyPage(IDD, kAdvancedItems, "İleri Ayarlar")
{
}

bool CSingleFootingAdvancedPage::OnInitDialog()
{
    const CRawRecord r = Record();
    CZelPropertyPage::OnInitDialog();
    // The ids and fields given here must match those in OnOK, or a value would be shown from one
    // field and stored in another.
    ShowLabelFonts(*this, r, kFontIds, kFootingLabelFields);
    return true;
}

void CSingleFootingAdvancedPage::OnOK()
{
    CRawRecord r = Record();
    TakeLabelFonts(*this, r, kFontIds, kFootingLabelFields);
}

// ---------------------------------------------------------------------------------------------

CSingleFootingSettingsSheet::CSingleFootingSettingsSheet(CDrawWnd* window, std::string* nameBuffer,
                                                         QWidget* parent)
    : CZelPropertySheet(IDS_CAPTION, SheetLastPageSlot(kLastPageSlot), parent),
      m_general(std::make_unique<CSingleFootingGeneralPage>(window, nameBuffer)),
      m_advanced(std::make_unique<CSingleFootingAdvancedPage>())
{
    // The sheet's own members hold the pages; AddPage gets plain pointers to them.
    AddPage(m_general.get());
    AddPage(m_advanced.get());
}

CSingleFootingSettingsSheet::~CSingleFootingSettingsSheet() = default;

// Opens the sheet for the request and returns true only when it is closed with OK.
bool RunSingleFootingSettingsSheet(const FOOTING_SHEET_REQUEST& request)
{
    (void)g_installed;
    CSingleFootingSettingsSheet sheet(request.window, request.name, MainFrameWindow());
    // Set before RunModal, since OnInitDialog reads the placement to lock the eccentricity boxes
    // and to decide whether typed sizes are followed.
    sheet.General().m_placement = request.placement;
    sheet.General().m_position = request.position;
    sheet.General().m_boxWidth = request.boxWidth;
    sheet.General().m_boxDepth = request.boxDepth;
    return RunModal(sheet) == IDOK;
}
