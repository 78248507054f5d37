#pragma once
// The one progress dialog of long operations: a bar and up to three text lines, opened
// modeless by the main frame for the outermost of nested BeginProgress calls. The bar is
// moved only when the shown percentage changed by more than two points, so a loop may step
// it for every element. The user stops an operation with Esc: the operation polls
// CancelRequested after its steps.

#include "widgets/ZelDialog.h"

#include <string>

class QLabel;
class QProgressBar;

class CProgressDlg : public CZelDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 10440,
        IDC_PROGRESS = 10000,
        IDC_LINE0 = 10010,
        IDC_LINE1 = 10020,
        IDC_LINE2 = 10030,
        IDS_CANCEL_QUESTION = 21500,   // "İşlemden Vazgeçilsin mi ?"
    };
    // The progress control keeps 16-bit values: larger totals are scaled into this range.
    static constexpr int kMaxBarRange = 65535;

    CProgressDlg(int lineCount, QWidget* parent);

    bool OnInitDialog() override;

    // Line 0 clears lines 1 and 2, line 1 clears line 2, line 2 only itself; other numbers
    // do nothing. The text is painted at once.
    void SetLine(const std::string& text, int line);
    void SetLineId(int stringId, int line);
    // A total of zero or less is taken as 1 (no division by zero); position and last
    // percentage go back to 0.
    void SetRange(double total);
    // Advances the position; returns it rounded towards zero.
    int Step(double n);
    void SetPos(double position);

    // Esc was pressed since the last call and the user confirmed the question (21500).
    bool CancelRequested();

    int LineCount() const { return m_lineCount; }
    double Total() const { return m_total; }
    double Position() const { return m_position; }
    // The position the bar shows, in the caller's units, and how often it moved.
    int BarPosition() const { return m_barPosition; }
    int BarMoves() const { return m_barMoves; }
    int BarRangeSets() const { return m_rangeSets; }
    std::string LineText(int line) const;
    // The window's height for a number of lines (pixels).
    static int HeightForLines(int lineCount) { return 68 + 24 * lineCount; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void MoveBar();
    void PaintNow(QWidget* widget);

    int m_lineCount;
    double m_total = 0.0;
    double m_lastPercentage = 0.0;
    double m_position = 0.0;
    int m_barPosition = 0;
    int m_barMoves = 0;
    int m_rangeSets = 0;
    bool m_escapePressed = false;
    QProgressBar* m_bar = nullptr;
    QLabel* m_lines[3] = {};
};

// The progress dialog of the main frame, opened for the outermost call (with its line count)
// and shared by inner calls; null without a main frame.
CProgressDlg* OpenProgress(int lineCount);
// Leaves one nesting level; the last closes the dialog.
void CloseProgress();

// Keeps a progress level open for the scope.
class CProgressScope {
public:
    explicit CProgressScope(int lineCount) : m_dialog(OpenProgress(lineCount)) {}
    ~CProgressScope() { CloseProgress(); }
    CProgressScope(const CProgressScope&) = delete;
    CProgressScope& operator=(const CProgressScope&) = delete;
    CProgressDlg* operator->() const { return m_dialog; }
    CProgressDlg* get() const { return m_dialog; }

private:
    CProgressDlg* m_dialog;
};
