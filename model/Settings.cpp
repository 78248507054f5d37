/*
 * Gives the program its settings: three byte blocks filled with built-in defaults, checked before
 * use and held in range when written. Each record of the two large blocks is found through a table
 * of offsets and sizes. For CSettings the defaults are written as short texts, parsed once on
 * first need into field lists that both InitRecord and SizesInRange walk; CSettingsExtra sets its
 * few non-zero values in code. One shared instance of each block is made on first use, and a
 * confirmed reset assigns fresh blocks into those same instances.
 */
#include "model/Settings.h"
#include "model/SettingsRanges.h"

#include "utilities/MessageBoxes.h"
#include "geometry/Tolerance.h"
#include "model/ZelFile.h"
#include "platform/Cp1254.h"
#include "platform/ModalDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

namespace {

constexpr int IDS_RESET_SETTINGS_QUESTION = 24080;

// Indexed by SettingsRecord, so the rows must stay in the order of the enum. The records lie end
// to end without gaps: 0 + 416 = 416 starts the columns, 416 + 424 = 840 the beams, and the last
// row ends at 11536 + 128 = 11664, the size of the block. Changing one size moves every later
// record and so the layout of stored blocks. Two rows share the name LIGHT_DEFAULTS, so a name
// alone does not identify a record.
const SETTINGS_RECORD_INFO kSettingsRecords[SETTINGS_RECORD_COUNT] = {
    {"AXIS_DEFAULTS", 0, 416},
    {"COLUMN_DEFAULTS", 416, 424},
    {"BEAM_DEFAULTS", 840, 424},
    {"PANEL_DEFAULTS", 1264, 424},
    {"TIE_BEAM_DEFAULTS", 1688, 424},
    {"LIGHT_DEFAULTS", 2112, 104},
    {"LIGHT_DEFAULTS", 2216, 104},
    {"ROOF_DEFAULTS", 2320, 200},
    {"ROOF_PLANE_DEFAULTS", 2520, 104},
    {"WALL_DEFAULTS", 2624, 192},
    {"SLAB_DEFAULTS", 2816, 400},
    {"SLAB_DEFAULTS2", 3216, 392},
    {"LIBRARY_DEFAULTS", 3608, 384},
    {"LEVEL_DEFAULTS", 3992, 144},
    {"DIMENSION_DEFAULTS", 4136, 256},
    {"SECTION_LEVEL_DEFAULTS", 4392, 176},
    {"DIO_DEFAULTS", 4568, 1232},
    {"STRIP_FOUNDATION_DEFAULTS", 5800, 360},
    {"FOOTING_DEFAULTS", 6160, 296},
    {"HATCH_DEFAULTS", 6456, 200},
    {"LABEL_DEFAULTS", 6656, 112},
    {"RENDER_DEFAULTS", 6768, 560},
    {"SECTION_DEFAULTS", 7328, 664},
    {"BITMAP_DEFAULTS", 7992, 1048},
    {"LOAD_DEFAULTS", 9040, 48},
    {"STAIR_DEFAULTS", 9088, 1960},
    {"DRAFTING_DEFAULTS", 11048, 488},
    {"VIEW_SETTINGS", 11536, 128},
};

// Indexed by SettingsExtraRecord under the same rules: rows in enum order, no gaps, and the last
// one ending at 2024 + 24 = 2048, the block size. EXTRA_RECORD_C stands twice, at 384 and at 656;
// only the index tells them apart.
const SETTINGS_RECORD_INFO kExtraRecords[SETTINGS_EXTRA_RECORD_COUNT] = {
    {"EXTRA_RECORD_A", 0, 192},
    {"EXTRA_RECORD_B", 192, 192},
    {"EXTRA_RECORD_C", 384, 80},
    {"EXTRA_RECORD_D", 464, 192},
    {"EXTRA_RECORD_C", 656, 80},
    {"EXTRA_RECORD_E", 736, 120},
    {"EXTRA_RECORD_F", 856, 200},
    {"EXTRA_RECORD_G", 1056, 264},
    {"EXTRA_RECORD_H", 1320, 56},
    {"EXTRA_RECORD_I", 1376, 320},
    {"EXTRA_RECORD_J", 1696, 184},
    {"EXTRA_RECORD_K", 1880, 144},
    {"EXTRA_RECORD_L", 2024, 24},
};

// The defaults of each record: "+offset type value" items; "font" is the program's
// default font; a text field reaches up to the next listed field (or the record's end).
struct RECORD_DEFAULTS {
    // Picks the row of kSettingsRecords and the slot in the parsed table, so the entries of
    // kDefaults need not follow the enum order.
    SettingsRecord record;
    // Items are split at every semicolon, so a quoted text must not contain one. A font item has
    // no value, and the others need one after a single space.
    const char* fields;
};

// Offsets count from the start of the record, not of the block. A field left out stays zero after
// InitRecord, as the wall texture at +128 does. Listing a double here also puts it under the check
// of SizesInRange, and listing any field after a text shortens the room that text gets.
const RECORD_DEFAULTS kDefaults[] = {
    {AXIS_DEFAULTS, "+0 double 0.2; +12 font; +76 int32 235; +84 int32 1; +95 byte 1; +103 byte 1; +104 double -0.2; +112 double 0.0; +120 double 0.2; +128 double 0.0; +143 byte 1; +148 font; +208 double 0.1; +216 double 0.15; +228 int32 235; +232 text \"HIDDEN2\"; +280 text \"CONTINUOUS\"; +332 int32 233; +340 int32 234; +351 byte 1; +359 byte 1; +367 byte 0; +375 byte 1; +376 double 0.0; +384 double 0.0; +399 byte 1; +407 byte 1; +408 double 0.2"},
    {COLUMN_DEFAULTS, "+0 double 0.0; +8 double 0.0; +20 int32 176; +28 font; +88 double 0.125; +100 int32 235; +108 font; +168 double 0.125; +180 int32 235; +184 double 0.5; +192 double 0.25; +200 double 0.0; +208 double 0.0; +216 double 0.4; +224 double 0.05; +232 double 0.05; +240 double 0.05; +255 byte 1; +263 byte 0; +271 byte 0; +279 byte 1; +284 int32 25047; +292 int32 2; +300 int32 7; +304 text \"zel.pol\"; +328 text \"\"; +399 byte 1; +400 double 0.025; +412 int32 230; +420 int32 40"},
    {BEAM_DEFAULTS, "+0 double 0.25; +8 double 0.0; +16 double 0.0; +24 double 0.5; +36 int32 233; +44 font; +104 double 0.125; +116 int32 235; +124 font; +184 double 0.125; +196 int32 235; +200 double 0.02; +208 double 0.025; +216 double 0.02; +224 double 0.025; +239 byte 0; +247 byte 0; +255 byte 1; +260 int32 1; +268 int32 25004; +276 int32 4; +284 int32 7; +288 double 325; +360 double 45; +368 double 0.3; +376 double 0.5; +391 byte 0; +399 byte 0; +400 double 1; +408 double 1; +423 byte 0"},
    {PANEL_DEFAULTS, "+0 double 0.25; +8 double 0.0; +16 double 0.0; +24 double 2.8; +36 int32 233; +44 font; +104 double 0.125; +116 int32 235; +124 font; +184 double 0.125; +196 int32 235; +200 double 0.02; +208 double 0.025; +216 double 0.02; +224 double 0.025; +239 byte 0; +247 byte 0; +255 byte 1; +260 int32 1; +268 int32 25000; +276 int32 235; +284 int32 7; +288 double 325; +360 double 45; +368 double 0.3; +376 double 0.5; +391 byte 0; +399 byte 0; +400 double 1; +408 double 1; +423 byte 0"},
    {TIE_BEAM_DEFAULTS, "+0 double 0.25; +8 double 0.0; +16 double 0.0; +24 double 0.5; +36 int32 233; +44 font; +104 double 0.125; +116 int32 235; +124 font; +184 double 0.125; +196 int32 235; +200 double 0.02; +208 double 0.025; +216 double 0.02; +224 double 0.025; +239 byte 0; +247 byte 0; +255 byte 1; +260 int32 1; +268 int32 25000; +276 int32 4; +284 int32 7; +288 double 325; +360 double 45; +368 double 0.3; +376 double 0.5; +391 byte 0; +399 byte 0; +400 double 1; +408 double 1; +423 byte 0"},
    {LIGHT_DEFAULTS, "+0 double 7; +12 int32 1; +24 double 2.5; +32 double 3.5; +40 double 45; +48 double 0.0; +56 double 90; +68 int32 7; +76 int32 1; +84 int32 235; +88 double 0.0; +103 byte 0"},
    {LIGHT_DEFAULTS_2, "+0 double 7; +12 int32 1; +24 double 2.5; +32 double 3.5; +40 double 45; +48 double 0.0; +56 double 90; +68 int32 7; +76 int32 1; +84 int32 235; +88 double 0.0; +103 byte 0"},
    {ROOF_DEFAULTS, "+0 double 2.8; +8 double 10; +20 int32 1; +24 double 0.0; +32 double 10; +40 double 10; +52 int32 5; +56 double 33; +199 byte 1"},
    {ROOF_PLANE_DEFAULTS, "+0 double 2.8; +8 double 10; +20 int32 1; +31 byte 1; +32 double 33"},
    {WALL_DEFAULTS, "+0 double 0.2; +8 double 0.0; +16 double 0.0; +24 double 1300; +39 byte 1; +40 double 0.025; +48 double 2.3; +60 int32 235; +68 int32 230; +76 int32 25035; +84 int32 3; +92 int32 7; +96 double 0.0; +104 double 0.0; +112 double 0.0; +120 double 0.0"},
    {SLAB_DEFAULTS, "+4 int32 5; +8 double 0.12; +16 double 0.0; +28 font; +88 double 0.2; +100 int32 235; +108 font; +168 double 0.15; +180 int32 235; +184 double 0.05; +199 byte 1; +399 byte 0"},
    {SLAB_DEFAULTS2, "+4 int32 233; +8 double 0.12; +16 double 0.0; +28 int32 150; +36 int32 200; +44 int32 5; +52 font; +112 double 0.5; +124 int32 1; +132 int32 235; +200 double 0.6; +208 double 0.5; +216 double 0.1; +224 double 0.5; +232 double 0.6; +240 double 0.6; +248 double 0.5; +256 double 0.5; +264 double 0.1; +272 double 0.1; +280 double 0.5; +292 int32 28; +300 int32 28; +308 int32 3; +316 int32 -1; +324 int32 -3; +332 int32 3; +340 int32 1; +348 int32 1; +356 int32 1; +364 int32 1; +368 double 0.35; +383 byte 1; +391 byte 1"},
    {LIBRARY_DEFAULTS, "+0 double 1; +8 double 1; +16 double 1; +24 double 0.0; +32 double 0.0; +44 int32 0; +52 int32 235; +63 byte 0; +64 text \"3DDOL3.ZLB\"; +192 text \"3DMOBLY.KTP\"; +320 text \"\""},
    {LEVEL_DEFAULTS, "+4 font; +68 int32 200; +79 byte 0; +87 byte 1; +92 int32 0; +100 int32 200; +108 int32 1; +116 int32 235; +124 int32 1; +128 double 0.0; +136 double 0.0"},
    {DIMENSION_DEFAULTS, "+4 font; +68 int32 9; +76 int32 233; +84 int32 233; +88 double 0.15; +96 double 0.075; +104 double 0.25; +112 double 0.1; +120 double 0.2; +132 int32 1; +140 int32 3; +148 int32 29016; +156 int32 2; +167 byte 1; +175 byte 1; +183 byte 1; +191 byte 1; +199 byte 1; +207 byte 1; +215 byte 0; +216 double 2; +224 double 0.4; +232 double 0.01; +240 double 300; +255 byte 0"},
    {SECTION_LEVEL_DEFAULTS, "+4 font; +64 double 200; +76 int32 5; +84 int32 5; +92 int32 5; +100 int32 5; +108 int32 1; +116 int32 1; +124 int32 1; +128 double 400; +136 double 2000; +144 double 200; +156 int32 2; +160 double 0.1; +168 double 0.1"},
    {DIO_DEFAULTS, "+4 int32 0; +8 double 0.5; +16 double 1.5; +24 double 1; +32 double 0.2; +40 double 0.0; +48 double 0.5; +63 byte 1; +1088 double 0.3; +1096 double 0.6; +1104 double 0.7; +1116 int32 235; +1127 byte 1; +1132 font; +1192 double 0.15; +1200 double 0.1; +1215 byte 0; +1216 double 0.05; +1228 int32 0"},
    {STRIP_FOUNDATION_DEFAULTS, "+0 double 0.3; +8 double 0.4; +16 double 0.4; +24 double 0.4; +32 double 0.4; +40 double 0.6; +48 double 0.4; +56 double 0.4; +64 double 0.8; +76 int32 6; +84 int32 235; +92 font; +160 double 0.125; +172 int32 8; +180 font; +240 double 0.125; +252 int32 8; +256 double 0.6; +264 double 0.025; +272 double 0.6; +280 double 0.025; +295 byte 0; +303 byte 0; +311 byte 1; +316 int32 1; +320 double 0.0; +328 double 60; +336 double 0.375; +344 double 0.5; +359 byte 0"},
    {FOOTING_DEFAULTS, "+4 int32 1; +12 font; +72 double 0.125; +84 int32 9; +92 font; +152 double 0.125; +164 int32 8; +168 double 1.5; +176 double 1.5; +184 double 0.0; +192 double 0.0; +200 double 0.3; +208 double 0.05; +216 double 0.0; +224 double 0.05; +236 int32 235; +244 int32 235; +255 byte 1; +256 double 0.05; +264 double 0.4; +272 double 0.3; +280 double 0.05; +288 double 0.0"},
    {HATCH_DEFAULTS, "+0 double 90; +8 double 0.4; +16 double 0.4; +28 int32 134; +36 int32 7; +40 double 0.0; +48 double 1; +56 text \"HATCH.STY\"; +188 int32 25005; +192 double 0.0"},
    {LABEL_DEFAULTS, "+4 font; +64 double 0.35; +76 int32 5; +84 int32 5; +92 int32 4; +96 double 0.4; +104 double 0.15"},
    {RENDER_DEFAULTS, "+0 double 10; +8 double -15; +16 double 2; +24 double 0.0; +32 double 0.0; +40 double 0.0; +55 byte 1; +63 byte 0; +71 byte 0; +79 byte 1; +87 byte 0; +88 double 5; +96 double 20; +104 double 300; +112 double 45; +124 int32 640; +132 int32 480; +140 int32 7; +180 int32 0; +188 int32 50; +196 int32 1; +204 int32 30; +215 byte 0; +216 double 0.0; +487 byte 0; +495 byte 0; +496 double 0.0; +508 int32 2; +516 int32 0; +524 int32 2; +532 int32 7; +540 int32 1; +544 double 0.2; +552 double 200"},
    {SECTION_DEFAULTS, "+4 font; +64 text \"\"; +120 text \"\"; +176 double 0.1; +191 byte 1; +199 byte 1; +207 byte 1; +215 byte 1; +223 byte 1; +231 byte 1; +239 byte 1; +247 byte 1; +255 byte 1; +256 double 0.1; +271 byte 1; +276 int32 1; +284 int32 235; +292 int32 1; +296 double 0.0; +308 int32 8; +312 double 10; +327 byte 1; +335 byte 1; +343 byte 1; +344 text \"BK1.STY\"; +400 text \"DK1.STY\"; +456 text \"CK1.STY\"; +516 int32 235; +524 int32 235; +532 int32 235; +543 byte 23; +551 byte 23; +559 byte 23; +564 int32 25050; +572 int32 25000; +580 int32 25000; +591 byte 0; +596 int32 1; +604 int32 5; +612 int32 5; +623 byte 1; +624 text \"HIDDEN\"; +656 double 0.05"},
    {BITMAP_DEFAULTS, "+0 double 3; +8 double 2; +1047 byte 1"},
    {LOAD_DEFAULTS, "+0 double 500; +8 double 0.0; +16 double 1000; +24 double 0.0; +36 int32 1; +47 byte 0"},
    {STAIR_DEFAULTS, "+0 text \"\"; +1024 text \"\"; +1120 text \"\"; +1216 text \"\"; +1248 text \"\"; +1280 text \"\"; +1312 text \"\"; +1344 text \"CONTINUOUS\"; +1392 text \"DOT4\"; +1440 text \"DOT4\"; +1488 text \"DASHED2\"; +1536 text \"CONTINUOUS\"; +1584 text \"CONTINUOUS\"; +1632 text \"CONTINUOUS\"; +1680 text \"DASHED2\"; +1728 text \"CONTINUOUS\"; +1776 text \"DASHED2\"; +1828 int32 235; +1836 int32 235; +1844 int32 235; +1852 int32 235; +1860 int32 235; +1868 int32 235; +1876 int32 0; +1880 double 0.02; +1888 double 0.02; +1896 double 0.02; +1904 double 0.03; +1912 double 0.1; +1920 double 0.3; +1932 int32 4; +1936 double 0.0; +1948 int32 200; +1959 byte 1"},
    {DRAFTING_DEFAULTS, "+4 font; +64 double 0.5; +79 byte 1; +87 byte 1; +92 int32 1; +100 int32 1; +111 byte 1; +112 double 4; +127 byte 0; +132 int32 1; +140 int32 7; +148 int32 5; +156 int32 28; +164 int32 8; +172 int32 5; +180 int32 1; +184 text \"CONTINUOUS\"; +220 int32 1; +231 byte 1; +239 byte 1; +240 double 0.2; +255 byte 1; +263 byte 1; +268 int32 1; +272 double 1; +280 double 1; +295 byte 1; +296 double 0.5; +311 byte 1; +319 byte 1; +327 byte 1; +335 byte 1; +343 byte 1; +351 byte 0; +352 double 0.25; +360 double 0.25; +368 double 0.25; +380 int32 300; +388 int32 300; +399 byte 1; +407 byte 0; +415 byte 1; +423 byte 0; +431 byte 1; +439 byte 0; +440 double 2; +448 double 2; +456 double -4; +464 double -5; +472 double 26; +480 double 21"},
    {VIEW_SETTINGS, "+7 byte 0; +16 double 0.0; +24 double 0.0; +32 double 0.0; +40 double 0.0; +48 double 0.0; +56 double 0.0; +64 double 1; +72 double 1; +80 double 100; +92 int32 2; +96 double 0.0; +104 double 0.0; +112 double 0.0; +120 double 0.0"},
};

// Turns one defaults text into fields sorted by offset. It works in two passes, because the size
// of a text field is known only once its successor is. The input is trusted to be well formed: an
// unknown kind stays '?' with size 0, and InitRecord then writes nothing for it.
std::vector<SETTINGS_DEFAULT_FIELD> ParseDefaults(const char* text, size_t recordSize)
{
    std::vector<SETTINGS_DEFAULT_FIELD> fields;
    const std::string all(text);
    size_t pos = 0;
    while (pos < all.size()) {
        size_t end = all.find(';', pos);
        // The last item has no semicolon after it. Here pos becomes size + 1 below, which ends the
        // loop.
        if (end == std::string::npos)
            end = all.size();
        // Skips the blank that follows each semicolon. A list must not end in a semicolon and
        // blanks, since no start would be found and substr would throw.
        const size_t start = all.find_first_not_of(' ', pos);
        const std::string item = all.substr(start, end - start);
        pos = end + 1;
        // "+offset kind value"
        const size_t kindAt = item.find(' ') + 1;
        // For "+12 font" there is no second space, so valueAt is npos: the kind then runs to the
        // end of the item and the value is empty.
        const size_t valueAt = item.find(' ', kindAt);
        const std::string kind = item.substr(kindAt, valueAt == std::string::npos ? std::string::npos
                                                                                   : valueAt - kindAt);
        // The + 1 steps over the plus sign, and strtoul stops at the space: "+104 double -0.2"
        // gives offset 104.
        SETTINGS_DEFAULT_FIELD f{size_t(std::strtoul(item.c_str() + 1, nullptr, 10)), 0, '?', 0.0, {}};
        const std::string value = valueAt == std::string::npos ? "" : item.substr(valueAt + 1);
        if (kind == "double") {
            f.kind = 'd';
            f.size = 8;
        } else if (kind == "int32") {
            f.kind = 'i';
            f.size = 4;
        } else if (kind == "byte") {
            f.kind = 'b';
            f.size = 1;
        } else if (kind == "font") {
            f.kind = 'f';
            // The stored size of a font, which has to fit before the next field: in the column
            // record the font at 28 is followed by a double at 88, which leaves it 60 bytes.
            f.size = LOGFONT::kFileSize;
        } else if (kind == "text") {
            f.kind = 't';
            // Relies on both quotes being there. The value "" has length 2 and gives an empty
            // text.
            f.text = value.substr(1, value.size() - 2);   // without the quotes
        }
        // One double serves all three number kinds, as it holds every int32 and byte value
        // exactly. InitRecord casts it back to the field's type.
        if (f.kind != 't' && f.kind != 'f')
            f.number = std::strtod(value.c_str(), nullptr);
        fields.push_back(f);
    }
    // The size pass below takes the next element as the next field in the record, so it needs this
    // order even if a list is written out of order.
    std::stable_sort(fields.begin(), fields.end(),
                     [](const auto& a, const auto& b) { return a.offset < b.offset; });
    // A text reaches to its successor or to the end of the record. The hatch file name at 56 is
    // followed by an int32 at 188 and gets 132 bytes; the last text of LIBRARY_DEFAULTS at 320
    // gets 384 - 320 = 64.
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].kind == 't')
            fields[i].size = (i + 1 < fields.size() ? fields[i + 1].offset : recordSize) - fields[i].offset;
    return fields;
}

