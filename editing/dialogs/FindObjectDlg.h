#pragma once
// The find dialog of FIND: a name, "Bul" zooming to the next object of that name (in the
// order of the plan's objects, wrapping), "Seç" selecting or deselecting the object found.
// It opens where it was last closed.

#include "editing/FindObjectSearch.h"
#include "widgets/ZelDialog.h"

class CDrawWnd;

class CFindObjectDlg : public CZelDialog {
    Q_OBJECT
public:
    enum { IDD = 13680, IDC_LABEL = 30, IDC_NAME = 10000, IDC_SELECT = 10010, IDC_FIND = 10020 };
    enum { IDS_NOT_FOUND = 24220 };
    // Dialog texts are read up to this many characters.
    static constexpr size_t kMaxNameChars = 255;

    explicit CFindObjectDlg(CDrawWnd& window, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool OnCommand(int id, int code) override;

    void OnFind();
    void OnSelect();
    CFindObjectSearch& Search() { return m_search; }

    // The place the dialog was last closed at, kept in the user's profile; false when none.
    static bool StoredPosition(QPoint& position);

private:
    std::string NameText() const;
    void StorePosition() const;

    CDrawWnd& m_window;
    CFindObjectSearch m_search;
};
