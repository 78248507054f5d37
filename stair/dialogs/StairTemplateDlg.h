#pragma once
// The stair template chooser of STAIR: the templates of the user's STAIR folder and of the
// shipped one in a folder tree, the last chosen one selected, so that Enter takes it again.
// OK (or a double click on a file) reads the template and generates its plan; a template that
// cannot be read keeps the dialog open after its message.

#include "widgets/ZelDialog.h"

#include <memory>

class CFolderTree;
class CStairDefinition;

class CStairTemplateDlg : public CZelDialog {
    Q_OBJECT
public:
    enum { IDD = 1460, IDC_TREE = 1461, IDS_TREE_ROOT = 10040, ICON_FOLDER = 2003, ICON_FILE = 2004 };

    explicit CStairTemplateDlg(QWidget* parent = nullptr);
    ~CStairTemplateDlg() override;
    bool OnInitDialog() override;
    void OnOK() override;

    CFolderTree* Tree() const { return m_tree; }
    // The definition read at OK.
    std::unique_ptr<CStairDefinition> TakeDefinition();

private:
    CFolderTree* m_tree = nullptr;
    std::unique_ptr<CStairDefinition> m_definition;
};