// Returns the parsed list of one record. The reference stays valid until the program ends, and the
// index is not checked, so SETTINGS_RECORD_COUNT must not be passed.
const std::vector<SETTINGS_DEFAULT_FIELD>& DefaultFields(SettingsRecord record)
{
    // All records are parsed together on the first call, and later calls only index the table.
    // Being local, the table is ready even when a settings block is constructed during static
    // initialisation.
    static const auto table = [] {
        auto all = std::make_unique<std::vector<SETTINGS_DEFAULT_FIELD>[]>(SETTINGS_RECORD_COUNT);
        // A record without an entry in kDefaults would keep an empty list: InitRecord would leave
        // it all zero and SizesInRange would check no double in it.
        for (const RECORD_DEFAULTS& d : kDefaults)
            all[d.record] = ParseDefaults(d.fields, kSettingsRecords[d.record].size);
        return all;
    }();
    return table[record];
}

} // namespace

// Hands out a copy, so a caller can change it without touching the shared table.
std::vector<SETTINGS_DEFAULT_FIELD> SettingsDefaultFields(SettingsRecord record)
{
    return DefaultFields(record);
}

// ---- CSettings ----------------------------------------------------------------------------

CSettings::CSettings()
{
    // The records cover the block without gaps and InitRecord clears each one first, so this sets
    // every byte of the block.
    for (int r = 0; r < SETTINGS_RECORD_COUNT; ++r)
        InitRecord(SettingsRecord(r));
}

