#pragma once
// The colour-index palette: every object, layer and settings record keeps its colour as an
// index 0..500; this is the one rule from an index to red, green and blue, and the grey in
// which a colour prints when the plot is made in greys.

#include <cstdint>

// Every index gives a colour: fixed colours 0..9, a hue wheel 10..229, greys from 230 on,
// 26 and 28 light greys, 500 black; an index below 0 is black and one above 500 is taken as 500.
void ColorIndexToRGB(int index, uint8_t& red, uint8_t& green, uint8_t& blue);
// The printing grey of a colour as a 32-bit colour value (red in the low byte), three equal
// bytes between 130 and 215.
uint32_t PrintGreyOf(int red, int green, int blue);
