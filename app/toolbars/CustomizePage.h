#pragma once
// The commands page of the customisation sheet: a category combo box, the category's buttons
// as images (or, for all commands, as texts) and the chosen button's description. Buttons are
// dragged from here onto the bars.

#include "widgets/ZelPropertyPage.h"

#include <QListWidget>

#include <string>

class CZelToolbarButton;
class CZelToolbarCustomize;

// A list of buttons that gives each as drag data when it is dragged away.
class CButtonDragList : public QListWidget {
    Q_OBJECT
public:
    explicit CButtonDragList(QWidget* parent = nullptr);
    static CZelToolbarButton* ButtonOf(const QListWidgetItem* item);

protected:
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }
};

class CCustomizePage : public CZelPropertyPage {
    Q_OBJECT
public:
    enum : int {
        IDD = 104,
        IDC_CATEGORY = 1001,
        IDC_DESCRIPTION = 1003,
        IDC_BUTTON_GRID = 1004,
        IDC_COMMAND_LIST = 1006,
    };

    explicit CCustomizePage(CZelToolbarCustomize& sheet);

    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;

    void OnSelectCategory();
    void OnSelectButton(CZelToolbarButton* button);

    CButtonDragList* Grid() const { return m_pGrid; }
    CButtonDragList* List() const { return m_pList; }
    CZelToolbarButton* SelectedButton() const { return m_pSelButton; }
    const std::string& Description() const { return m_strDescription; }

private:
    CZelToolbarCustomize& m_sheet;
    CButtonDragList* m_pGrid = nullptr;
    CButtonDragList* m_pList = nullptr;
    CZelToolbarButton* m_pSelButton = nullptr;
    std::string m_strDescription;
    std::string m_strSelCategory;
};