// The record is used directly as an index, so it must be below SETTINGS_RECORD_COUNT.
const SETTINGS_RECORD_INFO& CSettings::Info(SettingsRecord record)
{
    return kSettingsRecords[record];
}

// The result refers to the bytes of this block rather than to a copy: InitRecord relies on that to
// change the block through it. It must not be used after the block is gone.
CRawRecord CSettings::Record(SettingsRecord record)
{
    return Range(Info(record).offset, Info(record).size);
}

// The cast only lets both overloads share one lookup. Nothing is written here, and the record is
// handed back as const.
const CRawRecord CSettings::Record(SettingsRecord record) const
{
    return const_cast<CSettings*>(this)->Record(record);
}

// Clears the record, then writes each listed default with the setter for its kind. Other records
// are not touched, so a single record can be reset alone.
void CSettings::InitRecord(SettingsRecord record)
{
    CRawRecord r = Record(record);
    // Has to come before the defaults: it is what zeroes fields without one, and the bytes between
    // fields.
    r.Clear();
    LOGFONT font;
    // One default font is made per call and written to every font field of the record.
    InitDefaultLogFont(font);
    for (const SETTINGS_DEFAULT_FIELD& f : DefaultFields(record)) {
        switch (f.kind) {
        case 'd': r.SetDouble(f.offset, f.number); break;
        case 'i': r.SetInt(f.offset, int32_t(f.number)); break;
        case 'b': r.SetByte(f.offset, uint8_t(f.number)); break;
        case 'f': r.SetLogFont(f.offset, font); break;
        // f.size is the room up to the next listed field, as ParseDefaults worked it out.
        case 't': r.SetText(f.offset, f.size, f.text); break;
        }
    }
}

