/*
 * Filters the application's events for as long as the object lives, swallowing mouse and keyboard
 * input and noting Esc. The flag set in eventFilter is handed over and cleared by TakeEscape.
 */
#include "widgets/EscapeWatch.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

} // namespace

CEscapeWatch::CEscapeWatch()
{
    // A modal box already open now is remembered, so eventFilter does not take it for one opened
    // later.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        m_startingModal = QApplication::activeModalWidget();
    // A filter on the application object sees events before their receivers do.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

CEscapeWatch::~CEscapeWatch()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool CEscapeWatch::TakeEscape()
{
    const bool pressed = m_escape;
    // Clearing makes each call report only newer presses; several presses between two calls count
    // as one.
    m_escape = false;
    return pressed;
}

bool CEscapeWatch::eventFilter(QObject* watched, QEvent* event)
{
    // Painting, timers and other events pass, so windows still redraw during the work.
    if (!IsUserInput(event->type()))
        return false;
    // The work's question and any other box opened since keep their input.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != m_startingModal) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && (widget == modal || modal->isAncestorOf(widget)))
            return false;
    }
    // Esc is noted even though the key itself is swallowed.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        m_escape = true;
    return true;
}
