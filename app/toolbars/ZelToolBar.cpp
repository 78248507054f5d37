/*
 * Keeps a toolbar's button objects and the Qt actions and widgets that show them in step. The
 * button list is the source of truth: code that inserts, removes, replaces, loads or restores
 * buttons changes that list first and then calls AdjustLayout, which throws away the old actions
 * and builds a parallel list, one action per button. Clicks go from an action to the frame host by
 * command id, while an event filter on the button widgets handles tool tips and, during
 * customisation, dragging. A drag carries a button as mime data, the receiving bar builds a new
 * button from it, and the source bar then drops its own. Live bars register in a shared list, and
 * contents can be written to and read from a profile group for each bar id.
 */
#include "app/toolbars/ZelToolBar.h"

#include "app/toolbars/KitArchive.h"
#include "app/toolbars/ShortcutManager.h"
#include "app/toolbars/ToolbarFrameHost.h"
#include "app/toolbars/ToolbarKit.h"
#include "app/toolbars/ZelToolbarCustomize.h"
#include "platform/Profile.h"

#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>

namespace {

// Bars in order of creation; the constructor adds to it and the destructor takes away. Being a
// function-local static, it is constructed at first use.
std::vector<CZelToolBar*>& LiveBars()
{
    static std::vector<CZelToolBar*> bars;
    return bars;
}

std::function<void(CZelToolBar*, int)>& LoadedHook()
{
    static std::function<void(CZelToolBar*, int)> hook;
    return hook;
}

// With key "Bars" and id 100 this gives "Bars/100", which QSettings treats as nested groups.
// Saving, loading and removing must all build the group here, or they would miss each other's
// values.
QString StateGroup(const std::string& profileKey, int id)
{
    return QString::fromStdString(profileKey) + "/" + QString::number(id);
}

// Stored bar contents hold at most this many buttons; more means the value is damaged.
constexpr uint32_t kMaxStoredButtons = 1000;

} // namespace

// The popup id stands for no command, so its test has to come before the command tip lookup. The
// shortcut is looked up at each call, so a reassigned key shows without rebuilding the bar. For
// example, tip "Save" with key text "Ctrl+S" gives "Save (Ctrl+S)"; without a frame host or
// shortcut entry the plain tip is returned.
std::string ToolTipForButton(const CZelToolbarButton& button)
{
    if (!ToolTipsEnabled() || button.IsSeparator())
        return {};
    if (button.m_nID == ID_POPUP_COMMAND)
        return button.LabelText();
    std::string tip = CommandTipText(button.m_nID);
    CToolbarFrameHost* host = ToolbarFrameHost();
    if (CShortcutManager* shortcuts = host ? host->ShortcutManager() : nullptr)
        if (const SHORTCUT_ENTRY* entry = shortcuts->FindByCommand(button.m_nID)) {
            const std::string key = CShortcutManager::GetKeyText(*entry);
            if (!key.empty())
                tip += " (" + key + ")";
        }
    return tip;
}

CZelToolBar::CZelToolBar(int id, QWidget* parent) : QToolBar(parent), m_id(id)
{
    // QMainWindow recognises toolbars by object name when it saves and restores its layout, so ids
    // must differ between the bars of one window.
    setObjectName(QString::number(id));
    LiveBars().push_back(this);
    // A combo box button has a different form on a vertical bar, so turning the bar means making
    // the widgets again.
    connect(this, &QToolBar::orientationChanged, this, [this] { AdjustLayout(); });
    connect(this, &QToolBar::visibilityChanged, this, [this](bool visible) {
        if (CZelToolbarCustomize* sheet = ActiveCustomizeSheet())
            sheet->ShowToolBar(this, visible);
    });
    // A bar created while customisation is already running must accept drops from the start.
    SetCustomizeMode(IsCustomizing());
}

CZelToolBar::~CZelToolBar()
{
    std::erase(LiveBars(), this);
    // Combo windows belong to the bar's widgets; the buttons must not touch them afterwards.
    for (auto& b : m_buttons)
        b->m_pParentBar = nullptr;
}

