/*
 * Edits the default values of single footings in a sheet of two pages. Each page fills its boxes
 * from the FOOTING_DEFAULTS record in OnInitDialog and writes them back in OnOK, so Cancel leaves
 * the record as it was. On the general page a typed size also moves the eccentricity of a placed
 * footing, after a short wait run by a timer. RunSingleFootingSettingsSheet is the way in: it
 * hands the placement data to the general page and then runs the sheet.
 */
#include "app/SingleFootingSettingsSheet.h"

#include "app/ColorButton.h"
#include "app/DesignerApp.h"
#include "app/NumEdit.h"
#include "app/PushButton.h"
#include "app/RunModal.h"
#include "model/DrawWnd.h"
#include "model/Settings.h"
#include "platform/Cp1254.h"
#include "structure/SbsmnCommand.h"
#include "structure/SingleFooting.h"

#include <cmath>
#include <cstdlib>

namespace {

// Digits, sign and point: a decimal is typed with a point, as the comma is not in the set.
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

const DLG_ITEM kAdvancedItems[] = {
    {A::IDC_NAME_GROUP, DlgKind::Group, "Ad Yazısı :"},
    {-1, DlgKind::Static, "&Tekil temel ad yüksekliği :", 0, A::IDC_NAME_GROUP},
    {A::IDC_NAME_HEIGHT, DlgKind::Edit, nullptr, 0, A::IDC_NAME_GROUP, kNumbers},
    {-1, DlgKind::Static, "Yazı rengi :", 0, A::IDC_NAME_GROUP},
    {A::IDC_NAME_COLOUR, DlgKind::ColorButton, nullptr, 0, A::IDC_NAME_GROUP},
    {A::IDC_NAME_FONT, DlgKind::FontButton, nullptr, 0, A::IDC_NAME_GROUP},
    {-1, DlgKind::Static, "Yazı &X :", 0, A::IDC_NAME_GROUP},
    {A::IDC_NAME_X, DlgKind::Edit, nullptr, 0, A::IDC_NAME_GROUP, kNumbers},
    {-1, DlgKind::Static, "Yazı &Y :", 0, A::IDC_NAME_GROUP},
    {A::IDC_NAME_Y, DlgKind::Edit, nullptr, 0, A::IDC_NAME_GROUP, kNumbers},
    {A::IDC_SIZE_GROUP, DlgKind::Group, "Boyut Yazısı :"},
    {-1, DlgKind::Static, "&Boyut yüksekliği :", 0, A::IDC_SIZE_GROUP},
    {A::IDC_SIZE_HEIGHT, DlgKind::Edit, nullptr, 0, A::IDC_SIZE_GROUP, kNumbers},
    {-1, DlgKind::Static, "Yazı rengi :", 0, A::IDC_SIZE_GROUP},
    {A::IDC_SIZE_COLOUR, DlgKind::ColorButton, nullptr, 0, A::IDC_SIZE_GROUP},
    {A::IDC_SIZE_FONT, DlgKind::FontButton, nullptr, 0, A::IDC_SIZE_GROUP},
    {-1, DlgKind::Static, "B&oyut X :", 0, A::IDC_SIZE_GROUP},
    {A::IDC_SIZE_X, DlgKind::Edit, nullptr, 0, A::IDC_SIZE_GROUP, kNumbers},
    {-1, DlgKind::Static, "Boy&ut Y :", 0, A::IDC_SIZE_GROUP},
    {A::IDC_SIZE_Y, DlgKind::Edit, nullptr, 0, A::IDC_SIZE_GROUP, kNumbers},
};

// The OnOK methods set fields on the returned record and do not store it back, so they rely on its
// setters changing the settings directly.
CRawRecord Record() { return TheSettings().Record(FOOTING_DEFAULTS); }

// Initialising this constant registers the runner at program start, so the footing command can
// open the sheet through the registered function. The comma expression only gives the variable a
// value.
const bool g_installed = (SetFootingSettingsSheetRunner(&RunSingleFootingSettingsSheet), true);

}  // namespace

// ---------------------------------------------------------------------------------------------

CSingleFootingGeneralPage::CSingleFootingGeneralPage(CDrawWnd* window, std::string* nameBuffer)
    : CZelPropertyPage(IDD, kGeneralItems, "Genel Ayarlar"), m_window(window), m_nameBuffer(nameBuffer)
{
    // The timer is only set up here. It starts at the end of OnInitDialog, when the boxes and the
    // size members hold their values, and stops in OnOK and OnCancel.
    m_timer.setInterval(TIMER_PERIOD_MS);
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimerTick(); });
}

