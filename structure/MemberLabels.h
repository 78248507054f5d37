#pragma once
// The two labels a structural member writes beside itself, its name and its size: the font,
// letter height, colour and offset of each, as the member keeps them and as its kind's
// defaults record holds them. Beams, columns, strip foundations and single footings share it;
// each keeps its own initial values and its own order in its files.

#include "model/RawBlock.h"
#include "model/Settings.h"
#include "platform/LogFont.h"

#include <cstddef>
#include <cstdint>

class ZEL_FILE;

// Where a defaults record keeps the label fields.
struct LABEL_FONT_FIELDS {
    size_t nameFont, nameHeight, nameColour, nameX, nameY;
    size_t sizeFont, sizeHeight, sizeColour, sizeX, sizeY;
};

inline constexpr LABEL_FONT_FIELDS kBeamLabelFields = {
    BeamField::NameFont, BeamField::NameHeight, BeamField::NameColour, BeamField::NameOffsetX,
    BeamField::NameOffsetY, BeamField::SizeFont, BeamField::SizeHeight, BeamField::SizeColour,
    BeamField::SizeOffsetX, BeamField::SizeOffsetY};
inline constexpr LABEL_FONT_FIELDS kColumnLabelFields = {
    ColumnField::NameFont, ColumnField::NameHeight, ColumnField::NameColour, ColumnField::NameOffsetX,
    ColumnField::NameOffsetY, ColumnField::SizeFont, ColumnField::SizeHeight, ColumnField::SizeColour,
    ColumnField::SizeOffsetX, ColumnField::SizeOffsetY};
inline constexpr LABEL_FONT_FIELDS kStripFoundationLabelFields = {
    StripFoundationField::NameFont, StripFoundationField::NameHeight, StripFoundationField::NameColour,
    StripFoundationField::NameOffsetX, StripFoundationField::NameOffsetY, StripFoundationField::SizeFont,
    StripFoundationField::SizeHeight, StripFoundationField::SizeColour, StripFoundationField::SizeOffsetX,
    StripFoundationField::SizeOffsetY};
inline constexpr LABEL_FONT_FIELDS kFootingLabelFields = {
    FootingField::NameFont, FootingField::NameHeight, FootingField::NameColour, FootingField::NameOffsetX,
    FootingField::NameOffsetY, FootingField::SizeFont, FootingField::SizeHeight, FootingField::SizeColour,
    FootingField::SizeOffsetX, FootingField::SizeOffsetY};

struct MEMBER_LABELS {
    LOGFONT nameFont;
    double nameHeight = 0.125;
    int32_t nameColour = 235;
    LOGFONT sizeFont;
    double sizeHeight = 0.125;
    int32_t sizeColour = 235;
    double nameOffsetX = 0.0;
    double nameOffsetY = 0.0;
    double sizeOffsetX = 0.0;
    double sizeOffsetY = 0.0;

    void Load(const CRawRecord& record, const LABEL_FONT_FIELDS& fields);
    void Store(CRawRecord& record, const LABEL_FONT_FIELDS& fields) const;

    // Columns and single footings store both fonts with their heights and colours first,
    // then the four offsets.
    void ReadFontsThenOffsets(ZEL_FILE& file);
    void WriteFontsThenOffsets(ZEL_FILE& file) const;
    // Beams and strip foundations store each label whole (font, height, colour, offset),
    // with the size text of their own between the two.
    void ReadNameLabel(ZEL_FILE& file);
    void ReadSizeLabel(ZEL_FILE& file);
    void WriteNameLabel(ZEL_FILE& file) const;
    void WriteSizeLabel(ZEL_FILE& file) const;
};
