/*
 * Tests the table of object type codes, the choice of keyword and visibility flag by effective
 * type, the reading and writing of object lists, and the lookup of keyword creators. The list
 * tests share one path: ListBytes turns three temporary objects into bytes, which are then read
 * back whole, named, cut short or with bytes flipped. A code in a list can be read only while a
 * class is registered for it, so each test first opens the scoped registrations it needs, and
 * leaving one out is itself a case. Reading is all or nothing, so after a failed read the tests
 * look for an empty target.
 */
#include "ModelTestSupport.h"

#include "model/GpdFile.h"
#include "model/TypeCodes.h"

#include <gtest/gtest.h>

TEST(TypeCodes, TableOfKinds)
{
    // A filter of -1 means the code has no visibility flag, and a null keyword means it has none
    // in the GPD format. Rows with an empty name, such as 25 or 46, are codes that name no kind.
    struct Case {
        int32_t code;
        const char* name;
        int list;
        int filter;
        const char* keyword;
    } cases[] = {
        {0, "BOŞ", NODE_LIST_OTHERS, -1, nullptr},
        {1, "D.N.", NODE_LIST_OTHERS, -1, nullptr},
        {2, "Duvar", NODE_LIST_WALLS, 0, "WALL"},
        {3, "Yazı", NODE_LIST_OTHERS, 1, "TEXT"},
        {4, "Kolon", NODE_LIST_COLUMNS, 2, "COLUMN"},
        {5, "Kiriş", NODE_LIST_BEAMS, 3, "BEAM"},
        {6, "Aks", NODE_LIST_AXES, 4, "AXIS"},
        {7, "Döşeme", NODE_LIST_OTHERS, 5, "SLAB2"},
        {10, "Çember", NODE_LIST_OTHERS, 8, "CIRCLE"},
        {11, "Tarama", NODE_LIST_OTHERS, 9, nullptr},
        {12, "S. Temel", NODE_LIST_STRIP_FOUNDATIONS, 10, "FOUNDATION"},
        {15, "Bağ Kirişi", NODE_LIST_OTHERS, 13, "CONBEAM"},
        {16, "Radye Döşeme", NODE_LIST_OTHERS, -1, "FOUNDSLAB"},
        {17, "Panel", NODE_LIST_OTHERS, -1, "PANEL"},
        {18, "Kapı/Pencere", NODE_LIST_OTHERS, 16, nullptr},
        {20, "İç Ölçü", NODE_LIST_OTHERS, 18, nullptr},
        {25, "", NODE_LIST_OTHERS, -1, nullptr},
        {28, "Tekil Temel", NODE_LIST_OTHERS, 23, "SFOUND"},
        {29, "Işık / Kamera", NODE_LIST_OTHERS, 24, nullptr},
        {32, "Çatı Yüzeyi", NODE_LIST_OTHERS, 27, "ROOFPLANE"},
        {35, "Blok", NODE_LIST_OTHERS, 30, nullptr},
        {36, "Yük", NODE_LIST_OTHERS, 31, "LOAD"},
        {38, "", NODE_LIST_OTHERS, -1, nullptr},
        {40, "Merdiven", NODE_LIST_OTHERS, 32, nullptr},
        {42, "Serbest Çizgi", NODE_LIST_OTHERS, 34, nullptr},
        {43, "Mimari Döşeme Kenarı", NODE_LIST_WALLS, 35, "ASEDGE"},
        {44, "Statik Döşeme Kenarı", NODE_LIST_BEAMS, 36, "SSEDGE"},
        {45, "Radye Döşeme Kenarı", NODE_LIST_STRIP_FOUNDATIONS, 37, "FSEDGE"},
        {46, "", NODE_LIST_OTHERS, -1, nullptr},
        {-1, "", NODE_LIST_OTHERS, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(GetTypeDisplayName(c.code), c.name);
        EXPECT_EQ(GetNodeListOfTypeCode(c.code), c.list);
        EXPECT_EQ(GetFilterFlagOfTypeCode(c.code), c.filter);
        const char* keyword = GetGpdKeywordOfTypeCode(c.code);
        // Null becomes an empty string on both sides, because a std::string must not be built from
        // a null pointer. A null and an empty keyword therefore count as equal here.
        EXPECT_EQ(std::string(keyword ? keyword : ""), std::string(c.keyword ? c.keyword : ""));
    }
    // Every code that names a kind has its display name in the string table.
    int kinds = 0;
    // The range starts below zero and runs past the last kind, so codes outside the table are
    // asked for as well and must give null. Code 25, whose display name is empty, must also give
    // null, or the check on the name would fail.
    for (int32_t code = -5; code < 60; ++code) {
        if (const TYPE_CODE_INFO* info = GetTypeCodeInfo(code)) {
            ++kinds;
            EXPECT_EQ(info->code, code);
            EXPECT_FALSE(GetTypeDisplayName(code).empty()) << code;
        }
    }
    // Adding a kind to the table or removing one changes this count.
    EXPECT_EQ(kinds, 40);
    EXPECT_STREQ(GetTypeCodeInfo(43)->className, "CWall");
    // Code 16 is in the table but has no class name. It is also among the codes that a list
    // refuses further down.
    EXPECT_EQ(GetTypeCodeInfo(16)->className, nullptr);
}

namespace {

// Member kind 17 beams count as panels, kind 2 slabs as raft slabs.
int32_t TestEffectiveType(const CDrawObject& object)
{
    // The cast is unchecked, so this function may be registered only where the objects of that
    // type are CTestObject.
    const auto& test = static_cast<const CTestObject&>(object);
    if (object.GetType() == OBJ_BEAM && test.extra == 17)
        return OBJ_PANEL;
    if (object.GetType() == OBJ_SLAB && test.extra == 2)
        return OBJ_RAFT_SLAB;
    return object.GetType();
}

}  // namespace

TEST(TypeCodes, EffectiveTypeChoosesKeywordAndFilter)
{
    // Beams and slabs get the function above as their rule for the effective type. Text has no
    // registration here and is still found under its own code.
    CScopedRegistration beams(OBJ_BEAM, &TestEffectiveType);
    CScopedRegistration slabs(OBJ_SLAB, &TestEffectiveType);
    CDrawWnd wnd(nullptr, 0, "plan");
    CTestObject beam(&wnd, 2, OBJ_BEAM);
    CTestObject panel(&wnd, 2, OBJ_BEAM);
    panel.extra = 17;
    CTestObject slab(&wnd, 4, OBJ_SLAB);
    CTestObject raft(&wnd, 4, OBJ_SLAB);
    raft.extra = 2;
    CTestObject text(&wnd, 1, OBJ_TEXT);

    EXPECT_EQ(GetEffectiveType(beam), OBJ_BEAM);
    EXPECT_EQ(GetEffectiveType(panel), OBJ_PANEL);
    EXPECT_EQ(GetEffectiveType(raft), OBJ_RAFT_SLAB);
    EXPECT_EQ(GetGpdKeyword(beam), "BEAM");
    EXPECT_EQ(GetGpdKeyword(panel), "PANEL");
    EXPECT_EQ(GetGpdKeyword(slab), "SLAB2");
    // A raft slab keeps the slab keyword although the table gives code 16 the keyword FOUNDSLAB. A
    // panel differs: it takes the keyword of its effective type.
    EXPECT_EQ(GetGpdKeyword(raft), "SLAB2");
    EXPECT_EQ(GetGpdKeyword(text), "TEXT");
    CTestObject hatch(&wnd, 0, OBJ_HATCH);
    EXPECT_EQ(GetGpdKeyword(hatch), "");

    KIND_FILTER filter;
    ShowAllObjectKinds(filter);
    for (const CDrawObject* o : {&beam, &panel, &slab, &raft, &text})
        EXPECT_TRUE(IsObjectKindShown(filter, *o));
    // The table gives code 17 the filter -1, so the flag for panels comes from this constant and
    // not from the table row.
    filter[KIND_FILTER_PANEL] = 0;
    EXPECT_TRUE(IsObjectKindShown(filter, beam));
    EXPECT_FALSE(IsObjectKindShown(filter, panel));
    filter[KIND_FILTER_PANEL] = 1;
    filter[3] = 0;   // beams: panels need both flags
    EXPECT_FALSE(IsObjectKindShown(filter, panel));
    filter[3] = 1;
    filter[5] = 0;   // slabs: raft slabs ask flag 14 instead
    EXPECT_FALSE(IsObjectKindShown(filter, slab));
    EXPECT_TRUE(IsObjectKindShown(filter, raft));
    filter[KIND_FILTER_RAFT_SLAB] = 0;
    EXPECT_FALSE(IsObjectKindShown(filter, raft));
    CTestObject unfiltered(&wnd, 0, 26);   // a code without a flag is always shown
    filter.fill(0);
    EXPECT_TRUE(IsObjectKindShown(filter, unfiltered));
}

namespace {

// Two test objects of code 8 and one of code 43, as a list with or without names.
Bytes ListBytes(CDrawWnd& wnd, bool withNames)
{
    // The objects are never added to the window's set; this vector owns them until the bytes are
    // written.
    std::vector<std::unique_ptr<CTestObject>> objects;
    for (int i = 0; i < 3; ++i) {
        // The records get ids 1000 to 1002 and differ in x and extra, so a lost or swapped record
        // shows up. The code 43 comes last, which lets two lines be read before a missing class is
        // noticed.
        auto object = std::make_unique<CTestObject>(&wnd, 2, i == 2 ? OBJ_ARCH_SLAB_EDGE : OBJ_LINE);
        object->SetId(1000 + i);
        object->SetVertexXY(1, i, 1.0);
        object->extra = i;
        objects.push_back(std::move(object));
    }
    // The layout is the count, then for each object its type code, its own data and, if asked for,
    // its name. It is spelled out by hand so that WriteObjectList can be compared with something
    // other than itself.
    return WrittenBytes([&](ZEL_FILE& f) {
        f.WriteInt(3);
        for (size_t i = 0; i < objects.size(); ++i) {
            f.WriteInt(objects[i]->GetType());
            objects[i]->Write(&f, nullptr);
            if (withNames) {
                // The second name is a null pointer, not an empty string, and must come back as no
                // name at all.
                if (i == 1)
                    f.WriteString(static_cast<const char*>(nullptr));
                else
                    f.WriteString(i == 0 ? "abcde" : "Şık");
            }
        }
    });
}

}  // namespace

TEST(ObjectFactory, ReadsAnUnnamedListIntoTheWindow)
{
    CScopedRegistration lines(OBJ_LINE);
    CScopedRegistration edges(OBJ_ARCH_SLAB_EDGE);
    CDrawWnd wnd(nullptr, 0, "plan");
    const Bytes bytes = ListBytes(wnd, false);

    CDrawWnd target(nullptr, 0, "target");
    ZEL_FILE in = ReaderOver(bytes);
    ASSERT_TRUE(ReadObjectList(in, &target, false, &target.GetObjects(), nullptr));
    // Nothing left over shows that each object read exactly as many bytes as it had written.
    EXPECT_EQ(in.BytesLeft(), 0u);
    ASSERT_EQ(target.GetObjects().GetCount(), 3);
    const CDrawObject* edge = target.FindObjectById(1002);
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->GetType(), OBJ_ARCH_SLAB_EDGE);   // the code reached the constructor
    EXPECT_EQ(edge->GetWindow(), &target);
    EXPECT_EQ(static_cast<const CTestObject*>(edge)->extra, 2);

    // The same list as a plain list (a block's members) keeps the order of the file.
    ZEL_FILE again = ReaderOver(bytes);
    // This vector owns the members, and they don't enter the window's set, which already holds
    // objects with the same ids. The count of 3 at the end of the test confirms it.
    std::vector<std::unique_ptr<CDrawObject>> members;
    ASSERT_TRUE(ReadObjectList(again, &target, members));
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0]->GetId(), 1000);
    EXPECT_EQ(members[2]->GetId(), 1002);

    // WriteObjectList writes the same bytes.
    std::vector<const CDrawObject*> order;
    for (const auto& m : members)
        order.push_back(m.get());
    EXPECT_EQ(WrittenBytes([&](ZEL_FILE& f) { WriteObjectList(f, order); }), bytes);

    // An empty list reads its count alone.
    ZEL_FILE empty = ReaderOver(CByteBuilder().Int(0).Int(77).bytes);
    // With a count of 0 the reader must stop at once, leaving the four bytes of the 77 unread.
    EXPECT_TRUE(ReadObjectList(empty, &target, false, &target.GetObjects(), nullptr));
    EXPECT_EQ(empty.BytesLeft(), 4u);
    EXPECT_EQ(target.GetObjects().GetCount(), 3);
}