bool CSingleFootingGeneralPage::OnInitDialog()
{
    const CRawRecord r = Record();
    CZelPropertyPage::OnInitDialog();
    // Held false while the boxes are filled, so that OnCommand does not take the change notices of
    // the code below for typing.
    m_ready = false;
    // The eccentricities of a placed footing follow from its placement.
    if (m_placement != 3) {
        EnableItem(IDC_ECCENTRICITY_X, false);
        EnableItem(IDC_ECCENTRICITY_Y, false);
    }
    // With a name buffer the box holds a whole name and not the naming counter, so the "T" prefix
    // and the digit filter of kGeneralItems are replaced.
    if (m_nameBuffer) {
        SetDlgItemText(IDC_NAME_PREFIX, "");
        if (auto* edit = Item<CNumEdit>(IDC_NAME))
            edit->SetAllowed("");
    }
    // Each pair ties a box to the offset of a double in the record. The length box ("Boy Y") goes
    // with the field called Height; the heights of the footing body are HeightByColumn and
    // HeightBySide. OnOK holds the same pairs in a list of its own, so a new field has to be added
    // to both.
    const std::pair<int, size_t> doubles[] = {
        {IDC_WIDTH, FootingField::Width},
        {IDC_LENGTH, FootingField::Height},
        {IDC_ECCENTRICITY_X, FootingField::EccentricityX},
        {IDC_ECCENTRICITY_Y, FootingField::EccentricityY},
        {IDC_HEIGHT_BY_COLUMN, FootingField::HeightByColumn},
        {IDC_HEIGHT_BY_SIDE, FootingField::HeightBySide},
        {IDC_INNER_OFFSET, FootingField::InnerOffset},
        {IDC_ELEVATION, FootingField::Elevation}};
    for (const auto& [id, offset] : doubles)
        SetDlgItemDouble(id, r.GetDouble(offset));
    // Without a buffer the box shows the window's counter for single foundations, or 1 when there
    // is no window either.
    if (m_nameBuffer)
        SetDlgItemText(IDC_NAME, *m_nameBuffer);
    else
        SetDlgItemInt(IDC_NAME, m_window ? m_window->GetNamingCounter(COUNTER_SINGLE_FOUNDATION) : 1);
    const std::pair<int, size_t> colours[] = {{IDC_COLOUR, FootingField::Colour},
                                              {IDC_INNER_COLOUR, FootingField::InnerColour},
                                              {IDC_LINE_COLOUR, FootingField::LineColour}};
    for (const auto& [id, offset] : colours)
        if (auto* swatch = Item<CColorButton>(id))
            swatch->SetColor(r.GetInt(offset));
    // The members are the working values of Recompute. They start from the record and not from the
    // boxes, so they hold its full values whatever the boxes show.
    m_width = r.GetDouble(FootingField::Width);
    m_length = r.GetDouble(FootingField::Height);
    m_eccentricityX = r.GetDouble(FootingField::EccentricityX);
    m_eccentricityY = r.GetDouble(FootingField::EccentricityY);
    CheckDlgButton(IDC_DRAW_INNER, r.GetByte(FootingField::DrawInner) ? 1 : 0);
    m_widthPending = m_lengthPending = 0;
    // Placement 3 is the eccentric one, where the user types the eccentricities. Leaving the flag
    // false there means that a size change never becomes pending and never overwrites them.
    m_ready = m_placement != 3;
    m_timer.start();
    return true;
}

