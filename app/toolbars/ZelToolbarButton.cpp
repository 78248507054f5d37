/*
 * Implements toolbar buttons as plain objects that can be cloned, measured, archived and dragged,
 * with Qt widgets made when a button needs one. Clone pairs the virtual CreateObject with the
 * virtual CopyFrom, and drag data uses the same archive records as Serialize, so a new persistent
 * field belongs in both CopyFrom and Serialize. Combo buttons register in one shared list, through
 * which a choice in one box reaches the other boxes of its command. Menu buttons hold a tree of
 * sub-items and build a fresh QMenu from it for each opening. Commands leave through
 * ToolbarFrameHost, which is tested for null at each use.
 */
#include "app/toolbars/ZelToolbarButton.h"

#include "app/toolbars/KitArchive.h"
#include "app/toolbars/ToolbarFrameHost.h"
#include "app/toolbars/ToolbarKit.h"
#include "platform/Cp1254.h"
#include "widgets/RunModal.h"

#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QStyle>
#include <QApplication>

#include <algorithm>

namespace {

// Holds non-owning pointers to the existing combo buttons in order of construction. Both
// constructors add to it and the destructor removes, so clones and loaded buttons are included.
// There is no lock, so these buttons have to stay on one thread.
std::vector<CZelToolbarComboBoxButton*>& LiveCombos()
{
    static std::vector<CZelToolbarComboBoxButton*> combos;
    return combos;
}

// Works byte by byte, which suits UTF-8 because '&' never occurs inside a multi-byte character.
// Doubled ones go too: "A&&B" becomes "AB".
std::string WithoutAmpersands(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != '&')
            out += c;
    return out;
}

// Width of the drop-down arrow of menu buttons.
constexpr int kArrowWidth = 9;

} // namespace

// ---------------------------------------------------------------------------------------------
// CZelToolbarButton

CZelToolbarButton::CZelToolbarButton(unsigned command, int image, bool userButton)
    : m_nID(command), m_bUserButton(userButton)
{
    SetImage(image);
}

// CreateObject picks the class and CopyFrom the fields, both virtually, so a clone made through a
// base reference keeps its full type. Rectangle and parent bar are not copied: the clone starts
// outside a bar.
std::unique_ptr<CZelToolbarButton> CZelToolbarButton::Clone() const
{
    std::unique_ptr<CZelToolbarButton> copy = CreateObject();
    copy->CopyFrom(*this);
    return copy;
}

void CZelToolbarButton::CopyFrom(const CZelToolbarButton& src)
{
    m_nID = src.m_nID;
    m_nStyle = src.m_nStyle;
    m_strText = src.m_strText;
    m_bText = src.m_bText;
    m_bImage = src.m_bImage;
    m_bUserButton = src.m_bUserButton;
    // Last, because the image rule looks at m_nID, which must already be the copied one.
    SetImage(src.m_iImage);
}

void CZelToolbarButton::SetImage(int index)
{
    // Command 0, a separator, keeps the index as given. For other commands the image map decides,
    // so m_iImage may differ from the argument.
    m_iImage = m_nID == 0 ? index : ApplyImageMapRule(m_nID, index);
}

// Serves both directions, so the order of the Exchange calls is the record layout; inserting or
// swapping one would misread existing records. Combo and menu buttons call this first and append
// their own fields.
void CZelToolbarButton::Serialize(CKitArchive& ar)
{
    ar.Exchange(m_nID);
    ar.Exchange(m_iImage);
    ar.Exchange(m_strText);
    ar.Exchange(m_bText);
    ar.Exchange(m_bImage);
    ar.Exchange(m_nStyle);
    if (ar.IsLoading()) {
        // A stored check mark belongs to a past state of the command.
        m_nStyle &= ~uint32_t(TBBS_CHECKED);
        // An index beyond the images this run has names no picture: the map decides.
        if (m_iImage >= ToolbarImageCount())
            m_iImage = -1;
        SetImage(m_iImage);
    }
}

