#include "platform/ModalDriver.h"

#include <QPointer>
#include <QWidget>

namespace {

// Used until a real driver is installed: nothing is shown, nothing blocks.
class CSilentDriver : public CModalDriver {
public:
    int MessageBox(QWidget*, const std::string&, const std::string&, unsigned flags) override
    {
        switch (flags & 0x0F) {
        case MB_YESNO:
        case MB_YESNOCANCEL: return IDYES;
        default: return IDOK;
        }
    }
    int RunModal(QDialog&) override { return IDCANCEL; }
    bool InputText(QWidget*, int, std::string&, int) override { return false; }
    void Beep() override {}
};

CSilentDriver g_silent;
CModalDriver* g_driver = &g_silent;
// Guarded: a window destroyed before it is unset reads as null, never as a dangling pointer.
QPointer<QWidget> g_messageOwner;
QPointer<QWidget> g_mainFrame;

} // namespace

CModalDriver& ModalDriver() { return *g_driver; }

CModalDriver* SetModalDriver(CModalDriver* driver)
{
    CModalDriver* previous = g_driver == &g_silent ? nullptr : g_driver;
    g_driver = driver ? driver : &g_silent;
    return previous;
}

QWidget* MainFrameWindow() { return g_mainFrame.data(); }
void SetMainFrameWindow(QWidget* frame) { g_mainFrame = frame; }
QWidget* MessageOwner() { return g_messageOwner ? g_messageOwner.data() : g_mainFrame.data(); }
void SetMessageOwnerWindow(QWidget* owner) { g_messageOwner = owner; }

void GiveFocus(QWidget* window)
{
    if (window)
        window->setFocus();
}
