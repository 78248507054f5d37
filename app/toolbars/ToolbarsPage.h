#pragma once
// The toolbars page of the customisation sheet: every bar with a check mark while it is
// shown, the tool-tip option, and new, rename, delete and reset of toolbars and the menu.

#include "widgets/ZelPropertyPage.h"

#include <QPointer>

class QListWidget;
class QListWidgetItem;
class CZelToolbarCustomize;

class CToolbarsPage : public CZelPropertyPage {
    Q_OBJECT
public:
    enum : int {
        IDD = 105,
        IDC_BAR_LIST = 1001,
        IDC_SHOW_TIPS = 1002,
        IDC_RESET_ALL = 1003,
        IDC_RESET = 1004,
        IDC_NEW = 1017,
        IDC_DELETE = 1018,
        IDC_RENAME = 1019,
        IDC_RESET_MENU = 32794,
    };

    explicit CToolbarsPage(CZelToolbarCustomize& sheet);

    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;

    void SetUserToolbarsAllowed(bool allowed) { m_bUserToolbars = allowed; }
    bool UserToolbarsAllowed() const { return m_bUserToolbars; }
    // The bar's entry gets a check mark while it is shown.
    void ShowToolBar(QWidget* bar, bool shown);

    void OnSelectionChanged();
    void OnNew();
    void OnRename();
    void OnDelete();
    void OnReset();
    void OnResetAll();
    void OnResetMenu();

    QListWidget* BarList() const;
    QWidget* SelectedBar() const { return m_pSelectedBar; }

private:
    QListWidgetItem* AddBarEntry(QWidget* bar);
    QListWidgetItem* EntryOf(const QWidget* bar) const;
    static QWidget* BarOf(const QListWidgetItem* item);
    void UpdateButtons();

    CZelToolbarCustomize& m_sheet;
    bool m_bToolTips = true;
    bool m_bUserToolbars = false;
    QPointer<QWidget> m_pSelectedBar;
    bool m_filling = false;
};