QSize CZelToolbarButton::OnCalculateSize(const QFontMetrics& metrics, QSize size, bool horizontal) const
{
    // The parameter is a copy, so this reference alters the returned size, not the caller's. With
    // a default of 23 x 22 in a horizontal bar, the text "&Open\tCtrl+O" is measured as "Open"; at
    // 30 pixels it gives 23 + 30 + 12 = 65 with an image and 42 without, and the height stays 22.
    int& running = horizontal ? size.rwidth() : size.rheight();
    if (IsSeparator()) {
        running = 8;
        return size;
    }
    if (!m_bImage || m_iImage < 0)
        running = 0;
    if (m_bText && !m_strText.empty())
        running += metrics.horizontalAdvance(QString::fromStdString(WithoutAmpersands(LabelText()))) + 12;
    return size;
}

std::string CZelToolbarButton::LabelText() const
{
    // Without a tab, find gives npos and substr keeps the whole text.
    return m_strText.substr(0, m_strText.find('\t'));
}

// Written as a whole object, class record included, so that the receiving side can recreate the
// right class. The caller owns the returned data.
QMimeData* CZelToolbarButton::PrepareDrag() const
{
    CKitArchive ar;
    ar.WriteObject(*this);
    auto* data = new QMimeData;
    data->setData(kToolbarButtonMimeType, ar.Data());
    return data;
}

// Counterpart of PrepareDrag. Null data or a foreign format gives null, so the result must be
// tested before use.
std::unique_ptr<CZelToolbarButton> CZelToolbarButton::CreateFromDragData(const QMimeData* data)
{
    if (!data || !data->hasFormat(kToolbarButtonMimeType))
        return nullptr;
    CKitArchive ar(data->data(kToolbarButtonMimeType));
    return ar.ReadObject();
}

// The strings must equal what ClassName() returns. A new storable class needs a branch here,
// otherwise its name yields null.
std::unique_ptr<CZelToolbarButton> CreateButtonOfClass(const std::string& className)
{
    if (className == "CZelToolbarButton")
        return std::make_unique<CZelToolbarButton>();
    if (className == "CZelToolbarComboBoxButton")
        return std::make_unique<CZelToolbarComboBoxButton>();
    if (className == "CZelToolbarMenuButton")
        return std::make_unique<CZelToolbarMenuButton>();
    if (className == "CZelToolbarSystemMenuButton")
        return std::make_unique<CZelToolbarSystemMenuButton>();
    return nullptr; // the child-window buttons are not serialisable
}

// ---------------------------------------------------------------------------------------------
// CZelToolbarComboBoxButton

CZelToolbarComboBoxButton::CZelToolbarComboBoxButton()
{
    LiveCombos().push_back(this);
}

CZelToolbarComboBoxButton::CZelToolbarComboBoxButton(unsigned command, int image, uint32_t comboStyle, int width,
                                                     int dropHeight)
    : CZelToolbarButton(command, image),
      m_dwStyle(comboStyle | WS_CHILD | WS_VISIBLE | WS_VSCROLL),
      m_iWidth(width),
      m_nDropDownHeight(dropHeight)
{
    LiveCombos().push_back(this);
}

// The window's signal handlers capture this button, so the window must not outlive it. If the bar
// has already destroyed the window as its child, the QPointer is null and the delete does nothing.
CZelToolbarComboBoxButton::~CZelToolbarComboBoxButton()
{
    std::erase(LiveCombos(), this);
    delete m_pWndCombo.data();
}

std::vector<CZelToolbarComboBoxButton*> CZelToolbarComboBoxButton::ButtonsOfCommand(unsigned command)
{
    std::vector<CZelToolbarComboBoxButton*> found;
    for (CZelToolbarComboBoxButton* combo : LiveCombos())
        if (combo->m_nID == command)
            found.push_back(combo);
    return found;
}

