#pragma once
// The buttons of the toolbar kit: plain command buttons and separators, combo boxes in a
// toolbar, menu entries with sub-items, the maximised child's minimise/restore/close buttons
// and its system-menu icon. Buttons are plain objects that the bars own; the bars make the
// widgets. Their class names and serialised fields make up the stored bar contents and the
// drag data of the customisation, so both are fixed.

#include <QComboBox>
#include <QMenu>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>


class QFontMetrics;

class QMimeData;
class QWidget;
class CKitArchive;
struct MENU_TEMPLATE;

// Button style bits.
enum : uint32_t {
    TBBS_SEPARATOR = 0x1,
    TBBS_CHECKED = 0x10000,
    TBBS_PRESSED = 0x20000,
    TBBS_DISABLED = 0x40000,
    TBBS_INDETERMINATE = 0x100000,
};

// Combo box styles (the system's bits).
enum : uint32_t {
    CBS_SIMPLE = 0x1,
    CBS_DROPDOWN = 0x2,
    CBS_DROPDOWNLIST = 0x3,
    CBS_AUTOHSCROLL = 0x40,
    CBS_NOINTEGRALHEIGHT = 0x400,
    WS_CHILD = 0x40000000,
    WS_VISIBLE = 0x10000000,
    WS_VSCROLL = 0x00200000,
};

// System commands of the child-window buttons.
enum : uint32_t { SC_MINIMIZE = 0xF020, SC_MAXIMIZE = 0xF030, SC_CLOSE = 0xF060, SC_RESTORE = 0xF120 };

class CZelToolbarButton {
public:
    CZelToolbarButton() = default;
    CZelToolbarButton(unsigned command, int image, bool userButton = false);
    virtual ~CZelToolbarButton() = default;
    CZelToolbarButton(const CZelToolbarButton&) = delete;
    CZelToolbarButton& operator=(const CZelToolbarButton&) = delete;

    // Run-time class: name and schema as written into archives.
    virtual const char* ClassName() const { return "CZelToolbarButton"; }
    virtual uint32_t Schema() const { return 0x80000001u; }
    // A new, empty object of the same class.
    virtual std::unique_ptr<CZelToolbarButton> CreateObject() const { return std::make_unique<CZelToolbarButton>(); }
    // A new object of the same class holding a copy of this one.
    std::unique_ptr<CZelToolbarButton> Clone() const;

    virtual void CopyFrom(const CZelToolbarButton& src);
    virtual void Serialize(CKitArchive& ar);
    void SetImage(int index);

    // The size in a bar: a separator is 8 pixels in the running direction; a button without
    // an image starts from 0 there; a shown text adds its width (without "&") + 12.
    virtual QSize OnCalculateSize(const QFontMetrics& metrics, QSize defaultSize, bool horizontal) const;
    // The button now sits in the customisation sheet's lists.
    virtual void OnAddedToCustomize() {}
    // The widget of the bar changed (null: the button left its bar).
    virtual void OnChangeParent(QWidget* bar) { m_pParentBar = bar; }

    // The drag data: the class record and the serialised button.
    QMimeData* PrepareDrag() const;
    static std::unique_ptr<CZelToolbarButton> CreateFromDragData(const QMimeData* data);

    bool IsSeparator() const { return m_nID == 0; }
    // The text cut at its first tab (what a bar shows).
    std::string LabelText() const;

    unsigned m_nID = 0;         // 0 separator, 0xFFFFFFFF a sub-menu entry
    uint32_t m_nStyle = 0;
    QRect m_rect;
    std::string m_strText;
    bool m_bText = false;       // show text
    bool m_bImage = true;       // show image
    bool m_bUserButton = false; // copied, never stored
    int m_iImage = -1;
    QWidget* m_pParentBar = nullptr;
};

class CZelToolbarComboBoxButton : public CZelToolbarButton {
public:
    // As made from its class record: a drop-down list 80 pixels wide, replaced by loading.
    CZelToolbarComboBoxButton();
    CZelToolbarComboBoxButton(unsigned command, int image, uint32_t comboStyle, int width, int dropHeight = 450);
    ~CZelToolbarComboBoxButton() override;

    const char* ClassName() const override { return "CZelToolbarComboBoxButton"; }
    uint32_t Schema() const override { return 1; }
    std::unique_ptr<CZelToolbarButton> CreateObject() const override { return std::make_unique<CZelToolbarComboBoxButton>(); }
    void CopyFrom(const CZelToolbarButton& src) override;
    void Serialize(CKitArchive& ar) override;
    QSize OnCalculateSize(const QFontMetrics& metrics, QSize defaultSize, bool horizontal) const override;
    void OnAddedToCustomize() override;
    void OnChangeParent(QWidget* bar) override;

    // Returns the item count - 1. The first item becomes the text when that is empty; a text
    // already listed is not added again.
    int AddItem(const std::string& text, uint32_t data = 0);
    // -1: the window's current selection.
    std::optional<std::string> GetItemText(int index) const;
    int GetCount() const { return int(m_lstItems.size()); }
    uint32_t GetItemData(int index) const;
    void RemoveAllItems();
    bool SelectItem(int index);
    bool SelectItem(const std::string& text);
    int GetCurSel() const { return m_iSelIndex; }
    // A notification from the window: 5 edit text changed, 9 selection ended with OK.
    bool NotifyCommand(int code);
    // Creates the window in the bar (or leaves the one it has there).
    void CreateComboWindow(QWidget* bar);
    QComboBox* GetComboBox() const { return m_pWndCombo; }
    bool IsEditable() const { return (m_dwStyle & 0x3) != CBS_DROPDOWNLIST; }
    int Width() const { return m_iWidth; }
    uint32_t ComboStyle() const { return m_dwStyle; }

