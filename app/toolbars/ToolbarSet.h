#pragma once
// The part of the toolbar kit that the main frame owns: the user-defined toolbars (their id
// range and the profile key they are stored under), the menu bar, the docking layout in the
// profile, and the open popup menu, which a mouse press elsewhere closes.

#include <QPointer>
#include <QStringList>

#include <string>
#include <vector>

class QMainWindow;
class QMenu;
class QPoint;
class QToolBar;
class QWidget;
class CZelMenuBar;
class CZelToolBar;

class CToolbarSet {
public:
    explicit CToolbarSet(QMainWindow* frame);
    ~CToolbarSet();
    CToolbarSet(const CToolbarSet&) = delete;
    CToolbarSet& operator=(const CToolbarSet&) = delete;

    QMainWindow* Frame() const { return m_pFrame; }

    // The range of user-toolbar ids (ends included) and the profile key of their contents.
    void SetProfile(const std::string& name, int firstId, int lastId);
    const std::string& ProfileName() const { return m_strProfileName; }
    int FirstId() const { return m_firstId; }
    int LastId() const { return m_lastId; }

    // Re-creates every user toolbar that has a stored state; returns how many.
    int LoadUserToolbars();
    void SaveUserToolbars() const;
    CZelToolBar* GetToolbar(int index) const;
    int ToolbarCount() const { return int(m_toolbars.size()); }
    bool IsUserToolbar(const QToolBar* bar) const;
    // A new, empty user toolbar with the lowest free id of the range, floating; null when the
    // range is unset or full.
    CZelToolBar* CreateUserToolbar(const std::string& name);
    // Deletes a user toolbar and its stored state; false when it is not one of the set's.
    bool DeleteUserToolbar(CZelToolBar* bar);

    // The docking layout under "ToolBars". A stored layout is applied only when every bar
    // it records as docked exists in the frame.
    void SaveDockState() const;
    bool LoadDockState();
    bool CheckDockState(const QStringList& dockedBars) const;

    // Takes the menu bar: it builds its buttons from the menu resource and becomes the
    // frame's menu bar.
    void SetMenuBar(CZelMenuBar* menuBar, int menuResourceId);
    CZelMenuBar* MenuBar() const;
    // The menu bar built again from its resource, with the shortcut texts.
    void ResetMenu();

    // Every kit toolbar of the frame, in creation order.
    std::vector<CZelToolBar*> AllBars() const;
    // Switches every bar of the frame into or out of customisation.
    void SetCustomizeMode(bool on);

    // The open popup menu: keys go to it, a press outside it and its exempt windows closes it.
    void OnPopupOpened(QMenu* popup);
    void OnPopupClosed(QMenu* popup);
    QMenu* OpenPopup() const;
    bool ForwardKey(int qtKey);
    bool ClosePopupIfOutside(const QPoint& globalPos);

private:
    int m_firstId = -1;
    int m_lastId = -1;
    std::vector<QPointer<CZelToolBar>> m_toolbars;
    std::string m_strProfileName;
    QPointer<CZelMenuBar> m_pMenuBar;
    int m_menuResourceId = 0;
    QMainWindow* m_pFrame;
    QPointer<QMenu> m_pOpenPopup;
    std::vector<QPointer<QWidget>> m_exemptWindows;
};
