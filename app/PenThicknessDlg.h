#pragma once
// The pen thickness dialog "Kalem Kalınlıkları (mm)": a grid of 108 colour swatches with the
// printed pen width of each colour beside it. A click on a swatch asks for a new width; the
// whole table (all 501 colour indexes) is saved to and loaded from ".klm" files. The dialog
// edits a working copy: OK copies it into the application's table, Cancel forgets it.

#include "widgets/ZelDialog.h"
#include "model/PenThicknessFile.h"

#include <QWidget>

class CPenThicknessDlg;

// The owner-drawn grid: 12 rows of 9 cells, each a swatch on its left half and the width of
// that colour's pen on its right half.
class CPenGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRows = 12;
    static constexpr int kColumns = 9;
    // The colour index of each cell, row by row.
    static const int kCellColors[kRows][kColumns];

    explicit CPenGrid(QWidget* parent = nullptr);
    void SetDialog(CPenThicknessDlg* dialog) { m_dialog = dialog; }

    // The colour index whose swatch lies under the point of a grid of this size, or -1 (the
    // number half of a cell and the margins above and below a swatch count as no swatch).
    static int ColorAt(const QSize& client, const QPoint& point);
    // Asks for the new width of the colour whose swatch is under the point.
    void OnLButtonDown(const QPoint& point);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    CPenThicknessDlg* m_dialog = nullptr;
};

class CPenThicknessDlg : public CZelDialog {
    Q_OBJECT
public:
    enum { IDD = 10290, IDC_GRID = 10012, IDC_SAVE = 10013, IDC_LOAD = 10014 };

    explicit CPenThicknessDlg(QWidget* parent);

    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(int id, int code) override;

    void OnSave();
    void OnLoad();

    PEN_TABLE& WorkingCopy() { return m_table; }
    CPenGrid* Grid() const { return m_grid; }

private:
    CPenGrid* m_grid = nullptr;
    PEN_TABLE m_table{};
};

// The text of a pen width as the grid and the input show it ("%f", tidied).
std::string PenThicknessText(double mm);