// Checks the integers first, then the doubles named in the defaults lists. It stops at the first
// bad value and changes nothing; a double that no list names is not looked at by the loop over the
// records.
bool CSettings::SizesInRange() const
{
    if (!SettingsIntsInRange(*this))
        return false;
    // Every number of the records that new objects take their sizes, levels and angles from.
    // The view record holds printer scales the program works out itself, so only finite there.
    for (int r = 0; r < SETTINGS_RECORD_COUNT; ++r) {
        const SettingsRecord record = SettingsRecord(r);
        const CRawRecord values = Record(record);
        // With the largest double as limit, any finite number passes and infinity still fails, so
        // the comparison below works as a plain finiteness test for the view record.
        const double limit = record == VIEW_SETTINGS ? std::numeric_limits<double>::max()
                                                     : kModelCoordinateLimit;
        // Written as a negated <= on purpose: every comparison with NaN is false, so NaN is
        // refused too. The simpler "> limit" would let it through.
        for (const SETTINGS_DEFAULT_FIELD& f : DefaultFields(record))
            if (f.kind == 'd' && !(std::fabs(values.GetDouble(f.offset)) <= limit))
                return false;
    }
    const CRawRecord hatch = Record(HATCH_DEFAULTS);
    for (size_t offset : {HatchField::FirstSpacing, HatchField::SecondSpacing, HatchField::Offset})
        if (!(std::fabs(hatch.GetDouble(offset)) <= kModelCoordinateLimit))
            return false;
    for (size_t offset : {HatchField::CrossingAngle, HatchField::Angle, HatchField::Scale})
        if (!std::isfinite(hatch.GetDouble(offset)))
            return false;
    return true;
}