std::vector<CZelToolBar*> CZelToolBar::AllBars()
{
    // Returns a copy, so callers may create or destroy bars while looping over it; the copy does
    // not follow those changes, and a pointer to a bar destroyed meanwhile must not be used.
    return LiveBars();
}

void CZelToolBar::SetResourceLoadedHook(std::function<void(CZelToolBar*, int)> hook)
{
    LoadedHook() = std::move(hook);
}

void CZelToolBar::SetTitle(const std::string& title)
{
    setWindowTitle(QString::fromStdString(title));
}

std::string CZelToolBar::Title() const
{
    return windowTitle().toStdString();
}

CZelToolbarButton* CZelToolBar::GetButton(int index) const
{
    return index >= 0 && index < ButtonCount() ? m_buttons[size_t(index)].get() : nullptr;
}

// When several buttons share a command, the first one wins; -1 means none.
int CZelToolBar::CommandToIndex(unsigned command) const
{
    for (int i = 0; i < ButtonCount(); ++i)
        if (m_buttons[size_t(i)]->m_nID == command)
            return i;
    return -1;
}

int CZelToolBar::InsertButton(std::unique_ptr<CZelToolbarButton> button, int index)
{
    // An index equal to the count is valid and means the end. With 3 buttons, -1 and 7 both become
    // 3, and the return value tells the caller the place actually used.
    if (index < 0 || index > ButtonCount())
        index = ButtonCount();
    if (auto* menu = dynamic_cast<CZelToolbarMenuButton*>(button.get()))
        menu->OnMoveToBar(CZelToolbarMenuButton::Place::Toolbar);
    m_buttons.insert(m_buttons.begin() + index, std::move(button));
    AdjustLayout();
    return index;
}

// Ownership passes to the caller, and a caller that ignores the result destroys the button. An
// index out of range gives null and leaves the bar alone.
std::unique_ptr<CZelToolbarButton> CZelToolBar::RemoveButton(int index)
{
    if (!GetButton(index))
        return nullptr;
    std::unique_ptr<CZelToolbarButton> button = std::move(m_buttons[size_t(index)]);
    m_buttons.erase(m_buttons.begin() + index);
    // The button is told that it has left the bar before the layout is rebuilt without it.
    button->OnChangeParent(nullptr);
    AdjustLayout();
    return button;
}

void CZelToolBar::RemoveAllButtons()
{
    for (auto& b : m_buttons)
        b->OnChangeParent(nullptr);
    m_buttons.clear();
    AdjustLayout();
}

// The bar takes ownership of the new button at once: when no button has the command, the new one
// is destroyed as the call returns false.
bool CZelToolBar::ReplaceButton(unsigned command, std::unique_ptr<CZelToolbarButton> button)
{
    const int index = CommandToIndex(command);
    if (index < 0)
        return false;
    m_buttons[size_t(index)]->OnChangeParent(nullptr);
    m_buttons[size_t(index)] = std::move(button);
    AdjustLayout();
    return true;
}

// The flag decides only whether excluded commands are skipped; pictures come from
// EnsureCommandImage either way. The layout is rebuilt once at the end, not per button.
void CZelToolBar::LoadToolBar(const std::vector<unsigned>& commands, bool sharedImages)
{
    for (auto& b : m_buttons)
        b->OnChangeParent(nullptr);
    m_buttons.clear();
    for (unsigned command : commands) {
        if (command == ID_SEPARATOR_COMMAND) {
            m_buttons.push_back(std::make_unique<CZelToolbarButton>(0, -1));
            continue;
        }
        if (sharedImages && IsExcludedCommand(command))
            continue; // no button and no gap
        // Every command shows a pictogram: its own image when one is registered, else one
        // drawn for it.
        m_buttons.push_back(std::make_unique<CZelToolbarButton>(command, EnsureCommandImage(command)));
    }
    AdjustLayout();
}

bool CZelToolBar::LoadFromResource(int resourceId, bool sharedImages)
{
    const std::vector<unsigned>* commands = FindToolbarResource(resourceId);
    if (!commands)
        return false;
    // Remembered before filling, so that the bar can later be restored and the hook already sees
    // the bar with its resource set.
    m_resourceId = resourceId;
    LoadToolBar(*commands, sharedImages);
    // The hook runs last, on a bar that is filled and laid out, so it can find buttons by command
    // and replace them. Filling through LoadToolBar directly or from the profile does not call it.
    if (LoadedHook())
        LoadedHook()(this, resourceId);
    return true;
}

