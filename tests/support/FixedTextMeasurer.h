#pragma once
// Exact text widths for tests: every character advances half the letter height, "W" a whole
// one, whatever the font. Installed for the lifetime of the scope.

#include "model/TextItem.h"

class CFixedTextMeasurer {
public:
    CFixedTextMeasurer() : m_previous(SetTextMeasurer(&Advance)) {}
    ~CFixedTextMeasurer() { SetTextMeasurer(m_previous); }
    CFixedTextMeasurer(const CFixedTextMeasurer&) = delete;
    CFixedTextMeasurer& operator=(const CFixedTextMeasurer&) = delete;

    static double Advance(const char* text, int32_t length, const LOGFONT& /*font*/)
    {
        double width = 0.0;
        const size_t bytes = TextPrefixBytes(text, length);
        for (size_t i = 0; i < bytes; ++i) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            if ((c & 0xC0) == 0x80)
                continue;
            width += c == 'W' ? 1.0 : 0.5;
        }
        return width;
    }

private:
    TextMeasurer m_previous;
};
