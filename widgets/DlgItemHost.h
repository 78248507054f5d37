#pragma once
// Dialog controls declared as a table. A dialog or property page lists its controls once
// (id, kind, text, group, allowed characters); CDlgItemHost builds the widgets from that
// table and gives access to them by id, as the program's dialog code expects. Every control
// carries its id as its Qt object name, so tests and scripts find it by id.

#include <span>
#include <string>

class QWidget;
class QScrollBar;
struct CCellInfo;

enum class DlgKind {
    Static,        // a label; followed by a field it stands beside that field
    Group,         // a group box; items whose group is its id lie inside it
    Edit,          // a one-line edit; with allowed characters a numeric edit (CNumEdit)
    Check,         // a check box
    Check3,        // a three-state check box
    Radio,         // a radio button; radios of one group box exclude each other
    Button,        // a push button; ids 1 (OK) and 2 (Cancel) close the dialog
    DefButton,     // the default push button
    Combo,         // a drop-down list
    ComboEdit,     // a combo box with an edit field
    ListBox,       // a list of texts
    VScroll,       // a vertical scroll bar control
    HScroll,       // a horizontal scroll bar control
    Progress,      // a progress bar
    ColorButton,   // a colour swatch (CColorButton)
    PatternButton, // a hatch pattern swatch (CPatternButton)
    FontButton,    // a font button (CPushButton)
    Grid,          // a grid list (CGridListCtrl)
    Custom,        // an empty place for a control of the dialog's own (SubclassDlgItemHelper)
};

// One control of a dialog's table.
struct DLG_ITEM {
    int id;                          // control id; -1 for labels nobody addresses
    DlgKind kind;
    const char* text = nullptr;      // caption or label text (UTF-8), or
    int textId = 0;                  // a string-table text, used when text is null
    int group = 0;                   // id of the group box holding the item; 0: none
    const char* allowed = nullptr;   // edits: the characters accepted ("" or null: any)
    int width = 0;                   // minimum size in pixels for controls that need room
    int height = 0;                  // (grids, lists, swatches); 0: the control's own
    unsigned flags = 0;              // DLGF_* layout hints
};

// Layout hints of DLG_ITEM::flags.
enum : unsigned {
    DLGF_OWNROW = 1,   // the item takes a whole row (a label then stands above its field)
    DLGF_WRAP = 2,     // a label that wraps its text over several lines
    DLGF_NEWCOLUMN = 4, // a dialog-level item that starts a new column beside the previous ones
};

// Notification codes passed to CDlgItemHost::OnCommand with the control id.
enum : int {
    BN_CLICKED = 0,
    CBN_SELCHANGE = 1,
    LBN_SELCHANGE = 1,
    EN_CHANGE = 0x300,
    NM_DBLCLK = -3,
    CN_ROWCHANGED = 0x402,   // a cell list's selected row may have changed
};

// Check-box states.
enum : int { BST_UNCHECKED = 0, BST_CHECKED = 1, BST_INDETERMINATE = 2 };

// Direction of a data exchange: into the controls or back from them.
struct CDataExchange {
    bool m_bSaveAndValidate = false;  // true: controls -> values
    bool m_bFailed = false;           // set by an exchange that refuses the value
};

class CDlgItemHost {
public:
    virtual ~CDlgItemHost() = default;

    // The widget that holds the items (the dialog or the page itself).
    virtual QWidget* HostWindow() = 0;
    const QWidget* HostWindow() const { return const_cast<CDlgItemHost*>(this)->HostWindow(); }

    // The control of an id, or null. With a type, null also when it is of another class.
    QWidget* GetDlgItem(int id) const;
    template <class T>
    T* Item(int id) const { return dynamic_cast<T*>(GetDlgItem(id)); }

    void SetDlgItemText(int id, const std::string& text);
    std::string GetDlgItemText(int id) const;
    void SetDlgItemInt(int id, int value);
    int GetDlgItemInt(int id) const;
    // Loads a string-table text (at most 255 characters) into the item.
    void SetDlgItemString(int id, int stringId);

