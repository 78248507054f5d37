#include "app/MainFrame.h"

#include "app/DesignerApp.h"
#include "utilities/MessageBoxes.h"
#include "platform/Cp1254.h"
#include "platform/MessagePump.h"
#include "platform/StringTable.h"
#include "model/DrawWnd.h"
#include "view/DrawWndFrame.h"
#include "view/DrawWndView.h"

#include "app/LayerDialog.h"
#include "model/Command.h"
#include "model/LayerTable.h"
#include "model/UndoRecords.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QStatusBar>

namespace {

// A changed layer table is one undoable step of its window, and the window's active-layer box
// shows the running command's layer again.
void InstallLayerDialogHooks()
{
    CLayerDialog::SetUndoRecorder([](CDrawWnd& window, std::unique_ptr<CLayerTable> previous) {
        window.PushUndo(std::make_unique<CLayerChangeUndoRecord>(std::move(previous)));
        window.NumberUndoGroup(1);
    });
    CLayerDialog::SetLayerBoxRefresher([](CDrawWnd& window) {
        window.FillLayerCombo();
        if (CCommand* command = window.GetCommand())
            command->ShowActiveLayer();
    });
}

} // namespace

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QString::fromStdString(ResText(IDS_APP_TITLE)));
    m_pMdiArea = new QMdiArea(this);
    setCentralWidget(m_pMdiArea);
    InstallKeyStateTracker();
    statusBar();
    resize(1024, 768);
    m_previousSink = SetStatusSink(this);
    m_previousServices = SetMainFrameServices(this);
    InstallLayerDialogHooks();
    if (HasApp())
        TheApp().SetMainFrame(this);
}

CMainFrame::~CMainFrame()
{
    // The frames go first, while the drawing windows they show still exist.
    for (QMdiSubWindow* child : m_pMdiArea->subWindowList()) {
        if (auto* frame = qobject_cast<CDrawWndFrame*>(child))
            frame->disconnect(this);
        delete child;
    }
    if (&StatusSink() == this)
        SetStatusSink(m_previousSink);
    if (&MainFrameServices() == this)
        SetMainFrameServices(m_previousServices);
    if (HasApp() && TheApp().MainFrame() == this)
        TheApp().SetMainFrame(nullptr);
}

void CMainFrame::ShowMessage(const std::string& text)
{
    // Undo and redo texts carry their two halves on two lines; the pane shows one.
    QString line = QString::fromStdString(Utf8Truncate(text, 256)).simplified();
    statusBar()->showMessage(line);
}

void CMainFrame::ShowMessageId(int id)
{
    ShowMessage(ResText(id));
}

bool CMainFrame::IsKeyDown(int key)
{
    return ::IsKeyDown(key) != 0;
}

CDrawWndFrame* CMainFrame::CreateDrawFrame(CDrawWnd& window, bool maximise)
{
    if (CDrawWndFrame* existing = FrameOf(window))
        return existing;
    const QMdiSubWindow* active = m_pMdiArea->activeSubWindow();
    const bool maximised = maximise || (active && active->isMaximized());
    auto* frame = new CDrawWndFrame(window);
    connect(frame, &CDrawWndFrame::drawingWindowActivated, this,
            &CMainFrame::OnDrawingWindowActivated);
    connect(frame, &CDrawWndFrame::drawingWindowClosing, this,
            &CMainFrame::OnDrawingWindowClosing);
    m_pMdiArea->addSubWindow(frame);
    frame->OnCreate();
    QRect normal;
    int showState = 1;
    if (CDrawWndFrame::ReadPlacement(window.GetWindowPlacement(), &normal, &showState))
        frame->setGeometry(normal);
    else
        frame->resize(m_pMdiArea->size() * 3 / 4);
    if (maximised || showState == 3)
        frame->showMaximized();
    else if (showState == 2)
        frame->showMinimized();
    else
        frame->show();
    m_pActiveDrawWnd = &window;
    m_pMdiArea->setActiveSubWindow(frame);
    return frame;
}

CDrawWndFrame* CMainFrame::FrameOf(const CDrawWnd& window) const
{
    for (QMdiSubWindow* child : m_pMdiArea->subWindowList())
        if (auto* frame = qobject_cast<CDrawWndFrame*>(child); frame && frame->Window() == &window)
            return frame;
    return nullptr;
}

void CMainFrame::ActivateDrawFrame(CDrawWnd& window)
{
    if (CDrawWndFrame* frame = FrameOf(window)) {
        m_pMdiArea->setActiveSubWindow(frame);
        OnDrawingWindowActivated(frame);
    }
}

void CMainFrame::CloseDrawFrame(CDrawWnd& window)
{
    if (CDrawWndFrame* frame = FrameOf(window))
        frame->CloseForGood();
}

void CMainFrame::OnDrawingWindowActivated(CDrawWndFrame* frame)
{
    m_pActiveDrawWnd = frame->Window();
    SetActiveDrawingWidget(frame->View());
}

void CMainFrame::OnDrawingWindowClosing(CDrawWndFrame* frame)
{
    if (m_pActiveDrawWnd == frame->Window())
        m_pActiveDrawWnd = nullptr;
    if (m_pActiveDrawingWidget == frame->View())
        m_pActiveDrawingWidget = nullptr;
}