// Copies list and selection but not the window; the copy gets its own once it is put in a bar. A
// source of another class supplies the base fields alone.
void CZelToolbarComboBoxButton::CopyFrom(const CZelToolbarButton& src)
{
    CZelToolbarButton::CopyFrom(src);
    if (auto* combo = dynamic_cast<const CZelToolbarComboBoxButton*>(&src)) {
        m_dwStyle = combo->m_dwStyle;
        m_lstItems = combo->m_lstItems;
        m_lstItemData = combo->m_lstItemData;
        m_iWidth = combo->m_iWidth;
        m_iSelIndex = combo->m_iSelIndex;
        m_nDropDownHeight = combo->m_nDropDownHeight;
    }
}

// The drop-down height is not in the record, so a loaded button keeps the one it was constructed
// with.
void CZelToolbarComboBoxButton::Serialize(CKitArchive& ar)
{
    CZelToolbarButton::Serialize(ar);
    ar.Exchange(m_iWidth);
    ar.Exchange(m_dwStyle);
    // The selection is loaded although the items are dropped, so it can point past the end until
    // the list is filled again. FillWindow and GetItemText check the range for that reason.
    ar.Exchange(m_iSelIndex);
    if (ar.IsLoading()) {
        // The items come from the program when it fills the box again.
        m_lstItems.clear();
        m_lstItemData.clear();
        // Limits what a record can ask for: 0 becomes 8 and 5000 becomes 2000. QRect's right edge
        // is inclusive, hence the - 1 below: left 10 and width 80 give right 89.
        m_iWidth = std::clamp(m_iWidth, 8, 2000);
        m_rect.setRight(m_rect.left() + m_iWidth - 1);
    }
}

QSize CZelToolbarComboBoxButton::OnCalculateSize(const QFontMetrics& metrics, QSize size, bool horizontal) const
{
    // In a vertical bar the button is measured like a plain one, by image and label, and the box
    // width plays no part.
    if (!horizontal)
        return CZelToolbarButton::OnCalculateSize(metrics, size, horizontal);
    return QSize(m_iWidth, size.height());
}

void CZelToolbarComboBoxButton::OnAddedToCustomize()
{
    // The first other live button of the command, in construction order, supplies the list even if
    // that list is empty. With no other button the present items stay.
    for (CZelToolbarComboBoxButton* other : ButtonsOfCommand(m_nID)) {
        if (other == this)
            continue;
        m_lstItems = other->m_lstItems;
        m_lstItemData = other->m_lstItemData;
        m_iSelIndex = other->m_iSelIndex;
        return;
    }
}

// Leaving a bar destroys the window, while items, text and selection stay in the button and fill
// the next window.
void CZelToolbarComboBoxButton::OnChangeParent(QWidget* bar)
{
    CZelToolbarButton::OnChangeParent(bar);
    if (!bar) {
        delete m_pWndCombo.data();
        return;
    }
    CreateComboWindow(bar);
}

void CZelToolbarComboBoxButton::CreateComboWindow(QWidget* bar)
{
    if (m_pWndCombo && m_pWndCombo->parentWidget() == bar)
        return;
    delete m_pWndCombo.data();
    auto* combo = new QComboBox(bar);
    combo->setObjectName(QString::number(m_nID));
    combo->setEditable(IsEditable());
    // The window is 6 pixels narrower than the button: 80 gives 74. The lower bound matters for
    // small widths, where 8 would otherwise give 2.
    combo->setFixedWidth(std::max(8, m_iWidth - 6));
    // Turns the drop height from pixels into rows: 450 with a font height of 16 gives 450 / 18 =
    // 25. The inner max rules out a division by zero, the outer one keeps at least one row.
    combo->setMaxVisibleItems(std::max(1, m_nDropDownHeight / std::max(1, combo->fontMetrics().height() + 2)));
    // Window rows have to match m_lstItems by index, so Qt must not add typed text by itself;
    // AddItem updates both sides.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setFont(bar->font());
    m_pWndCombo = combo;
    FillWindow();
    // The combo is also the context object, so the connection ends with the window. Without the
    // m_bFilling test, refilling the box would send commands to the host as if the user had typed.
    QObject::connect(combo, &QComboBox::editTextChanged, combo, [this] {
        if (!m_bFilling)
            NotifyCommand(kEditChange);
    });
    // Qt emits activated for a user's choice, even when the same row is picked again, so repeating
    // a choice repeats the command.
    QObject::connect(combo, qOverload<int>(&QComboBox::activated), combo, [this] {
        if (m_bFilling)
            return;
        NotifyCommand(kSelEndOk);
        // The choice is made: what is typed next (a coordinate, an option word) belongs to the
        // drawing, as after a button of the other bars.
        FocusActiveDrawingWindow();
    });
}

