// Damaged type bodies: every truncation and byte flips, unknown kinds, impossible counts and
// lengths, and nesting bombs. Reading is all or nothing: a damaged body gives no type, and
// a damaged file a failed type with nothing inside.

#include "DioTestSupport.h"

#include "support/FormatTestSupport.h"

#include <gtest/gtest.h>

namespace {

bool ReadsAType(const std::vector<uint8_t>& body)
{
    ZEL_FILE file = DioReaderOver(body);
    auto type = CDoorWindowType::ReadFromStream(file);
    EXPECT_EQ(type == nullptr, file.GetError() != ZEL_FILE::ERR_NONE);
    return type != nullptr;
}

// A body with no parameters and materials whose one element is the given record.
std::vector<uint8_t> BodyWithElementRecord(const std::vector<uint8_t>& record, int32_t count = 1)
{
    CDoorWindowType empty;
    std::vector<uint8_t> body = WrittenTypeBody(empty);
    body.resize(body.size() - 4);   // the element count
    CByteBuilder b;
    b.Append(body).Int(count).Append(record);
    return b.bytes;
}

// The common part of an element record of the kind, with no points and no lists.
CByteBuilder ElementHead(int32_t kind)
{
    CByteBuilder b;
    b.Int(kind).String("E").Int(0).Int(0).Int(0).Int(1).Int(0).Int(0).Int(3);
    return b;
}

// A mesh element whose tree nests the given number of levels.
std::vector<uint8_t> MeshNesting(int levels)
{
    CByteBuilder b = ElementHead(CDioElement::KIND_MESH);
    b.Int(1);
    for (int i = 0; i < levels; ++i)
        b.Int(0).Int(0).Double(1).Double(0).Double(0).Int(5).Int(i + 1 < levels ? 1 : 0);
    b.Int(2).Byte(1);
    return BodyWithElementRecord(b.bytes);
}

} // namespace

TEST(DioDamagedInputTest, EveryTruncationIsRefusedAndFlipsNeverCrash)
{
    const std::vector<uint8_t> body = WrittenTypeBody(*MakeEveryKindType());
    ASSERT_TRUE(ReadsAType(body));
    for (size_t n = 0; n < body.size(); ++n)
        EXPECT_FALSE(ReadsAType(std::vector<uint8_t>(body.begin(), body.begin() + long(n)))) << n;
    for (size_t i = 0; i < body.size(); ++i)
        for (uint8_t mask : {uint8_t(0xFF), uint8_t(0x80), uint8_t(0x01)}) {
            std::vector<uint8_t> damaged = body;
            damaged[i] ^= mask;
            ReadsAType(damaged);
        }
}

TEST(DioDamagedInputTest, ImpossibleRecordsAreRefused)
{
    CDoorWindowType empty;
    const std::vector<uint8_t> emptyBody = WrittenTypeBody(empty);
    auto withDescription = [&](int32_t stored, int32_t recordLength) {
        std::vector<uint8_t> b(emptyBody.begin(), emptyBody.begin() + 105);
        CByteBuilder d;
        d.Append(b).Int(stored).Byte(0).Int(recordLength).Byte('A').Byte('B').Byte(0).Int(0).Int(0).Int(0);
        return d.bytes;
    };
    std::string longName(48, 'N');   // 49 bytes with its NUL: one more than the field
    CByteBuilder longNameRecord;
    longNameRecord.Int(CDioElement::KIND_OPENING).String(longName).Int(0).Int(0).Int(0).Int(1).Int(0).Int(0).Int(3);
    CByteBuilder panelFlags = ElementHead(CDioElement::KIND_PANEL);
    panelFlags.Int(0);
    for (int v = 0; v < 5; ++v)
        panelFlags.Int(0).Int(0).Double(0).Double(1);
    panelFlags.Byte(0).String("").String("").Double(0).Int(0);
    for (int i = 0; i < 6; ++i)
        panelFlags.Double(0);
    panelFlags.Int(1).Double(0).Double(0).Int(2).Byte(1).Byte(1).Byte(0);   // one point, two flags
    CByteBuilder meshVisibility = ElementHead(CDioElement::KIND_MESH);
    meshVisibility.Int(1).Int(1).Double(0).Double(0).Double(0).Int(2).Byte(1).Byte(1);

    struct CASE {
        const char* what;
        std::vector<uint8_t> body;
        bool reads;
    } cases[] = {
        {"a good two-letter description", withDescription(2, 3), true},
        {"a description record longer than L + 1", withDescription(1, 3), false},
        {"a description record shorter than L + 1", withDescription(3, 3), false},
        {"a negative description length", withDescription(-1, 0), false},
        {"kind 12", BodyWithElementRecord(ElementHead(12).bytes), false},
        {"kind 0", BodyWithElementRecord(ElementHead(0).bytes), false},
        {"kind 6 well formed", BodyWithElementRecord(ElementHead(6).bytes), true},
        {"an element count beyond the bytes", BodyWithElementRecord(ElementHead(6).bytes, 1000000), false},
        {"a negative element count", BodyWithElementRecord(ElementHead(6).bytes, -1), false},
        {"an element name longer than its field", BodyWithElementRecord(longNameRecord.bytes), false},
        {"panel flags not one per outline point", BodyWithElementRecord(panelFlags.bytes), false},
        {"visibility bytes not one per point", BodyWithElementRecord(meshVisibility.bytes), false},
        {"vertex groups nested 32 deep", MeshNesting(32), true},
        {"vertex groups nested 33 deep", MeshNesting(33), false},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(ReadsAType(c.body), c.reads) << c.what;
}

TEST(DioDamagedInputTest, NestingBombIsRefusedWithoutDeepRecursion)
{
    // A chain a million levels deep: refused at the depth limit, long before the stack ends.
    CByteBuilder b = ElementHead(CDioElement::KIND_MESH);
    b.Int(1);
    for (int i = 0; i < 1000000; ++i)
        b.Int(0).Int(0).Double(1).Double(0).Double(0).Int(5).Int(1);
    EXPECT_FALSE(ReadsAType(BodyWithElementRecord(b.bytes)));
}

TEST(DioDamagedInputTest, DamagedFileLoadsAsFailedAndIsReported)
{
    CTempDir dir;
    std::vector<uint8_t> file = SavedFile(*MakeEveryKindType());
    file.resize(file.size() - 3);
    const std::string path = dir.File("cut.dio");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), long(file.size()));
    const size_t before = DefaultTestDriver().Boxes().size();
    auto type = CDoorWindowType::Load(path);
    EXPECT_TRUE(type->IsLoadFailed());
    EXPECT_TRUE(type->Elements().empty());
    EXPECT_TRUE(type->Parameters().empty());
    EXPECT_TRUE(type->Materials().empty());
    ASSERT_EQ(DefaultTestDriver().Boxes().size(), before + 1);
    EXPECT_NE(DefaultTestDriver().Boxes().back().text.find("cut.dio"), std::string::npos);
}
