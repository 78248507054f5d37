/*
 * Lets the user edit a copy of a LOGFONT and see it in a live sample. RunFontSettingsDlg copies
 * the caller's font into the dialog, OnInitDialog shows it in the controls, OnCommand writes each
 * change back into m_font and repaints the sample, and the caller's font is replaced only on OK.
 * The sample button draws straight from the dialog's font and text, so m_font and m_sample are the
 * state they share. Loading this code also registers the dialog with CPushButton.
 */
#include "widgets/FontSettingsDlg.h"

#include "widgets/PushButton.h"
#include "widgets/RunModal.h"
#include "platform/Cp1254.h"
#include "platform/FontMapping.h"
#include "platform/StringTable.h"
#include "platform/TurkishCollation.h"

#include <QFontDatabase>
#include <QListWidget>
#include <QPainter>

#include <algorithm>

namespace {

// The sample is a Custom item; the constructor puts a CFontSampleButton in its place. The label
// has the id -1, as no code looks it up.
const DLG_ITEM kItems[] = {
    {CFontSettingsDlg::IDC_FACE_GROUP, DlgKind::Group, "Yazı Tipleri :"},
    {CFontSettingsDlg::IDC_FACES, DlgKind::ListBox, nullptr, 0, CFontSettingsDlg::IDC_FACE_GROUP,
     nullptr, 200, 160},
    {CFontSettingsDlg::IDC_SAMPLE_GROUP, DlgKind::Group, "Örnek :"},
    {CFontSettingsDlg::IDC_SAMPLE, DlgKind::Custom, nullptr, 0,
     CFontSettingsDlg::IDC_SAMPLE_GROUP, nullptr, 220, 60},
    {-1, DlgKind::Static, "&Örnek Yazı :"},
    {CFontSettingsDlg::IDC_SAMPLE_TEXT, DlgKind::Edit},
    {CFontSettingsDlg::IDC_EFFECT_GROUP, DlgKind::Group, "Efektler :"},
    {CFontSettingsDlg::IDC_BOLD, DlgKind::Check, "&Kalın", 0, CFontSettingsDlg::IDC_EFFECT_GROUP},
    {CFontSettingsDlg::IDC_ITALIC, DlgKind::Check, "İ&talik", 0,
     CFontSettingsDlg::IDC_EFFECT_GROUP},
    {CFontSettingsDlg::IDC_UNDERLINE, DlgKind::Check, "&Altı çizili", 0,
     CFontSettingsDlg::IDC_EFFECT_GROUP},
    {CFontSettingsDlg::IDC_STRIKEOUT, DlgKind::Check, "&Çizgi ortada", 0,
     CFontSettingsDlg::IDC_EFFECT_GROUP},
    {IDOK, DlgKind::DefButton, "Tamam"},
    {IDCANCEL, DlgKind::Button, "İptal"},
};

// Every font button of the program opens this dialog.
const bool g_installed = (CPushButton::SetFontDialog(&RunFontSettingsDlg), true);

} // namespace

CFontSampleButton::CFontSampleButton(CFontSettingsDlg* dialog, QWidget* parent)
    : QAbstractButton(parent), m_dialog(dialog)
{
    setFocusPolicy(Qt::NoFocus);
}

// Writes to the dialog's own font as well as drawing: once the sample has been painted, the font
// returned after OK has the sample's height and zero width and angles.
void CFontSampleButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Base));
    if (!m_dialog)
        return;
    const int h = height();
    // The sample's size follows the button; the values stay in the dialog's font.
    LOGFONT& font = m_dialog->Font();
    font.height = h / 3;
    font.width = 0;
    font.escapement = 0;
    font.orientation = 0;
    const QFont qfont = LogFontToQFont(font);
    p.setFont(qfont);
    p.setPen(Qt::black);
    p.setBackgroundMode(Qt::TransparentMode);
    const QString text = QString::fromStdString(m_dialog->GetSampleText());
    const QFontMetrics metrics(qfont);
    const int x = (width() - metrics.horizontalAdvance(text)) / 2;
    // The text's lower edge is set at two thirds of the height and the descent is taken off to get
    // the baseline. At 220 by 60 the font height is 20 and the lower edge is at 40; a text 100
    // wide starts at 60. A text wider than the button gets a negative start and is cut at both
    // ends.
    const int bottom = h * 2 / 3;
    p.drawText(x, bottom - metrics.descent(), text);
}

CFontSettingsDlg::CFontSettingsDlg(const LOGFONT& font, QWidget* parent)
    : CZelDialog(parent, IDD, kItems), m_font(font)
{
    setWindowTitle(QString::fromUtf8("Yazı Tipi Ayarları"));
    m_sample = Utf8Truncate(ResText(IDS_SAMPLE), kMaxSampleChars);
    SubclassDlgItemHelper(new CFontSampleButton(this), this, IDC_SAMPLE);
}

