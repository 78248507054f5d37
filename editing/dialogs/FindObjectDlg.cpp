/*
 * Searches a plan for objects by name, zooms to each hit and toggles its selection while staying
 * open. The search position lives in m_search, which is reset when the dialog opens and whenever
 * the name is edited, so the find button continues from the last hit as long as the text stays the
 * same. OnCommand routes the edit field and the two buttons; OnOK and OnCancel both save the
 * dialog's place before closing it.
 */
#include "editing/dialogs/FindObjectDlg.h"

#include "editing/FindObjectDialog.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/ZoomToObject.h"
#include "platform/Cp1254.h"
#include "platform/Profile.h"
#include "utilities/MessageBoxes.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

#include <algorithm>

namespace {

// The find button is the default one and has its own id instead of IDOK, so pressing it searches
// and does not close the dialog.
const DLG_ITEM kItems[] = {
    {CFindObjectDlg::IDC_LABEL, DlgKind::Static, "Objenin adı :"},
    {.id = CFindObjectDlg::IDC_NAME, .kind = DlgKind::Edit, .width = 200},
    {CFindObjectDlg::IDC_FIND, DlgKind::DefButton, "&Bul"},
    {CFindObjectDlg::IDC_SELECT, DlgKind::Button, "&Seç"},
    {IDCANCEL, DlgKind::Button, "İptal"},
};

const char* const kSection = "FindObject";

void RunFindObjectDlg(CDrawWnd& window)
{
    CFindObjectDlg dialog(window);
    RunModal(dialog);
}

const bool g_installed = (SetFindObjectDialogRunner(&RunFindObjectDlg), true);

}  // namespace

CFindObjectDlg::CFindObjectDlg(CDrawWnd& window, QWidget* parent)
    : CZelDialog(parent, IDD, kItems), m_window(window), m_search(window)
{
    (void)g_installed;
    setWindowTitle(QString::fromUtf8("Obje Bul"));
}

bool CFindObjectDlg::OnInitDialog()
{
    CZelDialog::OnInitDialog();
    QPoint position;
    if (StoredPosition(position)) {
        // The place comes from the profile: a screen that has gone since (or a damaged
        // value) must not open the dialog where nobody can reach it.
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        // The right limit keeps the whole width visible: on an area from 0 to 1919, a dialog 400
        // wide is held at 1520 at most, even if 5000 was stored. The inner max covers a dialog
        // wider than the screen, since std::clamp needs its lower bound not to exceed the upper.
        position.setX(std::clamp(position.x(), area.left(), std::max(area.left(), area.right() - width() + 1)));
        position.setY(std::clamp(position.y(), area.top(), std::max(area.top(), area.bottom() - height() + 1)));
        move(position);
    }
    m_search.Reset();
    return true;
}

bool CFindObjectDlg::StoredPosition(QPoint& position)
{
    std::unique_ptr<QSettings> profile = OpenProfile();
    profile->beginGroup(kSection);
    if (!profile->contains("Left") || !profile->contains("Top"))
        return false;
    // toInt gives 0 for text that is no number, so the flags are needed to tell a damaged entry
    // from a real 0. The caller's position is written only when both halves are good.
    bool leftOk = false, topOk = false;
    const int left = profile->value("Left").toInt(&leftOk);
    const int top = profile->value("Top").toInt(&topOk);
    if (!leftOk || !topOk)
        return false;
    position = QPoint(left, top);
    return true;
}

void CFindObjectDlg::StorePosition() const
{
    std::unique_ptr<QSettings> profile = OpenProfile();
    profile->beginGroup(kSection);
    // pos() and move() both refer to the corner of the window frame, so the dialog does not drift
    // by the frame's size on reopening.
    profile->setValue("Left", pos().x());
    profile->setValue("Top", pos().y());
}

std::string CFindObjectDlg::NameText() const
{
    return Utf8Truncate(GetDlgItemText(IDC_NAME), kMaxNameChars);
}

bool CFindObjectDlg::OnCommand(int id, int code)
{
    // A new name starts a new search; without the reset it would go on from the hit of the old
    // name.
    if (id == IDC_NAME && code == EN_CHANGE) {
        m_search.Reset();
        return true;
    }
    if (code != BN_CLICKED)
        return false;
    if (id == IDC_FIND) {
        OnFind();
        return true;
    }
    if (id == IDC_SELECT) {
        OnSelect();
        return true;
    }
    return false;
}

void CFindObjectDlg::OnFind()
{
    CDrawObject* object = m_search.FindNext(NameText());
    if (!object) {
        MessageBoxResFor(this, IDS_NOT_FOUND, MB_ICONINFORMATION);
        return;
    }
    ZoomToObject(object, true, false);
    // The dialog stays open: the plan shows the object now, not when the dialog closes.
    m_window.RedrawInPlace();
}

void CFindObjectDlg::OnSelect()
{
    // Passes the name through the same NameText as OnFind, so both buttons work with the same
    // shortened text.
    m_search.ToggleSelection(NameText());
}

// However the dialog closes, it reopens where it was.
void CFindObjectDlg::OnOK()
{
    StorePosition();
    EndDialog(IDOK);
}

void CFindObjectDlg::OnCancel()
{
    StorePosition();
    CZelDialog::OnCancel();
}