bool CZelToolBar::CanBeRestored() const
{
    return m_resourceId != 0 && FindToolbarResource(m_resourceId) != nullptr;
}

// Goes through LoadFromResource, so the hook runs again and can put its additions back. The state
// stored in the profile is not touched here.
bool CZelToolBar::RestoreOriginalState()
{
    return CanBeRestored() && LoadFromResource(m_resourceId, true);
}

bool CZelToolBar::SaveState(const std::string& profileKey) const
{
    CKitArchive ar;
    ar.WriteU32(uint32_t(m_buttons.size()));
    for (const auto& b : m_buttons) {
        // The child-window buttons of a menu bar are never stored.
        if (b->Schema() == 0xFFFF)
            continue;
        ar.WriteObject(*b);
    }
    std::unique_ptr<QSettings> profile = OpenProfile();
    profile->beginGroup(StateGroup(profileKey, m_id));
    profile->setValue("Title", windowTitle());
    // Stored with the buttons so that a bar loaded later still knows which resource to restore
    // from.
    profile->setValue("Resource", m_resourceId);
    profile->setValue("Buttons", ar.Data());
    profile->endGroup();
    // Writing out first lets the status below reflect access or format errors met while storing.
    profile->sync();
    return profile->status() == QSettings::NoError;
}

bool CZelToolBar::LoadState(const std::string& profileKey)
{
    std::unique_ptr<QSettings> profile = OpenProfile();
    profile->beginGroup(StateGroup(profileKey, m_id));
    if (!profile->contains("Buttons")) {
        profile->endGroup();
        return false;
    }
    CKitArchive ar(profile->value("Buttons").toByteArray());
    const QString title = profile->value("Title").toString();
    const int resource = profile->value("Resource", m_resourceId).toInt();
    profile->endGroup();

    // Buttons are read into a separate list and swapped in only after the whole value has been
    // read, so each failure return leaves buttons, title and resource id unchanged. A count of
    // 1000 is still accepted, 1001 is refused before any object is read.
    std::vector<std::unique_ptr<CZelToolbarButton>> loaded;
    const uint32_t count = ar.ReadU32();
    if (count > kMaxStoredButtons)
        return false;
    for (uint32_t i = 0; i < count && !ar.Failed(); ++i)
        if (std::unique_ptr<CZelToolbarButton> b = ar.ReadObject())
            loaded.push_back(std::move(b));
    // A damaged value keeps the bar as it was built.
    if (ar.Failed())
        return false;
    for (auto& b : m_buttons)
        b->OnChangeParent(nullptr);
    m_buttons = std::move(loaded);
    for (auto& b : m_buttons)
        if (auto* menu = dynamic_cast<CZelToolbarMenuButton*>(b.get()))
            menu->OnMoveToBar(CZelToolbarMenuButton::Place::Toolbar);
    // An empty title or a resource id of 0 counts as not stored, and the bar keeps what it has.
    if (!title.isEmpty())
        setWindowTitle(title);
    if (resource != 0)
        m_resourceId = resource;
    AdjustLayout();
    return true;
}

void CZelToolBar::RemoveStateFromProfile(const std::string& profileKey, int id)
{
    std::unique_ptr<QSettings> profile = OpenProfile();
    profile->remove(StateGroup(profileKey, id));
    profile->sync();
}

QAction* CZelToolBar::ActionOf(const CZelToolbarButton* button) const
{
    // Both sizes are checked because the two lists can differ in length between a change to the
    // buttons and the next AdjustLayout.
    for (size_t i = 0; i < m_buttons.size() && i < m_actions.size(); ++i)
        if (m_buttons[i].get() == button)
            return m_actions[i];
    return nullptr;
}

CZelToolbarButton* CZelToolBar::ButtonOf(const QAction* action) const
{
    for (size_t i = 0; i < m_buttons.size() && i < m_actions.size(); ++i)
        if (m_actions[i] == action)
            return m_buttons[i].get();
    return nullptr;
}

