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
