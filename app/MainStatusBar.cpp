/*
 * Shows two text panes and turns a left or right press on the bar into a menu of the project's
 * windows. Each press builds the menu afresh: the titles are gathered in project order,
 * WindowPopupEntries turns them into a capped list of commands, and each entry becomes an action
 * that emits windowChosen. The bar itself does not switch windows; whoever receives the signal
 * acts on the command.
 */
#include "app/MainStatusBar.h"

#include "model/DrawWnd.h"
#include "model/Project.h"
#include "platform/StringTable.h"
#include "view/DrawWndFrame.h"
#include "view/MDIChildBase.h"

#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

CMainStatusBar::CMainStatusBar(QWidget* parent) : QStatusBar(parent)
{
    for (int i = 0; i < 2; ++i) {
        m_panes[i] = new QLabel(this);
        m_panes[i]->setObjectName(QStringLiteral("pane%1").arg(i));
        m_panes[i]->setFrameShape(QFrame::Panel);
        m_panes[i]->setFrameShadow(QFrame::Sunken);
        // Plain text keeps markup characters in a message from being rendered as rich text.
        m_panes[i]->setTextFormat(Qt::PlainText);
        // Overrides the minimum width a label takes from its text, so a long message cannot force
        // the bar wider.
        m_panes[i]->setMinimumWidth(1);
    }
    m_panes[0]->setText(QString::fromStdString(ResText(IDS_READY)));
    m_panes[1]->setText(QString::fromStdString(ResText(IDS_MESSAGE_PANE)));
    // Pane 0 five times a default pane's width, pane 1 the rest.
    m_panes[0]->setFixedWidth(5 * 80);
    addWidget(m_panes[0], 0);
    addWidget(m_panes[1], 1);
    setSizeGripEnabled(true);
}

void CMainStatusBar::SetPaneText(int pane, const std::string& text)
{
    if (pane < 0 || pane > 1)
        return;
    m_panes[pane]->setText(QString::fromStdString(text));
    // The message is seen at once, even while the caller keeps working.
    if (m_panes[pane]->isVisible())
        m_panes[pane]->repaint();
}

std::string CMainStatusBar::PaneText(int pane) const
{
    if (pane < 0 || pane > 1)
        return {};
    return m_panes[pane]->text().toStdString();
}

std::vector<CMainStatusBar::POPUP_ENTRY> CMainStatusBar::WindowPopupEntries(const std::vector<std::string>& titles,
                                                                            int activeIndex)
{
    std::vector<POPUP_ENTRY> entries;
    for (size_t i = 0; i < titles.size(); ++i) {
        // Tested before the push: 30 titles give 30 entries, while 31 or more give the first 30
        // and one closing entry.
        if (i == size_t(kMaxListedWindows)) {
            entries.push_back({ID_MORE_WINDOWS, ResText(IDS_MORE_WINDOWS), false});
            break;
        }
        entries.push_back({unsigned(ID_WINDOW_FIRST + int(i)), titles[i], int(i) == activeIndex});
    }
    return entries;
}

QMenu* CMainStatusBar::BuildWindowPopup()
{
    const CProject* project = CurrentProject();
    if (!project)
        return nullptr;
    const CDrawWnd* active = nullptr;
    if (auto* frame = qobject_cast<CDrawWndFrame*>(CMDIChildBase::ActiveChild()))
        active = frame->Window();
    std::vector<std::string> titles;
    int activeIndex = -1;
    for (int32_t i = 0; i < project->GetWindowCount(); ++i) {
        // A null window still adds an empty title, so entry i and command 4000 + i keep matching
        // the project's index.
        const CDrawWnd* window = project->GetWindow(i);
        titles.push_back(window ? window->GetTitle() : std::string());
        if (window && window == active)
            activeIndex = i;
    }
    // The menu is shown without blocking, so it has to outlive the press that opened it; the
    // previous one is freed here, and the last one goes with the bar.
    delete m_popup;
    m_popup = new QMenu(this);
    for (const POPUP_ENTRY& entry : WindowPopupEntries(titles, activeIndex)) {
        QAction* action = m_popup->addAction(QString::fromStdString(entry.text));
        action->setCheckable(entry.checked);
        action->setChecked(entry.checked);
        // Captured by value, since the entries are gone by the time the action fires.
        const unsigned command = entry.command;
        connect(action, &QAction::triggered, this, [this, command] { emit windowChosen(command); });
    }
    return m_popup;
}

void CMainStatusBar::mousePressEvent(QMouseEvent* event)
{
    QStatusBar::mousePressEvent(event);
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return;
    if (QMenu* popup = BuildWindowPopup())
        popup->popup(event->globalPosition().toPoint());
}