// Must run after each change to m_buttons, since other methods pair m_buttons[i] with
// m_actions[i]. Earlier actions and widgets leave the bar here, so pointers from ActionOf should
// not be kept across a call.
void CZelToolBar::AdjustLayout()
{
    // Done while the old actions can still be asked for their menus. Only menus parented to this
    // bar are removed, and deleteLater puts that off until control is back in the event loop, in
    // case the rebuild was started from such a menu.
    for (QAction* a : m_actions)
        if (a->menu() && a->menu()->parent() == this)
            a->menu()->deleteLater();
    // Combo windows live in widget actions that clearing may delete; they are made again below.
    clear();
    m_actions.clear();
    const bool horizontal = orientation() == Qt::Horizontal;
    for (auto& button : m_buttons) {
        button->m_pParentBar = this;
        QAction* action = nullptr;
        auto* combo = dynamic_cast<CZelToolbarComboBoxButton*>(button.get());
        if (button->IsSeparator()) {
            action = addSeparator();
        } else if (combo && horizontal) {
            // The window has to be created before GetComboBox is asked for it. On a vertical bar a
            // combo button takes the branch below and becomes an ordinary button that sends its
            // command.
            combo->CreateComboWindow(this);
            action = addWidget(combo->GetComboBox());
        } else {
            // A command button always shows a picture; one without its own gets a drawn one.
            if (button->m_bImage && button->m_iImage < 0 && button->m_nID != ID_POPUP_COMMAND)
                button->m_iImage = EnsureCommandImage(button->m_nID);
            const QIcon icon = button->m_bImage ? ToolbarImage(button->m_iImage) : QIcon();
            action = addAction(icon, QString::fromStdString(button->LabelText()));
            action->setData(button->m_nID);
            action->setEnabled((button->m_nStyle & TBBS_DISABLED) == 0);
            if (button->m_nStyle & TBBS_CHECKED) {
                action->setCheckable(true);
                action->setChecked(true);
            }
            if (auto* menu = dynamic_cast<CZelToolbarMenuButton*>(button.get()); menu && menu->HasSubItems())
                action->setMenu(menu->CreateMenu(this));
            const unsigned command = button->m_nID;
            // The lambda holds the command id and not the button, which may be replaced or removed
            // later. Customising and the host are checked at click time, so a click does nothing
            // while customising or without a host.
            if (command != ID_POPUP_COMMAND)
                connect(action, &QAction::triggered, this, [command] {
                    if (!IsCustomizing())
                        if (CToolbarFrameHost* host = ToolbarFrameHost())
                            host->OnKitCommand(command);
                });
            if (auto* tool = qobject_cast<QToolButton*>(widgetForAction(action))) {
                // A button without a usable icon falls back to text, so it never shows up blank
                // merely because its text flag is off.
                const bool text = button->m_bText || icon.isNull();
                tool->setToolButtonStyle(text && !icon.isNull() ? Qt::ToolButtonTextBesideIcon
                                         : text                 ? Qt::ToolButtonTextOnly
                                                                : Qt::ToolButtonIconOnly);
                if (action->menu())
                    tool->setPopupMode(QToolButton::InstantPopup);
            }
        }
        // Separators and combo boxes get the filter too, so they can be dragged away like other
        // buttons.
        if (QWidget* w = widgetForAction(action))
            w->installEventFilter(this);
        m_actions.push_back(action);
    }
    std::vector<CZelToolbarButton*> buttons;
    for (auto& b : m_buttons)
        buttons.push_back(b.get());
    m_mnemonics.Rebuild(buttons);
}

// Switches only the taking of drops; clicks, drags and drops ask IsCustomizing themselves.
void CZelToolBar::SetCustomizeMode(bool on)
{
    setAcceptDrops(on);
}

// Returns the first button whose middle lies beyond the position along the bar. For a button
// covering x 0 to 23 the middle is 11: x = 5 gives its index, x = 20 goes on to the next button.
// Past the last middle the result is -1, which InsertButton takes as the end. Actions with a null
// rectangle are skipped because they have no place on the bar.
int CZelToolBar::DropIndexAt(const QPoint& pos) const
{
    const bool horizontal = orientation() == Qt::Horizontal;
    for (size_t i = 0; i < m_actions.size(); ++i) {
        const QRect r = actionGeometry(m_actions[i]);
        if (r.isNull())
            continue;
        const int middle = horizontal ? r.center().x() : r.center().y();
        if ((horizontal ? pos.x() : pos.y()) < middle)
            return int(i);
    }
    return -1;
}

