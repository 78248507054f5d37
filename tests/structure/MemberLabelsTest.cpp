// The two labels of the members as their defaults records hold them: each of the ten fields
// read from and written to its own place in the beam, column, strip foundation and single
// footing records.

#include "model/Settings.h"
#include "structure/MemberEnds.h"
#include "structure/MemberLabels.h"
#include "support/SettingsRecordGuard.h"

#include <gtest/gtest.h>

#include <vector>

TEST(MemberLabels, EachFieldComesFromAndGoesToItsOwnRecordField)
{
    const CSettingsRecordGuard kept{BEAM_DEFAULTS, COLUMN_DEFAULTS, STRIP_FOUNDATION_DEFAULTS,
                                    FOOTING_DEFAULTS};
    namespace B = BeamField;
    namespace C = ColumnField;
    namespace S = StripFoundationField;
    namespace F = FootingField;
    const struct {
        const char* name;
        SettingsRecord record;
        const LABEL_FONT_FIELDS& fields;
        size_t nameFont, nameHeight, nameColour, nameX, nameY, sizeFont, sizeHeight, sizeColour, sizeX, sizeY;
    } cases[] = {
        {"beam", BEAM_DEFAULTS, kBeamLabelFields, B::NameFont, B::NameHeight, B::NameColour, B::NameOffsetX,
         B::NameOffsetY, B::SizeFont, B::SizeHeight, B::SizeColour, B::SizeOffsetX, B::SizeOffsetY},
        {"column", COLUMN_DEFAULTS, kColumnLabelFields, C::NameFont, C::NameHeight, C::NameColour, C::NameOffsetX,
         C::NameOffsetY, C::SizeFont, C::SizeHeight, C::SizeColour, C::SizeOffsetX, C::SizeOffsetY},
        {"strip foundation", STRIP_FOUNDATION_DEFAULTS, kStripFoundationLabelFields, S::NameFont, S::NameHeight,
         S::NameColour, S::NameOffsetX, S::NameOffsetY, S::SizeFont, S::SizeHeight, S::SizeColour, S::SizeOffsetX,
         S::SizeOffsetY},
        {"single footing", FOOTING_DEFAULTS, kFootingLabelFields, F::NameFont, F::NameHeight, F::NameColour,
         F::NameOffsetX, F::NameOffsetY, F::SizeFont, F::SizeHeight, F::SizeColour, F::SizeOffsetX, F::SizeOffsetY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRawRecord r = TheSettings().Record(c.record);
        LOGFONT nameFont, sizeFont;
        nameFont.height = -11;
        sizeFont.height = -17;
        r.SetLogFont(c.nameFont, nameFont);
        r.SetLogFont(c.sizeFont, sizeFont);
        r.SetDouble(c.nameHeight, 0.25);
        r.SetDouble(c.sizeHeight, 0.5);
        r.SetInt(c.nameColour, 3);
        r.SetInt(c.sizeColour, 4);
        r.SetDouble(c.nameX, 1.25);
        r.SetDouble(c.nameY, 1.5);
        r.SetDouble(c.sizeX, 1.75);
        r.SetDouble(c.sizeY, 2.25);

        MEMBER_LABELS labels;
        labels.Load(r, c.fields);
        EXPECT_EQ(labels.nameFont.height, -11);
        EXPECT_EQ(labels.sizeFont.height, -17);
        EXPECT_EQ(labels.nameHeight, 0.25);
        EXPECT_EQ(labels.sizeHeight, 0.5);
        EXPECT_EQ(labels.nameColour, 3);
        EXPECT_EQ(labels.sizeColour, 4);
        EXPECT_EQ(labels.nameOffsetX, 1.25);
        EXPECT_EQ(labels.nameOffsetY, 1.5);
        EXPECT_EQ(labels.sizeOffsetX, 1.75);
        EXPECT_EQ(labels.sizeOffsetY, 2.25);

        // Stored over a cleared record, every value lands where it was read from.
        std::vector<uint8_t> loaded(r.Data(), r.Data() + r.Size());
        const CRawRecord expected(loaded.data(), loaded.size());
        r.Clear();
        labels.Store(r, c.fields);
        for (size_t offset : {c.nameHeight, c.sizeHeight, c.nameX, c.nameY, c.sizeX, c.sizeY})
            EXPECT_EQ(r.GetDouble(offset), expected.GetDouble(offset)) << offset;
        for (size_t offset : {c.nameColour, c.sizeColour})
            EXPECT_EQ(r.GetInt(offset), expected.GetInt(offset)) << offset;
        for (size_t offset : {c.nameFont, c.sizeFont})
            EXPECT_EQ(r.GetLogFont(offset).height, expected.GetLogFont(offset).height) << offset;
    }
}

// Size labels in centimetres: a member 3e7 m wide showed -2147483648 (its centimetres turned
// into an int that cannot hold them); it shows the end of the range now.
TEST(MemberLabels, SizeTextsOfHugeMembersStayBounded)
{
    const struct {
        double first, second;
        const char* text;
    } cases[] = {
        {0.25, 0.6, "25/60"},
        {-0.125, 0.005, "-13/1"},
        {3e7, 0.3, "2147483647/30"},
        {-3e7, 1e9, "-2147483648/2147483647"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MemberSizeText(c.first, c.second), c.text) << c.first;
}
