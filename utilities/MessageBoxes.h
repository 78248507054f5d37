#pragma once
// Message boxes and string-table texts. Every message the user sees is a text of the
// string table in a box captioned with the application title, owned by the main frame.

#include <string>

class QWidget;

// String ids used by these routines.
enum : int {
    IDS_APP_TITLE = 20100,
    IDS_ENTER_NEW_VALUE = 23730,
};

int MessageBoxRes(int id, unsigned flags);
int MessageBoxText(const std::string& text, unsigned flags);
int MessageBoxResFor(QWidget* owner, int id, unsigned flags);
int MessageBoxTextFor(QWidget* owner, const std::string& text, unsigned flags);

// Copies the text of an id into the buffer (empty for an unknown id); returns the buffer.
std::string& LoadResString(std::string& buffer, int id);
// Appends the text of an id to the buffer; returns the buffer.
std::string& AppendResString(std::string& buffer, int id);
// Formats into the buffer with the text of an id as the printf format; returns the
// number of bytes formatted (negative on a format error, the buffer then empty).
int FormatResString(std::string& buffer, int id, ...);
// Tells the user that a file could not be written: "Dosya <path>\nyazılamadı." (20141).
void MessageBoxFileNotWritten(const std::string& path);
// Tells the user that an entered value must lie between low and high ("Girilen değer ...
// arasında olmalıdır."); a null owner is the main frame.
void MessageBoxOutOfRange(double low, double high, QWidget* owner = nullptr);

// Asks for a new value in the one-line input dialog, starting from the current value.
// promptId -1 uses "Yeni değeri girin:". With keepOnZero an entry that reads as zero
// (also an empty or non-numeric one) keeps the current value. On cancel the current value
// is returned and *cancelled (when given) is set.
double AskNumber(bool keepOnZero, QWidget* window, double current, int promptId = -1,
                 bool* cancelled = nullptr);
