// Slabs and their openings: kinds and defaults, derived values, both file formats, the
// outline from the members, rib layouts, labels, 3D output and the SHOLE command.

#include "structure/StructureTestSupport.h"
#include "structure/MemberCommandTestSupport.h"

#include "geometry/PlaneGeometry.h"
#include "model/GpdFile.h"
#include "model/Node.h"
#include "model/ObjectFactory.h"
#include "model/ZelTestSupport.h"
#include "render/FaceModel.h"
#include "render/Renderer.h"
#include "structure/Beam.h"
#include "structure/Slab.h"
#include "structure/SlabCommand.h"
#include "structure/SlabHole.h"
#include "structure/SholeCommand.h"
#include "support/FormatTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <tuple>

namespace {

double FakeWidth(const std::string& text, const LOGFONT&, double height)
{
    return double(text.size()) * height * 0.5;
}

class SlabTest : public StructureTest {
protected:
    SlabTest() { CSlab::SetTextMeasurer(&FakeWidth); }
    ~SlabTest() override { CSlab::SetTextMeasurer(nullptr); }

    CBeam& MakeBeam(double x0, double y0, double x1, double y1)
    {
        return *static_cast<CBeam*>(AddWallOrBeam(window, OBJ_BEAM, {x0, y0}, {x1, y1}));
    }

    // Four beams round the bay (0, 0)-(4, 3), counter-clockwise, joined at four joints.
    std::vector<CBeam*> MakeBay()
    {
        std::vector<CBeam*> beams = {&MakeBeam(0, 0, 4, 0), &MakeBeam(4, 0, 4, 3),
                                     &MakeBeam(4, 3, 0, 3), &MakeBeam(0, 3, 0, 0)};
        window->Regenerate();
        return beams;
    }

    CSlab& MakeSlab(int32_t kind, const std::vector<CBeam*>& parents, int side)
    {
        auto* slab = new CSlab(window, kind);
        slab->AssignNewId();
        for (CBeam* beam : parents)
            slab->AddParent(*beam, true);
        slab->SetSide(side);
        window->GetObjects().Add(slab);
        slab->FollowParents();
        return *slab;
    }

