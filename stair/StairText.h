#pragma once
// Number texts of the stair template writer.

#include <string>

// The number as printf's "%f" prints it in the C locale (six decimals).
std::string FormatFixed(double value);
