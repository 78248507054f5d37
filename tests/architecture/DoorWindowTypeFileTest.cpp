// The ".DIO" file: the body byte by byte, round trips of every kind and of the shipped types,
// failed loads, deep copies, and where type names are found.

#include "DioTestSupport.h"

#include "architecture/DioFolder.h"
#include "support/FormatTestSupport.h"
#include "utilities/FileRoutines.h"

#include <map>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

// The fixed part of a new type's body, before the description.
CByteBuilder NewTypeFixedPart(double depth, double width, double height)
{
    CByteBuilder b;
    b.Double(depth).Double(width).Double(height);
    for (int i = 0; i < 10; ++i)
        b.Int(0);
    b.Double(0.6);
    b.Int(0).Int(0).Int(0);
    b.Int(0);                       // reserved value C
    b.Byte(0);                      // section in 3D
    b.Byte(0).Byte(0).Byte(0);      // reserved bytes
    b.Double(0.5);
    b.Byte(0);                      // plaster returns
    b.Int(0);                       // reserved value D
    return b;
}

// A user folder and a program folder of their own for the type look-up, the ones in force put
// back at the end of the test.
struct TypeFolders {
    CTempDir user, program;
    const char* oldData = std::getenv("XDG_DATA_HOME");
    const std::string savedData = oldData ? oldData : "";
    const std::string savedProgram = GetProgramFolder();
    TypeFolders()
    {
        ::setenv("XDG_DATA_HOME", user.Path().c_str(), 1);
        SetProgramFolder(program.Path());
    }
    ~TypeFolders()
    {
        SetProgramFolder(savedProgram);
        if (oldData)
            ::setenv("XDG_DATA_HOME", savedData.c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }
};

} // namespace

TEST(DoorWindowTypeFileTest, EmptyTypeIsTheFixedPartTheDescriptionAndThreeZeroCounts)
{
    CDoorWindowType type;
    type.SetDesignSize(0.9, 2.1, 0.2);
    CByteBuilder expected = NewTypeFixedPart(0.2, 0.9, 2.1);
    expected.Int(0).Byte(0).Int(1).Byte(0);   // L = 0, then the empty string record
    expected.Int(0).Int(0).Int(0);
    const std::vector<uint8_t> file = SavedFile(type);
    ASSERT_EQ(file.size(), kDioHeaderSize + expected.bytes.size());
    EXPECT_EQ(std::memcmp(file.data(), "ZELDIO FILE 1.0 SUBVER 39\0", kDioHeaderSize), 0);
    EXPECT_EQ(WrittenTypeBody(type), expected.bytes);
    // The description starts at offset 135 of the file, its length at 131.
    EXPECT_EQ(file[131], 0);
    EXPECT_EQ(file[135], 0);
    EXPECT_EQ(file[136], 1);
}

// A design size beyond the model limit would size the doors and windows made of the type past
// what a project reopens: the type is refused as damaged.
TEST(DoorWindowTypeFileTest, DesignSizesBeyondTheModelLimitAreDamage)
{
    const struct {
        double width, height, depth;
        bool reads;
    } cases[] = {
        {9.9e8, 1e9, -1e9, true},
        {2e9, 2.1, 0.2, false},
        {0.9, -1.5e9, 0.2, false},
        {0.9, 2.1, 1e10, false},
    };
    for (const auto& c : cases) {
        CDoorWindowType type;
        type.SetDesignSize(c.width, c.height, c.depth);
        auto back = TypeFromBody(WrittenTypeBody(type));
        EXPECT_EQ(back != nullptr, c.reads) << c.width << " " << c.height << " " << c.depth;
        if (back) {
            EXPECT_EQ(back->GetDesignWidth(), c.width);
        }
    }
}

TEST(DoorWindowTypeFileTest, DescriptionIsCountedInFileBytes)
{
    CDoorWindowType type;
    type.SetDescription("Çift kanat");   // 10 characters, 10 bytes of code page 1254
    const std::vector<uint8_t> body = WrittenTypeBody(type);
    CByteBuilder expected = NewTypeFixedPart(0, 0, 0);
    expected.Int(10).String("\xC7" "ift kanat").Int(0).Int(0).Int(0);
    EXPECT_EQ(body, expected.bytes);
    auto back = TypeFromBody(body);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetDescription(), "Çift kanat");
}