    static std::set<std::pair<long, long>> VertexSet(const CDrawObject& object)
    {
        std::set<std::pair<long, long>> set;
        for (int i = 0; i < object.GetVertexCount(); ++i)
            set.insert({std::lround(object.X(i) * 1000), std::lround(object.Y(i) * 1000)});
        return set;
    }

private:
    CSettingsRecordGuard m_saved{SLAB_DEFAULTS, SLAB_DEFAULTS2};
};

std::set<std::pair<long, long>> Points(std::initializer_list<std::pair<double, double>> points)
{
    std::set<std::pair<long, long>> set;
    for (auto [x, y] : points)
        set.insert({std::lround(x * 1000), std::lround(y * 1000)});
    return set;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Kinds, defaults and derived values

TEST_F(SlabTest, KindsTakeNameModeAndDefaultsWithoutAdvancingCounters)
{
    window->SetNamingCounter(COUNTER_SLAB, 4);
    window->SetNamingCounter(COUNTER_FOUNDATION_SLAB, 2);
    struct Case {
        int32_t kind;
        const char* name;
        int32_t excludedMode;
        int32_t colour;
        int32_t effectiveType;
    };
    for (const Case& c : {Case{0, "", 1, 5, OBJ_SLAB}, Case{1, "D4", 0, 233, OBJ_SLAB},
                          Case{1, "D4", 0, 233, OBJ_SLAB}, Case{2, "RD2", 1, 233, OBJ_RAFT_SLAB}}) {
        CSlab slab(window, c.kind);
        EXPECT_EQ(slab.GetName(), c.name);
        EXPECT_EQ(slab.GetExcludedMode(), c.excludedMode);
        EXPECT_EQ(slab.GetColour(), c.colour);
        EXPECT_EQ(GetEffectiveType(slab), c.effectiveType);
        EXPECT_EQ(slab.GetDrawPriority(), 2);
        EXPECT_EQ(slab.GetVertexCount(), 1);
        EXPECT_EQ(slab.GetReferenceMember(1), CSlab::kNoReference);
        EXPECT_EQ(GetGpdKeyword(slab), "SLAB2");
    }
    EXPECT_EQ(window->GetNamingCounter(COUNTER_SLAB), 4);
    // The other kind's fields start at zero.
    CSlab room(window, 0);
    EXPECT_EQ(room.GetLiveLoad(), 0);
    EXPECT_EQ(room.GetRibSize(CSlab::NERVURD1), 0.0);
    CSlab slab(window, 1);
    EXPECT_EQ(slab.GetNameHeight(), 0.0);
    EXPECT_EQ(slab.GetLiveLoad(), 200);
}

TEST_F(SlabTest, DeadLoadAreaOpeningsAndMissingParents)
{
    std::vector<CBeam*> bay = MakeBay();
    CSlab& slab = MakeSlab(1, bay, CSlab::SIDE_LEFT);
    // d 0.12 at 2.5 t/m3 and a covering of 150.
    EXPECT_EQ(slab.GetDeadLoad(), 450);
    // A unit weight no concrete has, from a settings file: the load stops at the field's end
    // (its int conversion was undefined).
    const double weight = TheSettingsExtra().GetDouble(ExtraField::SlabUnitWeight);
    for (const auto& [unitWeight, load] : {std::pair{1e9, 2147483647}, std::pair{-1e9, -2147483647 - 1}}) {
        TheSettingsExtra().SetDouble(ExtraField::SlabUnitWeight, unitWeight);
        slab.ComputeDeadLoad();
        EXPECT_EQ(slab.GetDeadLoad(), load) << unitWeight;
    }
    TheSettingsExtra().SetDouble(ExtraField::SlabUnitWeight, weight);
    slab.ComputeDeadLoad();
    EXPECT_EQ(slab.GetDeadLoad(), 450);
    // Inner faces 0.1 in from the axes: 3.8 x 2.8.
    EXPECT_NEAR(slab.GetArea(), 3.8 * 2.8, 1e-9);
    auto* hole = new CSlabHole(window);
    hole->AssignNewId();
    hole->SetVertexXY(0, 1, 1);
    hole->SetVertexXY(1, 2, 1);
    hole->AppendVertex(2, 2, 0);
    window->GetObjects().Add(hole);
    hole->AddParent(slab, true);
    slab.FollowParents();
    EXPECT_NEAR(slab.GetArea(), 3.8 * 2.8 - 0.5, 1e-9);
    // A parent gone: outline and values stay.
    const auto before = VertexSet(slab);
    window->GetObjects().RemoveByKey(bay[2]->GetId());
    slab.FollowParents();
    EXPECT_EQ(VertexSet(slab), before);
    EXPECT_NEAR(slab.GetArea(), 3.8 * 2.8 - 0.5, 1e-9);
    // One parent: nothing changes either.
    CSlab lone(window, 1);
    lone.AddParent(*bay[0], false);
    lone.FollowParents();
    EXPECT_EQ(lone.GetVertexCount(), 1);
}

TEST_F(SlabTest, DefaultsMapBothWays)
{
    CSlab room(window, 0);
    room.SetRoomTextSizes(0.3, 0.25, 0.07);
    room.SetCoveringName("Parke");
    room.SetSubtractPlaster(true);
    room.SetTextureName("tile.bmp");
    room.StoreDefaults();
    const CRawRecord r = TheSettings().Record(SLAB_DEFAULTS);
    EXPECT_EQ(r.GetDouble(SlabField::NameHeight), 0.3);
    EXPECT_EQ(r.GetDouble(SlabField::AreaHeight), 0.25);
    EXPECT_EQ(r.GetDouble(SlabField::Gap), 0.07);
    EXPECT_EQ(r.GetText(SlabField::CoveringName, 128), "Parke");
    EXPECT_EQ(r.GetText(SlabField::Texture, 64), "tile.bmp");
    EXPECT_EQ(r.GetByte(SlabField::SubtractPlaster), 1);

    CSlab slab(window, 1);
    slab.SetRibSize(CSlab::CASETTEH, 0.45);
    slab.SetTypical(CSlab::TYPICALCASETTEY, 7);
    slab.SetShowAxes(1.0);
    slab.SetCircleDiameter(0.6);
    slab.SetDrawText(false);
    slab.StoreDefaults();
    CRawRecord s = TheSettings().Record(SLAB_DEFAULTS2);
    EXPECT_EQ(s.GetDouble(Slab2Field::RibSizes + 80), 0.45);
    EXPECT_EQ(s.GetInt(Slab2Field::Typicals + 24), 7);
    EXPECT_EQ(s.GetByte(Slab2Field::ShowAxes), 1);
    EXPECT_EQ(s.GetDouble(Slab2Field::CircleDiameter), 0.6);
    EXPECT_EQ(s.GetByte(Slab2Field::DrawText), 0);
    s.SetInt(Slab2Field::LiveLoad, 350);
    s.SetByte(Slab2Field::ShowAxes, 0);
    CSlab raft(window, 2);
    EXPECT_EQ(raft.GetLiveLoad(), 350);
    EXPECT_EQ(raft.GetShowAxes(), 0.0);
    EXPECT_EQ(raft.GetRibSize(CSlab::CASETTEH), 0.45);
}

// ---------------------------------------------------------------------------------------------
// Files

TEST_F(SlabTest, BinaryRecordsRoundTripPerKindWithAuxAndAxes)
{
    for (int32_t kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        CSlab slab(window, kind);
        slab.AssignNewId();
        slab.SetCoveringName("Mermer");
        slab.SetConstruction(kind == 0 ? 0 : 2);
        SLAB_AUX_RECORD aux{};
        aux[0] = 0x11;
        aux[463] = 0x22;
        slab.AuxRecords().push_back(aux);
        SLAB_CALC_AXIS axis;
        axis.raw[0] = 0x33;
        axis.raw[68] = 0x44;   // a stale pointer slot: kept as it was
        axis.raw[175] = 0x55;
        axis.SetLine({0.0, 1.0, -1.5});
        axis.points = {{1, 2, 3}, {4, 5, 6}};
        slab.CalcAxes().push_back(axis);
        const auto body = WrittenBody([&](ZEL_FILE& f) { slab.Write(&f, nullptr); });
        ZEL_FILE in = ReaderOver(body);
        auto back = CSlab::CSlabFromFile(in, window, OBJ_SLAB);
        ASSERT_NE(back, nullptr);
        auto& copy = static_cast<CSlab&>(*back);
        EXPECT_EQ(copy.GetKind(), kind);
        EXPECT_EQ(copy.GetCoveringName(), "Mermer");
        ASSERT_EQ(copy.CalcAxes().size(), 1u);
        EXPECT_EQ(copy.CalcAxes()[0].raw[68], 0x44);
        EXPECT_EQ(copy.CalcAxes()[0].points.size(), 2u);
        EXPECT_EQ(copy.AuxRecords()[0][463], 0x22);
        EXPECT_EQ(WrittenBody([&](ZEL_FILE& f) { copy.Write(&f, nullptr); }), body);
        // A copy owns its axes.
        auto clone = copy.Clone();
        static_cast<CSlab&>(*clone).CalcAxes()[0].points[0].x = 99;
        EXPECT_EQ(copy.CalcAxes()[0].points[0].x, 1);
    }
}

TEST_F(SlabTest, RecordGoldenBytesFollowTheFieldOrderPerKind)
{
    // Each field gets a value of its own so that two swapped fields cannot pass.
    for (int32_t kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        CSlab slab(window, kind);
        slab.AssignNewId();
        slab.SetConstruction(kind == 0 ? 0 : 1);
        slab.SetSide(CSlab::SIDE_RIGHT);
        slab.SetTextureName("beton.bmp");
        slab.SetLabelOffset({0.25, -0.5});
        slab.SetRoomTextSizes(0.21, 0.16, 0.06);
        slab.SetCoveringName("Parke");
        slab.SetSubtractPlaster(true);
        slab.SetCircleDiameter(0.55);
        slab.SetDeadLoad(451);
        slab.SetLiveLoad(201);
        slab.SetCoveringLoad(151);
        for (int i = 0; i < CSlab::RIB_SIZE_COUNT; ++i)
            slab.SetRibSize(CSlab::RibSize(i), 0.01 * (i + 1));
        for (int i = 0; i < CSlab::TYPICAL_COUNT; ++i)
            slab.SetTypical(CSlab::Typical(i), 10 + i);
        slab.SetShowAxes(1.0);
        slab.SetDrawText(false);
        slab.SetReferenceLine(1, {0.0, 1.0, -2.0});
        slab.SetReferenceLine(2, {1.0, 0.0, -3.0});
        slab.SetReferenceMember(1, 2);
        slab.SetReferenceMember(2, CSlab::kNoReference);
        SLAB_AUX_RECORD aux{};
        aux[5] = 0x66;
        slab.AuxRecords().push_back(aux);
        SLAB_CALC_AXIS axis;
        axis.raw[0] = 0x77;
        axis.SetLine({0.0, 1.0, -1.5});
        axis.points = {{1, 2, 3}, {4, 5, 6}};
        slab.CalcAxes().push_back(axis);

        const auto base = WrittenBody([&](ZEL_FILE& f) { slab.WriteBase(f); });
        const auto font = WrittenBody([&](ZEL_FILE& f) { f.WriteLogFont(slab.GetNameFont()); });
        ASSERT_EQ(font.size(), 60u);
        CByteBuilder expected;
        expected.Append(base).Int(kind).Int(kind == 0 ? 0 : 1).Int(4).Double(slab.GetArea());
        expected.String("beton.bmp").Double(0.25).Double(-0.5).Double(0.21).Double(0.16).Double(0.06);
        const auto areaFontAt = expected.bytes.size() + 60;
        expected.Append(font).Append(font);   // the area font is compared on its own below
        expected.Int(slab.GetNameColour()).Int(slab.GetAreaColour()).String("Parke").Byte(1);
        expected.Double(0.55).Int(slab.GetCircleColour()).Int(slab.GetParameterColour());
        expected.Int(451).Int(201).Int(151);
        for (int i = 0; i < CSlab::RIB_SIZE_COUNT; ++i)
            expected.Double(0.01 * (i + 1));
        expected.Int(slab.GetRibColour()).Int(slab.GetWaffleColour());
        for (int i = 0; i < CSlab::TYPICAL_COUNT; ++i)
            expected.Int(10 + i);
        expected.Double(slab.GetElementWidth()).Double(1.0).Byte(0);
        for (int i = 0; i < CSlab::TYPICAL_COUNT; ++i)
            expected.Int(slab.GetTypicalCount(CSlab::Typical(i)));
        expected.Double(0.0).Double(1.0).Double(-2.0).Double(1.0).Double(0.0).Double(-3.0);
        expected.Int(2).Int(CSlab::kNoReference);
        expected.Int(1).Append(std::vector<uint8_t>(aux.begin(), aux.end()));
        std::vector<uint8_t> axisBlock(axis.raw.begin(), axis.raw.end());
        axisBlock[64] = 2;   // the point count travels in the block
        expected.Int(1).Append(axisBlock);
        for (double v : {1, 2, 3, 4, 5, 6})
            expected.Double(v);

        auto bytes = WrittenBody([&](ZEL_FILE& f) { slab.Write(&f, nullptr); });
        ASSERT_EQ(bytes.size(), expected.bytes.size());
        const auto areaFont = std::vector<uint8_t>(bytes.begin() + long(areaFontAt),
                                                   bytes.begin() + long(areaFontAt + 60));
        std::copy(areaFont.begin(), areaFont.end(), expected.bytes.begin() + long(areaFontAt));
        EXPECT_EQ(bytes, expected.bytes);
        // The axis line sits at bytes 8-31 of its block.
        double b = 0;
        std::memcpy(&b, &axisBlock[16], 8);
        EXPECT_EQ(b, 1.0);
    }
}

TEST_F(SlabTest, DamagedRecordsAreRefusedWhole)
{
    CSlab slab(window, 1);
    slab.AssignNewId();
    SLAB_CALC_AXIS axis;
    axis.points = {{1, 2, 3}};
    slab.CalcAxes().push_back(axis);
    const auto body = WrittenBody([&](ZEL_FILE& f) { slab.Write(&f, nullptr); });
    auto read = [&](ZEL_FILE& f) { return CSlab::CSlabFromFile(f, window, OBJ_SLAB) != nullptr; };
    // Every cut is refused.
    EXPECT_EQ(TruncateAtEveryLength(body, read), body.size());
    FlipEveryByte(body, read);
    // Counts beyond what is left: the aux count and the axis point count.
    const size_t axisCount = body.size() - 176 - 24 - 4;
    const size_t auxCount = axisCount - 4;
    for (size_t at : {auxCount, axisCount + 4 + 64}) {
        std::vector<uint8_t> damaged = body;
        damaged[at] = 0x7f;
        ZEL_FILE f = ReaderOver(damaged);
        EXPECT_FALSE(read(f)) << at;
    }
    // Label sizes and places beyond the model limit, as the model file's keys refuse them.
    const struct {
        const char* name;
        void (*set)(CSlab&);
        bool readable;
    } limits[] = {
        {"label offset at the limit", [](CSlab& s) { s.SetLabelOffset({1e9, -1e9}); }, true},
        {"label offset 1e10", [](CSlab& s) { s.SetLabelOffset({0, 1e10}); }, false},
        {"name height 1e300", [](CSlab& s) { s.SetRoomTextSizes(1e300, 0.1, 0.1); }, false},
        {"circle diameter -2e9", [](CSlab& s) { s.SetCircleDiameter(-2e9); }, false},
    };
    for (const auto& c : limits) {
        CSlab probe(window, 0);
        c.set(probe);
        const auto bytes = WrittenBody([&](ZEL_FILE& f) { probe.Write(&f, nullptr); });
        ZEL_FILE f = ReaderOver(bytes);
        EXPECT_EQ(read(f), c.readable) << c.name;
    }
    auto hole = std::make_unique<CSlabHole>(window);
    hole->AssignNewId();
    const auto holeBody = WrittenBody([&](ZEL_FILE& f) { hole->Write(&f, nullptr); });
    EXPECT_EQ(TruncateAtEveryLength(holeBody,
                                    [&](ZEL_FILE& f) {
                                        return CSlabHole::CSlabHoleFromFile(f, window, 13) != nullptr;
                                    }),
              holeBody.size());
}

TEST_F(SlabTest, GpdBlocksOmitZerosAndReadBack)
{
    CTempDir dir;
    CDrawWnd other(nullptr, 0, "read");
    CSlab room(window, 0);
    room.SetName("SALON");
    room.SetDrawText(false);
    const std::string text = WrittenGpdText([&](GPD_FILE& f) { room.Write(nullptr, &f); });
    EXPECT_EQ(text.rfind("@BEGIN SLAB2\r\n", 0), 0u) << text;
    EXPECT_EQ(text.find("TYPE="), std::string::npos);
    EXPECT_NE(text.find("MATERIAL="), std::string::npos);
    auto reader = GpdReaderOver(dir, text);
    auto* back = static_cast<CSlab*>(FindGpdCreator("SLAB2")(*reader, &other));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetKind(), 0);
    EXPECT_EQ(back->GetName(), "SALON");
    // The label switch is written only when on and read as on when absent.
    EXPECT_TRUE(back->GetDrawText());

    CSlab raft(window, 2);
    raft.SetConstruction(1);
    const std::string raftText = WrittenGpdText([&](GPD_FILE& f) { raft.Write(nullptr, &f); });
    EXPECT_EQ(raftText.rfind("@BEGIN SLAB2\r\n", 0), 0u);
    EXPECT_NE(raftText.find("\r\nTYPE=2\r\n"), std::string::npos);
    auto raftReader = GpdReaderOver(dir, raftText);
    auto* raftBack = static_cast<CSlab*>(FindGpdCreator("SLAB2")(*raftReader, &other));
    ASSERT_NE(raftBack, nullptr);
    EXPECT_EQ(raftBack->GetKind(), 2);
    EXPECT_EQ(raftBack->GetExcludedMode(), 1);
    EXPECT_EQ(WrittenGpdText([&](GPD_FILE& f) { raftBack->Write(nullptr, &f); }), raftText);
}

// ---------------------------------------------------------------------------------------------
// Outline from the members

TEST_F(SlabTest, OutlineFollowsMembersRoundColumnsInEitherOrder)
{
    std::vector<CBeam*> bay = MakeBay();
    CSlab& slab = MakeSlab(1, bay, CSlab::SIDE_LEFT);
    EXPECT_EQ(VertexSet(slab), Points({{0.1, 0.1}, {3.9, 0.1}, {3.9, 2.9}, {0.1, 2.9}}));
    EXPECT_EQ(slab.GetVertexCount(), 4);
    // The same members listed the other way round with the other side.
    CSlab& reversed = MakeSlab(1, {bay[3], bay[2], bay[1], bay[0]}, CSlab::SIDE_RIGHT);
    EXPECT_EQ(VertexSet(reversed), VertexSet(slab));

    // A column 0.5 x 0.5 centred on the joint at (4, 3): the outline steps round its corner.
    MakeColumn(4, 3, 0.5, 0.5, 0.25, 0.25);
    window->Regenerate();
    slab.FollowParents();
    const auto points = VertexSet(slab);
    EXPECT_TRUE(points.count({3750, 2750})) << slab.GetVertexCount();
    EXPECT_FALSE(points.count({3900, 2900}));
}

TEST_F(SlabTest, ParentOrderSettlesAtTheFirstFollowing)
{
    // Each case on a bay of its own; `moved` beams are moved off their joints first. A beam
    // stores its lower-left end first: the left beam runs up from (0, 0), the top one from
    // (0, 3) to the right.
    struct Case {
        const char* name;
        std::vector<int> order;   // the bay's beams as the slab lists them
        std::vector<int> moved;
        bool reversed;            // the list is stored reversed, the side flipped
    };
    const Case cases[] = {
        {"listed along its first member", {0, 1, 2, 3}, {}, false},
        {"listed against its first member", {0, 3, 2, 1}, {}, true},
        // Reversed, the list meets at its first member: reversed once, then kept.
        {"the second member moved off its joints", {0, 1, 2, 3}, {1}, true},
        {"the first member moved off its joints", {0, 1, 2, 3}, {0}, true},
        // The list meets at its first member neither way round: it was reversed, and the
        // outline's vertices with it, at every following.
        {"the second and third members moved off their joints", {0, 1, 2, 3}, {1, 2}, false},
        {"the first and last members moved off their joints", {0, 1, 2, 3}, {0, 3}, false},
    };
    double x = 0.0;
    for (const Case& c : cases) {
        std::vector<CBeam*> bay = {&MakeBeam(x, 0, x + 4, 0), &MakeBeam(x + 4, 0, x + 4, 3),
                                   &MakeBeam(x + 4, 3, x, 3), &MakeBeam(x, 3, x, 0)};
        for (int i : c.moved) {
            bay[size_t(i)]->Move(0.5, 0.5, true);
            bay[size_t(i)]->Reconnect();
        }
        window->Regenerate();
        x += 10.0;
        std::vector<CBeam*> parents;
        std::vector<int32_t> ids;
        for (int i : c.order) {
            parents.push_back(bay[size_t(i)]);
            ids.push_back(bay[size_t(i)]->GetId());
        }
        CSlab& slab = MakeSlab(1, parents, CSlab::SIDE_LEFT);
        if (c.reversed) {
            std::reverse(ids.begin(), ids.end());
            EXPECT_EQ(slab.GetSide(), CSlab::SIDE_RIGHT) << c.name;
        } else {
            EXPECT_EQ(slab.GetSide(), CSlab::SIDE_LEFT) << c.name;
        }
        EXPECT_EQ(slab.GetParentIds(), ids) << c.name;
        ASSERT_GE(slab.GetVertexCount(), 4) << c.name;
        const std::vector<POINT2D> once = slab.GetVertexPoints();
        slab.FollowParents();
        EXPECT_EQ(slab.GetParentIds(), ids) << c.name << ": followed again";
        const std::vector<POINT2D> twice = slab.GetVertexPoints();
        ASSERT_EQ(twice.size(), once.size()) << c.name << ": followed again";
        for (size_t i = 0; i < once.size(); ++i)
            EXPECT_TRUE(once[i].x == twice[i].x && once[i].y == twice[i].y)
                << c.name << ": followed again, vertex " << i;
    }
}

TEST_F(SlabTest, WalkFindsTheBayAndSkipsBeamsOffTheSlabLevel)
{
    project.SetWorkingMode(CProject::MODE_FORMWORK);
    std::vector<CBeam*> bay = MakeBay();
    CSlab slab(window, 1);
    const POINT2D click{0.5, 1.2};
    CDrawObject* first = CSlabCommand::FindFirstMember(window, click, slab, OBJ_BEAM,
                                                       OBJ_STRUCT_SLAB_EDGE);
    ASSERT_EQ(first, bay[3]);
    // The click lies on the right of the beam as oriented (drawn downwards, stored upwards).
    const int side = CSlabCommand::ChooseSide(*first, click);
    EXPECT_EQ(side, CSlab::SIDE_RIGHT);
    std::vector<CDrawObject*> members;
    ASSERT_TRUE(CSlabCommand::WalkBoundary(*first, slab, side, &members));
    EXPECT_EQ(members.size(), 4u);
    // A beam whose bottom lies above the slab is passed over.
    bay[3]->SetElevation(1.0);
    bay[3]->SetHeight(0.5);
    EXPECT_EQ(CSlabCommand::FindFirstMember(window, click, slab, OBJ_BEAM, OBJ_STRUCT_SLAB_EDGE),
              bay[0]);
    // Walked from there the chain turns back at the joint of the beam left out and comes
    // round along the other faces: the top beam twice, the right one twice.
    ASSERT_TRUE(CSlabCommand::WalkBoundary(*bay[0], slab, CSlab::SIDE_LEFT, &members));
    EXPECT_EQ(members, (std::vector<CDrawObject*>{bay[0], bay[1], bay[2], bay[2], bay[1]}));
}

// The member a click starts from is looked for among the members near the click first: it is
// the one a walk measuring every member finds, for clicks inside a bay, on a beam, halfway
// between two beams (the first in set order wins), far from every beam and just beyond the
// reach looked at first.
TEST_F(SlabTest, FirstMemberNearTheClickMatchesTheWholeWalk)
{
    project.SetWorkingMode(CProject::MODE_FORMWORK);
    std::vector<CBeam*> bay = MakeBay();
    MakeBeam(20, 0, 20, 3);
    MakeBeam(40, 0, 40, 3);
    MakeBeam(60, 10, 70, 10).SetElevation(5.0);   // off the slab level
    window->Regenerate();
    CSlab slab(window, 1);
    auto wholeWalk = [&](const POINT2D& click) {
        CDrawObject* best = nullptr;
        double bestDistance = 1.7e200;
        for (CDrawObject* object : window->GetObjects()) {
            if (object->GetType() != OBJ_BEAM && object->GetType() != OBJ_STRUCT_SLAB_EDGE)
                continue;
            if (!CSlabCommand::HoldsSlabLevel(*object, slab))
                continue;
            const double d = object->DistanceTo(click.x, click.y, false);
            if (d < bestDistance) {
                bestDistance = d;
                best = object;
            }
        }
        return best;
    };
    const struct {
        const char* name;
        POINT2D click;
    } cases[] = {
        {"inside the bay", {0.5, 1.2}},
        {"on a beam", {2.0, 0.0}},
        {"halfway between two beams", {2.0, 1.5}},
        {"halfway between two far beams", {30.0, 1.5}},
        {"just within the reach of one beam", {27.9, 1.5}},
        {"beyond the reach of every beam", {10.0, -20.0}},
        {"under the beam off the level", {65.0, 10.0}},
        {"far out", {1e6, -1e6}},
    };
    for (const auto& c : cases) {
        CDrawObject* expected = wholeWalk(c.click);
        EXPECT_NE(expected, nullptr) << c.name;
        EXPECT_EQ(CSlabCommand::FindFirstMember(window, c.click, slab, OBJ_BEAM, OBJ_STRUCT_SLAB_EDGE),
                  expected)
            << c.name;
    }
}

TEST_F(SlabTest, MembersWalkedOnBothFacesLeaveNoSpike)
{
    // The chain of a bay whose left beam the walk passed over: the top and right beams are
    // walked there and back; the outline runs out along their faces and back.
    std::vector<CBeam*> bay = MakeBay();
    CSlab& slab = MakeSlab(1, {bay[0], bay[1], bay[2], bay[2], bay[1]}, CSlab::SIDE_LEFT);
    for (int i = 0; i < slab.GetVertexCount(); ++i) {
        const int n = slab.GetVertexCount();
        const POINT2D p{slab.X((i + n - 1) % n), slab.Y((i + n - 1) % n)};
        const POINT2D v{slab.X(i), slab.Y(i)};
        const POINT2D q{slab.X((i + 1) % n), slab.Y((i + 1) % n)};
        EXPECT_FALSE(PointOnSegment({p, v}, q) || PointOnSegment({v, q}, p)) << i;
    }
}

// ---------------------------------------------------------------------------------------------
// Ribs

TEST_F(SlabTest, RibLinesStepOutFromTheReferenceLine)
{
    CSlab slab(window, 1);
    slab.SetVertexXY(0, 0, 0);
    for (auto [x, y] : {std::pair{4.0, 0.0}, {4.0, 3.0}, {0.0, 3.0}})
        slab.AppendVertex(x, y, 0);
    // y = 1.5 as the reference line: a(0) x + b(1) y + c(-1.5).
    slab.SetReferenceLine(1, {0.0, 1.0, -1.5});
    SLAB_RIB_LIST list;
    GenerateRibLines(slab, 1, list, 0.6, 0.5, 0.1, 3, -1, false, true);
    // Faces of rib 1 at offsets -0.6 and -0.7 (y = 2.1, 2.2), rib 2 at -1.2, -1.3.
    auto at = [&](int32_t step) {
        std::vector<double> ys;
        for (const SLAB_RIB_LINE& l : list)
            if (l.step == step)
                ys.push_back(l.segment.start.y);
        return ys;
    };
    EXPECT_EQ(at(1).size(), 2u);
    EXPECT_NEAR(at(1)[0], 2.1, 1e-9);
    EXPECT_NEAR(at(1)[1], 2.2, 1e-9);
    EXPECT_NEAR(at(2)[0], 2.7, 1e-9);
    EXPECT_NEAR(at(-1)[0], 0.9, 1e-9);
    for (const SLAB_RIB_LINE& l : list)
        EXPECT_EQ(l.typical != 0, l.step == 3 || l.step == -1) << l.step;
    // A pitch of zero lays no rib and ends.
    GenerateRibLines(slab, 1, list, 0.6, 0.0, 0.0, 3, -1, false, true);
    EXPECT_TRUE(list.empty());
    // Neither does a width or gap that is not positive, also where the nudge or the other
    // size alone would make the pitch positive.
    const struct {
        double gap, width;
        bool nudge;
    } refused[] = {{0.0, 0.0, true}, {-0.5, 0.6, false}, {0.5, 0.0, true}, {0.3, -0.1, false}};
    for (const auto& r : refused) {
        GenerateRibLines(slab, 1, list, 0.6, r.gap, r.width, 3, -1, r.nudge, true);
        EXPECT_TRUE(list.empty()) << r.gap << " " << r.width;
    }
    // A reference line far outside the slab (y = -50) still lays ribs across all of it.
    slab.SetReferenceLine(1, {0.0, 1.0, 50.0});
    GenerateRibLines(slab, 1, list, 0.6, 0.5, 0.1, 3, -1, false, true);
    double lowest = 1e9, highest = -1e9;
    for (const SLAB_RIB_LINE& l : list) {
        lowest = std::min(lowest, l.segment.start.y);
        highest = std::max(highest, l.segment.start.y);
    }
    ASSERT_FALSE(list.empty());
    EXPECT_LT(lowest, 0.6);
    EXPECT_GT(highest, 2.4);
}

TEST_F(SlabTest, StripsCutSegmentsThroughAndAtTheirEnds)
{
    const LINE2D a{1.0, 0.0, -1.0};   // x = 1
    const LINE2D b{1.0, 0.0, -1.2};   // x = 1.2
    struct Case {
        SEGMENT2D segment;
        std::vector<SEGMENT2D> expected;
    };
    const Case cases[] = {
        {{{0, 0}, {3, 0}}, {{{0, 0}, {1, 0}}, {{1.2, 0}, {3, 0}}}},   // crosses: split
        {{{0, 0}, {1.1, 0}}, {{{0, 0}, {1, 0}}}},                      // ends inside: shortened
        {{{2, 0}, {3, 0}}, {{{2, 0}, {3, 0}}}},                        // misses: kept
    };
    for (const Case& c : cases) {
        SLAB_RIB_LIST list{{c.segment, 0, 0}};
        CSlab::CutSegmentsByStrip(a, b, list);
        ASSERT_EQ(list.size(), c.expected.size());
        // A piece may come out turned round: compare its ends along x.
        for (size_t i = 0; i < list.size(); ++i) {
            const SEGMENT2D& got = list[i].segment;
            EXPECT_NEAR(std::min(got.start.x, got.end.x), c.expected[i].start.x, 1e-9);
            EXPECT_NEAR(std::max(got.start.x, got.end.x), c.expected[i].end.x, 1e-9);
        }
    }
}

// Outlines are cut by each strip a piece meets, found by position: the pieces are those that
// cutting the whole list by every strip in turn makes (that walk grew with the cube of
// 1/size and froze the program on small ribs). A slanted reference line, pieces crossing many
// strips, ending inside one, lying along a face, and a point.
TEST_F(SlabTest, RibOutlinesCutByPositionMakeThePiecesOfTheStripByStripCut)
{
    CSlab slab(window, 1);
    slab.SetVertexXY(0, 0, 0);
    for (auto [x, y] : {std::pair{6.0, 0.0}, {6.0, 5.0}, {0.0, 5.0}})
        slab.AppendVertex(x, y, 0);
    const double s = std::sqrt(0.5);
    struct Case {
        const char* what;
        LINE2D reference;
        double d1, d2, w;
    } cases[] = {
        {"along x", {0.0, 1.0, -0.1}, 0.3, 0.2, 0.1},
        {"slanted", {s, s, -1.0}, 0.25, 0.07, 0.05},
        {"unnormalised, small sizes", {0.0, 2.0, -0.2}, 0.01, 0.01, 0.01},
    };
    const SLAB_RIB_LIST segments = {
        {{{0, 0}, {6, 0}}, 0, 0},     {{{6, 0}, {6, 5}}, 0, 0},   {{{6, 5}, {0, 5}}, 0, 0},
        {{{0, 5}, {0, 0}}, 0, 0},     {{{0.1, 0.2}, {5.9, 4.7}}, 1, 2},
        {{{1, 0.41}, {1, 0.45}}, 0, 0}, {{{0, 0.4}, {6, 0.4}}, 0, 0}, {{{2, 2}, {2, 2}}, 0, 0},
    };
    auto sorted = [](const SLAB_RIB_LIST& list) {
        std::multiset<std::tuple<long, long, long, long, int, int>> set;
        for (const SLAB_RIB_LINE& l : list) {
            POINT2D a = l.segment.start, b = l.segment.end;
            if (std::tie(b.x, b.y) < std::tie(a.x, a.y))
                std::swap(a, b);
            set.insert({std::lround(a.x * 1e9), std::lround(a.y * 1e9), std::lround(b.x * 1e9),
                        std::lround(b.y * 1e9), l.typical, l.step});
        }
        return set;
    };
    for (const Case& c : cases) {
        slab.SetReferenceLine(1, c.reference);
        SLAB_RIB_LIST byPosition = segments;
        slab.BuildRibOutlines(1, c.d1, c.d2, c.w, byPosition);
        // Every strip over the slab and beyond, each cutting the whole list in turn.
        SLAB_RIB_LIST oneByOne = segments;
        const double scale = std::hypot(c.reference.a, c.reference.b);
        for (const double sign : {1.0, -1.0})
            for (double offset = sign * c.d1; std::fabs(offset) < 12.0 * scale;
                 offset += sign * (c.w + c.d2)) {
                LINE2D first = c.reference, second = c.reference;
                first.c += offset;
                second.c += offset + sign * c.w;
                CSlab::CutSegmentsByStrip(first, second, oneByOne);
            }
        EXPECT_GT(byPosition.size(), segments.size()) << c.what;
        EXPECT_EQ(sorted(byPosition), sorted(oneByOne)) << c.what;
    }
}

TEST_F(SlabTest, RibbedSlabDrawsCutOutlineAndRibs)
{
    std::vector<CBeam*> bay = MakeBay();
    auto* slab = new CSlab(window, 1);
    slab->AssignNewId();
    slab->SetConstruction(CSlab::RIBBED);
    for (CBeam* beam : bay)
        slab->AddParent(*beam, true);
    slab->SetReferenceMember(1, 0);
    window->GetObjects().Add(slab);
    slab->FollowParents();
    // The reference line runs along the bottom beam's inner face (y = 0.1).
    EXPECT_NEAR(std::fabs(slab->GetReferenceLine(1).c), 0.1, 1e-9);
    EXPECT_FALSE(slab->GetRibLines(1).empty());
    EXPECT_GT(slab->GetDrawnSegments().size(), 4u);
    device.Clear();
    slab->Draw();
    EXPECT_GT(device.Count("DrawSolidLine"), int(slab->GetRibLines(1).size()));
    // The body (four sides, bottom, top) and six faces per rib bar.
    CFaceModel model;
    slab->AddSectionFaces(&model);
    ASSERT_EQ(model.GroupCount(), 1);
    EXPECT_GT(model.Groups()[0]->FaceCount(), 6 + 6);
}

// A stored file may hold rib sizes from before the piece cap was enforced: such a slab still
// opens and keeps its sizes, but lays out no ribs (which would take minutes on every update).
TEST_F(SlabTest, StoredRibSizesBeyondThePieceCapOpenAndDrawTheOutlineAlone)
{
    struct Case {
        const char* what;
        int32_t construction;
        double size;
        bool laidOut;
    };
    const Case cases[] = {
        {"waffle at 0.1 m", CSlab::WAFFLE, 0.1, true},
        // 0.0005 m waffle ribs in this bay make some 1e8 pieces.
        {"waffle at 0.0005 m", CSlab::WAFFLE, 0.0005, false},
        {"ribbed at 0.0005 m", CSlab::RIBBED, 0.0005, true},
        {"ribbed at 1e-6 m", CSlab::RIBBED, 1e-6, false},
    };
    std::vector<CBeam*> bay = MakeBay();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* slab = new CSlab(window, 1);
        slab->AssignNewId();
        slab->SetConstruction(c.construction);
        for (int i = 0; i < CSlab::RIB_SIZE_COUNT; ++i)
            slab->SetRibSize(CSlab::RibSize(i), i == CSlab::NERVURH || i == CSlab::CASETTEH ? 0.3 : c.size);
        for (CBeam* beam : bay)
            slab->AddParent(*beam, true);
        slab->SetReferenceMember(1, 0);
        slab->SetReferenceMember(2, 1);
        window->GetObjects().Add(slab);
        slab->FollowParents();
        const int32_t id = slab->GetId();

        CTempDir dir;
        ASSERT_TRUE(project.Save(dir.File("a.prj")));
        CProject opened(true, dir.File("a.prj"));
        ASSERT_GT(opened.GetStoryCount(), 0);
        CDrawWnd* copyWindow = opened.GetStory(0)->GetWindow();
        SetCurrentProject(&opened);
        copyWindow->Regenerate();
        auto* copy = dynamic_cast<CSlab*>(copyWindow->FindObjectById(id));
        ASSERT_NE(copy, nullptr);
        copy->FollowParents();
        EXPECT_EQ(copy->GetRibSize(CSlab::NERVURW), c.size);
        EXPECT_EQ(copy->GetRibSize(CSlab::CASETTEWA), c.size);
        EXPECT_EQ(copy->RibLayoutWithinCap(), c.laidOut);
        EXPECT_EQ(copy->GetRibLines(1).empty(), !c.laidOut);
        if (!c.laidOut) {
            // The outline alone: its four edges, uncut.
            EXPECT_EQ(copy->GetDrawnSegments().size(), 4u);
            EXPECT_TRUE(copy->GetRibLines(2).empty());
            CFaceModel model;
            copy->AddSectionFaces(&model);
            ASSERT_EQ(model.GroupCount(), 1);
            EXPECT_EQ(model.Groups()[0]->FaceCount(), 6);
        }
        SetCurrentProject(&project);
    }
}

