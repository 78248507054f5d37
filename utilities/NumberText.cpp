#include "utilities/NumberText.h"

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
    // Rounded in double: an integer type would overflow for large values.
    const double whole = std::trunc(t <= 0 ? t - 0.5 : t + 0.5);
    return whole / p;
}

std::string FormatNumber(double value, const char* format)
{
    char buffer[512];
    int n = std::snprintf(buffer, sizeof buffer, format, value);
    std::string text;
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

double AtofText(const char* text)
{
    if (!text)
        return 0.0;
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v')
        ++p;
    // Take only the characters of a plain decimal number, so that strtod sees no
    // "inf", "nan" or hexadecimal forms.
    const char* start = p;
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
    if (!digits)
        return 0.0;
    if (*p == 'e' || *p == 'E') {
        const char* e = p + 1;
        if (*e == '+' || *e == '-')
            ++e;
        if (*e >= '0' && *e <= '9') {
            while (*e >= '0' && *e <= '9')
                ++e;
            p = e;
        }
    }
    const std::string number(start, size_t(p - start));
    return std::strtod(number.c_str(), nullptr);
}
