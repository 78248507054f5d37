/*
 * Builds a small Qt prompt for one text, where a caller sets the text with SetName, runs the
 * dialog and reads the result back with Name.
 */
#include "app/toolbars/ToolbarNameDlg.h"

#include "platform/ModalDriver.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CToolbarNameDlg::CToolbarNameDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(QStringLiteral("ToolBar Adı"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("&Toolbar Adı:"), this);
    m_pName = new QLineEdit(this);
    m_pName->setObjectName(QString::number(IDC_NAME));
    // The limit counts UTF-16 units, so the UTF-8 string from Name can be longer in bytes: 255
    // times "ş" gives 510.
    m_pName->setMaxLength(255);
    label->setBuddy(m_pName);
    row->addWidget(label);
    row->addWidget(m_pName, 1);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_pOk = new QPushButton(QStringLiteral("TAMAM"), this);
    m_pOk->setObjectName(QString::number(IDOK));
    m_pOk->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("İptal"), this);
    cancel->setObjectName(QString::number(IDCANCEL));
    buttons->addWidget(m_pOk);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pName, &QLineEdit::textChanged, this, &CToolbarNameDlg::OnNameChanged);
    // The edit is still empty and no textChanged signal has come, so without this call OK would
    // start enabled.
    OnNameChanged();
}

void CToolbarNameDlg::SetName(const std::string& name)
{
    // A changed text emits textChanged, so OK follows a name set from code too.
    m_pName->setText(QString::fromStdString(name));
}

std::string CToolbarNameDlg::Name() const
{
    return m_pName->text().toStdString();
}

bool CToolbarNameDlg::IsOkEnabled() const
{
    return m_pOk->isEnabled();
}

void CToolbarNameDlg::OnNameChanged()
{
    m_pOk->setEnabled(!m_pName->text().isEmpty());
}