TEST(ObjectFactory, ReadsANamedListWithItsNames)
{
    CScopedRegistration lines(OBJ_LINE);
    CScopedRegistration edges(OBJ_ARCH_SLAB_EDGE);
    CDrawWnd wnd(nullptr, 0, "plan");
    const Bytes bytes = ListBytes(wnd, true);

    std::vector<NAMED_OBJECT> clipboard;
    ZEL_FILE in = ReaderOver(bytes);
    ASSERT_TRUE(ReadObjectList(in, &wnd, true, nullptr, &clipboard));
    EXPECT_EQ(in.BytesLeft(), 0u);
    ASSERT_EQ(clipboard.size(), 3u);
    EXPECT_EQ(clipboard[0].name, std::optional<std::string>("abcde"));
    EXPECT_EQ(clipboard[1].name, std::nullopt);
    EXPECT_EQ(clipboard[2].name, std::optional<std::string>("Şık"));
    EXPECT_EQ(clipboard[2].object->GetId(), 1002);

    // A preview reads the names and drops them.
    CDrawWnd preview(nullptr, 0, "preview");
    ZEL_FILE again = ReaderOver(bytes);
    // The flag describes the bytes, not what the caller wants. Without it the first name would be
    // taken for the next type code.
    ASSERT_TRUE(ReadObjectList(again, &preview, true, &preview.GetObjects(), nullptr));
    EXPECT_EQ(preview.GetObjects().GetCount(), 3);
}

