/*
 * Runs caller-owned pages in a tab widget, either as a tabbed sheet or as a wizard that hides the
 * tabs and moves by buttons. PrepareModal does the mode-dependent setup once, before the first
 * show, so the wizard flag has to be set by then. A tab change by the user or SetActivePage
 * arrives in OnTabChanged, where the old page may refuse to be left and the new one to be entered.
 * m_switching mutes that path while the sheet moves the tabs itself. OK, Cancel and Finish end in
 * done, which stores the active index for the caller.
 */
#include "widgets/ZelPropertySheet.h"

#include "widgets/ZelDialog.h"
#include "widgets/ZelPropertyPage.h"
#include "widgets/ScreenFitScrollArea.h"
#include "model/Settings.h"
#include "platform/Cp1254.h"
#include "platform/StringTable.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Texts of the sheet's own buttons, as the system shows them.
const char* const kOkText = "Tamam";
const char* const kCancelText = "İptal";
const char* const kBackText = "< &Geri";
const char* const kNextText = "&İleri >";
const char* const kFinishText = "Son";
// The sheet's height beside its pages: the button row, the margins and a title bar.
constexpr int kButtonsAndFrame = 110;

QPushButton* MakeButton(QWidget* parent, int id, const char* text)
{
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QString::number(id));
    // A focused auto-default button would take Enter from the button set as default.
    b->setAutoDefault(false);
    return b;
}

} // namespace

bool RememberLastSheetPage()
{
    return TheGeneralOptions().GetByte(GENERAL_OPTIONS::RememberSheetPage) != 0;
}

void SetRememberLastSheetPage(bool on)
{
    TheGeneralOptions().SetByte(GENERAL_OPTIONS::RememberSheetPage, on ? 1 : 0);
}

CZelPropertySheet::CZelPropertySheet(int captionId, int* lastPage, QWidget* parent)
    : QDialog(parent), m_pLastPage(lastPage)
{
    setWindowTitle(QString::fromStdString(ResText(captionId)));
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    // Tall pages scroll on a small screen rather than push OK and Cancel off it; the room left
    // for the buttons, the margins and the window's title bar is kept free.
    m_body = new CScreenFitScrollArea(kButtonsAndFrame, this);
    m_body->setWidget(m_tabs);
    layout->addWidget(m_body, 1);
    m_buttonRow = new QHBoxLayout;
    m_buttonRow->addStretch(1);
    QPushButton* ok = MakeButton(this, IDOK, kOkText);
    ok->setDefault(true);
    m_buttonRow->addWidget(ok);
    m_buttonRow->addWidget(MakeButton(this, IDCANCEL, kCancelText));
    layout->addLayout(m_buttonRow);
    ConnectItem(ok, IDOK);
    ConnectItem(GetDlgItem(IDCANCEL), IDCANCEL);
    connect(m_tabs, &QTabWidget::currentChanged, this, &CZelPropertySheet::OnTabChanged);
}

CZelPropertySheet::~CZelPropertySheet()
{
    // Pages belong to the caller: they leave the sheet's widgets rather than die with them.
    disconnect(m_tabs, nullptr, this, nullptr);
    // With m_pSheet cleared, a page that outlives the sheet does not call ForgetPage on it;
    // without a parent, it is not deleted along with the sheet's children.
    for (CZelPropertyPage* page : m_pages) {
        page->m_pSheet = nullptr;
        page->hide();
        page->setParent(nullptr);
    }
}

void CZelPropertySheet::AddPage(CZelPropertyPage* page)
{
    page->m_pSheet = this;
    m_pages.push_back(page);
    // The first tab added becomes current and emits currentChanged at once; muted, it does not
    // create the page while a subclass constructor is still running.
    m_switching = true;
    m_tabs->addTab(page, QString::fromStdString(page->Caption()));
    m_switching = false;
}

void CZelPropertySheet::ForgetPage(CZelPropertyPage* page)
{
    // Runs from the page's destructor, before Qt removes the tab. That removal can emit
    // currentChanged, which must not reach pages through shifted indices.
    disconnect(m_tabs, nullptr, this, nullptr);
    std::erase(m_pages, page);
    m_active = -1;
}

CZelPropertyPage* CZelPropertySheet::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[size_t(index)] : nullptr;
}

int CZelPropertySheet::GetActiveIndex() const
{
    // Until a page has been activated, the first one counts as active; -1 means the sheet has no
    // pages.
    return m_active >= 0 ? m_active : (m_pages.empty() ? -1 : 0);
}