// ---------------------------------------------------------------------------------------------
// Labels and 3D

TEST_F(SlabTest, BubbleAndRoomLabelTexts)
{
    CSlab slab(window, 1);
    slab.SetName("D12");
    slab.SetLiveLoad(-1);
    slab.DrawLabel(0, 0);
    auto texts = device.CallsOf("DrawText");
    ASSERT_EQ(texts.size(), 3u);   // name, d=, G=; Q= hidden
    EXPECT_EQ(texts[0].text, "D12");
    EXPECT_NEAR(texts[0].args[2], 0.125, 1e-12);
    EXPECT_EQ(texts[1].text, "d=12");
    EXPECT_NEAR(texts[1].args[2], 0.125, 1e-12);
    EXPECT_EQ(texts[2].text, "G=0");
    EXPECT_EQ(device.Count("DrawSolidCircle"), 1);
    device.Clear();
    slab.SetLiveLoad(0);
    slab.DrawLabel(0, 0);
    EXPECT_EQ(device.Count("DrawText"), 4);

    device.Clear();
    CSlab room(window, 0);
    room.DrawLabel(1, 2);
    texts = device.CallsOf("DrawText");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1].text, "0.00m\xC2\xB2");
    EXPECT_NEAR(texts[1].args[1], 2 + 0.2 + 0.05, 1e-12);
    EXPECT_NEAR(texts[2].args[1], 2 + 0.2 + 0.05 + 0.15 + 0.05, 1e-12);
    device.Clear();
    window->GetStructureDisplay().slabTexts = 0;
    room.DrawLabel(1, 2);
    EXPECT_EQ(device.Count("DrawText"), 0);
}