TEST(ObjectFactory, ACodeWithoutClassRefusesTheWholeList)
{
    CScopedRegistration lines(OBJ_LINE);
    CDrawWnd wnd(nullptr, 0, "plan");
    // Code 43 has no class registered here.
    const Bytes bytes = ListBytes(wnd, false);
    ZEL_FILE in = ReaderOver(bytes);
    std::vector<NAMED_OBJECT> list;
    EXPECT_FALSE(ReadObjectList(in, &wnd, false, &wnd.GetObjects(), nullptr));
    EXPECT_EQ(in.GetError(), ZEL_FILE::ERR_DAMAGED);
    EXPECT_EQ(wnd.GetObjects().GetCount(), 0);   // the two lines read first are not kept
    ZEL_FILE again = ReaderOver(bytes);
    EXPECT_FALSE(ReadObjectList(again, &wnd, false, nullptr, &list));
    EXPECT_TRUE(list.empty());

    // A row in the table is not enough to be readable: 0, 1 and 16 have display names and are
    // refused all the same.
    for (int32_t code : {0, 1, 16, 25, 37, 46, -1}) {
        ZEL_FILE bad = ReaderOver(CByteBuilder().Int(1).Int(code).Int(0).bytes);
        EXPECT_FALSE(ReadObjectList(bad, &wnd, false, &wnd.GetObjects(), nullptr)) << code;
    }
}

