#pragma once
// The base of the tabbed settings sheets: no Apply button, every page created when the sheet
// opens (so OK reaches every page's OnOK, visited or not), the last active page remembered
// in an int of the caller, extra push buttons beside OK, and a wizard mode.

#include "widgets/DlgItemHost.h"
#include "widgets/RunModal.h"
#include "platform/ModalDriver.h"

#include <QDialog>

#include <vector>

class CZelPropertyPage;
class CScreenFitScrollArea;
class QHBoxLayout;
class QPushButton;
class QTabWidget;

// Wizard buttons (ids and the flags of SetWizardButtons).
enum : int { ID_WIZBACK = 12323, ID_WIZNEXT = 12324, ID_WIZFINISH = 12325 };
enum : unsigned { PSWIZB_BACK = 1, PSWIZB_NEXT = 2, PSWIZB_FINISH = 4, PSWIZB_DISABLEDFINISH = 8 };

class CZelPropertySheet : public QDialog, public CDlgItemHost {
    Q_OBJECT
public:
    // lastPage: an int of the caller that receives the active page when the sheet closes
    // and chooses the first page when it opens; may be null.
    CZelPropertySheet(int captionId, int* lastPage, QWidget* parent);
    ~CZelPropertySheet() override;

    QWidget* HostWindow() override { return this; }

    // Pages are added in the subclass's constructor; they stay owned by the caller.
    void AddPage(CZelPropertyPage* page);
    int GetPageCount() const { return int(m_pages.size()); }
    CZelPropertyPage* GetPage(int index) const;
    int GetActiveIndex() const;
    CZelPropertyPage* GetActivePage() const { return GetPage(GetActiveIndex()); }
    // Makes a page active; an index the sheet does not have keeps the active page.
    bool SetActivePage(int index);

    // Runs the sheet modally through the modal driver; returns IDOK, IDCANCEL or the
    // code given to EndDialog. Prefer RunModal, which also gives the focus back.
    virtual int DoModal();
    // Runs the sheet as a wizard (Back, Next, Finish): pages are created as the user
    // reaches them and the last page is not restored. Finish returns ID_WIZFINISH.
    int RunWizard();
    void EndDialog(int result);

    // Creates every page (unless a wizard) and restores the remembered page.
    virtual bool OnInitDialog();
    // Stores the active page in the caller's int and closes the window.
    bool DestroyWindow();

    // A push button with a string-table caption, placed left of an existing control of
    // the sheet (OK is 1) with a gap of an eighth of a button. Its clicks reach OnCommand.
    QPushButton* AddButton(int besideId, int id, int captionId, unsigned style = 0);
    int ExtraButtonCount() const { return int(m_extraButtons.size()); }

    void SetWizardButtons(unsigned flags);
    bool IsWizard() const { return m_wizard; }
    bool CreatesAllPages() const { return m_createAllPages; }

    void PrepareModal();
    void accept() override;
    void reject() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void OnItemAccept() override { accept(); }
    void OnItemReject() override { reject(); }
    bool OnCommand(int id, int code) override;

private:
    friend class CZelPropertyPage;
    // A page going away (the sheet is being destroyed): it is no longer asked anything.
    void ForgetPage(CZelPropertyPage* page);
    void OnTabChanged(int index);
    void ActivateQuietly(int index);
    void StoreActivePage();
    void WizardGo(int index);

    int* m_pLastPage;
    bool m_createAllPages = true;
    bool m_wizard = false;
    bool m_initDone = false;
    bool m_switching = false;
    int m_active = -1;
    std::vector<CZelPropertyPage*> m_pages;
    std::vector<QPushButton*> m_extraButtons; // deleted with the sheet (children)
    QTabWidget* m_tabs = nullptr;
    CScreenFitScrollArea* m_body = nullptr; // holds the tabs
    QHBoxLayout* m_buttonRow = nullptr;
};

// The general option "So&n kullanılan sekmeyi hatırla" (byte 0 of the general options, on
// by default): sheets reopen on the tab last used.
bool RememberLastSheetPage();
void SetRememberLastSheetPage(bool on);
