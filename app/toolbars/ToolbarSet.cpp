/*
 * Keeps the frame's user toolbars as guarded pointers and moves them to and from the profile, one
 * numeric id per bar. SetProfile must come first, because loading and creating do nothing while
 * the id range is unset. LoadDockState belongs after LoadUserToolbars, since a stored layout is
 * refused unless its docked bars exist. Popups report their opening and closing here, which lets
 * the set pass keys to the open one and close it on a press outside.
 */
#include "app/toolbars/ToolbarSet.h"

#include "app/toolbars/ShortcutManager.h"
#include "app/toolbars/ToolbarFrameHost.h"
#include "app/toolbars/ToolbarKit.h"
#include "app/toolbars/ZelMenuBar.h"
#include "app/toolbars/ZelToolBar.h"
#include "platform/Profile.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>
#include <QSettings>

namespace {
const char* const kDockSection = "ToolBars";
}

CToolbarSet::CToolbarSet(QMainWindow* frame) : m_pFrame(frame) {}

CToolbarSet::~CToolbarSet() = default;

CZelMenuBar* CToolbarSet::MenuBar() const
{
    return m_pMenuBar;
}

QMenu* CToolbarSet::OpenPopup() const
{
    return m_pOpenPopup;
}

void CToolbarSet::SetProfile(const std::string& name, int firstId, int lastId)
{
    m_strProfileName = name;
    m_firstId = firstId;
    m_lastId = lastId;
}

int CToolbarSet::LoadUserToolbars()
{
    if (m_firstId < 0 || m_lastId < m_firstId)
        return 0;
    int made = 0;
    for (int id = m_firstId; id <= m_lastId; ++id) {
        // LoadState is a member, so a bar has to be made before its id can be tried: a range of 10
        // ids with 3 stored bars makes ten and keeps three. Call this once per set, as bars
        // already in the list are not looked for.
        auto* bar = new CZelToolBar(id, m_pFrame);
        if (!bar->LoadState(m_strProfileName)) {
            delete bar; // no stored state: this id has no toolbar
            continue;
        }
        bar->setAllowedAreas(Qt::AllToolBarAreas);
        m_pFrame->addToolBar(Qt::TopToolBarArea, bar);
        m_toolbars.emplace_back(bar);
        ++made;
    }
    return made;
}

void CToolbarSet::SaveUserToolbars() const
{
    for (const QPointer<CZelToolBar>& bar : m_toolbars)
        if (bar)
            bar->SaveState(m_strProfileName);
}

CZelToolBar* CToolbarSet::GetToolbar(int index) const
{
    // A slot whose bar Qt has destroyed also gives null, so test the result even for an index
    // below ToolbarCount.
    return index >= 0 && index < ToolbarCount() ? m_toolbars[size_t(index)].data() : nullptr;
}

bool CToolbarSet::IsUserToolbar(const QToolBar* bar) const
{
    auto* kit = qobject_cast<const CZelToolBar*>(bar);
    // The id range decides here, not membership in m_toolbars. The test of m_firstId keeps the
    // unset range -1 to -1 from matching a bar with id -1.
    return kit && m_firstId >= 0 && kit->GetID() >= m_firstId && kit->GetID() <= m_lastId;
}

CZelToolBar* CToolbarSet::CreateUserToolbar(const std::string& name)
{
    if (m_firstId < 0 || m_lastId < m_firstId)
        return nullptr;
    // Slots of destroyed bars go first: the search below dereferences each pointer untested, and
    // their ids become free again.
    std::erase_if(m_toolbars, [](const QPointer<CZelToolBar>& b) { return b.isNull(); });
    int id = -1;
    // With a range of 10 to 12 and bars 10 and 12 in use, the loop stops at 11.
    for (int candidate = m_firstId; candidate <= m_lastId && id < 0; ++candidate) {
        bool used = false;
        for (const QPointer<CZelToolBar>& bar : m_toolbars)
            used = used || bar->GetID() == candidate;
        if (!used)
            id = candidate;
    }
    if (id < 0)
        return nullptr;
    auto* bar = new CZelToolBar(id, m_pFrame);
    bar->SetTitle(name);
    bar->setAllowedAreas(Qt::AllToolBarAreas);
    m_pFrame->addToolBar(Qt::TopToolBarArea, bar);
    // A new bar floats in the middle of the screen until the user docks it.
    bar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    if (QScreen* screen = QApplication::primaryScreen())
        bar->move(screen->availableGeometry().center());
    // Changing the window flags hides a widget, so the bar has to be shown again.
    bar->show();
    m_toolbars.emplace_back(bar);
    return bar;
}

