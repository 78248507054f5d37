// The 3D generator and the construction methods: faces per method and step count, the finish
// boxes of treads and risers, landings, the walking surfaces the railings stand on, and the
// invariants every shipped template keeps under every method.
#include "stair/StairArea.h"
#include "stair/StairGenerator3D.h"
#include "stair/StairTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

struct FACE_COUNTS {
    int separators = 0;
    int faces = 0;
};

FACE_COUNTS CountFaces(CStairDefinition& d)
{
    FACE_COUNTS counts;
    for (const STAIR_FACE& face : d.Faces())
        (face.vertices.empty() ? counts.separators : counts.faces)++;
    return counts;
}

std::unique_ptr<CStairDefinition> StraightFlight(int method, double d1, double d2, double d3)
{
    READ_TEMPLATE t = ReadTemplateText(kStraightFlightTemplate);
    t.definition->SetConstructionMethod(method);
    t.definition->SetD(0, d1);
    t.definition->SetD(1, d2);
    t.definition->SetD(2, d3);
    t.definition->SetTexture(0, "BODY");
    t.definition->SetTexture(1, "FINISH");
    return std::move(t.definition);
}

double LowestZ(const STAIR_FACE& face)
{
    double z = std::numeric_limits<double>::max();
    for (const POINT3D& p : face.vertices)
        z = std::min(z, p.z);
    return z;
}

double PlaneZ(const STAIR_OUTLINE& outline, const POINT2D& p)
{
    if (outline.landing || std::fabs(outline.plane.c) < 1e-12)
        return outline.z;
    return -(outline.plane.a * p.x + outline.plane.b * p.y + outline.plane.d) / outline.plane.c;
}

} // namespace

// The straight flight has 15 steps without a top tread and a landing of 10 edges (its spline
// side sampled) whose edge against the flight is shared.
TEST(StairGenerator3DTest, FacesPerConstructionMethod)
{
    constexpr int n = 15;
    constexpr int landing = 10 + 2;
    struct CASE {
        const char* name;
        int method;
        double d1, d2, d3;
        int faces;
        int separators;
        int pickFaces;
    };
    const CASE cases[] = {
        // waist slab (group, n x riser, top, underside, 2 sides, 2 ends, wedge of 5), n riser
        // boxes of 6 and n tread boxes of 4 sides + 2.
        {"waist slab", 0, 0.02, 0.02, 0.02, 1 * 0 + 5 * n + 2 + 5 + 6 * n + 6 * n + landing, 2 + n + n, 0},
        {"waist slab without finishes", 0, 0.02, 0.0, 0.0, 5 * n + 2 + 5 + landing, 2, 0},
        {"folded slab: n blocks of 6", 1, 0.02, 0.02, 0.02, 6 * n + 6 * n + 6 * n + landing, 3 * n, 0},
        // stringers: 2 sides x (2 long, 2 ends, bottom, top) per step; treads between two
        // separators; 9 free landing edges with a band of 6.
        {"separate treads on stringers", 2, 0.02, 0.02, 0.02, 12 * n + 6 * n + landing + 9 * 6, 2 * n,
         4 * n + 9 * 2},
        // without treads no stringers either, only the walking surfaces.
        {"separate treads without treads", 2, 0.0, 0.0, 0.0, landing + 9 * 6, 0, 9 * 2},
        // one group: underside and top per step, 2 sides, 2 ends; D2 and D3 make nothing.
        {"inclined slab", 3, 0.02, 0.02, 0.02, 4 * n + 2 + landing, 1, 0},
    };
    for (const CASE& c : cases) {
        auto d = StraightFlight(c.method, c.d1, c.d2, c.d3);
        ASSERT_EQ(d->Areas()[0]->GetRiserCount(), n);
        d->Regenerate3D(true);
        const FACE_COUNTS counts = CountFaces(*d);
        EXPECT_EQ(counts.faces, c.faces) << c.name;
        EXPECT_EQ(counts.separators, c.separators) << c.name;
        EXPECT_EQ(int(d->PickFaces().size()), c.pickFaces) << c.name;
        // One walking surface per step and one for the landing, whatever the method.
        EXPECT_EQ(d->Outlines().size(), size_t(n + 1)) << c.name;
    }
}

TEST(StairGenerator3DTest, WaistSlabWedgeOnlyWithoutTopTread)
{
    for (const bool topTread : {false, true}) {
        auto d = StraightFlight(0, 0.0, 0.0, 0.0);
        d->Areas()[0]->SetOptions(topTread, false, false);
        d->Regenerate3D(true);
        const int n = d->Areas()[0]->GetRiserCount();
        EXPECT_EQ(CountFaces(*d).faces, 5 * n + 2 + (topTread ? 0 : 5) + 12) << topTread;
    }
}

