/*
 * Checks the layer table through its public calls: the layers a fresh table holds, their order,
 * look-up by name and id, copying, and the binary and DXF output. Ids can be given as plain
 * numbers because a fresh table hands them out in a fixed way: 1 and 2 for the two leading layers,
 * 3 to 36 for the slot layers, and 37 for the first layer a test adds. Binary records pass through
 * WrittenBytes and ReaderOver, which take the file header off and put it back, so a test sees the
 * table's own bytes. The last test sets look-up by id against a plain walk while random changes
 * pile up.
 */
#include "model/LayerTable.h"
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

namespace {

// Names in display order, so that comparing two results checks the contents and the order at once.
std::vector<std::string> Names(const CLayerTable& table)
{
    std::vector<std::string> names;
    for (int i = 0; i < table.GetCount(); ++i)
        names.push_back(table.GetLayer(i)->GetName());
    return names;
}

}  // namespace

TEST(LayerTable, FreshTableHasStandardSketchAndOneLayerPerSlot)
{
    CLayerTable table;
    // Two leading layers and 34 slot layers make 36; ids start at 1, so the next free one is 37.
    ASSERT_EQ(table.GetCount(), 36);
    EXPECT_EQ(table.GetNextId(), 37);
    EXPECT_EQ(table.GetFirst()->GetName(), "Standart");
    EXPECT_EQ(table.GetFirst()->GetId(), 1);
    EXPECT_TRUE(table.GetFirst()->IsOn());
    const CLayer* sketch = table.GetLayer(1);
    EXPECT_EQ(sketch->GetName(), "Eskiz");
    EXPECT_EQ(sketch->GetId(), 2);
    // The sketch layer is kept as an id and not as an index: it stands at index 1 but has id 2.
    EXPECT_EQ(table.GetSketchLayer(), 2);
    EXPECT_FALSE(sketch->IsOn());

    // Slot layers take the ids 3..36 in slot order, whatever their sorted place.
    std::set<int32_t> ids;
    for (int slot = 0; slot < CLayerTable::kSlotCount; ++slot) {
        EXPECT_EQ(table.GetSlotLayer(slot), 3 + slot);
        ids.insert(table.GetSlotLayer(slot));
    }
    EXPECT_EQ(ids.size(), 34u);
    // Ids 3, 33, 34 and 36 belong to slots 0, 30, 31 and 33, which ties these names to their slots
    // and not to their sorted places.
    EXPECT_EQ(table.FindById(3, false)->GetName(), "Duvar");
    EXPECT_EQ(table.FindById(33, false)->GetName(), "Serbest Çizgi");
    EXPECT_EQ(table.FindById(34, false)->GetName(), "Mimari Döşeme Kenarı");
    EXPECT_EQ(table.FindById(36, false)->GetName(), "Radye Döşeme Kenarı");
    for (int i = 0; i < table.GetCount(); ++i) {
        EXPECT_FALSE(table.GetLayer(i)->IsLocked());
        EXPECT_FALSE(table.GetLayer(i)->GetMark());
    }
}

TEST(LayerTable, SortsEveryNameAfterTheFirstTwoInTurkishOrder)
{
    CLayerTable table;
    const std::vector<std::string> expected = {
        "Standart", "Eskiz",
        "Aks", "Bağ Kirişi", "Bitmap", "Çatı", "Çatı Yüzeyi", "Çizgi", "Daire", "Döşeme",
        "Döşeme Boşluğu", "Duvar", "Eğri", "Etiket", "Işık", "Kamera Yolu", "Kapı/Pencere",
        "Kesit Kot", "Kiriş", "Kolon", "Kot", "Kütüphane", "Merdiven", "Mimari Döşeme Kenarı",
        "Ölçülendirme", "Panel", "Radye Döşeme Kenarı", "Radye Temel", "Serbest Çizgi",
        "Statik Döşeme Kenarı", "Tarama", "Tekil Temel", "Temel", "Yay", "Yazı", "Yük",
    };
    // The names from T on are sorted too (with the old sentinel they stayed in any order).
    EXPECT_EQ(Names(table), expected);

    // AddLayer puts a layer at the end, so the new names reach their places only with SortByName.
    // The first two layers stay where they are, which makes index 2 the first sorted place.
    table.AddLayer("zemin");
    table.AddLayer("Aa");
    table.AddLayer("ıslak");
    table.SortByName();
    const std::vector<std::string> names = Names(table);
    EXPECT_EQ(names[2], "Aa");
    EXPECT_EQ(names.back(), "zemin");
    // The small ı ranks with the capital I, so the second letter decides here, and s comes before
    // ş.
    EXPECT_EQ(names[size_t(std::find(names.begin(), names.end(), "Işık") - names.begin()) - 1],
              "ıslak");
}