void CZelToolbarComboBoxButton::FillWindow()
{
    if (!m_pWndCombo)
        return;
    m_bFilling = true;
    m_pWndCombo->clear();
    for (size_t i = 0; i < m_lstItems.size(); ++i)
        m_pWndCombo->addItem(QString::fromStdString(m_lstItems[i]), QVariant::fromValue(m_lstItemData[i]));
    // Qt selects the first row added to an empty box, so the stored selection has to be set after
    // the loop. An index past the end, such as 5 with 3 items, becomes -1 and selects nothing.
    m_pWndCombo->setCurrentIndex(m_iSelIndex < GetCount() ? m_iSelIndex : -1);
    if (IsEditable() && m_pWndCombo->lineEdit())
        m_pWndCombo->lineEdit()->selectAll();
    m_bFilling = false;
}

int CZelToolbarComboBoxButton::AddItem(const std::string& text, uint32_t data)
{
    if (m_strText.empty())
        m_strText = text;
    // m_lstItems and m_lstItemData are parallel and must grow together, since the other methods
    // use one index for both.
    if (std::find(m_lstItems.begin(), m_lstItems.end(), text) == m_lstItems.end()) {
        m_lstItems.push_back(text);
        m_lstItemData.push_back(data);
    }
    if (m_pWndCombo) {
        m_bFilling = true;
        const QString qtext = QString::fromStdString(text);
        int at = m_pWndCombo->findText(qtext, Qt::MatchExactly);
        if (at < 0) {
            m_pWndCombo->addItem(qtext);
            at = m_pWndCombo->count() - 1;
        }
        // The window moves to this row but m_iSelIndex does not; SelectItem and NotifyCommand are
        // what set it.
        m_pWndCombo->setCurrentIndex(at);
        m_pWndCombo->setItemData(at, QVariant::fromValue(data));
        if (IsEditable() && m_pWndCombo->lineEdit())
            m_pWndCombo->lineEdit()->selectAll();
        m_bFilling = false;
    }
    // Not the position of the text: with A, B and C listed, adding A again also returns 2.
    return GetCount() - 1;
}

std::optional<std::string> CZelToolbarComboBoxButton::GetItemText(int index) const
{
    // Either source may itself be -1, so the range test has to come after this substitution.
    if (index < 0)
        index = m_pWndCombo ? m_pWndCombo->currentIndex() : m_iSelIndex;
    if (index < 0 || index >= GetCount())
        return std::nullopt;
    return m_lstItems[size_t(index)];
}

uint32_t CZelToolbarComboBoxButton::GetItemData(int index) const
{
    return index >= 0 && index < GetCount() ? m_lstItemData[size_t(index)] : 0;
}

void CZelToolbarComboBoxButton::RemoveAllItems()
{
    m_lstItems.clear();
    m_lstItemData.clear();
    // An empty text lets the next AddItem supply a new one.
    m_strText.clear();
    m_iSelIndex = -1;
    if (m_pWndCombo) {
        m_bFilling = true;
        m_pWndCombo->clear();
        m_bFilling = false;
    }
}

