/*
 * Answers Windows-style questions about keys and message pumping on top of Qt's event loop. A
 * filter on the application records pressed keys under their virtual-key codes; IsKeyDown asks Qt
 * directly for mouse buttons and modifiers and consults that record for the rest.
 * InstallKeyStateTracker must therefore run once the application exists, or other keys read as up.
 * PumpMessages runs pending events and counts its nesting for IsPumpingMessages.
 */
#include "platform/MessagePump.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>

#include <set>

namespace {

// A count, not a flag: a handler run by the pump may pump again, and the inner return must not end
// the outer one's state.
int g_pumpDepth = 0;

// Letters, digits and function keys run consecutively in both numberings, so an offset is enough:
// Qt::Key_C gives 'C'. Keys without a counterpart here give 0, which the tracker skips.
int VirtualKeyOf(int qtKey)
{
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return 'A' + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return '0' + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return VK_F1 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    default: return 0;
    }
}

class CKeyStateTracker : public QObject {
public:
    // A set, because one key press can pass the filter several times on its way through different
    // objects; repeats change nothing.
    std::set<int> down;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Auto-repeat can send releases for a key that is still held; counting them would make
            // it seem up for a moment.
            if (const int vk = VirtualKeyOf(key->key()); vk != 0 && !key->isAutoRepeat()) {
                if (event->type() == QEvent::KeyPress)
                    down.insert(vk);
                else
                    down.erase(vk);
            }
        } else if (event->type() == QEvent::ApplicationDeactivate) {
            // Releases that happen while another application is active do not arrive here, so held
            // keys would otherwise stay down.
            down.clear();
        }
        return QObject::eventFilter(watched, event);
    }
};

CKeyStateTracker* g_tracker = nullptr;

} // namespace

void InstallKeyStateTracker()
{
    // Before the application exists this does nothing and can be called again later; once
    // installed, further calls have no effect.
    if (g_tracker || !QCoreApplication::instance())
        return;
    g_tracker = new CKeyStateTracker;
    g_tracker->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(g_tracker);
}

int IsKeyDown(int virtualKey)
{
    // The cast yields null without a GUI application, where buttons and modifiers cannot be
    // queried.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
        // Queries the current state of the modifiers, not the one left by the last delivered
        // event.
        const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();
        switch (virtualKey) {
        case VK_LBUTTON: return (buttons & Qt::LeftButton) ? 1 : 0;
        case VK_RBUTTON: return (buttons & Qt::RightButton) ? 1 : 0;
        case VK_MBUTTON: return (buttons & Qt::MiddleButton) ? 1 : 0;
        case VK_SHIFT: return (modifiers & Qt::ShiftModifier) ? 1 : 0;
        case VK_CONTROL: return (modifiers & Qt::ControlModifier) ? 1 : 0;
        case VK_MENU: return (modifiers & Qt::AltModifier) ? 1 : 0;
        default: break;
        }
    }
    return g_tracker && g_tracker->down.count(virtualKey) ? 1 : 0;
}

void PumpMessages(void* /*window*/)
{
    if (!QCoreApplication::instance())
        return;
    // Handlers run inside the two calls below, so code further up the stack may be entered again;
    // they can test IsPumpingMessages.
    ++g_pumpDepth;
    QCoreApplication::sendPostedEvents();
    // Returns once no events are pending; it does not wait for new ones.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    --g_pumpDepth;
}

bool IsPumpingMessages()
{
    return g_pumpDepth > 0;
}
