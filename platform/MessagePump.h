#pragma once
// The key state and the message pump: what long work and the drawing window ask of the
// event system.

// Key codes as the program's code tests them (the Windows virtual-key numbers).
enum : int {
    VK_LBUTTON = 0x01,
    VK_RBUTTON = 0x02,
    VK_MBUTTON = 0x04,
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    VK_F1 = 0x70,
};

// Non-zero while the key is held down. Mouse buttons and Shift, Ctrl and Alt are asked of
// the system; other keys are followed from the key events the program receives (letters and
// digits by their upper-case character code).
int IsKeyDown(int virtualKey);
// Follows the program's key events from now on (the main frame installs it at start-up).
void InstallKeyStateTracker();

// Delivers every event waiting (the window argument is kept for the callers' sake: all of the
// program's events are delivered). Input to the drawing windows is dropped meanwhile, so
// that long work that pumps is never re-entered by the running command; other windows (the
// progress dialog with its Esc key) stay live.
void PumpMessages(void* window = nullptr);
// True while PumpMessages runs.
bool IsPumpingMessages();
