#include "stair/StairText.h"

#include <cstdio>

std::string FormatFixed(double value)
{
    char buffer[400];   // the widest finite double in "%f"
    std::snprintf(buffer, sizeof buffer, "%f", value);
    return buffer;
}