std::vector<std::string> CFontSettingsDlg::OutlineFaces()
{
    std::vector<std::string> faces;
    for (const QString& family : QFontDatabase::families()) {
        // The limit is applied while collecting, before the sort, so what it drops depends on the
        // order of the font database and not on the alphabet.
        if (faces.size() >= kMaxFaces)
            break;
        if (!QFontDatabase::isScalable(family) || QFontDatabase::isBitmapScalable(family))
            continue;
        std::string name = Utf8Truncate(family.toStdString(), LOGFONT::kFaceSize - 1);
        // Compared after the cut, so families that share their shortened name appear once.
        if (std::find(faces.begin(), faces.end(), name) == faces.end())
            faces.push_back(std::move(name));
    }
    std::sort(faces.begin(), faces.end(), [](const std::string& a, const std::string& b) {
        return CompareTurkishNoCase(a, b) < 0;
    });
    return faces;
}

bool CFontSettingsDlg::OnInitDialog()
{
    CZelDialog::OnInitDialog();
    SetDlgItemText(IDC_SAMPLE_TEXT, m_sample);
    // Bold is ticked for a weight of exactly 700. Another weight, say 600, shows as unticked and
    // stays in m_font until an effect box is clicked, which then writes 400 or 700.
    CheckDlgButton(IDC_BOLD, m_font.weight == 700 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_ITALIC, m_font.italic ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_UNDERLINE, m_font.underline ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_STRIKEOUT, m_font.strikeOut ? BST_CHECKED : BST_UNCHECKED);
    if (auto* list = Item<QListWidget>(IDC_FACES)) {
        // With the list's signals blocked, filling it cannot lead to OnCommand, which would
        // overwrite the face name with that of the current row.
        const QSignalBlocker quiet(list);
        for (const std::string& face : OutlineFaces())
            list->addItem(QString::fromStdString(face));
    }
    SelectCurrentFace();
    return true;
}

void CFontSettingsDlg::SelectCurrentFace()
{
    auto* list = Item<QListWidget>(IDC_FACES);
    if (!list)
        return;
    // Blocked for the same reason: when a look-alike is shown, m_font keeps the face name it came
    // with until the user picks a row.
    const QSignalBlocker quiet(list);
    // A Windows face that is not installed shows its installed look-alike.
    for (const std::string& face : {m_font.GetFaceName(), LookAlikeFace(m_font.GetFaceName())}) {
        // An empty prefix would match the first row, whatever its face.
        if (face.empty())
            continue;
        const QString prefix = QString::fromStdString(face);
        for (int i = 0; i < list->count(); ++i) {
            // A prefix is enough, so "Arial" finds "Arial Black" where plain "Arial" is not
            // installed. The first match in the sorted list wins.
            if (list->item(i)->text().startsWith(prefix, Qt::CaseInsensitive)) {
                list->setCurrentRow(i);
                return;
            }
        }
    }
}

bool CFontSettingsDlg::OnCommand(int id, int code)
{
    switch (id) {
    case IDC_BOLD:
    case IDC_ITALIC:
    case IDC_UNDERLINE:
    case IDC_STRIKEOUT:
        // Whichever box was clicked, all four are read again, so m_font always matches the boxes
        // after a click.
        m_font.weight = IsDlgButtonChecked(IDC_BOLD) == BST_CHECKED ? 700 : 400;
        m_font.italic = IsDlgButtonChecked(IDC_ITALIC) == BST_CHECKED;
        m_font.underline = IsDlgButtonChecked(IDC_UNDERLINE) == BST_CHECKED;
        m_font.strikeOut = IsDlgButtonChecked(IDC_STRIKEOUT) == BST_CHECKED;
        break;
    case IDC_SAMPLE_TEXT:
        if (code != EN_CHANGE)
            return false;
        m_sample = Utf8Truncate(GetDlgItemText(IDC_SAMPLE_TEXT), LOGFONT::kFaceSize - 1);
        break;
    case IDC_FACES:
        if (code == NM_DBLCLK) {
            // A double click on a face accepts the dialog at once, without repainting the sample.
            OnOK();
            return true;
        }
        if (auto* list = Item<QListWidget>(IDC_FACES))
            m_font.SetFaceName(list->currentItem() ? list->currentItem()->text().toStdString()
                                                   : std::string());
        break;
    default:
        return false;
    }
    // Reached only after a change to the font or the text; the sample reads both again when it
    // paints.
    if (QWidget* sample = GetDlgItem(IDC_SAMPLE))
        sample->update();
    return true;
}

bool RunFontSettingsDlg(QWidget* owner, LOGFONT& font)
{
    (void)g_installed;
    CFontSettingsDlg dialog(font, owner);
    // Any result other than IDOK leaves the caller's font untouched, as the dialog worked on its
    // copy.
    if (RunModal(dialog) != IDOK)
        return false;
    font = dialog.GetLogFont();
    return true;
}
