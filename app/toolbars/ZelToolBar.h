#pragma once
// A toolbar of the kit: it owns its buttons (plain, combo box and menu buttons), makes their
// widgets, keeps its mnemonic table, shows tool tips that carry the command's shortcut, stores
// its buttons in the profile and, while the bars are customised, takes buttons dropped on it
// and lets its buttons be dragged away.

#include "app/toolbars/MnemonicTable.h"
#include "app/toolbars/ZelToolbarButton.h"

#include <QToolBar>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMimeData;

class CZelToolBar : public QToolBar {
    Q_OBJECT
public:
    // id: the bar's control id (also its resource id for bars built from one).
    CZelToolBar(int id, QWidget* parent);
    ~CZelToolBar() override;

    int GetID() const { return m_id; }
    void SetTitle(const std::string& title);
    std::string Title() const;

    int ButtonCount() const { return int(m_buttons.size()); }
    CZelToolbarButton* GetButton(int index) const;
    int CommandToIndex(unsigned command) const;
    // Inserts before the index (-1 or out of range: at the end); returns the index.
    int InsertButton(std::unique_ptr<CZelToolbarButton> button, int index = -1);
    std::unique_ptr<CZelToolbarButton> RemoveButton(int index);
    void RemoveAllButtons();
    // Puts a button in place of the button of that command; false when there is none.
    bool ReplaceButton(unsigned command, std::unique_ptr<CZelToolbarButton> button);

    // Fills the bar from a list of commands (0: separator). With shared images every
    // command shows its image from the command-image map and excluded commands are left out;
    // without, each command takes the bar's next image.
    void LoadToolBar(const std::vector<unsigned>& commands, bool sharedImages);
    // The same from the toolbar resource of an id; false when there is none.
    bool LoadFromResource(int resourceId, bool sharedImages = true);
    // Whether the bar can be put back as its resource has it, and doing so.
    bool CanBeRestored() const;
    bool RestoreOriginalState();

    // The bar's buttons and title in the profile, under the key (a profile group) and the
    // bar's id. Loading returns false when nothing is stored (the bar keeps its buttons).
    bool SaveState(const std::string& profileKey) const;
    bool LoadState(const std::string& profileKey);
    static void RemoveStateFromProfile(const std::string& profileKey, int id);

    // Makes the widgets of the buttons again and rebuilds the mnemonic table.
    void AdjustLayout();
    const CMnemonicTable& Mnemonics() const { return m_mnemonics; }
    QAction* ActionOf(const CZelToolbarButton* button) const;
    CZelToolbarButton* ButtonOf(const QAction* action) const;

    // Customisation: a dropped button (drag data) goes before the button at that index.
    bool DropButton(const QMimeData* data, int index);
    void SetCustomizeMode(bool on);

    // Every kit toolbar that exists.
    static std::vector<CZelToolBar*> AllBars();
    // Called after every bar fills itself from a resource (the frame adds its combo boxes).
    static void SetResourceLoadedHook(std::function<void(CZelToolBar*, int resourceId)> hook);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    int DropIndexAt(const QPoint& pos) const;
    void StartButtonDrag(CZelToolbarButton* button);

    int m_id;
    int m_resourceId = 0;
    std::vector<std::unique_ptr<CZelToolbarButton>> m_buttons;
    std::vector<QAction*> m_actions; // parallel to m_buttons
    CMnemonicTable m_mnemonics;
    QPoint m_dragStart;
    QWidget* m_pressedWidget = nullptr;
};

// The tool tip of a button: the command's tip text with its shortcut in parentheses, or the
// button's own text for a button without a command; empty while tool tips are off.
std::string ToolTipForButton(const CZelToolbarButton& button);