bool CZelPropertySheet::SetActivePage(int index)
{
    if (!GetPage(index))
        return false;
    // The signal runs OnTabChanged before this call returns, so the comparison below shows whether
    // a page refused.
    m_tabs->setCurrentIndex(index);
    return GetActiveIndex() == index;
}

void CZelPropertySheet::ActivateQuietly(int index)
{
    // Switching while the sheet sets itself up: the page is created, no page is asked.
    if (!GetPage(index))
        return;
    m_switching = true;
    m_tabs->setCurrentIndex(index);
    m_switching = false;
    m_active = index;
    m_pages[size_t(index)]->Create();
}

void CZelPropertySheet::OnTabChanged(int index)
{
    if (m_switching || !GetPage(index))
        return;
    // The tab widget has already moved when the signal arrives; m_active still holds the page
    // being left, so a refusal has to move the tabs back.
    const int previous = m_active;
    CZelPropertyPage* old = GetPage(previous);
    auto revert = [&] {
        m_switching = true;
        m_tabs->setCurrentIndex(previous);
        m_switching = false;
    };
    if (old && old != m_pages[size_t(index)] && !old->OnKillActive()) {
        revert();
        return;
    }
    CZelPropertyPage* page = m_pages[size_t(index)];
    page->Create();
    m_active = index;
    if (m_wizard) {
        unsigned flags = 0;
        if (index > 0)
            flags |= PSWIZB_BACK;
        // With three pages, page 0 gets Next (2), page 1 Back and Next (3), page 2 Back and Finish
        // (5). This comes before OnSetActive, so a page can set other buttons there.
        flags |= index + 1 < GetPageCount() ? PSWIZB_NEXT : PSWIZB_FINISH;
        SetWizardButtons(flags);
    }
    // With no old page to return to, a first page stays active even if it refuses.
    if (!page->OnSetActive() && old) {
        m_active = previous;
        revert();
    }
}

int CZelPropertySheet::DoModal()
{
    PrepareModal();
    return ModalDriver().RunModal(*this);
}

int CZelPropertySheet::RunWizard()
{
    m_wizard = true;
    m_createAllPages = false;
    const int result = DoModal();
    FocusActiveDrawingWindow();
    return result;
}

void CZelPropertySheet::PrepareModal()
{
    // Both DoModal and showEvent come here, so a sheet that is merely shown is set up too, and a
    // second call changes nothing.
    if (m_initDone)
        return;
    m_initDone = true;
    setResult(QDialog::Rejected);
    OnInitDialog();
    // The pages are made now: the sheet takes the size they ask for, as far as the screen
    // allows. Qt's own first size of a window stops at two thirds of the screen.
    m_body->updateGeometry();
    layout()->activate();
    resize(sizeHint());
}

void CZelPropertySheet::showEvent(QShowEvent* event)
{
    PrepareModal();
    QDialog::showEvent(event);
}

bool CZelPropertySheet::OnInitDialog()
{
    if (m_wizard) {
        m_tabs->tabBar()->hide();
        delete GetDlgItem(IDOK);
        auto* back = MakeButton(this, ID_WIZBACK, kBackText);
        auto* next = MakeButton(this, ID_WIZNEXT, kNextText);
        auto* finish = MakeButton(this, ID_WIZFINISH, kFinishText);
        next->setDefault(true);
        // Each insertion at the same position pushes the earlier ones right, so the reverse order
        // yields Back, Next, Finish, Cancel.
        const int at = m_buttonRow->indexOf(GetDlgItem(IDCANCEL));
        m_buttonRow->insertWidget(at, finish);
        m_buttonRow->insertWidget(at, next);
        m_buttonRow->insertWidget(at, back);
        for (QPushButton* b : {back, next, finish})
            ConnectItem(b, b->objectName().toInt());
        if (!m_pages.empty()) {
            m_switching = true;
            m_tabs->setCurrentIndex(0);
            m_switching = false;
            // Tab 0 is usually current already and would emit no signal, so OnTabChanged is called
            // directly; -1 means no old page is asked.
            m_active = -1;
            OnTabChanged(0);
        }
    } else if (m_createAllPages && !m_pages.empty()) {
        // Saved first because the loop moves m_active: after three pages it would be 2. Creating
        // them all lets accept reach each page's OnOK.
        const int remembered = GetActiveIndex();
        for (int i = 0; i < GetPageCount(); ++i)
            ActivateQuietly(i);
        ActivateQuietly(remembered);
        // An index the sheet does not have, such as 7 with five pages, is ignored and the page
        // chosen above stays.
        if (RememberLastSheetPage() && m_pLastPage)
            ActivateQuietly(*m_pLastPage);
        // Quiet activation asks no page, so the page finally shown gets its call here; its answer
        // is not used.
        GetActivePage()->OnSetActive();
    }
    // The title-bar help button: the sheets and pages handle no help themselves.
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    return true;
}

