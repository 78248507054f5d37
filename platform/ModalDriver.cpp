#include "platform/ModalDriver.h"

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
QWidget* g_messageOwner = nullptr;
QWidget* g_mainFrame = nullptr;

} // namespace

CModalDriver& ModalDriver() { return *g_driver; }

CModalDriver* SetModalDriver(CModalDriver* driver)
{
    CModalDriver* previous = g_driver == &g_silent ? nullptr : g_driver;
    g_driver = driver ? driver : &g_silent;
    return previous;
}

QWidget* MainFrameWindow() { return g_mainFrame; }
void SetMainFrameWindow(QWidget* frame) { g_mainFrame = frame; }
QWidget* MessageOwner() { return g_messageOwner ? g_messageOwner : g_mainFrame; }
void SetMessageOwnerWindow(QWidget* owner) { g_messageOwner = owner; }

void GiveFocus(QWidget* window)
{
    if (window)
        window->setFocus();
}
