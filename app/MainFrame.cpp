#include "app/MainFrame.h"

#include "app/DesignerApp.h"
#include "utilities/MessageBoxes.h"
#include "platform/Cp1254.h"
#include "platform/StringTable.h"

#include <QMdiArea>
#include <QStatusBar>

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QString::fromStdString(ResText(IDS_APP_TITLE)));
    setCentralWidget(new QMdiArea(this));
    statusBar();
    resize(1024, 768);
    m_previousSink = SetStatusSink(this);
    if (HasApp())
        TheApp().SetMainFrame(this);
}

CMainFrame::~CMainFrame()
{
    if (&StatusSink() == this)
        SetStatusSink(m_previousSink);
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
