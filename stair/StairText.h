#pragma once
// Number texts of the stair template writer.

#include <string>

// The shortest text that the template reader turns back into the same double, in the C
// locale: "0.17", "1e-09", "1e+200". A fixed six-decimal form would lose small values and
// make fields of huge ones too long to read back.
std::string FormatTemplateNumber(double value);
// The same without an exponent, for a number written inside an expression text, where a
// "-" or "+" would end the number.
std::string FormatExpressionNumber(double value);