bool CZelToolBar::DropButton(const QMimeData* data, int index)
{
    std::unique_ptr<CZelToolbarButton> button = CZelToolbarButton::CreateFromDragData(data);
    if (!button)
        return false;
    // A combo box starts with the items its command's other combo boxes have.
    button->OnAddedToCustomize();
    InsertButton(std::move(button), index);
    return true;
}

void CZelToolBar::dragEnterEvent(QDragEnterEvent* event)
{
    if (IsCustomizing() && event->mimeData()->hasFormat(kToolbarButtonMimeType))
        event->acceptProposedAction();
}

void CZelToolBar::dragMoveEvent(QDragMoveEvent* event)
{
    if (IsCustomizing() && event->mimeData()->hasFormat(kToolbarButtonMimeType))
        event->acceptProposedAction();
}

void CZelToolBar::dropEvent(QDropEvent* event)
{
    if (!IsCustomizing() || !DropButton(event->mimeData(), DropIndexAt(event->position().toPoint())))
        return;
    // Forces a move even when a copy was proposed, because the source bar keeps its button on a
    // copy result.
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void CZelToolBar::StartButtonDrag(CZelToolbarButton* button)
{
    auto* drag = new QDrag(this);
    drag->setMimeData(button->PrepareDrag());
    const QIcon icon = ToolbarImage(button->m_iImage);
    if (!icon.isNull())
        drag->setPixmap(icon.pixmap(16, 16));
    // exec returns only when the drag is over, and a drop on this same bar has by then inserted
    // the new button. The old one is therefore searched for by pointer, not by a remembered index.
    // Dragging A in A B C to just before C gives A B A C, then the first A goes, leaving B A C.
    const Qt::DropAction result = drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    // Moved to a bar, or dropped where nothing takes it: the button leaves this bar.
    if (result == Qt::CopyAction)
        return;
    for (int i = 0; i < ButtonCount(); ++i)
        if (m_buttons[size_t(i)].get() == button) {
            RemoveButton(i);
            break;
        }
}

// Returning true keeps the event from the widget. While customising, presses and releases are held
// back this way, so buttons do not click and menus do not open.
bool CZelToolBar::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    switch (event->type()) {
    case QEvent::ToolTip: {
        CZelToolbarButton* button = nullptr;
        for (size_t i = 0; i < m_actions.size(); ++i)
            if (widgetForAction(m_actions[i]) == widget)
                button = m_buttons[i].get();
        const std::string tip = button ? ToolTipForButton(*button) : std::string();
        if (tip.empty())
            QToolTip::hideText();
        else
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), QString::fromStdString(tip), widget);
        // Handled even when there is no tip; otherwise Qt would show its own tip made from the
        // action's text.
        return true;
    }
    case QEvent::MouseButtonPress:
        if (IsCustomizing()) {
            m_dragStart = static_cast<QMouseEvent*>(event)->position().toPoint();
            m_pressedWidget = widget;
            return true;
        }
        break;
    case QEvent::MouseMove:
        // The distance is the sum of both axes: with a start distance of 10, moving 6 across and 4
        // down is enough. The positions are relative to the widget, so the move must come from the
        // widget that was pressed.
        if (IsCustomizing() && m_pressedWidget == widget &&
            (static_cast<QMouseEvent*>(event)->position().toPoint() - m_dragStart).manhattanLength() >=
                QApplication::startDragDistance()) {
            // Cleared before the drag starts, since the drag runs its own event loop and the bar's
            // widgets may be rebuilt before it returns.
            m_pressedWidget = nullptr;
            for (size_t i = 0; i < m_actions.size(); ++i)
                if (widgetForAction(m_actions[i]) == widget) {
                    StartButtonDrag(m_buttons[i].get());
                    break;
                }
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (IsCustomizing()) {
            m_pressedWidget = nullptr;
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}
