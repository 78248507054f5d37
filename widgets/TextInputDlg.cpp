#include "widgets/TextInputDlg.h"

#include "utilities/MessageBoxes.h"
#include "platform/Cp1254.h"
#include "platform/StringTable.h"

#include <QLineEdit>

#include <algorithm>

namespace {

const DLG_ITEM kItems[] = {
    {.id = CTextInputDlg::IDC_PROMPT, .kind = DlgKind::Static, .width = 260, .height = 32,
     .flags = DLGF_OWNROW | DLGF_WRAP},
    {.id = CTextInputDlg::IDC_TEXT, .kind = DlgKind::Edit, .width = 260},
    {IDOK, DlgKind::DefButton, "Tamam"},
    {IDCANCEL, DlgKind::Button, "İptal"},
};

} // namespace

CTextInputDlg::CTextInputDlg(int promptId, std::string& buffer, int bufferSize, QWidget* parent)
    : CZelDialog(parent, IDD, kItems), m_buffer(buffer), m_bufferSize(bufferSize < 1 ? 1 : bufferSize)
{
    setWindowTitle(QString::fromStdString(ResText(IDS_APP_TITLE)));
    m_prompt = Utf8Truncate(ResText(promptId), kMaxPromptChars);
}

bool CTextInputDlg::OnInitDialog()
{
    CZelDialog::OnInitDialog();
    auto* edit = Item<QLineEdit>(IDC_TEXT);
    // Like a limited edit box: the user cannot type past the limit, but a longer initial
    // text is shown whole and can only be shortened.
    const int limit = m_bufferSize - 1;
    const QString initial = QString::fromStdString(m_buffer);
    edit->setMaxLength(std::max({limit, int(initial.size()), 1}));
    edit->setText(initial);
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, limit](const QString& text) {
        edit->setMaxLength(std::max({limit, int(text.size()), 1}));
    });
    SetDlgItemText(IDC_PROMPT, m_prompt);
    edit->selectAll();
    edit->setFocus();
    return true;
}

void CTextInputDlg::OnOK()
{
    // Never more than the buffer holds.
    m_buffer = Utf8Truncate(GetDlgItemText(IDC_TEXT), size_t(m_bufferSize - 1));
    CZelDialog::OnOK();
}