void CZelPropertySheet::StoreActivePage()
{
    if (m_pLastPage && GetActiveIndex() >= 0)
        *m_pLastPage = GetActiveIndex();
}

bool CZelPropertySheet::DestroyWindow()
{
    StoreActivePage();
    hide();
    return true;
}

void CZelPropertySheet::EndDialog(int result)
{
    // QDialog emits rejected() for its own Rejected code, so IDCANCEL is translated; other results
    // pass unchanged.
    done(result == IDCANCEL ? int(QDialog::Rejected) : result);
}

void CZelPropertySheet::done(int result)
{
    // However the sheet closes, the active page is remembered.
    StoreActivePage();
    QDialog::done(result);
}

void CZelPropertySheet::accept()
{
    if (m_wizard) {
        OnCommand(ID_WIZFINISH, BN_CLICKED);
        return;
    }
    CZelPropertyPage* active = GetActivePage();
    // A refusal ends the attempt before any OnOK has run, so no page has stored its values while
    // the sheet stays open.
    if (active && !active->OnKillActive())
        return;
    for (CZelPropertyPage* page : m_pages)
        if (page->IsCreated())
            page->OnOK();
    EndDialog(IDOK);
}

void CZelPropertySheet::reject()
{
    for (CZelPropertyPage* page : m_pages)
        if (page->IsCreated())
            page->OnCancel();
    EndDialog(IDCANCEL);
}

void CZelPropertySheet::WizardGo(int index)
{
    if (GetPage(index))
        SetActivePage(index);
}

bool CZelPropertySheet::OnCommand(int id, int code)
{
    if (!m_wizard || code != BN_CLICKED)
        return false;
    CZelPropertyPage* page = GetActivePage();
    const int index = GetActiveIndex();
    if (!page)
        return false;
    if (id == ID_WIZNEXT || id == ID_WIZBACK) {
        const int answer = id == ID_WIZNEXT ? page->OnWizardNext() : page->OnWizardBack();
        if (answer == -1)
            return true;
        // From page 2, an answer of 0 to Next leads to page 3 and an answer of 5 to page 5. The
        // move still asks the page's OnKillActive, and WizardGo ignores a target out of range.
        WizardGo(answer != 0 ? answer : index + (id == ID_WIZNEXT ? 1 : -1));
        return true;
    }
    if (id == ID_WIZFINISH) {
        // OnKillActive comes first so that OnWizardFinish sees the values read from the controls.
        // Pages the user never reached are not created and get no OnOK below.
        if (!page->OnKillActive() || !page->OnWizardFinish())
            return true;
        for (CZelPropertyPage* p : m_pages)
            if (p->IsCreated())
                p->OnOK();
        EndDialog(ID_WIZFINISH);
        return true;
    }
    return false;
}

void CZelPropertySheet::SetWizardButtons(unsigned flags)
{
    // Each call sets all three buttons, so a flag left out disables its button. Outside a wizard
    // the buttons do not exist and nothing happens.
    if (QWidget* b = GetDlgItem(ID_WIZBACK))
        b->setEnabled(flags & PSWIZB_BACK);
    if (QWidget* b = GetDlgItem(ID_WIZNEXT))
        b->setEnabled(flags & PSWIZB_NEXT);
    if (QWidget* b = GetDlgItem(ID_WIZFINISH))
        b->setEnabled(flags & PSWIZB_FINISH);
}

QPushButton* CZelPropertySheet::AddButton(int besideId, int id, int captionId, unsigned style)
{
    (void)style; // window style bits have no meaning here; the button is a plain push button
    QWidget* beside = GetDlgItem(besideId);
    auto* button = MakeButton(this, id, Utf8Truncate(ResText(captionId), 255).c_str());
    button->setFont(font());
    // Without a neighbour in the button row, the new button goes to the end.
    int at = beside ? m_buttonRow->indexOf(beside) : -1;
    if (at < 0)
        at = m_buttonRow->count();
    m_buttonRow->insertWidget(at, button);
    if (beside) {
        // The neighbour's size, with a gap of an eighth of a button between them.
        button->setFixedSize(beside->sizeHint().expandedTo(beside->minimumSizeHint()));
        // The neighbour now stands at at + 1, so the gap falls between the two; a neighbour 80
        // wide gives a gap of 10.
        m_buttonRow->insertSpacing(at + 1, beside->sizeHint().width() / 8);
    }
    ConnectItem(button, id);
    m_extraButtons.push_back(button);
    return button;
}