TEST(StairGenerator3DTest, StringersFollowTheSwitchesOfATwoContourFlight)
{
    auto d = StraightFlight(2, 0.0, 0.0, 0.02);
    d->Areas()[0]->SetStringerSwitch(1, false);
    d->Areas()[1]->SetStringerSwitch(0, false);
    d->Regenerate3D(true);
    const int n = d->Areas()[0]->GetRiserCount();
    EXPECT_EQ(CountFaces(*d).faces, 6 * n + 6 * n + 12);
    for (const STAIR_PICK_FACE& pick : d->PickFaces())
        EXPECT_EQ(pick.contour, 0);
    // The first stringer shows its start face: the flight has no previous area.
    const STAIR_FACE& face = d->Faces()[d->PickFaces()[0].face];
    EXPECT_EQ(face.colour, 5);
}

TEST(StairGenerator3DTest, StairElevationRaisesEveryFace)
{
    auto flat = StraightFlight(0, 0.02, 0.02, 0.02);
    flat->Regenerate3D(true);
    struct CASE {
        double elevation;
        double shift;
    };
    // Below 1e-7 the elevation is left out.
    for (const CASE c : {CASE{0.5, 0.5}, CASE{1e-8, 0.0}}) {
        auto raised = StraightFlight(0, 0.02, 0.02, 0.02);
        raised->SetElevation(c.elevation);
        raised->Regenerate3D(true);
        ASSERT_EQ(raised->Faces().size(), flat->Faces().size());
        for (size_t i = 0; i < flat->Faces().size(); ++i)
            for (size_t j = 0; j < flat->Faces()[i].vertices.size(); ++j)
                ASSERT_EQ(raised->Faces()[i].vertices[j].z, flat->Faces()[i].vertices[j].z + c.shift)
                    << c.elevation << " face " << i;
        // The walking surfaces keep their heights.
        EXPECT_EQ(raised->Outlines().back().z, flat->Outlines().back().z);
    }
}

TEST(StairGenerator3DTest, LandingTopTakesTheFinishTextureUnderAFinish)
{
    struct CASE {
        double d3;
        const char* topTexture;
    };
    for (const CASE c : {CASE{0.0, "BODY"}, CASE{0.02, "FINISH"}}) {
        auto d = StraightFlight(0, 0.0, 0.0, c.d3);
        d->Regenerate3D(true);
        const CStairArea& landing = *d->Areas()[1];
        const double elevation = landing.GetElevation();
        // The landing's faces come last: 10 sides, the top, the bottom.
        const std::vector<STAIR_FACE>& faces = d->Faces();
        const STAIR_FACE& top = faces[faces.size() - 2];
        EXPECT_EQ(top.material, c.topTexture) << c.d3;
        EXPECT_NEAR(top.vertices[0].z, elevation + c.d3, 1e-12) << c.d3;
        EXPECT_NEAR(d->Outlines().back().z, elevation, 1e-12) << c.d3;
        EXPECT_EQ(d->Outlines().back().landing, 1);
    }
}

// The first riser finish of a flight on the floor reaches down to it; after another area it
// stands on the tread finish like the others.
TEST(StairGenerator3DTest, FirstRiserFinishStartsAtTheFloorWithoutAPreviousArea)
{
    for (const bool withPrevious : {false, true}) {
        READ_TEMPLATE t = ReadTemplateText(withPrevious
                                               ? std::string(kStraightFlightTemplate)
                                                     .replace(std::string(kStraightFlightTemplate)
                                                                  .find("PREV=\nNEXT=TOPLANDING"),
                                                              5, "PREV=TOPLANDING")
                                               : std::string(kStraightFlightTemplate));
        CStairDefinition& d = *t.definition;
        d.SetConstructionMethod(0);
        d.SetD(0, 0.02);
        d.SetD(1, 0.02);
        d.SetD(2, 0.03);
        d.SetTexture(1, "FINISH");
        d.Regenerate3D(true);
        const CStairArea& flight = *d.Areas()[0];
        const double h = flight.GetRise();
        const int n = flight.GetRiserCount();
        // The riser boxes follow the waist slab's 5n + 2 + 6 faces and its one separator.
        const size_t first = 1 + 5 * size_t(n) + 2 + 6 + 1;
        const STAIR_FACE& riser0 = d.Faces()[first + 1];
        const STAIR_FACE& riser1 = d.Faces()[first + 1 + 7];
        EXPECT_NEAR(LowestZ(riser0), withPrevious ? 0.03 : 0.0, 1e-12) << withPrevious;
        EXPECT_NEAR(riser0.vertices[3].z - riser0.vertices[0].z, withPrevious ? h - 0.03 : h, 1e-12);
        EXPECT_NEAR(LowestZ(riser1), h + 0.03, 1e-12);
        EXPECT_EQ(riser0.material, "FINISH");
    }
}

