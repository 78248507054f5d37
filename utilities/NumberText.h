#pragma once
// Number texts: numbers are printed with "%f"-style formats and tidied.

#include <string>

// Removes leading blanks and, in a text holding a ".", the trailing zeros and then a
// trailing "." (never the first character).
void TrimNumberText(std::string& text);

// Cuts a number text after that many digits behind its first "," or "."; with 0 decimals
// the separator goes too.
void CutDecimals(std::string& text, int decimals);

// Rounds halves away from zero to that many decimals.
double RoundToDecimals(int decimals, double value);

// A value printed with a printf format for one double (always in the C locale) and tidied.
std::string FormatNumber(double value, const char* format = "%f");

// Reads the number a text begins with: blanks, a sign, digits, a decimal point, digits and
// an exponent; anything else ends it. A text that does not begin with a number, and words
// such as "inf" or "nan", read as 0. Always in the C locale.
double AtofText(const char* text);
inline double AtofText(const std::string& text) { return AtofText(text.c_str()); }