bool CToolbarSet::DeleteUserToolbar(CZelToolBar* bar)
{
    for (auto it = m_toolbars.begin(); it != m_toolbars.end(); ++it)
        if (it->data() == bar) {
            m_toolbars.erase(it);
            // The id is read while the bar still lives. Without this step the next
            // LoadUserToolbars would bring the bar back.
            CZelToolBar::RemoveStateFromProfile(m_strProfileName, bar->GetID());
            m_pFrame->removeToolBar(bar);
            delete bar;
            return true;
        }
    return false;
}

void CToolbarSet::SaveDockState() const
{
    QStringList docked;
    // The search is recursive and also finds toolbars inside other widgets; for those the frame
    // reports no area, and they are left out.
    for (QToolBar* bar : m_pFrame->findChildren<QToolBar*>())
        if (!bar->isFloating() && m_pFrame->toolBarArea(bar) != Qt::NoToolBarArea)
            docked << bar->objectName();
    std::unique_ptr<QSettings> profile = OpenProfile();
    profile->beginGroup(kDockSection);
    profile->setValue("State", m_pFrame->saveState());
    profile->setValue("Docked", docked);
    profile->endGroup();
    profile->sync();
}

bool CToolbarSet::CheckDockState(const QStringList& dockedBars) const
{
    for (const QString& name : dockedBars) {
        bool found = false;
        for (QToolBar* bar : m_pFrame->findChildren<QToolBar*>())
            found = found || bar->objectName() == name;
        if (!found)
            return false;
    }
    return true;
}

bool CToolbarSet::LoadDockState()
{
    std::unique_ptr<QSettings> profile = OpenProfile();
    profile->beginGroup(kDockSection);
    const QByteArray state = profile->value("State").toByteArray();
    const QStringList docked = profile->value("Docked").toStringList();
    profile->endGroup();
    // With nothing stored, as on a first run, the present layout stays untouched.
    if (state.isEmpty() || !CheckDockState(docked))
        return false;
    return m_pFrame->restoreState(state);
}

void CToolbarSet::SetMenuBar(CZelMenuBar* menuBar, int menuResourceId)
{
    m_pMenuBar = menuBar;
    m_menuResourceId = menuResourceId;
    if (const MENU_TEMPLATE* menu = FindMenuResource(menuResourceId))
        menuBar->CreateFromMenu(*menu);
    m_pFrame->setMenuBar(menuBar);
}

void CToolbarSet::ResetMenu()
{
    if (!m_pMenuBar)
        return;
    if (const MENU_TEMPLATE* menu = FindMenuResource(m_menuResourceId))
        m_pMenuBar->CreateFromMenu(*menu);
    // The menu's buttons are new objects by now, so the shortcut table is built after them and the
    // host is told last.
    CToolbarFrameHost* host = ToolbarFrameHost();
    if (CShortcutManager* shortcuts = host ? host->ShortcutManager() : nullptr)
        shortcuts->BuildTable();
    if (host)
        host->OnMenuReset();
}

std::vector<CZelToolBar*> CToolbarSet::AllBars() const
{
    std::vector<CZelToolBar*> bars;
    // A floating bar is its own window, so its parent identifies it; the window test finds bars
    // nested deeper in the frame.
    for (CZelToolBar* bar : CZelToolBar::AllBars())
        if (bar->parentWidget() == m_pFrame || bar->window() == m_pFrame)
            bars.push_back(bar);
    return bars;
}

void CToolbarSet::SetCustomizeMode(bool on)
{
    for (CZelToolBar* bar : AllBars())
        bar->SetCustomizeMode(on);
}

void CToolbarSet::OnPopupOpened(QMenu* popup)
{
    m_pOpenPopup = popup;
    std::erase_if(m_exemptWindows, [](const QPointer<QWidget>& w) { return w.isNull(); });
    m_exemptWindows.emplace_back(popup);
}

void CToolbarSet::OnPopupClosed(QMenu* popup)
{
    std::erase_if(m_exemptWindows, [popup](const QPointer<QWidget>& w) { return w.isNull() || w == popup; });
    // If popup A closes after B has opened, B remains the target for keys.
    if (m_pOpenPopup == popup)
        m_pOpenPopup = nullptr;
}

bool CToolbarSet::ForwardKey(int qtKey)
{
    if (!m_pOpenPopup)
        return false;
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
    QApplication::sendEvent(m_pOpenPopup, &press);
    return true;
}

bool CToolbarSet::ClosePopupIfOutside(const QPoint& globalPos)
{
    // During customisation a press elsewhere leaves the menu open.
    if (IsCustomizing() || !m_pOpenPopup)
        return false;
    // A popup is a top-level window, so its frameGeometry is in screen coordinates and compares
    // directly with globalPos. A press in a parent menu that is still open counts as inside.
    for (const QPointer<QWidget>& w : m_exemptWindows)
        if (w && w->isVisible() && w->frameGeometry().contains(globalPos))
            return false;
    m_pOpenPopup->close();
    return true;
}
