#pragma once
// The layer settings dialog (106 "Katman Ayarları"): edits a working copy of a drawing
// window's layer table in a grid (name, on, locked) with buttons to add and delete layers and
// to switch all of them on, off, locked or free. OK gives the window and the application a
// sorted copy of it and records the window's previous table for undo.

#include "widgets/ZelDialog.h"

#include <functional>
#include <memory>

class CDrawWnd;
class CGridListCtrl;
class CLayerTable;

class CLayerDialog : public CZelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 106,
        IDC_GRID = 1003,
        IDC_NEW = 3,
        IDC_DELETE = 4,
        IDC_ALL_ON = 5,
        IDC_ALL_OFF = 6,
        IDC_ALL_LOCKED = 7,
        IDC_ALL_FREE = 8,
    };
    enum { COL_NAME = 0, COL_ON = 1, COL_LOCKED = 2 };

    CLayerDialog(CDrawWnd& window, QWidget* parent);
    ~CLayerDialog() override;

    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(int id, int code) override;
    int OnCellInfo(CCellInfo& info) override;

    void OnNewLayer();
    void OnDeleteLayer();
    void SetAllOn(bool on);
    void SetAllLocked(bool locked);

    // The table being edited (null before the dialog opens and after it ends).
    const CLayerTable* WorkingTable() const { return m_working.get(); }
    CGridListCtrl* Grid() const;

    // The window's previous table goes into a layer-change undo record on the window's undo
    // stack, and the window's active-layer box is refilled. The undo stack and the layer
    // box install these; without them OK only replaces the tables.
    using UndoRecorder = std::function<void(CDrawWnd& window, std::unique_ptr<CLayerTable> previous)>;
    using LayerBoxRefresher = std::function<void(CDrawWnd& window)>;
    static void SetUndoRecorder(UndoRecorder recorder);
    static void SetLayerBoxRefresher(LayerBoxRefresher refresher);

protected:
    void done(int result) override;

private:
    void FillRow(int row);

    CDrawWnd& m_window;
    std::unique_ptr<CLayerTable> m_working;
};
