#include "app/MainFrame.h"

#include "app/DesignerApp.h"
#include "utilities/MessageBoxes.h"
#include "platform/Cp1254.h"
#include "platform/StringTable.h"

#include "app/LayerDialog.h"
#include "model/Command.h"
#include "model/DrawWnd.h"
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
    setCentralWidget(new QMdiArea(this));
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
    const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();
    if (key == KEY_SHIFT)
        return modifiers.testFlag(Qt::ShiftModifier);
    if (key == KEY_CONTROL)
        return modifiers.testFlag(Qt::ControlModifier);
    return false;
}