    // Every combo box button that exists, and those of one command.
    static std::vector<CZelToolbarComboBoxButton*> ButtonsOfCommand(unsigned command);

    enum : int { kEditChange = 5, kSelEndOk = 9 };

private:
    void FillWindow();

    QPointer<QComboBox> m_pWndCombo;
    uint32_t m_dwStyle = 0x50200403u;
    std::vector<std::string> m_lstItems;
    std::vector<uint32_t> m_lstItemData;
    int m_iWidth = 80;
    int m_iSelIndex = -1;
    int m_nDropDownHeight = 450;
    bool m_bFilling = false;
};

class CZelToolbarMenuButton : public CZelToolbarButton {
public:
    CZelToolbarMenuButton() = default;
    // Builds the sub-items from the menu (may be null); shows text, not the image.
    CZelToolbarMenuButton(unsigned command, const MENU_TEMPLATE* menu, int image, const std::string& text);
    ~CZelToolbarMenuButton() override;

    const char* ClassName() const override { return "CZelToolbarMenuButton"; }
    std::unique_ptr<CZelToolbarButton> CreateObject() const override { return std::make_unique<CZelToolbarMenuButton>(); }
    void CopyFrom(const CZelToolbarButton& src) override;
    void Serialize(CKitArchive& ar) override;
    QSize OnCalculateSize(const QFontMetrics& metrics, QSize defaultSize, bool horizontal) const override;

    // Replaces the sub-items by the items of the menu.
    void CreateFromMenu(const MENU_TEMPLATE& menu);
    // A Qt popup menu of the sub-items (owned by the caller); null when it cannot be made.
    QMenu* CreateMenu(QWidget* parent) const;
    // A click. A real command is not handled here (the caller sends it); otherwise the
    // popup opens or closes. Returns true when handled.
    bool OnClick(QWidget* parent, bool delayed = false);
    void OpenPopupMenu(QWidget* parent);
    void OnCancelMode();
    bool IsPopupOpen() const { return !m_pPopupMenu.isNull(); }
    QMenu* PopupMenu() const { return m_pPopupMenu; }

    const std::vector<std::unique_ptr<CZelToolbarMenuButton>>& SubItems() const { return m_listCommands; }
    std::vector<std::unique_ptr<CZelToolbarMenuButton>>& SubItems() { return m_listCommands; }
    bool HasSubItems() const { return !m_listCommands.empty(); }

    // Where it sits: the menu bar shows text only and no arrow; a popup shows text only and an
    // arrow for sub-items; elsewhere an arrow for sub-items.
    enum class Place { MenuBar, Popup, Toolbar };
    void OnMoveToBar(Place place);

    bool m_bDrawDownArrow = false;
    bool m_bMenuMode = false;
    bool m_bDefault = false;
    // Set on entries drawn with a check mark (the active window in the Window list).
    bool IsChecked() const { return (m_nStyle & TBBS_CHECKED) != 0; }

protected:
    std::vector<std::unique_ptr<CZelToolbarMenuButton>> m_listCommands;
    QPointer<QMenu> m_pPopupMenu;
};

class CZelToolbarSystemMenuButton : public CZelToolbarMenuButton {
public:
    const char* ClassName() const override { return "CZelToolbarSystemMenuButton"; }
    std::unique_ptr<CZelToolbarButton> CreateObject() const override { return std::make_unique<CZelToolbarSystemMenuButton>(); }
    void CopyFrom(const CZelToolbarButton& src) override;
    void Serialize(CKitArchive&) override {} // never stored
    QSize OnCalculateSize(const QFontMetrics& metrics, QSize defaultSize, bool horizontal) const override;

    QWidget* m_pChildWindow = nullptr; // the child window whose icon and system menu it shows
};

class CZelToolbarMenuButtonsButton : public CZelToolbarButton {
public:
    CZelToolbarMenuButtonsButton() = default;
    explicit CZelToolbarMenuButtonsButton(uint32_t systemCommand) : m_uiSystemCommand(systemCommand) {}
    const char* ClassName() const override { return "CZelToolbarMenuButtonsButton"; }
    uint32_t Schema() const override { return 0xFFFF; }
    std::unique_ptr<CZelToolbarButton> CreateObject() const override { return std::make_unique<CZelToolbarMenuButtonsButton>(); }
    void CopyFrom(const CZelToolbarButton& src) override;
    void Serialize(CKitArchive&) override {} // not serialisable
    QSize OnCalculateSize(const QFontMetrics& metrics, QSize defaultSize, bool horizontal) const override;

    uint32_t m_uiSystemCommand = SC_CLOSE;
};

// A button of a class given by its run-time name; null for an unknown or unserialisable one.
std::unique_ptr<CZelToolbarButton> CreateButtonOfClass(const std::string& className);
