#include "app/MainFrame.h"

#include "app/DesignerApp.h"
#include "geometry/MessageBoxes.h"
#include "platform/StringTable.h"

#include <QMdiArea>

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QString::fromStdString(ResText(IDS_APP_TITLE)));
    setCentralWidget(new QMdiArea(this));
    resize(1024, 768);
    if (HasApp())
        TheApp().SetMainFrame(this);
}

CMainFrame::~CMainFrame()
{
    if (HasApp() && TheApp().MainFrame() == this)
        TheApp().SetMainFrame(nullptr);
}
