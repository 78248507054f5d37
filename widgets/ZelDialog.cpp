#include "widgets/ZelDialog.h"

#include "widgets/DialogKitHost.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>

CZelDialog::CZelDialog(QWidget* parent, unsigned templateId, std::span<const DLG_ITEM> items)
    : QDialog(parent), m_templateId(templateId), m_pParent(parent)
{
    if (!items.empty())
        CreateItems(items);
}

int CZelDialog::DoModal()
{
    PrepareModal();
    return ModalDriver().RunModal(*this);
}

bool CZelDialog::CreateModeless()
{
    PrepareModal();
    show();
    return true;
}

void CZelDialog::EndDialog(int result)
{
    // Qt's "rejected" is 0; IDCANCEL maps to it so that every driver reports it alike.
    done(result == IDCANCEL ? int(QDialog::Rejected) : result);
}

void CZelDialog::PrepareModal()
{
    if (m_initDone)
        return;
    m_initDone = true;
    setResult(QDialog::Rejected);
    OnInitDialog();
}

bool CZelDialog::OnInitDialog()
{
    UpdateData(false);
    adjustSize();
    // Lay the controls out now, so that they have their sizes while the dialog fills them.
    if (layout()) {
        layout()->activate();
        layout()->setGeometry(rect());
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    move(CentredPosition(area, size()));
    return true;
}

void CZelDialog::OnOK()
{
    if (!UpdateData(true))
        return;
    EndDialog(IDOK);
}

void CZelDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CZelDialog::OnVScroll(int code, int thumbPos, QScrollBar* bar)
{
    StepScrollBar(bar, code, thumbPos);
}

void CZelDialog::OnHScroll(int code, int thumbPos, QScrollBar* bar)
{
    StepScrollBar(bar, code, thumbPos);
}

QPoint CZelDialog::CentredPosition(const QRect& screen, const QSize& dialog)
{
    // Integer halves truncate toward zero, so an oversized dialog is not pulled back.
    const int x = (screen.width() - dialog.width()) / 2;
    const int y = (screen.height() - dialog.height()) / 2 - 10;
    return QPoint(screen.left() + x, screen.top() + y);
}

void CZelDialog::showEvent(QShowEvent* event)
{
    PrepareModal();
    QDialog::showEvent(event);
}

void FocusActiveDrawingWindow()
{
    if (CDialogKitHost* host = DialogKitHost())
        GiveFocus(host->ActiveDrawingWidget());
}