TEST(DoorWindowTypeFileTest, EveryKindRoundTripsByteForByte)
{
    auto type = MakeEveryKindType();
    const std::vector<uint8_t> body = WrittenTypeBody(*type);
    auto back = TypeFromBody(body);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Elements().size(), 11u);
    for (int kind = 1; kind <= 11; ++kind)
        EXPECT_EQ(back->Elements()[size_t(kind - 1)]->GetKind(), kind);
    EXPECT_EQ(WrittenTypeBody(*back), body);
    EXPECT_TRUE(back->Reserved() == type->Reserved());
    EXPECT_TRUE(back->GetSectionIn3D());
    EXPECT_TRUE(back->GetPlasterReturns());
    EXPECT_EQ(back->GetDescription(), type->GetDescription());
    // The placed size starts as the design size.
    EXPECT_EQ(back->GetPlacedWidth(), 1.0);
    EXPECT_EQ(back->GetPlacedHeight(), 2.0);
    EXPECT_EQ(back->GetPlacedDepth(), 0.2);
    EXPECT_TRUE(back->NeedsRegeneration());
    EXPECT_FALSE(back->HasGeometry());
    // The hole computed its polygon when it was read.
    const auto& hole = static_cast<const CDioHoleElement&>(*back->Elements()[9]);
    EXPECT_EQ(hole.holePolygon.size(), 4u);
}

TEST(DoorWindowTypeFileTest, ArcElementsReadAsPlanOnly)
{
    auto type = MakeEveryKindType();
    type->Elements()[6]->SetFlag(CDioElement::FLAG_3D | CDioElement::FLAG_SECTION_CUT | CDioElement::FLAG_SECTION_OPENING, true);
    type->Elements()[6]->SetFlag(CDioElement::FLAG_PLAN, false);
    auto back = TypeFromBody(WrittenTypeBody(*type));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Elements()[6]->GetFlags(), CDioElement::FLAG_PLAN);
}

TEST(DoorWindowTypeFileTest, ShippedTypesLoadAndWriteBackUnchanged)
{
    for (const std::string& name : ShippedTypeNames()) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> stored = ReadFileBytes(ShippedTypePath(name));
        auto type = CDoorWindowType::Load(ShippedTypePath(name));
        ASSERT_FALSE(type->IsLoadFailed());
        EXPECT_FALSE(type->Elements().empty());
        EXPECT_EQ(SavedFile(*type), stored);
        // Every shipped type has its opening, and the doors and casements an opening-angle
        // parameter that a panel's value reads.
        EXPECT_EQ(type->GetOpeningOutlines().size(), 1u);
        const bool opens = name.find("TEKKANAT") != std::string::npos || name.find("CIFTKANAT") != std::string::npos;
        if (opens) {
            CDioParameter* angle = type->FindParameterByName("ACI");
            ASSERT_TRUE(angle);
            EXPECT_EQ(angle->flagB, 1);
        }
    }
}

TEST(DoorWindowTypeFileTest, ShippedTypesAreDescribedInTurkishLetters)
{
    // The descriptions travel in the file's code page; each must read back as written.
    const std::map<std::string, std::string> expected = {
        {"KAPI/TEKKANAT.DIO", "Tek kanatlı kapı"},     {"KAPI/CIFTKANAT.DIO", "Çift kanatlı kapı"},
        {"KAPI/BOSLUK.DIO", "Kasasız boşluk"},         {"PENCERE/TEKKANAT.DIO", "Tek kanatlı pencere"},
        {"PENCERE/CIFTKANAT.DIO", "Çift kanatlı pencere"}, {"PENCERE/SABIT.DIO", "Sabit pencere"},
    };
    for (const auto& [name, description] : expected) {
        auto type = CDoorWindowType::Load(ShippedTypePath(name));
        ASSERT_FALSE(type->IsLoadFailed()) << name;
        EXPECT_EQ(type->GetDescription(), description) << name;
    }
}