void CSettings::Write(ZEL_FILE& file) const
{
    // A value an object or a dialog put beyond its range would make the file unreadable.
    CSettings held = *this;
    // Works on a copy, so writing a file never alters the settings in use.
    HoldSettingsIntsInRange(held);
    // The base class must be named here. A plain held.Write(file) would call this same method
    // again without end.
    held.CRawBlock::Write(file);
}

// ---- CSettingsExtra -----------------------------------------------------------------------

CSettingsExtra::CSettingsExtra()
{
    // As in CSettings, the records fill the block completely, so clearing each one sets all 2048
    // bytes.
    for (int r = 0; r < SETTINGS_EXTRA_RECORD_COUNT; ++r)
        InitRecord(SettingsExtraRecord(r));
}

const SETTINGS_RECORD_INFO& CSettingsExtra::Info(SettingsExtraRecord record)
{
    // Here too the index is not checked and must be below SETTINGS_EXTRA_RECORD_COUNT.
    return kExtraRecords[record];
}

CRawRecord CSettingsExtra::Record(SettingsExtraRecord record)
{
    // Refers to the block's own bytes, as in CSettings, so setters called on the result change the
    // block.
    return Range(Info(record).offset, Info(record).size);
}

const CRawRecord CSettingsExtra::Record(SettingsExtraRecord record) const
{
    return const_cast<CSettingsExtra*>(this)->Record(record);
}

