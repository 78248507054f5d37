#pragma once
// "Obje Çizim Ayarları": a drawing window's object-kind filter as a tree of check boxes, the
// object kinds under one root and the drawn parts of some kinds (hatches, plaster, names,
// dimensions, labels) under their kind. OK writes the ticks into the window's filter and
// has every drawing window repainted. The tree stays fully expanded.

#include "widgets/ZelDialog.h"
#include "model/TypeCodes.h"

#include <QTreeWidget>

class CDrawWnd;

// The check-box tree: expanding or collapsing is refused once the dialog is set up.
class CObjectKindTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit CObjectKindTree(QWidget* parent = nullptr);
    void SetLocked(bool locked) { m_locked = locked; }

private:
    bool m_locked = false;
};

class CObjectDrawSettingsDlg : public CZelDialog {
    Q_OBJECT
public:
    enum { IDD = 109, IDC_TREE = 1008 };
    // Data role of the items that carry a filter byte: its index.
    static constexpr int kFilterRole = Qt::UserRole + 1;

    CObjectDrawSettingsDlg(CDrawWnd& window, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    // Fills the tree from the filter: the root, the kinds in their order, the parts under
    // their kinds, each check box from its byte.
    static void BuildTree(const KIND_FILTER& filter, QTreeWidget& tree);
    CObjectKindTree* Tree() const { return m_tree; }

private:
    CDrawWnd& m_window;
    CObjectKindTree* m_tree = nullptr;
};

// Runs the dialog for the window; true on OK.
bool RunObjectDrawSettingsDialog(CDrawWnd& window);