TEST(ObjectFactory, DamagedListsFailCleanly)
{
    CScopedRegistration lines(OBJ_LINE);
    CScopedRegistration edges(OBJ_ARCH_SLAB_EDGE);
    CDrawWnd wnd(nullptr, 0, "plan");
    for (bool withNames : {false, true}) {
        const Bytes bytes = ListBytes(wnd, withNames);
        // Cut at every length: never a crash, never a partial list.
        for (size_t length = 0; length < bytes.size(); ++length) {
            // A fresh window for each length keeps the count below from including objects of an
            // earlier round.
            CDrawWnd target(nullptr, 0, "target");
            ZEL_FILE in = ReaderOver(Bytes(bytes.begin(), bytes.begin() + long(length)));
            EXPECT_FALSE(ReadObjectList(in, &target, withNames, &target.GetObjects(), nullptr))
                << length;
            EXPECT_EQ(target.GetObjects().GetCount(), 0);
        }
        // Flipped bytes: whatever is read is whole, or nothing is.
        for (size_t at = 0; at < bytes.size(); ++at) {
            // The masks flip the lowest bit, the highest bit or the whole byte. On the count of 3
            // they can give 2, a negative number or 252, depending on the byte hit.
            for (uint8_t mask : {uint8_t(0x01), uint8_t(0x80), uint8_t(0xFF)}) {
                Bytes damaged = bytes;
                damaged[at] ^= mask;
                CDrawWnd target(nullptr, 0, "target");
                std::vector<NAMED_OBJECT> list;
                ZEL_FILE in = ReaderOver(damaged);
                // Both outcomes are allowed, since a flipped bit in a coordinate, say, still
                // leaves a readable list. What is checked is that a failure leaves the list empty
                // and a success has an object in each entry.
                if (!ReadObjectList(in, &target, withNames, nullptr, &list)) {
                    EXPECT_TRUE(list.empty());
                } else {
                    for (const NAMED_OBJECT& entry : list)
                        EXPECT_NE(entry.object, nullptr);
                }
            }
        }
    }
}

namespace {

CDrawObject* CreateTestFromGpd(GPD_FILE& file, CDrawWnd* window)
{
    auto object = std::make_unique<CTestObject>(window, 0, OBJ_LINE);
    object->ReadKeywords(file);
    // The pointer is kept before release() empties the unique_ptr and hands the object to the
    // window's set. Until then the unique_ptr frees the object if reading the keywords throws.
    CDrawObject* result = object.get();
    window->GetObjects().Add(object.release());
    return result;
}

}  // namespace

TEST(ObjectFactory, GpdCreatorsAreFoundByKeyword)
{
    // This registration is not scoped, so it must be taken back by hand below. The checks in
    // between are EXPECT, not ASSERT, so a failed one doesn't skip that step.
    RegisterGpdCreator("TESTOBJECT", &CreateTestFromGpd);
    EXPECT_EQ(FindGpdCreator("TESTOBJECT"), &CreateTestFromGpd);
    // Keywords are matched with regard to case.
    EXPECT_EQ(FindGpdCreator("testobject"), nullptr);
    UnregisterGpdCreator("TESTOBJECT");
    EXPECT_EQ(FindGpdCreator("TESTOBJECT"), nullptr);
}
