/*
 * Steps through a list of texts, showing one at a time and writing it back before another takes
 * its place. ShowCurrent and StoreCurrent both work on the text at m_index, so a move has to store
 * first, change the index next and show last. The wording is read back as the edit displays it,
 * with wrapped screen lines becoming separate lines. A static initialiser installs the runner for
 * the command.
 */
#include "drafting/dialogs/ChangeTextDlg.h"

#include "widgets/RunModal.h"
#include "drafting/Text.h"
#include "drafting/TextCommands.h"

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

namespace {

constexpr const char* kNumbers = "0123456789.";

const DLG_ITEM kItems[] = {
    {CChangeTextDlg::IDC_TEXT_GROUP, DlgKind::Group, "Yazı:", 0, 0, nullptr, 0, 0, DLGF_OWNROW},
    {CChangeTextDlg::IDC_TEXT, DlgKind::Custom, nullptr, 0, CChangeTextDlg::IDC_TEXT_GROUP,
     nullptr, 360, 140, DLGF_OWNROW},
    {-1, DlgKind::Static, "&Yükseklik :"},
    {CChangeTextDlg::IDC_HEIGHT, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {CChangeTextDlg::IDC_FIRST, DlgKind::Button, "|<"},
    {CChangeTextDlg::IDC_PREVIOUS, DlgKind::Button, "<"},
    {CChangeTextDlg::IDC_NEXT, DlgKind::Button, ">"},
    {CChangeTextDlg::IDC_LAST, DlgKind::Button, ">|"},
    {IDOK, DlgKind::DefButton, "Tamam"},
    {IDCANCEL, DlgKind::Button, "İptal"},
};

const bool g_installed = (SetChangeTextDialog(&RunChangeTextDlg), true);

// The lines as the edit shows them: a paragraph the edit wraps gives one line for each of its
// screen lines, without the blanks the wrap left at the end of one.
std::vector<std::string> ShownLines(const QPlainTextEdit& edit)
{
    std::vector<std::string> lines;
    QTextDocument* document = edit.document();
    auto* layout = qobject_cast<QPlainTextDocumentLayout*>(document->documentLayout());
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // The line count below comes from the layout, so the block must be laid out first;
        // otherwise a wrapped paragraph could count as a single line.
        if (layout)
            layout->ensureBlockLayout(block);
        const QString text = block.text();
        const QTextLayout* layoutOf = block.layout();
        const int count = layoutOf ? layoutOf->lineCount() : 0;
        // An empty paragraph also ends here and adds an empty line, so blank lines between others
        // are kept.
        if (count <= 1) {
            lines.push_back(text.toStdString());
            continue;
        }
        for (int i = 0; i < count; ++i) {
            const QTextLine line = layoutOf->lineAt(i);
            QString piece = text.mid(line.textStart(), line.textLength());
            // "Abc def" wrapped after the blank gives "Abc" and "def". The last piece is left
            // alone, so blanks typed at the end of a paragraph stay.
            if (i + 1 < count)
                while (!piece.isEmpty() && piece.back().isSpace())
                    piece.chop(1);
            lines.push_back(piece.toStdString());
        }
    }
    return lines;
}

} // namespace

// The list is held by reference, so the caller's vector must outlive the dialog.
CChangeTextDlg::CChangeTextDlg(const std::vector<CText*>& texts, QWidget* parent)
    : CZelDialog(parent, IDD, kItems), m_texts(texts)
{
    setWindowTitle(QString::fromUtf8("Yazı Değiştir"));
    auto* edit = new QPlainTextEdit;
    // Long lines wrap, and each screen line becomes a line of the text.
    edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SubclassDlgItemHelper(edit, this, IDC_TEXT);
}

bool CChangeTextDlg::OnInitDialog()
{
    CZelDialog::OnInitDialog();
    m_index = 1;
    EnableItem(IDC_PREVIOUS, false);
    EnableItem(IDC_FIRST, false);
    if (m_texts.size() <= 1) {
        EnableItem(IDC_NEXT, false);
        EnableItem(IDC_LAST, false);
    }
    ShowCurrent();
    return true;
}

void CChangeTextDlg::ShowCurrent()
{
    if (m_texts.empty())
        return;
    const CText& text = *m_texts[size_t(m_index - 1)];
    QString shown = QString::fromStdString(text.GetText());
    // The text separates its lines with kLineBreak, while the edit starts a new paragraph at a
    // newline.
    shown.replace(QChar(CText::kLineBreak), QChar('\n'));
    if (auto* edit = Item<QPlainTextEdit>(IDC_TEXT)) {
        edit->setPlainText(shown);
        QTextCursor cursor = edit->textCursor();
        // Puts the cursor after the first character, or at 0 in an empty text, which has no
        // position 1.
        cursor.setPosition(std::min(1, int(shown.size())));
        edit->setTextCursor(cursor);
        edit->ensureCursorVisible();
    }
    SetDlgItemDouble(IDC_HEIGHT, text.GetLetterHeight());
}

// Writes into the text itself and not into a copy, so texts left by an arrow are already changed
// when the dialog ends, whichever button ends it.
void CChangeTextDlg::StoreCurrent()
{
    if (m_texts.empty())
        return;
    CText& text = *m_texts[size_t(m_index - 1)];
    std::vector<std::string> lines;
    if (const auto* edit = Item<QPlainTextEdit>(IDC_TEXT))
        lines = ShownLines(*edit);
    double height = 0.0;
    GetDlgItemDouble(IDC_HEIGHT, &height);
    StoreEditedText(text, lines, height);
}

bool CChangeTextDlg::OnCommand(int id, int /*code*/)
{
    const int count = int(m_texts.size());
    if (count == 0)
        return false;
    switch (id) {
    case IDC_FIRST:
        StoreCurrent();
        m_index = 1;
        break;
    case IDC_NEXT:
        StoreCurrent();
        // The index is 1-based: of 3 texts, 1 leads to 1 % 3 + 1 = 2 and 3 leads to 3 % 3 + 1 = 1.
        // The wrap is a fallback, since the button is disabled on the last text.
        m_index = m_index % count + 1;
        break;
    case IDC_LAST:
        StoreCurrent();
        m_index = count;
        break;
    case IDC_PREVIOUS:
        StoreCurrent();
        m_index = m_index == 1 ? count : m_index - 1;
        break;
    default:
        return false;
    }
    // Worked out from the new index, so at either end the two arrows pointing outwards are
    // disabled.
    EnableItem(IDC_FIRST, m_index > 1);
    EnableItem(IDC_PREVIOUS, m_index > 1);
    EnableItem(IDC_NEXT, m_index < count);
    EnableItem(IDC_LAST, m_index < count);
    ShowCurrent();
    return true;
}

void CChangeTextDlg::OnOK()
{
    // No arrow has stored the text now on show, so this has to happen before the dialog closes.
    StoreCurrent();
    CZelDialog::OnOK();
}

bool RunChangeTextDlg(const std::vector<CText*>& texts)
{
    (void)g_installed;
    CChangeTextDlg dialog(texts, MainFrameWindow());
    return RunModal(dialog) == IDOK;
}