// Resets one record to its defaults. The few values are set in code rather than from a parsed
// list. Offsets passed to the setters count from the start of the record, while the ExtraField
// constants count from the start of the block and need the record's offset taken off.
void CSettingsExtra::InitRecord(SettingsExtraRecord record)
{
    CRawRecord r = Record(record);
    // Gives every field not set below its default of zero; record E gets nothing else.
    r.Clear();
    switch (record) {
    case EXTRA_RECORD_A:
    case EXTRA_RECORD_B:
    case EXTRA_RECORD_D: {
        // B and D start from the values of A.
        const double values[] = {3.0, 0.003, 0.0063, 0.6, 5.0, 10.0, 0.02, 0.4, 25.0};
        // The nine doubles fill offsets 0 to 71, the last one (25.0) at 8 * 8 = 64, so the int32
        // after the loop follows directly at 72. Adding a value to the list would overlap it.
        for (size_t i = 0; i < std::size(values); ++i)
            r.SetDouble(8 * i, values[i]);
        r.SetInt(72, 12);
        break;
    }
    case EXTRA_RECORD_E:
    case EXTRA_RECORD_F:
        // F starts from the values of E; the wall-like column ratio is F's.
        if (record == EXTRA_RECORD_F)
            r.SetInt(ExtraField::WallLikeColumnRatio - Info(EXTRA_RECORD_F).offset, 7);
        break;
    case EXTRA_RECORD_I:
        // 1528 - 1376 = 152 inside the record. Passing the block offset itself would point past
        // the record's 320 bytes.
        r.SetDouble(ExtraField::SlabUnitWeight - Info(EXTRA_RECORD_I).offset, 2.5);
        break;
    case EXTRA_RECORD_J:
        // These offsets are already inside the record, so nothing is taken off; in the block the
        // two doubles lie at 1696 + 32 = 1728 and at 1736.
        r.SetDouble(32, 1189.0);
        r.SetDouble(40, 841.0);
        break;
    // Both C records and G, H, K and L have no default other than zero.
    default:
        break;
    }
}