TEST(DoorWindowTypeFileTest, BadHeaderOrMissingFileLoadsAsFailedWithNothingInside)
{
    CTempDir dir;
    std::vector<uint8_t> file = SavedFile(*MakeEveryKindType());
    struct CASE {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<CASE> cases = {
        {"one header byte differs", file},
        {"the header's NUL differs", file},
        {"shorter than the header", std::vector<uint8_t>(file.begin(), file.begin() + 20)},
        {"empty", {}},
    };
    cases[0].bytes[7] ^= 0x20;
    cases[1].bytes[25] = 'X';
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.File("bad.dio");
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()), long(c.bytes.size()));
        auto type = CDoorWindowType::Load(path);
        EXPECT_TRUE(type->IsLoadFailed());
        EXPECT_TRUE(type->Parameters().empty());
        EXPECT_TRUE(type->Materials().empty());
        EXPECT_TRUE(type->Elements().empty());
        EXPECT_TRUE(type->GetDescription().empty());
    }
    EXPECT_TRUE(CDoorWindowType::Load(dir.File("missing.dio"))->IsLoadFailed());
}

TEST(DoorWindowTypeFileTest, CopyIsDeepAndKeepsEveryStoredValue)
{
    auto source = MakeEveryKindType();
    source->Build(1.0, 2.0, 0.2);
    auto copy = source->Copy();
    EXPECT_EQ(WrittenTypeBody(*copy), WrittenTypeBody(*source));
    EXPECT_TRUE(copy->NeedsRegeneration());
    EXPECT_FALSE(copy->HasGeometry());
    // Elements belong to the copy and read the copy's parameters.
    for (const auto& element : copy->Elements())
        EXPECT_EQ(element->GetOwner(), copy.get());
    auto& panel = static_cast<CDioPanelElement&>(*copy->Elements()[0]);
    copy->FindParameter(5)->value = 45.0;
    EXPECT_EQ(panel.openingAngle.Evaluate(), 45.0);
    EXPECT_EQ(static_cast<CDioPanelElement&>(*source->Elements()[0]).openingAngle.Evaluate(), 30.0);
    // Changing the copy leaves the source alone.
    static_cast<CDioMeshElement&>(*copy->Elements()[3]).trees[0]->children[0]->points[0].x = 9.0;
    copy->Materials()[0]->name = "X";
    copy->SetDescription("başka");
    EXPECT_EQ(static_cast<CDioMeshElement&>(*source->Elements()[3]).trees[0]->children[0]->points[0].x, 0.5);
    EXPECT_EQ(source->Materials()[0]->name, "CAM");
    EXPECT_EQ(source->GetDescription(), "Her türden öğe");
}

TEST(DoorWindowTypeFileTest, LookUpsAndValues)
{
    auto type = MakeEveryKindType();
    EXPECT_EQ(type->FindParameterByName("ACI"), type->FindParameter(5));
    EXPECT_EQ(type->FindParameterByName("aci"), nullptr);
    EXPECT_EQ(type->FindElement(8)->GetKind(), CDioElement::KIND_LINE);
    EXPECT_EQ(type->FindElement(99), nullptr);
    EXPECT_EQ(type->FindMaterial(2, false)->name, "CAM");
    EXPECT_EQ(type->FindMaterial(3, false), nullptr);
    const CDioMaterial* fallback = type->FindMaterial(3, true);
    EXPECT_EQ(fallback->name, "default");
    EXPECT_EQ(fallback->colour, 1);
    EXPECT_EQ(type->Elements()[7]->GetReference(0), type->Elements()[0].get());
    EXPECT_EQ(type->Elements()[7]->GetReference(1), nullptr);
    EXPECT_EQ(type->Elements()[0]->GetSubElement(0), type->Elements()[9].get());

    CDioValue value(type.get());
    struct CASE {
        int32_t mode, parameter;
        double constant, factor, expected;
    } cases[] = {
        {0, 0, 2.5, 2.0, 5.0},
        {1, 5, 0.0, -1.0, -30.0},
        {1, 6, 0.0, 1.0, 0.0},   // no such parameter
        {7, 5, 3.0, 3.0, 1.0},   // unknown mode
    };
    for (const CASE& c : cases) {
        value.mode = c.mode;
        value.parameterId = c.parameter;
        value.constant = c.constant;
        value.factor = c.factor;
        EXPECT_EQ(value.Evaluate(), c.expected) << c.mode << " " << c.parameter;
    }
}