// Sets index, text and window together without sending a command, because m_bFilling mutes the
// window's handlers. An index out of range changes nothing.
bool CZelToolbarComboBoxButton::SelectItem(int index)
{
    if (index < 0 || index >= GetCount())
        return false;
    m_iSelIndex = index;
    m_strText = m_lstItems[size_t(index)];
    if (m_pWndCombo) {
        m_bFilling = true;
        m_pWndCombo->setCurrentIndex(index);
        m_bFilling = false;
    }
    return true;
}

bool CZelToolbarComboBoxButton::SelectItem(const std::string& text)
{
    auto it = std::find(m_lstItems.begin(), m_lstItems.end(), text);
    return it != m_lstItems.end() && SelectItem(int(it - m_lstItems.begin()));
}

bool CZelToolbarComboBoxButton::NotifyCommand(int code)
{
    CToolbarFrameHost* host = ToolbarFrameHost();
    // Each edit goes to the host as it is typed, but the list and the selection stay untouched
    // until the choice is completed.
    if (code == kEditChange) {
        const std::string text = m_pWndCombo ? m_pWndCombo->currentText().toStdString() : m_strText;
        if (host)
            host->PassCommand(m_nID, text);
        m_strText = text;
        return true;
    }
    if (code != kSelEndOk)
        return false;
    const int current = m_pWndCombo ? m_pWndCombo->currentIndex() : m_iSelIndex;
    if (std::optional<std::string> item = GetItemText(current); item && current >= 0) {
        m_strText = *item;
        m_iSelIndex = current;
    } else {
        // A text typed into an editable box joins its list.
        const std::string typed = m_pWndCombo ? m_pWndCombo->currentText().toStdString() : m_strText;
        // AddItem returns the last index even for a text that was already listed, so SelectItem
        // looks the text up and sets the final index.
        m_iSelIndex = AddItem(typed, 0);
        SelectItem(typed);
    }
    // Carries the choice to the other boxes of this command that sit in a bar, by index and not by
    // text. A box with too few items is left alone: index 4 does not reach a list of 3. SelectItem
    // is muted, so the mirrored boxes do not send the command again.
    for (CZelToolbarComboBoxButton* other : ButtonsOfCommand(m_nID)) {
        if (other == this || !other->m_pParentBar)
            continue;
        if (m_iSelIndex >= 0 && m_iSelIndex < other->GetCount()) {
            other->SelectItem(m_iSelIndex);
            other->m_strText = m_strText;
        }
    }
    if (host)
        host->PassCommand(m_nID, m_strText);
    return true;
}

// ---------------------------------------------------------------------------------------------
// CZelToolbarMenuButton

CZelToolbarMenuButton::CZelToolbarMenuButton(unsigned command, const MENU_TEMPLATE* menu, int image,
                                             const std::string& text)
    : CZelToolbarButton(command, image)
{
    m_strText = text;
    m_bText = false;
    m_bImage = true;
    if (menu)
        CreateFromMenu(*menu);
}

CZelToolbarMenuButton::~CZelToolbarMenuButton()
{
    // The popup outlives nothing it points back to.
    if (m_pPopupMenu)
        m_pPopupMenu->deleteLater();
}

// Recursive: a popup entry is itself a template whose items become the sub-items of the new
// button. Old sub-items are destroyed first, so pointers to them become invalid.
void CZelToolbarMenuButton::CreateFromMenu(const MENU_TEMPLATE& menu)
{
    m_listCommands.clear();
    for (const MENU_TEMPLATE& item : menu.items) {
        auto button = std::make_unique<CZelToolbarMenuButton>(item.id, nullptr, -1, Utf8Truncate(item.text, 256));
        if (item.id == ID_POPUP_COMMAND)
            button->CreateFromMenu(item);
        button->m_bDefault = item.isDefault;
        m_listCommands.push_back(std::move(button));
    }
}

