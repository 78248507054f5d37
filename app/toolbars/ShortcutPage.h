#pragma once
// The keyboard shortcuts page of the customisation sheet: every command with its shortcut.
// The user picks a command and presses a key combination on the list; a combination that
// another command has is shown as a conflict and not assigned. Changes are in force at once.

#include "widgets/ZelPropertyPage.h"

#include <QTreeWidget>

#include <cstdint>

class CShortcutManager;
class CShortcutPage;

// The list of the shortcuts page: catches the keys pressed while it has the focus.
class CShortcutListCtrl : public QTreeWidget {
    Q_OBJECT
public:
    explicit CShortcutListCtrl(QWidget* parent = nullptr);

    void SetOwner(CShortcutPage* page) { m_pPage = page; }
    // Forgets the combination held so far.
    void ResetCapture();
    // The selected row, -1 for none.
    int GetSelectedRow() const;

    bool m_bCaptured = false;
    uint16_t m_key = 0;
    bool m_bCtrl = false;
    bool m_bAlt = false;
    bool m_bShift = false;

protected:
    bool event(QEvent* event) override;

private:
    void HandleKey(QKeyEvent* event, bool down);

    CShortcutPage* m_pPage = nullptr;
};

class CShortcutPage : public CZelPropertyPage {
    Q_OBJECT
public:
    enum : int {
        IDD = 129,
        IDC_SHORTCUT_LIST = 10030,
        IDC_CONFLICT = 10040,
        IDC_REMOVE = 10050,
        IDC_RESET = 10060,
    };

    explicit CShortcutPage(CShortcutManager& manager);

    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;

    void FillList();
    // The list's combination changed.
    void OnKeyChanged();
    void OnRemove();
    void OnReset();

    CShortcutListCtrl* List() const { return m_pList; }

private:
    CShortcutManager& m_manager;
    CShortcutListCtrl* m_pList = nullptr;
};