bool CSingleFootingGeneralPage::OnCommand(int id, int code)
{
    // Typing only marks the size as pending. Every further change sets the mark back to 1 and so
    // restarts the wait, and the half-typed number is not used.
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

void CSingleFootingGeneralPage::OnTimerTick()
{
    // A pending size goes from 1 to 2 at one tick and is applied at the next, so it takes effect
    // between one and two timer periods after the last keystroke. Typing "250" quickly sets the
    // mark to 1 three times but leads to one recalculation. Width and length wait independently of
    // each other.
    for (auto [pending, width] : {std::pair{&m_widthPending, true}, std::pair{&m_lengthPending, false}}) {
        if (*pending == 1) {
            *pending = 2;
        } else if (*pending == 2) {
            *pending = 0;
            ApplySize(width);
        }
    }
}

void CSingleFootingGeneralPage::ApplySize(bool width)
{
    // The flag is off while boxes are read and rewritten, so that a change made here does not
    // become pending again. Setting it to true at the end is right for placement 3 as well, since
    // no size becomes pending there and this method is not reached.
    m_ready = false;
    GetDlgItemDouble(width ? IDC_WIDTH : IDC_LENGTH, width ? &m_width : &m_length, true);
    Recompute();
    // Only the eccentricity along the changed side is shown again: X for the width, Y for the
    // length.
    if (width)
        SetDlgItemDouble(IDC_ECCENTRICITY_X, m_eccentricityX);
    else
        SetDlgItemDouble(IDC_ECCENTRICITY_Y, m_eccentricityY);
    m_ready = true;
}

void CSingleFootingGeneralPage::Recompute()
{
    // The eccentric placement keeps what the boxes say.
    if (m_placement != 3)
        FootingPlacementOffsets(m_placement, m_position, m_width, m_length, m_boxWidth, m_boxDepth,
                                m_eccentricityX, m_eccentricityY, &m_eccentricityX,
                                &m_eccentricityY);
}

void CSingleFootingGeneralPage::OnOK()
{
    // A size typed just before OK still moves the eccentricity.
    if (m_widthPending != 0) {
        // Cleared before the size is applied, so that a later tick does not apply it a second
        // time.
        m_widthPending = 0;
        ApplySize(true);
    }
    if (m_lengthPending != 0) {
        m_lengthPending = 0;
        ApplySize(false);
    }
    // The eccentricities are read from their boxes and not from the members, which is why pending
    // sizes have to be applied above first.
    CRawRecord r = Record();
    const std::pair<int, size_t> doubles[] = {
        {IDC_ELEVATION, FootingField::Elevation},
        {IDC_WIDTH, FootingField::Width},
        {IDC_LENGTH, FootingField::Height},
        {IDC_ECCENTRICITY_X, FootingField::EccentricityX},
        {IDC_ECCENTRICITY_Y, FootingField::EccentricityY},
        {IDC_HEIGHT_BY_COLUMN, FootingField::HeightByColumn},
        {IDC_HEIGHT_BY_SIDE, FootingField::HeightBySide},
        {IDC_INNER_OFFSET, FootingField::InnerOffset}};
    for (const auto& [id, offset] : doubles) {
        // Starts at zero so that a call that left it alone would store 0 and not an undefined
        // number.
        double value = 0.0;
        GetDlgItemDouble(id, &value);
        r.SetDouble(offset, value);
    }
    const std::pair<int, size_t> colours[] = {{IDC_COLOUR, FootingField::Colour},
                                              {IDC_INNER_COLOUR, FootingField::InnerColour},
                                              {IDC_LINE_COLOUR, FootingField::LineColour}};
    // A button that is not found is skipped, and its field keeps the colour it had.
    for (const auto& [id, offset] : colours)
        if (auto* swatch = Item<CColorButton>(id))
            r.SetInt(offset, swatch->GetColor());
    r.SetByte(FootingField::DrawInner, IsDlgButtonChecked(IDC_DRAW_INNER) ? 1 : 0);
    // The name is cut to its greatest length first and then put in Turkish capitals. A counter is
    // read with atoi, which stops at the first character that is no part of a number: "12-3" gives
    // 12 and an empty box gives 0. With neither buffer nor window the box is ignored.
    if (m_nameBuffer)
        *m_nameBuffer = ToUpperTurkish(Utf8Truncate(GetDlgItemText(IDC_NAME), kMaxNameChars));
    else if (m_window)
        m_window->SetNamingCounter(COUNTER_SINGLE_FOUNDATION, std::atoi(GetDlgItemText(IDC_NAME).c_str()));
    m_timer.stop();
}

void CSingleFootingGeneralPage::OnCancel()
{
    // Stopped before the sheet ends, so that no late tick works on the boxes of a closing page.
    m_timer.stop();
    if (Sheet())
        Sheet()->EndDialog(IDCANCEL);
}

// ---------------------------------------------------------------------------------------------

CSingleFootingAdvancedPage::CSingleFootingAdvancedPage()
    : CZelPropertyPage(IDD, kAdvancedItems, "İleri Ayarlar")
{
}

namespace {
// One list serves both loading and saving, so a field added here is handled in both directions.
// The offsets must be those of doubles, as they are used with GetDouble and SetDouble.
const std::pair<int, size_t> kAdvancedDoubles[] = {
    {A::IDC_NAME_HEIGHT, FootingField::NameHeight}, {A::IDC_SIZE_HEIGHT, FootingField::SizeHeight},
    {A::IDC_NAME_X, FootingField::NameOffsetX},     {A::IDC_NAME_Y, FootingField::NameOffsetY},
    {A::IDC_SIZE_X, FootingField::SizeOffsetX},     {A::IDC_SIZE_Y, FootingField::SizeOffsetY}};
}  // namespace

bool CSingleFootingAdvancedPage::OnInitDialog()
{
    const CRawRecord r = Record();
    CZelPropertyPage::OnInitDialog();
    for (const auto& [id, offset] : kAdvancedDoubles)
        SetDlgItemDouble(id, r.GetDouble(offset));
    // The font button carries the chosen font in its m_font member: it is loaded here, and OnOK
    // takes whatever the button then holds.
    if (auto* font = Item<CPushButton>(IDC_NAME_FONT))
        font->m_font = r.GetLogFont(FootingField::NameFont);
    if (auto* font = Item<CPushButton>(IDC_SIZE_FONT))
        font->m_font = r.GetLogFont(FootingField::SizeFont);
    if (auto* swatch = Item<CColorButton>(IDC_NAME_COLOUR))
        swatch->SetColor(r.GetInt(FootingField::NameColour));
    if (auto* swatch = Item<CColorButton>(IDC_SIZE_COLOUR))
        swatch->SetColor(r.GetInt(FootingField::SizeColour));
    return true;
}

void CSingleFootingAdvancedPage::OnOK()
{
    // Nothing is checked or limited here: the numbers go into the record as the boxes give them.
    CRawRecord r = Record();
    for (const auto& [id, offset] : kAdvancedDoubles) {
        double value = 0.0;
        GetDlgItemDouble(id, &value);
        r.SetDouble(offset, value);
    }
    if (auto* font = Item<CPushButton>(IDC_NAME_FONT))
        r.SetLogFont(FootingField::NameFont, font->m_font);
    if (auto* font = Item<CPushButton>(IDC_SIZE_FONT))
        r.SetLogFont(FootingField::SizeFont, font->m_font);
    if (auto* swatch = Item<CColorButton>(IDC_NAME_COLOUR))
        r.SetInt(FootingField::NameColour, swatch->GetColor());
    if (auto* swatch = Item<CColorButton>(IDC_SIZE_COLOUR))
        r.SetInt(FootingField::SizeColour, swatch->GetColor());
}

// ---------------------------------------------------------------------------------------------

CSingleFootingSettingsSheet::CSingleFootingSettingsSheet(CDrawWnd* window, std::string* nameBuffer,
                                                         QWidget* parent)
    : CZelPropertySheet(IDS_CAPTION, TheApp().LastPageSlot(kLastPageSlot), parent),
      m_general(std::make_unique<CSingleFootingGeneralPage>(window, nameBuffer)),
      m_advanced(std::make_unique<CSingleFootingAdvancedPage>())
{
    // The sheet gets plain pointers; the pages stay owned by the two members and live as long as
    // the sheet object.
    AddPage(m_general.get());
    AddPage(m_advanced.get());
}

CSingleFootingSettingsSheet::~CSingleFootingSettingsSheet() = default;

bool RunSingleFootingSettingsSheet(const FOOTING_SHEET_REQUEST& request)
{
    (void)g_installed;
    // The sheet lives for one run. The page shown last is kept in a slot of the application, which
    // outlasts it.
    CSingleFootingSettingsSheet sheet(request.window, request.name, MainFrameWindow());
    // The placement has to be set before the sheet runs, because OnInitDialog decides from it
    // which boxes are enabled and whether sizes move the eccentricities. Position and box size are
    // inputs of Recompute.
    sheet.General().m_placement = request.placement;
    sheet.General().m_position = request.position;
    sheet.General().m_boxWidth = request.boxWidth;
    sheet.General().m_boxDepth = request.boxDepth;
    return RunModal(sheet) == IDOK;
}
