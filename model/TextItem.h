#pragma once
// TEXT_ITEM: one positioned text as it is handed to an output device (texts, labels, level
// marks, dimension values, captions). The record does not own its text. The routines here
// measure and align an item; they hold no state.
//
// Scale rule: the font's character height is four thirds of the letter height. Texts are
// measured in a font 133 pixels high whose width is then scaled by height / 100.

#include "geometry/Records.h"
#include "platform/LogFont.h"

#include <cstdint>
#include <vector>

// Text alignment values (the Windows TA_ codes the files and settings keep).
enum : int32_t {
    TEXT_ALIGN_LEFT = 0,
    TEXT_ALIGN_RIGHT = 2,
    TEXT_ALIGN_CENTRE = 6,
    TEXT_ALIGN_TOP = 0,
    TEXT_ALIGN_BOTTOM = 8,
    TEXT_ALIGN_BASELINE = 24,
};

struct TEXT_ITEM {
    double x = 0.0;
    double y = 0.0;
    // Face and attributes; height, width, escapement and orientation are overwritten
    // whenever the item is measured or drawn.
    LOGFONT font;
    int32_t colour = 7;
    // UTF-8, zero-terminated, not owned; null draws nothing.
    const char* text = nullptr;
    // Baseline direction in degrees, counter-clockwise from +x.
    double angle = 0.0;
    int32_t hAlign = TEXT_ALIGN_LEFT;
    int32_t vAlign = TEXT_ALIGN_BASELINE;
    // Characters to draw; -1 up to the terminating zero.
    int32_t length = -1;
    // Letter height in drawing units.
    double height = 0.2;
    // Moves the anchor across the text direction before drawing (see ApplyTextOffset).
    double offset = 0.0;
};

// Defaults: point (0, 0), the default font, colour 7, no text, angle 0, left and baseline
// alignment, all characters, height 0.2, no offset.
void InitTextItem(TEXT_ITEM& item);

// Width in drawing units of the first `length` characters (-1: all) at the letter height;
// 0 for a height within 1e-7 of 0 (a negative height gives a negative width). The angle does
// not change the width.
double MeasureTextWidth(const char* text, int32_t length, const LOGFONT& font, double height,
                        double angle);

// The widths of the first 1, 2, ... characters of the first `length` (-1: all), each as
// MeasureTextWidth gives it, with the text measured once: where each character ends.
std::vector<double> MeasureTextPrefixWidths(const char* text, int32_t length, const LOGFONT& font,
                                            double height);

// Where the first character starts: the point moved back along the text by the width of the
// whole text for right alignment, by half of it for centred texts.
void TextItemStartPoint(const TEXT_ITEM& item, double& x, double& y);
// The baseline point of the item's point: the point itself for baseline alignment, otherwise
// (top alignment assumed) one letter height below it across the text direction.
void TextItemBaselinePoint(const TEXT_ITEM& item, double& x, double& y);

// The four corners of the text's box: the corner at the start of the baseline, the end of the
// baseline, the top at the end, the top at the start, after the alignment (the box stands on
// the baseline; descenders are not included). The whole text is measured, or the first
// `length` characters when length is not -1. The perpendicular offset is not applied.
void TextItemCorners(const TEXT_ITEM& item, POINT2D corners[4], int32_t length = -1);

// For captions that must fill a width: the caller stores the width in the height field; the
// height becomes 1.5 x width / characters (unchanged for an empty text), the item is centred
// and its point moved down to the baseline of a centred caption.
void FitTextItemToWidth(TEXT_ITEM& item);

// What measuring asks of the fonts: the advance of the first `length` characters (-1: all) of
// the text in the face, for a letter height of 1. The program measures with the real fonts;
// tests put in a measurer of fixed advances so that boxes and layouts come out exact.
using TextMeasurer = double (*)(const char* text, int32_t length, const LOGFONT& font);
// Installs a measurer (null: the real fonts) and returns the previous one.
TextMeasurer SetTextMeasurer(TextMeasurer measurer);

// Number of characters of a UTF-8 text up to its terminating zero; 0 for null.
int32_t TextCharCount(const char* text);
// Byte length of the first `count` characters (-1: all) of a UTF-8 text.
size_t TextPrefixBytes(const char* text, int32_t count);
