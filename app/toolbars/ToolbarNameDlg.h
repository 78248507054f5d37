#pragma once
// The toolbar name dialog: one edit for the name of a user toolbar, asked when one is made
// ("Yeni") or renamed. OK stays disabled while the name is empty, so no toolbar goes nameless.

#include <QDialog>

#include <string>

class QLineEdit;
class QPushButton;

class CToolbarNameDlg : public QDialog {
    Q_OBJECT
public:
    enum : int { IDD = 130, IDC_NAME = 1016 };

    explicit CToolbarNameDlg(QWidget* parent);

    // The name shown when the dialog opens (a rename starts from the toolbar's title).
    void SetName(const std::string& name);
    std::string Name() const;
    bool IsOkEnabled() const;

private:
    void OnNameChanged();

    QLineEdit* m_pName = nullptr;
    QPushButton* m_pOk = nullptr;
};
