#pragma once
// Byte offsets of a section's settings record (SECTION_DEFAULTS in the settings block, and the
// copy every section line keeps), after the names the settings block declares.

#include "model/Settings.h"

#include <cstddef>

namespace SectionField {
constexpr size_t Font = 4;             // LOGFONT
constexpr size_t Name = 64;            // text
constexpr size_t NameField = 56;
constexpr size_t Description = 120;    // text
constexpr size_t TextHeight = 176;     // double
constexpr size_t DrawSectionLine = 255; // byte
constexpr size_t EndMarkSize = 256;    // double
constexpr size_t CutColour = 276;      // int32s
constexpr size_t VisibleColour = 284;
constexpr size_t DirectionFlag = 292;  // int32: 1 keeps the left of the first leg
constexpr size_t SectionAngle = 296;   // double, degrees
constexpr size_t FarColour = 308;      // int32
constexpr size_t FarDistance = 312;    // double
// Per hatch kind, in the order concrete, wall, roof.
constexpr size_t HatchOn[3] = {327, 335, 343};
constexpr size_t PatternFile[3] = {344, 400, 456};
constexpr size_t PatternFileField = 56;
constexpr size_t HatchColour[3] = {516, 524, 532};
constexpr size_t HatchStyle[3] = {543, 551, 559};
constexpr size_t BitmapPattern[3] = {564, 572, 580};
constexpr size_t EndMarkStyle = 596;   // int32: 0 stroke, 1 open arrow, 2 filled arrow
constexpr size_t LineColour = 604;     // int32s
constexpr size_t TextColour = 612;
constexpr size_t LineType = 624;       // text
constexpr size_t LineTypeField = 32;
constexpr size_t TextOffset = 656;     // double
// What the dialogs read back of the texts.
constexpr size_t NameLimit = 48;
constexpr size_t PatternFileLimit = 49;
constexpr size_t LineTypeLimit = 24;
} // namespace SectionField
