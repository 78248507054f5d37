#pragma once
// The base of every property page: a page of a CZelPropertySheet whose controls come from
// a table. A page fills its controls in OnInitDialog and reads them back in OnOK, which the
// sheet's OK reaches on every page.

#include "widgets/DlgItemHost.h"

#include <QWidget>

#include <string>

class CZelPropertySheet;

class CZelPropertyPage : public QWidget, public CDlgItemHost {
    Q_OBJECT
public:
    // caption: the tab text.
    explicit CZelPropertyPage(unsigned templateId, std::span<const DLG_ITEM> items = {},
                              const std::string& caption = {});
    ~CZelPropertyPage() override;

    unsigned TemplateId() const { return m_templateId; }
    const std::string& Caption() const { return m_caption; }
    QWidget* HostWindow() override { return this; }
    CZelPropertySheet* Sheet() const { return m_pSheet; }

    // Called once, when the sheet creates the page: exchanges data into the controls.
    virtual bool OnInitDialog();
    // The sheet's OK (every created page) and Cancel.
    virtual void OnOK() {}
    virtual void OnCancel() {}
    // The page becomes the active one; false keeps the previous page.
    virtual bool OnSetActive() { return true; }
    // The page is left (another tab, OK): reads the controls back; false keeps the page.
    virtual bool OnKillActive() { return UpdateData(true); }
    // Wizard buttons: 0 goes to the next or previous page, -1 stays, another value is the
    // index of the page to go to. Finish returns false to stay.
    virtual int OnWizardNext() { return 0; }
    virtual int OnWizardBack() { return 0; }
    virtual bool OnWizardFinish() { return true; }

    bool IsCreated() const { return m_created; }

private:
    friend class CZelPropertySheet;
    void Create();

    unsigned m_templateId;
    std::string m_caption;
    CZelPropertySheet* m_pSheet = nullptr;
    bool m_created = false;
};