// Every shipped template under every method: finite faces, and the last walking surface of
// each flight reaching its elevation plus its total rise.
TEST(StairGenerator3DTest, ShippedTemplatesKeepTheInvariantsUnderEveryMethod)
{
    for (const char* name : {"DUZ.TWR", "L_SAHANLIKLI.TWR", "U_SAHANLIKLI.TWR", "BALANSLI.TWR", "EGRI.TWR"}) {
        for (int method = 0; method < 4; ++method) {
            CScriptedModalDriver driver;
            CModalDriverScope scope(driver);
            CStairDefinition d;
            d.ReadText(SourceDir() + "/data/STAIR/" + name);
            ASSERT_FALSE(d.HasReadError()) << name;
            d.SetConstructionMethod(method);
            d.Regenerate3D(true);
            EXPECT_FALSE(d.Faces().empty()) << name << " " << method;
            for (const STAIR_FACE& face : d.Faces())
                for (const POINT3D& p : face.vertices)
                    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))
                        << name << " " << method;
            for (const auto& area : d.Areas()) {
                if (area->IsLanding())
                    continue;
                double top = -1e300;
                for (const STAIR_OUTLINE& outline : d.Outlines())
                    if (outline.area == area->GetIndex())
                        for (const POINT2D& p : outline.outline)
                            top = std::max(top, PlaneZ(outline, p));
                EXPECT_NEAR(top, area->GetElevation() + area->GetTotalRise(), 1e-6)
                    << name << " " << method << " " << area->GetName();
            }
            EXPECT_TRUE(driver.Boxes().empty()) << name;
        }
    }
}

TEST(StairGenerator3DTest, TreadCornersAreContourBendsBetweenTheRiserEnds)
{
    // An L of two pieces bending at (1, 1), and a straight run split at (3, 0).
    const std::vector<SEGMENT2D> contour = {SEGMENT2D{{0, 1}, {1, 1}}, SEGMENT2D{{1, 1}, {1, 2}},
                                            SEGMENT2D{{2, 0}, {3, 0}}, SEGMENT2D{{3, 0}, {4, 0}}};
    struct CASE {
        const char* name;
        POINT2D a, b;
        bool corner;
        POINT2D at;
    };
    const CASE cases[] = {
        {"around the bend", {0.5, 1}, {1, 1.5}, true, {1, 1}},
        {"along one piece", {0.2, 1}, {0.8, 1}, false, {}},
        // Two pieces in one line share an end but do not bend there.
        {"across a joint without a bend", {2.5, 0}, {3.5, 0}, false, {}},
        {"a point on no contour", {5, 5}, {1, 1.5}, false, {}},
    };
    for (const CASE& c : cases) {
        // The same pair on both sides of the tread.
        const STAIR_TREAD_CORNERS corners = FindTreadCorners(contour, c.a, c.a, c.b, c.b);
        EXPECT_EQ(corners.hasInner, c.corner) << c.name;
        EXPECT_EQ(corners.hasOuter, c.corner) << c.name;
        if (c.corner) {
            EXPECT_NEAR(corners.inner.x, c.at.x, 1e-12) << c.name;
            EXPECT_NEAR(corners.inner.y, c.at.y, 1e-12) << c.name;
        }
    }
}

// A landing whose every edge another area's contour holds is free nowhere: no stringers.
TEST(StairGenerator3DTest, LandingWithEveryEdgeSharedGetsNoStringers)
{
    std::string text = kStraightFlightTemplate;
    const size_t at = text.find("@AREA\nNAME=TOPLANDING");
    std::string twin = text.substr(at);
    twin.replace(twin.find("NAME=TOPLANDING"), 15, "NAME=TWIN");
    text += twin;
    READ_TEMPLATE t = ReadTemplateText(text);
    ASSERT_FALSE(t.definition->HasReadError());
    CStairDefinition& d = *t.definition;
    d.SetConstructionMethod(2);
    d.SetD(2, 0.0);
    d.Regenerate3D(true);
    // Two landings of 10 sides, a top and a bottom; the flight makes only its outlines.
    EXPECT_EQ(CountFaces(d).faces, 2 * 12);
    EXPECT_TRUE(d.PickFaces().empty());
}

// The stringers' end faces show their edges only where the flight starts or ends free: this
// flight starts on the floor and runs on into its landing.
TEST(StairGenerator3DTest, StringerEndsShowOnlyAtFreeEndsOfTheFlight)
{
    auto d = StraightFlight(2, 0.0, 0.0, 0.02);
    d->Regenerate3D(true);
    const int n = d->Areas()[0]->GetRiserCount();
    const std::vector<STAIR_PICK_FACE>& picks = d->PickFaces();
    ASSERT_EQ(picks.size(), size_t(4 * n + 18));
    // Per step and side: the near and the far side (picked), the end at riser line i, the end
    // at riser line i + 1, the bottom and the top.
    const auto endFaces = [&](int step, int side) {
        const size_t far = picks[size_t(4 * step + 2 * side + 1)].face;
        return std::pair{d->Faces()[far + 1].edges, d->Faces()[far + 2].edges};
    };
    const std::vector<uint8_t> shown(4, 1), hidden(4, 0);
    for (int side = 0; side < 2; ++side) {
        EXPECT_EQ(endFaces(0, side).first, shown) << side;
        EXPECT_EQ(endFaces(0, side).second, hidden) << side;
        EXPECT_EQ(endFaces(n / 2, side).first, hidden) << side;
        EXPECT_EQ(endFaces(n - 1, side).second, hidden) << side;
    }
}