// Deep copy: each sub-item is cloned with its own subtree. An open popup and the arrow and
// menu-mode flags are not copied; OnMoveToBar sets those flags for the new place.
void CZelToolbarMenuButton::CopyFrom(const CZelToolbarButton& src)
{
    CZelToolbarButton::CopyFrom(src);
    auto* menu = dynamic_cast<const CZelToolbarMenuButton*>(&src);
    if (!menu)
        return;
    m_bDefault = menu->m_bDefault;
    m_listCommands.clear();
    for (const auto& sub : menu->m_listCommands) {
        std::unique_ptr<CZelToolbarButton> copy = sub->Clone();
        // The cast holds because Clone keeps the class, and the sub-items are menu buttons or
        // derived from them.
        m_listCommands.emplace_back(static_cast<CZelToolbarMenuButton*>(copy.release()));
    }
}

void CZelToolbarMenuButton::Serialize(CKitArchive& ar)
{
    CZelToolbarButton::Serialize(ar);
    // Layout after the base fields: a count, then that many objects, each writing its own subtree
    // the same way. m_bDefault is not stored.
    if (ar.IsStoring()) {
        ar.WriteU32(uint32_t(m_listCommands.size()));
        for (const auto& sub : m_listCommands)
            ar.WriteObject(*sub);
        return;
    }
    m_listCommands.clear();
    const uint32_t count = ar.ReadU32();
    // The count comes from the data, so the Failed test is what ends the loop early when the
    // archive runs out.
    for (uint32_t i = 0; i < count && !ar.Failed(); ++i) {
        std::unique_ptr<CZelToolbarButton> sub = ar.ReadObject();
        auto* menu = dynamic_cast<CZelToolbarMenuButton*>(sub.get());
        if (!menu)
            return; // a damaged archive (the reader marked it) or a foreign object
        // Ownership passes to the list only after the cast succeeded; on the early return above,
        // the unique_ptr still destroys the object.
        sub.release();
        m_listCommands.emplace_back(menu);
    }
}

QSize CZelToolbarMenuButton::OnCalculateSize(const QFontMetrics& metrics, QSize size, bool horizontal) const
{
    // In a popup, a 40 pixel text with default width 23 gives 0 + 40 + 12 = 52 without an image,
    // 60 with the arrow's 8, and 89 after menu mode adds 23 + 6.
    QSize result = CZelToolbarButton::OnCalculateSize(metrics, size, horizontal);
    if (m_bDrawDownArrow && horizontal)
        result.rwidth() += kArrowWidth - 1;
    if (m_bMenuMode)
        result.rwidth() += size.width() + 6;
    return result;
}

// The arrow reflects the sub-items at the time of the call, so call this again after changing
// them. A toolbar leaves the text and image flags as they were.
void CZelToolbarMenuButton::OnMoveToBar(Place place)
{
    switch (place) {
    case Place::MenuBar:
        m_bText = true;
        m_bImage = false;
        m_bDrawDownArrow = false;
        m_bMenuMode = false;
        break;
    case Place::Popup:
        m_bMenuMode = true;
        m_bText = true;
        m_bImage = false;
        m_bDrawDownArrow = HasSubItems();
        break;
    case Place::Toolbar:
        m_bMenuMode = false;
        m_bDrawDownArrow = HasSubItems();
        break;
    }
}

QMenu* CZelToolbarMenuButton::CreateMenu(QWidget* parent) const
{
    auto* menu = new QMenu(parent);
    for (const auto& sub : m_listCommands) {
        if (sub->m_nID == ID_SEPARATOR_COMMAND) {
            menu->addSeparator();
        } else if (sub->m_nID == ID_POPUP_COMMAND) {
            // The child menu is parented to this one, so deleting the top menu deletes the whole
            // tree.
            QMenu* child = sub->CreateMenu(menu);
            child->setTitle(QString::fromStdString(sub->m_strText));
            menu->addMenu(child);
        } else {
            // The text goes in uncut: QMenu turns '&' into a mnemonic and shows what follows the
            // tab as the shortcut.
            QAction* action = menu->addAction(QString::fromStdString(sub->m_strText));
            action->setData(sub->m_nID);
            if (sub->IsChecked()) {
                action->setCheckable(true);
                action->setChecked(true);
            }
            action->setEnabled((sub->m_nStyle & TBBS_DISABLED) == 0);
            if (sub->m_bDefault)
                menu->setDefaultAction(action);
            // The handler captures the number and not the sub-item, so the menu keeps working if
            // the sub-items are replaced while it is open.
            const unsigned command = sub->m_nID;
            QObject::connect(action, &QAction::triggered, menu, [command] {
                if (CToolbarFrameHost* host = ToolbarFrameHost())
                    host->OnKitCommand(command);
            });
        }
    }
    return menu;
}