TEST_F(SlabTest, LeadersRefitAndRenderTopSitsAboveTheFloor)
{
    CSlab slab(window, 0);
    slab.SetVertexXY(0, 0, 0);
    for (auto [x, y] : {std::pair{4.0, 0.0}, {4.0, 3.0}, {0.0, 3.0}})
        slab.AppendVertex(x, y, 0);
    SLAB_CALC_AXIS axis;
    axis.SetLine({0.0, 1.0, -1.0});
    FitCalcAxisLeader(axis, slab);
    const SEGMENT2D leader = axis.GetLeader();
    EXPECT_POINT(leader.start, 0, 1);
    EXPECT_POINT(leader.end, 4, 1);
    SLAB_CALC_AXIS miss;
    miss.SetLine({0.0, 1.0, -9.0});
    FitCalcAxisLeader(miss, slab);
    EXPECT_POINT(miss.GetLeader().end, 0, 0);

    CRenderer scene(CRenderer::KIND_RAY_TRACE, "t");
    slab.AddRenderMesh(&scene);
    double top = -1;
    for (const auto& story : scene.Stories())
        for (const auto& group : story->groups)
            for (const auto& polygon : group->polygons)
                for (const POINT3D& p : polygon->vertices)
                    top = std::max(top, p.z);
    EXPECT_NEAR(top, 0.0002, 1e-12);
}

