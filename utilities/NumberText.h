#pragma once
// Number texts: numbers are printed with "%f"-style formats and tidied.

#include <string>

// Removes leading blanks and, in a text holding a ".", the trailing zeros and then a
// trailing "." (never the first character).
void TrimNumberText(std::string& text);

// Cuts a number text after that many digits behind its first "," or "."; with 0 decimals
// the separator goes too.
void CutDecimals(std::string& text, int decimals);

// Rounds halves away from zero to that many decimals. The value is first moved away from
// zero by a tiny relative amount (1e-11 of it, at most a millionth of the last decimal), so
// that a decimal half that binary stores just below itself, such as 2.675, rounds as typed.
double RoundToDecimals(int decimals, double value);

// The value rounded by RoundToDecimals and printed with exactly that many decimals (0..20)
// in the C locale; a value that rounds to zero shows no minus sign. The text every length,
// level and dimension value is shown with.
std::string DecimalText(double value, int decimals);

// A value printed with a printf format for one double (always in the C locale) and tidied.
std::string FormatNumber(double value, const char* format = "%f");

// Reads the number a text begins with: blanks, a sign, digits, a decimal point, digits and
// an exponent; anything else ends it. A text that does not begin with a number, and words
// such as "inf" or "nan", read as 0. Always in the C locale.
double AtofText(const char* text);
inline double AtofText(const std::string& text) { return AtofText(text.c_str()); }

// Whether the whole text is one number as AtofText reads it, blanks around it allowed:
// "0.20.3", "1,5", "12a" and a blank text are not.
bool IsNumberText(const std::string& text);
bool IsBlankText(const std::string& text);