bool CZelToolbarMenuButton::OnClick(QWidget* parent, bool delayed)
{
    (void)delayed;
    if (m_nID != ID_SEPARATOR_COMMAND && m_nID != ID_POPUP_COMMAND)
        return false; // the caller sends the command (no menu sound on this platform)
    if (IsPopupOpen()) {
        // With WA_DeleteOnClose, Qt deletes the menu later, so the pointer is cleared by hand to
        // make IsPopupOpen false at once.
        m_pPopupMenu->close();
        m_pPopupMenu = nullptr;
    } else {
        OpenPopupMenu(parent);
    }
    if (parent)
        parent->update();
    return true;
}

void CZelToolbarMenuButton::OpenPopupMenu(QWidget* parent)
{
    if ((m_nID != ID_SEPARATOR_COMMAND && m_nID != ID_POPUP_COMMAND) || IsPopupOpen())
        return;
    QMenu* menu = CreateMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    m_pPopupMenu = menu;
    QPoint at;
    // Inside a menu the popup opens to the right of the parent; in a bar it opens below the
    // button. With left 10 and bottom 21 the bar position is (9, 22). Without a parent it stays at
    // (0, 0).
    if (auto* parentMenu = qobject_cast<QMenu*>(parent))
        at = QPoint(parentMenu->geometry().right() + 1, parentMenu->mapToGlobal(m_rect.topLeft()).y() - 2);
    else if (parent)
        at = parent->mapToGlobal(QPoint(m_rect.left() - 1, m_rect.bottom() + 1));
    // popup returns at once; the chosen command arrives later through the triggered handlers.
    menu->popup(at);
}

void CZelToolbarMenuButton::OnCancelMode()
{
    if (m_pPopupMenu)
        m_pPopupMenu->close();
    m_pPopupMenu = nullptr;
    if (m_pParentBar)
        m_pParentBar->update();
}

// ---------------------------------------------------------------------------------------------
// The child-window buttons of the menu bar

void CZelToolbarSystemMenuButton::CopyFrom(const CZelToolbarButton& src)
{
    CZelToolbarMenuButton::CopyFrom(src);
    // Both buttons then refer to the same child window, which neither of them owns.
    if (auto* sys = dynamic_cast<const CZelToolbarSystemMenuButton*>(&src))
        m_pChildWindow = sys->m_pChildWindow;
}

QSize CZelToolbarSystemMenuButton::OnCalculateSize(const QFontMetrics&, QSize size, bool) const
{
    const int icon = QApplication::style()->pixelMetric(QStyle::PM_SmallIconSize);
    return QSize(icon, size.height());
}

void CZelToolbarMenuButtonsButton::CopyFrom(const CZelToolbarButton& src)
{
    CZelToolbarButton::CopyFrom(src);
    if (auto* b = dynamic_cast<const CZelToolbarMenuButtonsButton*>(&src))
        m_uiSystemCommand = b->m_uiSystemCommand;
}

QSize CZelToolbarMenuButtonsButton::OnCalculateSize(const QFontMetrics&, QSize, bool) const
{
    // The button is square in both directions, with 16 pixels as the fallback when the style
    // reports no usable size.
    const int side = QApplication::style()->pixelMetric(QStyle::PM_TitleBarButtonSize);
    return QSize(side > 0 ? side : 16, side > 0 ? side : 16);
}
