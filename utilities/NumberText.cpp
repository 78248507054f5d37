/*
 * Turns doubles into tidy text and text back into doubles. On the way out, DecimalText rounds
 * first and prints a fixed number of decimals, while FormatNumber prints with the caller's format
 * and trims the result. On the way in, AtofText and IsNumberText share ScanNumber, so they agree
 * on where a number ends. The functions keep no state.
 */
#include "utilities/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

void TrimNumberText(std::string& text)
{
    if (!text.empty() && text[0] == ' ')
        text.erase(0, text.find_first_not_of(' ') == std::string::npos ? text.size()
                                                                        : text.find_first_not_of(' '));
    // Without a point the zeros are significant: "100" must stay as it is, while "12.500" becomes
    // "12.5" and "12.000" becomes "12".
    if (text.find('.') == std::string::npos)
        return;
    while (text.size() > 1) {
        const char c = text.back();
        if (c == '0') {
            text.pop_back();
        } else {
            if (c == '.')
                text.pop_back();
            break;
        }
    }
}

// Digits are dropped, not rounded: "2.999" with 2 decimals gives "2.99". Shorter texts are not
// padded, and a negative count acts as 0.
void CutDecimals(std::string& text, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    const size_t sep = text.find_first_of(",.");
    if (sep == std::string::npos)
        return;
    const size_t keep = decimals == 0 ? sep : sep + 1 + size_t(decimals);
    if (keep < text.size())
        text.resize(keep);
}

double RoundToDecimals(int decimals, double value)
{
    const double p = std::pow(10.0, decimals);
    const double t = value * p;
    // An overflowing product, an infinity or a NaN cannot be rounded, so the value goes back
    // unchanged.
    if (!std::isfinite(t))
        return value;
    // The nudge never reaches a printed digit: at most a millionth of the last decimal.
    const double a = std::fabs(t);
    // For 1.005 and 2 decimals the product is just below 100.5; the nudge of about 1e-9 lifts it
    // over the half, and the result is 1.01 instead of 1.00. The cap takes over once the scaled
    // value exceeds 100000. Working on the magnitude and restoring the sign later treats negative
    // values alike.
    const double nudged = a + std::min(a * 1e-11, 1e-6);
    // Rounded in double: an integer type would overflow for large values.
    return std::copysign(std::trunc(nudged + 0.5), t) / p;
}

std::string DecimalText(double value, int decimals)
{
    decimals = decimals < 0 ? 0 : decimals > 20 ? 20 : decimals;
    double rounded = RoundToDecimals(decimals, value);
    if (rounded == 0.0)
        rounded = 0.0;   // no "-0.00"
    // Never cut: the widest finite double prints in about 330 characters.
    char buffer[400];
    // The value is already rounded here, so printf only writes the digits. Given the raw 1.005 it
    // would print "1.00".
    const int n = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
    return n > 0 && size_t(n) < sizeof buffer ? std::string(buffer, size_t(n)) : std::string();
}

std::string FormatNumber(double value, const char* format)
{
    char buffer[512];
    int n = std::snprintf(buffer, sizeof buffer, format, value);
    std::string text;
    // A return value equal to the buffer size already means a cut text, because the terminator
    // takes one byte. The second call then formats into a string of the exact length.
    if (n >= int(sizeof buffer)) {
        text.resize(size_t(n) + 1);
        std::snprintf(text.data(), text.size(), format, value);
        text.resize(size_t(n));
    } else if (n > 0) {
        text.assign(buffer, size_t(n));
    }
    TrimNumberText(text);
    return text;
}

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The plain decimal number the text begins with (after blanks): [*start, returned end), or
// null when there is none. Only these characters are taken, so that strtod sees no "inf",
// "nan" or hexadecimal forms.
const char* ScanNumber(const char* text, const char** start)
{
    const char* p = text;
    while (IsBlank(*p))
        ++p;
    *start = p;
    if (*p == '+' || *p == '-')
        ++p;
    const char* digitsStart = p;
    while (*p >= '0' && *p <= '9')
        ++p;
    bool digits = p != digitsStart;
    if (*p == '.') {
        ++p;
        const char* frac = p;
        while (*p >= '0' && *p <= '9')
            ++p;
        digits = digits || p != frac;
    }
    // One digit on either side of the point is enough: ".5" and "5." are numbers, a lone "." or
    // "-" is not.
    if (!digits)
        return nullptr;
    if (*p == 'e' || *p == 'E') {
        const char* e = p + 1;
        if (*e == '+' || *e == '-')
            ++e;
        // The exponent is taken only when a digit follows it. In "5e+" the scan therefore ends
        // behind the 5.
        if (*e >= '0' && *e <= '9') {
            while (*e >= '0' && *e <= '9')
                ++e;
            p = e;
        }
    }
    return p;
}

} // namespace

double AtofText(const char* text)
{
    if (!text)
        return 0.0;
    const char* start = nullptr;
    const char* end = ScanNumber(text, &start);
    if (!end)
        return 0.0;
    // Copying just the scanned part keeps strtod from reading further than ScanNumber did: "0x1A"
    // gives "0" and so 0, not 26.
    const std::string number(start, size_t(end - start));
    return std::strtod(number.c_str(), nullptr);
}

bool IsNumberText(const std::string& text)
{
    const char* start = nullptr;
    const char* end = ScanNumber(text.c_str(), &start);
    if (!end)
        return false;
    while (IsBlank(*end))
        ++end;
    // Comparing with the full size also rejects a text that goes on behind an embedded null
    // character.
    return end == text.c_str() + text.size();
}

// An empty text counts as blank.
bool IsBlankText(const std::string& text)
{
    for (char c : text)
        if (!IsBlank(c))
            return false;
    return true;
}