TEST(DoorWindowTypeFileTest, TypeNamesAreFoundInTheUserFolderThenTheShippedOneAndNeverOutside)
{
    TypeFolders folders;
    const CTempDir& user = folders.user;
    const CTempDir& program = folders.program;
    std::filesystem::create_directories(user.Path() + "/tessaro/DIO/Kapi");
    std::filesystem::create_directories(program.Path() + "/DIO/KAPI");
    std::ofstream(user.Path() + "/tessaro/DIO/Kapi/Ozel.dio") << "x";
    std::ofstream(program.Path() + "/DIO/KAPI/TEKKANAT.DIO") << "x";
    std::ofstream(program.Path() + "/DIO/KAPI/OZEL.DIO") << "x";
    std::ofstream(program.Path() + "/secret.dio") << "x";

    EXPECT_EQ(GetUserDioFolder(), user.Path() + "/tessaro/DIO");
    struct CASE {
        const char* name;
        std::string expected;
    } cases[] = {
        {"KAPI/OZEL.DIO", user.Path() + "/tessaro/DIO/Kapi/Ozel.dio"},   // the user's own first
        {"kapi\\tekkanat.dio", program.Path() + "/DIO/KAPI/TEKKANAT.DIO"},
        {"KAPI/YOK.DIO", ""},
        {"../secret.dio", ""},
        {"KAPI/../../secret.dio", ""},
        {"/etc/passwd", ""},
        {"KAPI//TEKKANAT.DIO", ""},
        {"KAPI", ""},   // a folder is not a type
        {"", ""},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(FindDioTypeFile(c.name), c.expected) << c.name;
}

// A type's file is kept once found, and found again as the folders change: a second spelling
// beside it, the file removed, the user's own copy added and removed. The folders are aged
// before each look-up that is kept, as folders untouched for a while are (a folder changed in
// the last seconds is never trusted).
TEST(DoorWindowTypeFileTest, KeptTypeFilesFollowTheFolders)
{
    TypeFolders folders;
    const CTempDir& user = folders.user;
    const CTempDir& program = folders.program;
    namespace fs = std::filesystem;
    fs::create_directories(program.Path() + "/DIO/KAPI");
    std::ofstream(program.Path() + "/DIO/KAPI/TEKKANAT.DIO") << "x";
    const auto age = [&] {
        for (const std::string& root : {user.Path(), program.Path()}) {
            fs::last_write_time(root, fs::file_time_type::clock::now() - std::chrono::hours(1));
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
                if (entry.is_directory())
                    fs::last_write_time(entry.path(), fs::file_time_type::clock::now() - std::chrono::hours(1));
        }
    };
    const std::string upper = program.Path() + "/DIO/KAPI/TEKKANAT.DIO";
    const std::string lower = program.Path() + "/DIO/KAPI/tekkanat.dio";
    const std::string own = user.Path() + "/tessaro/DIO/KAPI/TEKKANAT.DIO";
    struct STEP {
        const char* name;
        std::function<void()> change;
        std::string asUpper, asLower;   // what "KAPI/TEKKANAT.DIO" and "kapi/tekkanat.dio" find
    };
    const STEP steps[] = {
        {"one file", [] {}, upper, upper},
        // The exact spelling wins over a case-insensitive match.
        {"a second spelling beside it", [&] { std::ofstream(lower) << "x"; }, upper, lower},
        {"the first spelling removed", [&] { fs::remove(upper); }, lower, lower},
        {"the user's own copy added",
         [&] {
             fs::create_directories(user.Path() + "/tessaro/DIO/KAPI");
             std::ofstream(own) << "x";
         },
         own, own},
        {"the user's own copy removed", [&] { fs::remove(own); }, lower, lower},
        {"every file removed", [&] { fs::remove(lower); }, "", ""},
        {"a file added again", [&] { std::ofstream(upper) << "x"; }, upper, upper},
    };
    for (const STEP& step : steps) {
        age();
        // Looked up (and kept) as the folders stood before the change.
        FindDioTypeFile("KAPI/TEKKANAT.DIO");
        FindDioTypeFile("kapi/tekkanat.dio");
        step.change();
        EXPECT_EQ(FindDioTypeFile("KAPI/TEKKANAT.DIO"), step.asUpper) << step.name;
        EXPECT_EQ(FindDioTypeFile("kapi/tekkanat.dio"), step.asLower) << step.name;
        age();
        EXPECT_EQ(FindDioTypeFile("KAPI/TEKKANAT.DIO"), step.asUpper) << step.name << ", kept";
        EXPECT_EQ(FindDioTypeFile("kapi/tekkanat.dio"), step.asLower) << step.name << ", kept";
    }
}
