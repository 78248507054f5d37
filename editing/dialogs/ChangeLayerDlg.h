#pragma once
// The change-layer dialog of SETLAYER: the window's layers in table order, the objects'
// shared layer chosen at first (none when they lie on several); OK or a double click gives
// the chosen layer back.

#include "widgets/ZelDialog.h"

#include <string>
#include <vector>

class CDrawObject;
class CDrawWnd;

class CChangeLayerDlg : public CZelDialog {
    Q_OBJECT
public:
    enum { IDD = 108, IDC_LABEL = 30, IDC_LAYERS = 1003 };

    // The objects are the command's selection; not owned.
    CChangeLayerDlg(CDrawWnd* window, const std::vector<CDrawObject*>& objects, QWidget* parent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;

    // The layer chosen at OK; empty when none was.
    const std::string& Chosen() const { return m_chosen; }

private:
    CDrawWnd* m_window;
    const std::vector<CDrawObject*>& m_objects;
    std::string m_chosen;
};
