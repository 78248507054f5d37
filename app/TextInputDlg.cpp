/*
 * Asks for one line of text and writes it to the caller's string on OK; the dialog keeps a
 * reference, so that string must outlive it.
 */
#include "app/TextInputDlg.h"

#include "geometry/MessageBoxes.h"
#include "platform/Cp1254.h"
#include "platform/StringTable.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// A bufferSize below 1 counts as 1, so the limit bufferSize - 1 cannot be negative: 0 gives 0, 32
// gives 31.
CTextInputDlg::CTextInputDlg(int promptId, std::string& buffer, int bufferSize, QWidget* owner)
    : QDialog(owner), m_buffer(buffer), m_bufferSize(bufferSize < 1 ? 1 : bufferSize)
{
    setWindowTitle(QString::fromStdString(ResText(IDS_APP_TITLE)));
    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(QString::fromStdString(ResText(promptId)), this);
    prompt->setObjectName(QString::number(IDC_PROMPT));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QString::number(IDC_TEXT));
    m_edit->setMaxLength(m_bufferSize - 1);
    m_edit->setText(QString::fromStdString(Utf8Truncate(buffer, size_t(m_bufferSize - 1))));
    m_edit->selectAll();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(prompt);
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
}

void CTextInputDlg::accept()
{
    // Written before the base call ends the dialog, so the entry is in place when the caller gets
    // the result.
    m_buffer = Utf8Truncate(m_edit->text().toStdString(), size_t(m_bufferSize - 1));
    QDialog::accept();
}
