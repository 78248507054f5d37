/*
 * Shows message boxes, asks for numbers and fills strings from the string table. The message
 * functions funnel into MessageBoxTextFor, which adds the title and hands the box to the modal
 * driver; those without an owner parameter take MessageOwner(). AskNumber prints a number, lets
 * the user edit it and reads it back with the NumberText routines. Nothing is kept here between
 * calls.
 */
#include "utilities/MessageBoxes.h"

#include "utilities/NumberText.h"
#include "platform/ModalDriver.h"
#include "platform/StringTable.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

int MessageBoxRes(int id, unsigned flags)
{
    return MessageBoxTextFor(MessageOwner(), ResText(id), flags);
}

int MessageBoxText(const std::string& text, unsigned flags)
{
    return MessageBoxTextFor(MessageOwner(), text, flags);
}

int MessageBoxResFor(QWidget* owner, int id, unsigned flags)
{
    return MessageBoxTextFor(owner, ResText(id), flags);
}

int MessageBoxTextFor(QWidget* owner, const std::string& text, unsigned flags)
{
    return ModalDriver().MessageBox(owner, text, ResText(IDS_APP_TITLE), flags);
}

std::string& LoadResString(std::string& buffer, int id)
{
    buffer = ResText(id);
    return buffer;
}

std::string& AppendResString(std::string& buffer, int id)
{
    buffer += ResText(id);
    return buffer;
}

// The arguments must match the conversions in the table's text, which the compiler cannot check.
// None may point into buffer, because a long result resizes it before the arguments are read a
// second time.
int FormatResString(std::string& buffer, int id, ...)
{
    const std::string& format = ResText(id);
    va_list args;
    va_start(args, id);
    va_list again;
    // The first vsnprintf uses up args, so a second pass needs its own copy.
    va_copy(again, args);
    char small[512];
    const int n = std::vsnprintf(small, sizeof small, format.c_str(), args);
    va_end(args);
    if (n < 0) {
        buffer.clear();
    } else if (size_t(n) < sizeof small) {
        buffer.assign(small, size_t(n));
    } else {
        // A result of 512 bytes or more lands here, since the terminator needs a place too. The
        // extra byte for it is dropped again after formatting.
        buffer.resize(size_t(n) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format.c_str(), again);
        buffer.resize(size_t(n));
    }
    va_end(again);
    return n;
}

double AskNumber(bool keepOnZero, QWidget* window, double current, int promptId, bool* cancelled)
{
    if (cancelled)
        *cancelled = false;
    // The trimmed text is what the user edits: 12.5 appears as "12.5", not "12.500000".
    std::string text = FormatNumber(current, "%f");
    QWidget* parent = window ? window : MainFrameWindow();
    const bool ok = ModalDriver().InputText(parent, promptId == -1 ? IDS_ENTER_NEW_VALUE : promptId, text, 255);
    GiveFocus(window);
    if (!ok) {
        if (cancelled)
            *cancelled = true;
        return current;
    }
    double value = AtofText(text);
    // Anything within 1e-7 of zero counts as zero, so "abc", which reads as 0, keeps the current
    // value. Without keepOnZero it returns 0.
    if (keepOnZero && std::fabs(value) <= 1e-7)
        value = current;
    return value;
}

void MessageBoxOutOfRange(double low, double high, QWidget* owner)
{
    char text[160];
    std::snprintf(text, sizeof text, "Girilen değer %.15g ile %.15g arasında olmalıdır.", low, high);
    MessageBoxTextFor(owner ? owner : MessageOwner(), text, MB_OK | MB_ICONEXCLAMATION);
}

void MessageBoxFileNotWritten(const std::string& path)
{
    std::string text;
    FormatResString(text, 20141, path.c_str());
    MessageBoxText(text, MB_ICONINFORMATION);
}
