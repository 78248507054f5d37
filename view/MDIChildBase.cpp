/*
 * Keeps the list of open child windows and the active one as state shared by all instances, and
 * caps the size of a window so that its client area stays within a fixed extent. A window joins
 * the list through OnCreate and leaves it on closing or destruction. Qt's aboutToActivate signal
 * moves the active pointer. The cap is worked out again on showing and resizing, since it includes
 * the measured frame.
 */
#include "view/MDIChildBase.h"

#include <QCloseEvent>

#include <algorithm>

namespace {

std::vector<CMDIChildBase*>& OpenList()
{
    // Built on first use, so it is ready whatever the order of static initialisation. The list
    // does not own the windows.
    static std::vector<CMDIChildBase*> list;
    return list;
}

CMDIChildBase* g_activeChild = nullptr;

} // namespace

CMDIChildBase::CMDIChildBase(QWidget* parent) : QMdiSubWindow(parent)
{
    connect(this, &QMdiSubWindow::aboutToActivate, this, [this] { OnMDIActivate(); });
}

CMDIChildBase::~CMDIChildBase()
{
    // Covers a window destroyed without a close event; after a close, the removal finds nothing
    // and changes nothing.
    LeaveOpenList();
}

const std::vector<CMDIChildBase*>& CMDIChildBase::OpenChildren()
{
    return OpenList();
}

CMDIChildBase* CMDIChildBase::ActiveChild()
{
    return g_activeChild;
}

void CMDIChildBase::OnCreate()
{
    std::vector<CMDIChildBase*>& list = OpenList();
    // A repeated call neither doubles the entry nor changes its place in the order.
    if (std::find(list.begin(), list.end(), this) == list.end())
        list.push_back(this);
}

void CMDIChildBase::LeaveOpenList()
{
    std::vector<CMDIChildBase*>& list = OpenList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (g_activeChild == this)
        g_activeChild = nullptr;
}

void CMDIChildBase::OnMDIActivate()
{
    g_activeChild = this;
    OnActivateWindow();
}

void CMDIChildBase::closeEvent(QCloseEvent* event)
{
    LeaveOpenList();
    QMdiSubWindow::closeEvent(event);
}

void CMDIChildBase::SetFixedClientSize(int32_t width, int32_t height)
{
    m_fixedSize = true;
    m_clientWidth = width;
    m_clientHeight = height;
    OnGetMinMaxInfo();
}

void CMDIChildBase::ClearFixedSize()
{
    m_fixedSize = false;
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void CMDIChildBase::OnGetMinMaxInfo()
{
    if (!m_fixedSize)
        return;
    // The frame around the client area: title bar and borders as the style draws them now.
    const QWidget* client = widget();
    int extraWidth = 0;
    int extraHeight = 0;
    if (client && client->isVisible() && isVisible()) {
        // A window 816 wide around a client of 800 gives 16 extra, so a fixed width of 640 allows
        // 656.
        extraWidth = std::max(0, width() - client->width());
        extraHeight = std::max(0, height() - client->height());
    } else {
        const QMargins margins = contentsMargins();
        extraWidth = margins.left() + margins.right();
        extraHeight = margins.top() + margins.bottom();
    }
    setMaximumSize(m_clientWidth + extraWidth, m_clientHeight + extraHeight);
}

void CMDIChildBase::showEvent(QShowEvent* event)
{
    QMdiSubWindow::showEvent(event);
    OnGetMinMaxInfo();
}

void CMDIChildBase::resizeEvent(QResizeEvent* event)
{
    QMdiSubWindow::resizeEvent(event);
    // The frame's extent is known only once laid out; take the limit again when it changed.
    if (m_fixedSize && widget() && widget()->isVisible()) {
        const int extraWidth = width() - widget()->width();
        const int extraHeight = height() - widget()->height();
        // Setting the maximum can itself resize the window and lead back here; comparing first
        // ends that once the limit fits.
        if (maximumWidth() != m_clientWidth + extraWidth ||
            maximumHeight() != m_clientHeight + extraHeight)
            OnGetMinMaxInfo();
    }
}
