#pragma once
// The base of the program's dialogs: its controls come from a table (CDlgItemHost), it
// opens centred on the screen 10 pixels above the middle, shows numbers in one tidy form,
// and is run through RunModal, which gives the keyboard back to the drawing afterwards.

#include "widgets/DlgItemHost.h"
#include "widgets/RunModal.h"
#include "platform/ModalDriver.h"

#include <QDialog>

class QScrollBar;

class CZelDialog : public QDialog, public CDlgItemHost {
    Q_OBJECT
public:
    // items: the dialog's controls (may be empty for a dialog that builds its own).
    CZelDialog(QWidget* parent, unsigned templateId, std::span<const DLG_ITEM> items = {});

    unsigned TemplateId() const { return m_templateId; }
    QWidget* ParentWnd() const { return m_pParent; }
    QWidget* HostWindow() override { return this; }

    // Runs the dialog modally through the modal driver; returns IDOK, IDCANCEL or the
    // code given to EndDialog. Prefer RunModal, which also gives the focus back.
    virtual int DoModal();
    // Opens the dialog without a modal loop (the progress dialog); true on success.
    bool CreateModeless();
    // Ends the dialog with a result code.
    void EndDialog(int result);

    // Called once when the dialog opens: exchanges data into the controls and places the
    // dialog. Subclasses call it first, then fill their controls.
    virtual bool OnInitDialog();
    // OK: reads the controls back (UpdateData) and ends with IDOK. Subclasses read their
    // own controls first, then call this.
    virtual void OnOK();
    virtual void OnCancel();

    // Scroll-bar controls step by 1 for a line, 10 for a page, clamped into their range.
    void OnVScroll(int code, int thumbPos, QScrollBar* bar);
    void OnHScroll(int code, int thumbPos, QScrollBar* bar);

    // Where a dialog of this size opens: centred horizontally on the screen and 10 pixels
    // above the vertical centre; a dialog larger than the screen gets negative values.
    static QPoint CentredPosition(const QRect& screen, const QSize& dialog);

    // Runs OnInitDialog unless it ran already (DoModal and showing the dialog do this).
    void PrepareModal();

    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }

protected:
    void showEvent(QShowEvent* event) override;
    void OnItemAccept() override { accept(); }
    void OnItemReject() override { reject(); }

private:
    unsigned m_templateId;
    QWidget* m_pParent;
    bool m_initDone = false;
};