TEST(LayerTable, DefaultLayerSlots)
{
    CLayerTable table;
    // The listed codes up to 19 lie two above their slot, 20 to 22 share slot 18, and later codes
    // drift further off (23 to 19, 28 to 21, 45 to 33). A slot of -1 marks a code that has none.
    struct Case {
        int code;
        int slot;
    } cases[] = {{2, 0}, {3, 1}, {19, 17}, {20, 18}, {21, 18}, {22, 18}, {23, 19}, {28, 21},
                 {36, 27}, {40, 28}, {42, 30}, {43, 31}, {45, 33}, {34, -1}, {35, -1},
                 {0, -1}, {1, -1}, {16, 14}, {25, -1}, {46, -1}, {-3, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(CLayerTable::SlotOfTypeCode(c.code), c.slot);
        // The call returns a pointer to the table's field, null for a code without a slot. Code 20
        // has slot 18, and in a fresh table that field holds id 3 + 18 = 21.
        int32_t* field = table.GetDefaultLayerSlot(false, c.code);
        if (c.slot < 0) {
            EXPECT_EQ(field, nullptr);
        } else {
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(*field, 3 + c.slot);
        }
        // For sketches the code does not matter: even one without a slot leads to the sketch
        // layer's field, so the pointer is followed without a null check.
        EXPECT_EQ(*table.GetDefaultLayerSlot(true, c.code), table.GetSketchLayer());
    }
    EXPECT_EQ(table.GetDefaultLayerName(false, 20), "Ölçülendirme");
    EXPECT_EQ(table.GetDefaultLayerName(false, 35), "Standart");
    EXPECT_EQ(table.GetDefaultLayerName(true, 2), "Eskiz");

    table.SetDefaultLayerByName(false, 2, "Kolon");
    EXPECT_EQ(table.GetDefaultLayerName(false, 2), "Kolon");
    table.SetDefaultLayerByName(false, 2, "kolon");   // exact names only
    table.SetDefaultLayerByName(false, 35, "Kolon");  // no slot
    EXPECT_EQ(table.GetDefaultLayerName(false, 2), "Kolon");

    // A slot whose layer is gone names the first layer.
    table.RemoveLayer(table.FindByName("Kolon", false)->GetId());
    EXPECT_EQ(table.GetDefaultLayerName(false, 2), "Standart");
}

TEST(LayerTable, AddFindRemoveAndClone)
{
    CLayerTable table;
    CLayer* added = table.AddLayer("Kat 1");
    EXPECT_EQ(added->GetId(), 37);
    EXPECT_EQ(table.GetNextId(), 38);
    EXPECT_EQ(table.GetLayer(table.GetCount() - 1), added);
    EXPECT_EQ(added->GetTable(), &table);
    EXPECT_EQ(table.FindByName("Kat 1", false), added);
    // Names are matched with their case. The second argument chooses what a miss gives: null, or
    // the first layer.
    EXPECT_EQ(table.FindByName("kat 1", false), nullptr);
    EXPECT_EQ(table.FindByName("kat 1", true), table.GetFirst());
    EXPECT_EQ(table.FindById(999, false), nullptr);
    EXPECT_EQ(table.FindById(999, true), table.GetFirst());

    // Both flags are off in a new layer, so they are switched on first; otherwise a copy that
    // dropped them would still pass.
    added->SetLocked(true);
    added->SetMark(true);
    std::unique_ptr<CLayerTable> copy = table.Clone();
    EXPECT_EQ(Names(*copy), Names(table));
    EXPECT_EQ(copy->GetNextId(), table.GetNextId());
    EXPECT_EQ(copy->GetSketchLayer(), table.GetSketchLayer());
    for (int slot = 0; slot < CLayerTable::kSlotCount; ++slot)
        EXPECT_EQ(copy->GetSlotLayer(slot), table.GetSlotLayer(slot));
    const CLayer* copied = copy->FindByName("Kat 1", false);
    ASSERT_NE(copied, nullptr);
    // The copy has layers of its own, and each must point back to the new table, not to the one it
    // was copied from.
    EXPECT_NE(copied, added);
    EXPECT_EQ(copied->GetId(), 37);
    EXPECT_EQ(copied->GetTable(), copy.get());
    EXPECT_TRUE(copied->IsLocked());
    EXPECT_TRUE(copied->GetMark());
    EXPECT_FALSE(copy->FindByName("Eskiz", false)->IsOn());

    // Removing an unknown id changes nothing; with a repeated id the last one goes.
    table.RemoveLayer(12345);
    EXPECT_EQ(table.GetCount(), 37);
    // The cloned layer keeps id 37, so two layers now share it and the count is 38. The first
    // removal takes the clone at the end and leaves the original; the second takes that too.
    table.AddLayer(added->Clone(table));
    table.RemoveLayer(37);
    EXPECT_EQ(table.GetCount(), 37);
    EXPECT_EQ(table.FindById(37, false), added);
    table.RemoveLayer(37);
    EXPECT_EQ(table.FindById(37, false), nullptr);
    EXPECT_EQ(table.GetCount(), 36);
}

TEST(LayerTable, NamesAreCutToTheirField)
{
    CLayerTable table;
    const std::string longName(200, 'a');
    EXPECT_EQ(table.AddLayer(longName)->GetName().size(), CLayer::kMaxNameChars);
    // The limit counts characters: ş and 126 letters make 127. In UTF-8 ş takes two bytes, so a
    // limit in bytes would leave one letter fewer.
    const std::string turkish(130, 'a');
    CLayer* layer = table.AddLayer("ş" + turkish);
    EXPECT_EQ(layer->GetName(), "ş" + std::string(126, 'a'));
}

TEST(LayerTable, DxfNamesAndEntries)
{
    CLayerTable table;
    // Turkish letters turn into their plain Latin forms, and blank, dot and slash into
    // underscores; the hyphen and â pass unchanged.
    struct Case {
        const char* name;
        const char* dxf;
    } cases[] = {
        {"Döşeme Boşluğu", "Doseme_Boslugu"},
        {"Kat 1.2/A", "Kat_1_2_A"},
        {"ÇĞÖÜİŞçğöüış", "CGOUIScgouis"},
        {"Işık-âb", "Isik-âb"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.AddLayer(c.name)->GetDxfName(), c.dxf);

    CLayer* layer = table.AddLayer("Kat 1");
    layer->SetLocked(true);
    layer->SetOn(false);
    std::string out;
    layer->WriteDxf(out);
    // The lock shows as 4 in group 70, and a layer that is off has its colour negated in group 62,
    // here 4 to -4.
    EXPECT_EQ(out, "0\r\nLAYER\r\n70\r\n  4\r\n2\r\nKat_1\r\n62\r\n -4\r\n6\r\nCONTINUOUS\r\n");
    out.clear();
    table.FindByName("Duvar", false)->WriteDxf(out);
    EXPECT_EQ(out, "0\r\nLAYER\r\n70\r\n  0\r\n2\r\nDuvar\r\n62\r\n  4\r\n6\r\nCONTINUOUS\r\n");
    out.clear();
    layer->WriteDxfName(out);
    EXPECT_EQ(out, "Kat_1\r\n");

    CLayerTable fresh;
    out.clear();
    fresh.WriteDxfLayers(out);
    // A reverse search from position 0 can match only at the very start, so a result of 0 means
    // the text begins this way. The 36 is the number of layers.
    EXPECT_EQ(out.rfind("  0\r\nTABLE\r\n  2\r\nLAYER\r\n 70\r\n36\r\n0\r\nLAYER\r\n", 0), 0u);
    EXPECT_TRUE(out.ends_with("6\r\nCONTINUOUS\r\n  0\r\nENDTAB\r\n"));
}

TEST(LayerTable, RecordRoundTripAndOrder)
{
    CLayerTable table;
    CLayer* extra = table.AddLayer("Kat 1");
    extra->SetLocked(true);
    extra->SetMark(true);
    // Slot 31 and the sketch layer get unusual values because they are neighbours in the record;
    // swapped fields would show up at once.
    table.SetSlotLayer(31, extra->GetId());
    table.SetSketchLayer(1);
    const Bytes bytes = WrittenBytes([&](ZEL_FILE& f) { table.Write(f); });

    // count, next id, the layers, slots 0..30, the sketch layer, slots 31..33.
    CByteBuilder head;
    // The count is 36 + 1 and the next id 38. The first layer follows as its name, three flag
    // bytes, of which the first says it is on, and its id.
    head.Int(37).Int(38).String("Standart").Byte(1).Byte(0).Byte(0).Int(1);
    EXPECT_TRUE(std::equal(head.bytes.begin(), head.bytes.end(), bytes.begin()));
    CByteBuilder tail;
    for (int slot = 0; slot < 31; ++slot)
        tail.Int(table.GetSlotLayer(slot));
    // The sketch layer 1, then slot 31 with the new layer's id 37, then slots 32 and 33 with their
    // first ids 35 and 36.
    tail.Int(1).Int(37).Int(35).Int(36);
    // Comparing from the back avoids working out where the layers end, since their names differ in
    // length.
    EXPECT_TRUE(std::equal(tail.bytes.rbegin(), tail.bytes.rend(), bytes.rbegin()));

    ZEL_FILE in = ReaderOver(bytes);
    std::unique_ptr<CLayerTable> back = CLayerTable::Read(in);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(in.BytesLeft(), 0u);
    EXPECT_EQ(Names(*back), Names(table));
    EXPECT_EQ(back->GetNextId(), 38);
    EXPECT_EQ(back->GetSketchLayer(), 1);
    for (int slot = 0; slot < CLayerTable::kSlotCount; ++slot)
        EXPECT_EQ(back->GetSlotLayer(slot), table.GetSlotLayer(slot));
    for (int i = 0; i < table.GetCount(); ++i) {
        EXPECT_EQ(back->GetLayer(i)->GetId(), table.GetLayer(i)->GetId());
        EXPECT_EQ(back->GetLayer(i)->IsOn(), table.GetLayer(i)->IsOn());
        EXPECT_EQ(back->GetLayer(i)->IsLocked(), table.GetLayer(i)->IsLocked());
        EXPECT_EQ(back->GetLayer(i)->GetMark(), table.GetLayer(i)->GetMark());
        EXPECT_EQ(back->GetLayer(i)->GetTable(), back.get());
    }
    // Reading takes no ids of its own.
    EXPECT_EQ(back->AddLayer("yeni")->GetId(), 38);
    EXPECT_EQ(WrittenBytes([&](ZEL_FILE& f) { table.Write(f); }), bytes);
}

TEST(LayerTable, DamagedRecordsAreRefused)
{
    CLayerTable table;
    const Bytes bytes = WrittenBytes([&](ZEL_FILE& f) { table.Write(f); });
    // Every cut, from no bytes at all to one byte short, must give null and not a half-filled
    // table.
    for (size_t length = 0; length < bytes.size(); ++length) {
        ZEL_FILE in = ReaderOver(Bytes(bytes.begin(), bytes.begin() + long(length)));
        EXPECT_EQ(CLayerTable::Read(in), nullptr) << length;
    }
    for (size_t at = 0; at < bytes.size(); ++at) {
        Bytes damaged = bytes;
        damaged[at] ^= 0xA5;
        ZEL_FILE in = ReaderOver(damaged);
        std::unique_ptr<CLayerTable> back = CLayerTable::Read(in);
        // A changed byte can still leave a readable record, for instance another letter in a name,
        // so a table is accepted here as long as its count stays within 200.
        if (back) {
            EXPECT_LE(back->GetCount(), 200);
        }
    }
    // A name longer than its 128-byte field is a damaged file.
    CByteBuilder longName;
    longName.Int(1).Int(2).String(std::string(128, 'a')).Byte(1).Byte(0).Byte(0).Int(1);
    // The 34 slots and the sketch layer make 35 ids, all naming the single layer 1, so the name is
    // the only thing wrong with this record.
    for (int i = 0; i < 35; ++i)
        longName.Int(1);
    ZEL_FILE in = ReaderOver(longName.bytes);
    EXPECT_EQ(CLayerTable::Read(in), nullptr);
    EXPECT_EQ(in.GetError(), ZEL_FILE::ERR_DAMAGED);
    // 127 characters fit.
    CByteBuilder fits;
    fits.Int(1).Int(2).String(std::string(127, 'a')).Byte(1).Byte(0).Byte(0).Int(1);
    for (int i = 0; i < 35; ++i)
        fits.Int(1);
    ZEL_FILE ok = ReaderOver(fits.bytes);
    std::unique_ptr<CLayerTable> back = CLayerTable::Read(ok);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetFirst()->GetName().size(), 127u);
}

// Seeded runs of every change a table knows (new layers, copies of layers with an id already
// there, removals of known and unknown ids, sorting, a copy of the table, a read back of its
// record): after each one the look-up by id gives what a walk over the layers in display
// order gives, for every id in use and some that are not.
TEST(LayerTable, LookupByIdFindsWhatTheWalkOverTheLayersFinds)
{
    // The reference answer: among layers with the same id the first in display order wins.
    const auto walk = [](const CLayerTable& table, int32_t id, bool first) -> const CLayer* {
        for (int i = 0; i < table.GetCount(); ++i)
            if (table.GetLayer(i)->GetId() == id)
                return table.GetLayer(i);
        return first ? table.GetFirst() : nullptr;
    };
    for (uint32_t seed : {1u, 7u, 42u, 2024u}) {
        std::mt19937 random(seed);
        // Gives 0 to n - 1. An n of 0 would make an invalid range, so callers check that the table
        // has layers before picking one.
        auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
        std::unique_ptr<CLayerTable> table = std::make_unique<CLayerTable>();
        for (int step = 0; step < 300; ++step) {
            switch (pick(8)) {
            case 0:
            case 1:
                table->AddLayer("k" + std::to_string(pick(1000)));
                break;
            case 2:
                // A clone keeps its id, which is how repeated ids get into the table.
                if (table->GetCount() > 0)
                    table->AddLayer(table->GetLayer(pick(table->GetCount()))->Clone(*table));
                break;
            case 3:
            case 4:
                // With layers present, three removals in four name an existing id; the others use
                // an id from the next free one upwards, which no layer has.
                table->RemoveLayer(table->GetCount() > 0 && pick(4) != 0
                                       ? table->GetLayer(pick(table->GetCount()))->GetId()
                                       : table->GetNextId() + pick(3));
                break;
            case 5:
                table->SortByName();
                break;
            case 6:
                table = table->Clone();
                break;
            default: {
                const Bytes bytes = WrittenBytes([&](ZEL_FILE& f) { table->Write(f); });
                ZEL_FILE in = ReaderOver(bytes);
                std::unique_ptr<CLayerTable> back = CLayerTable::Read(in);
                ASSERT_NE(back, nullptr);
                // The run goes on with the table that was read back, so later changes also test
                // the state that Read builds.
                table = std::move(back);
                break;
            }
            }
            // The range takes in -1, 0, removed ids and ids not handed out yet. Pointers are
            // compared, so with a repeated id it must be the very same layer.
            for (int32_t id = -1; id <= table->GetNextId() + 1; ++id)
                for (bool first : {false, true})
                    ASSERT_EQ(table->FindById(id, first), walk(*table, id, first))
                        << "seed " << seed << " step " << step << " id " << id;
        }
    }
}