// ---- GENERAL_OPTIONS ----------------------------------------------------------------------

GENERAL_OPTIONS::GENERAL_OPTIONS()
{
    SetByte(RememberSheetPage, 1);
    SetByte(OpenLastProject, 1);
    SetByte(OpenPreview, 1);
    SetByte(MakeBackup, 1);
    SetByte(Autosave, 0);
    // An int32 at offset 8, taking bytes 8 to 11. The interval is set although autosave starts
    // switched off, so a usable value is there once it is switched on.
    SetInt(AutosaveMinutes, 4);
    SetByte(RightButtonMenu, 1);
}

// ---- the program's blocks -----------------------------------------------------------------

namespace {
// One plain flag for the whole program, not a counter: nested uses do not add up, and the first
// SetObjectEditing(false) ends the state for everyone.
bool g_objectEditing = false;
} // namespace

bool IsObjectEditing()
{
    return g_objectEditing;
}

// Nothing here switches the flag off again, so whoever sets it must also clear it, on every way
// out.
void SetObjectEditing(bool on)
{
    g_objectEditing = on;
}

// Callers share one object and may keep the reference, since a reset assigns into the object
// instead of replacing it. The first call also builds the table of parsed defaults.
CSettings& TheSettings()
{
    static CSettings settings;
    return settings;
}

CSettingsExtra& TheSettingsExtra()
{
    static CSettingsExtra extra;
    return extra;
}

GENERAL_OPTIONS& TheGeneralOptions()
{
    static GENERAL_OPTIONS options;
    return options;
}

// Nothing is changed unless the user answers Yes; any other result returns false with all three
// blocks as they were. The reset touches only the blocks in memory and writes no file.
bool RunSettingsReset()
{
    if (MessageBoxRes(IDS_RESET_SETTINGS_QUESTION, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    // Assigns fresh blocks into the existing ones, so references that other code holds stay valid
    // and see the defaults at once. The object-editing flag is not part of the blocks and keeps
    // its state.
    TheSettings() = CSettings();
    TheSettingsExtra() = CSettingsExtra();
    TheGeneralOptions() = GENERAL_OPTIONS();
    return true;
}
