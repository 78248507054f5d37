#pragma once
// The main frame's status bar: pane 0 describes what lies under the cursor, pane 1 (the rest
// of the bar) shows the messages of the program. A click on the bar lists the project's
// drawing windows; choosing one brings it to the front.

#include <QStatusBar>

#include <string>
#include <vector>

class QLabel;
class QMenu;

class CMainStatusBar : public QStatusBar {
    Q_OBJECT
public:
    enum : int {
        IDS_READY = 4600,          // "Hazır"
        IDS_MESSAGE_PANE = 4601,   // a blank
        IDS_MORE_WINDOWS = 25410,  // "Diğer Pencereler"
        ID_WINDOW_FIRST = 4000,    // + index of the project's window
        ID_MORE_WINDOWS = 65289,
        kMaxListedWindows = 30,
    };
    // The message pane holds at most this many characters.
    static constexpr size_t kMaxMessage = 256;

    explicit CMainStatusBar(QWidget* parent = nullptr);

    void SetPaneText(int pane, const std::string& text);
    std::string PaneText(int pane) const;

    // The entries of the window popup: one per window title (command 4000 + i, the active
    // one checked), at most 30, then "Diğer Pencereler" when more exist.
    struct POPUP_ENTRY {
        unsigned command;
        std::string text;
        bool checked;
    };
    static std::vector<POPUP_ENTRY> WindowPopupEntries(const std::vector<std::string>& titles, int activeIndex);

    // Builds the window popup for the current project; null without a project.
    QMenu* BuildWindowPopup();

signals:
    // A window of the popup was chosen (4000 + index, or 65289 for the full list).
    void windowChosen(unsigned command);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QLabel* m_panes[2] = {};
    QMenu* m_popup = nullptr;
};
