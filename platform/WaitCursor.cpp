/*
 * Pushes Qt's override cursor on construction and pops it on destruction.
 */
#include "platform/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

CWaitCursor::CWaitCursor()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        m_shown = true;
    }
}

CWaitCursor::~CWaitCursor()
{
    // Override cursors form a stack, so popping without having pushed would remove another owner's
    // cursor.
    if (m_shown)
        QGuiApplication::restoreOverrideCursor();
}