    // Shows a double tidied with the format, "inf" beyond +-1e50 or for NaN. The item is
    // left alone when it already shows that text (no change notification).
    void SetDlgItemDouble(int id, double value, const char* format = "%10.10f");
    // Reads the item as a number (atof rules: text that is no number reads as 0). With
    // keep, a value within 1e-7 of zero leaves the target unchanged.
    void GetDlgItemDouble(int id, double* target, bool keep = false) const;

    void CheckDlgButton(int id, int state);
    int IsDlgButtonChecked(int id) const;
    // Enables or disables the item; nothing when there is no item of that id.
    void EnableItem(int id, bool enable);
    void ShowItem(int id, bool show);
    // A unit text ("kg", "cm.") to the right of the item, in its row; false when the item
    // does not stand in a grid of the table's layout.
    bool SetItemUnit(int id, const std::string& unit);
    // The edit of that id accepts at most this many characters.
    void LimitText(int id, int maxChars);

    // Data exchange: DoDataExchange maps the dialog's values to its controls. Reading them
    // back first refuses, with a message, an enabled numeric edit whose value lies outside
    // its range; the exchange then fails and the dialog stays open.
    bool UpdateData(bool saveAndValidate);
    // The first enabled numeric edit of the host whose value is out of range or no number is
    // refused as above, and so is a grid cell edit that its number cell would refuse; false
    // then.
    bool NumbersInRange();
    virtual void DoDataExchange(CDataExchange& dx) { (void)dx; }
    // Exchanges a one-byte boolean with a check box (0, 1 or 2 for an indeterminate box).
    static void DDXCheck(CDataExchange& dx, CDlgItemHost& host, int id, unsigned char* value);
    void DDXCheck(CDataExchange& dx, int id, unsigned char* value) { DDXCheck(dx, *this, id, value); }
    void DDXText(CDataExchange& dx, int id, std::string& value);
    void DDXInt(CDataExchange& dx, int id, int& value);

    // A control reports a click, a change or a selection. Returns true when handled.
    virtual bool OnCommand(int id, int code) { (void)id; (void)code; return false; }
    // A cell list asks its owner (format query or value commit); 0 refuses.
    virtual int OnCellInfo(CCellInfo& info) { (void)info; return 0; }

    // Queues a command to the host, handled after the current event (a posted message).
    void PostCommand(int id, int code = BN_CLICKED);

    // Routes a control's clicks and changes to OnCommand (OK and Cancel to their handlers).
    void ConnectItem(QWidget* control, int id);

    // The host that a control belongs to: the nearest host among its parents.
    static CDlgItemHost* HostOf(QWidget* control);

    // Moves a scroll-bar control by a scroll code (SB_*), clamped into its range.
    static void StepScrollBar(QScrollBar* bar, int code, int thumbPos);

protected:
    // Builds the table's controls inside the host window. Call once, from the constructor.
    void CreateItems(std::span<const DLG_ITEM> items);
    // The control of the OK button was pressed, or Cancel (ids 1 and 2).
    virtual void OnItemAccept() {}
    virtual void OnItemReject() {}
};

// Scroll codes of OnVScroll/OnHScroll.
enum : int {
    SB_LINEUP = 0, SB_LINELEFT = 0, SB_LINEDOWN = 1, SB_LINERIGHT = 1,
    SB_PAGEUP = 2, SB_PAGELEFT = 2, SB_PAGEDOWN = 3, SB_PAGERIGHT = 3,
    SB_THUMBPOSITION = 4, SB_THUMBTRACK = 5, SB_TOP = 6, SB_BOTTOM = 7, SB_ENDSCROLL = 8,
};

// Number texts of dialogs: "inf" beyond +-1e50 and for NaN, else printed and tidied.
std::string DialogNumberText(double value, const char* format = "%10.10f");

// Puts a control object of the program in the place of an existing dialog item: the
// control takes the item's id, position, enabled state and text, and the placeholder
// goes. Returns false when the dialog has no item of that id.
bool SubclassDlgItemHelper(QWidget* control, CDlgItemHost* dialog, int id);
