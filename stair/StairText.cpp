/*
 * Both number formats share one std::to_chars call without a precision and differ only in whether
 * an exponent may appear; a failed conversion gives an empty text.
 */
#include "stair/StairText.h"

#include <charconv>

namespace {

std::string Format(double value, std::chars_format format)
{
    char buffer[400];   // the widest finite double without an exponent
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    return std::string(buffer, result.ec == std::errc() ? result.ptr : buffer);
}

} // namespace

std::string FormatTemplateNumber(double value)
{
    return Format(value, std::chars_format::general);
}

std::string FormatExpressionNumber(double value)
{
    return Format(value, std::chars_format::fixed);
}