// ---------------------------------------------------------------------------------------------
// SHOLE

TEST_F(SlabTest, SholeDrawsAnOpeningOnItsSlabOnly)
{
    std::vector<CBeam*> bay = MakeBay();
    CSlab& slab = MakeSlab(1, bay, CSlab::SIDE_LEFT);
    project.SetWorkingMode(CProject::MODE_FORMWORK);
    slab.UpdateExtents();
    window->SetPickTolerance(0.05);
    CSholeCommand command(window, "SHOLE");
    command.Start();
    auto click = [&](double x, double y) {
        POINT2D p{x, y};
        command.OnPointGiven(&p);
    };
    click(9, 9);   // off any slab: nothing starts
    EXPECT_EQ(command.GetHole(), nullptr);
    click(1, 1);
    ASSERT_NE(command.GetHole(), nullptr);
    click(2, 1);
    click(9, 9);   // off the slab: ignored
    click(1, 1);   // closing after two corners: refused
    EXPECT_FALSE(command.IsDone());
    click(2, 2);
    click(1.0001, 1.0001);
    ASSERT_TRUE(command.IsDone());
    ASSERT_EQ(slab.GetChildCount(), 1);
    const CDrawObject* hole = slab.GetChild(0);
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(hole->GetType(), OBJ_SLAB_HOLE);
    EXPECT_EQ(hole->GetVertexCount(), 4);
    EXPECT_EQ(hole->GetParentId(0), slab.GetId());
    EXPECT_NEAR(slab.GetArea(), 3.8 * 2.8 - 0.5, 1e-3);
}
