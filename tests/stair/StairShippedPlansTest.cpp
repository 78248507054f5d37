// The plans of the shipped stair templates, plain, mirrored and placed at an offset and angle.
// Checked first by rules of the drawing itself: nothing is drawn inside a section break's band,
// the mirrored plan is the plain one mirrored and the placed plan the plain one moved and
// turned. Then against their stored texts, which catch any other change: every element listed,
// numbers compared as numbers. Setting TESSARO_WRITE_STAIR_PLANS writes the texts afresh (after
// a deliberate change of the plan, once the rules hold).
#include "stair/StairArea.h"
#include "stair/StairPlanTestSupport.h"
#include "stair/StairTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <tuple>

namespace {

const char* const kTemplates[] = {"DUZ.TWR", "L_SAHANLIKLI.TWR", "U_SAHANLIKLI.TWR", "BALANSLI.TWR",
                                  "EGRI.TWR"};

struct PLACEMENT {
    const char* name;
    bool mirrored;
    double angle, x, y;
};
const PLACEMENT kPlacements[] = {
    {"plain", false, 0, 0, 0},
    {"mirrored", true, 0, 0, 0},
    {"placed", false, 30, 1.5, -2},
};

std::string Number(double v)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.9g", std::fabs(v) < 1e-9 ? 0.0 : v);
    return buffer;
}

std::string TypeName(const LINETYPE* type)
{
    return type ? type->name : "CONTINUOUS";
}

std::string PlanText(const CStairDefinition& d)
{
    std::string out;
    for (const STAIR_PLAN_LINE& l : d.PlanLines())
        out += "LINE " + Number(l.x1) + " " + Number(l.y1) + " " + Number(l.x2) + " " + Number(l.y2) + " " +
               TypeName(l.lineType) + " " + std::to_string(l.colour) + "\n";
    for (const STAIR_PLAN_ARC& a : d.PlanArcs())
        out += "ARC " + Number(a.cx) + " " + Number(a.cy) + " " + Number(a.radius) + " " + Number(a.start) + " " +
               Number(a.end) + " " + TypeName(a.lineType) + " " + std::to_string(a.colour) + "\n";
    for (const STAIR_PLAN_CIRCLE& c : d.PlanCircles())
        out += "CIRCLE " + Number(c.cx) + " " + Number(c.cy) + " " + Number(c.radius) + " " + TypeName(c.lineType) +
               " " + std::to_string(c.colour) + "\n";
    for (const STAIR_PLAN_TEXT& t : d.PlanTexts())
        out += "TEXT " + Number(t.item.x) + " " + Number(t.item.y) + " " + Number(t.item.angle) + " " +
               Number(t.item.height) + " " + std::to_string(t.fixedAngle) + " " + t.text + "\n";
    return out;
}

std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// Words equal, or numbers within 1e-6 (relative beyond 1).
bool SameWord(const std::string& a, const std::string& b)
{
    if (a == b)
        return true;
    char* endA = nullptr;
    char* endB = nullptr;
    const double x = std::strtod(a.c_str(), &endA), y = std::strtod(b.c_str(), &endB);
    if (*endA || *endB || endA == a.c_str() || endB == b.c_str())
        return false;
    return std::fabs(x - y) <= 1e-6 * std::max(1.0, std::fabs(y));
}

std::string PlanFile(const std::string& name, const char* placement)
{
    return SourceDir() + "/tests/stair/plans/" + name.substr(0, name.find('.')) + "." + placement + ".txt";
}

// With squareCut, every section break runs square across the line of travel: a slanted cut
// keeps its slant's hand in a mirrored stair, so only a square one mirrors with the plan.
std::unique_ptr<CStairDefinition> ShippedPlan(const char* name, const PLACEMENT& p, bool squareCut = false)
{
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    auto d = std::make_unique<CStairDefinition>();
    d->ReadText(SourceDir() + "/data/STAIR/" + name);
    EXPECT_FALSE(d->HasReadError()) << name;
    if (squareCut)
        for (const auto& area : d->Areas())
            area->SetBreakValues(area->GetBreakRatio(), 0.0, area->GetBreakDelta(), area->GetBreakExtension(),
                                 area->DrawsBreakArrow());
    if (p.mirrored)
        d->ToggleMirror();
    d->SetPlacement(p.angle, p.x, p.y);
    d->Regenerate2D(true);
    return d;
}

constexpr double kDegrees = 0.017453292519943295;

// Strictly inside the quadrilateral, farther than a hair from each of its sides.
bool InsideBand(const POINT2D& p, const std::array<POINT2D, 4>& b)
{
    const POINT2D q[4] = {b[0], b[1], b[3], b[2]};
    bool inside = false;
    for (int i = 0, j = 3; i < 4; j = i++) {
        const POINT2D& a = q[i];
        const POINT2D& c = q[j];
        if ((a.y > p.y) != (c.y > p.y) && p.x < (c.x - a.x) * (p.y - a.y) / (c.y - a.y) + a.x)
            inside = !inside;
        const double dx = c.x - a.x, dy = c.y - a.y, length = std::hypot(dx, dy);
        const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (length * length), 0.0, 1.0);
        if (std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)) < 1e-6)
            return false;
    }
    return inside;
}

// Points along every line and arc of the plan.
std::vector<std::pair<std::string, POINT2D>> PlanSamples(const CStairDefinition& d)
{
    constexpr int kSamples = 400;
    std::vector<std::pair<std::string, POINT2D>> out;
    for (size_t i = 0; i < d.PlanLines().size(); ++i) {
        const STAIR_PLAN_LINE& l = d.PlanLines()[i];
        for (int k = 0; k <= kSamples; ++k) {
            const double t = double(k) / kSamples;
            out.push_back({"line " + std::to_string(i), {l.x1 + t * (l.x2 - l.x1), l.y1 + t * (l.y2 - l.y1)}});
        }
    }
    for (size_t i = 0; i < d.PlanArcs().size(); ++i) {
        const STAIR_PLAN_ARC& a = d.PlanArcs()[i];
        double end = a.end;
        while (end < a.start)
            end += 360.0;
        for (int k = 0; k <= kSamples; ++k) {
            const double angle = (a.start + (end - a.start) * k / kSamples) * kDegrees;
            out.push_back({"arc " + std::to_string(i) + " " + Number(a.start) + ".." + Number(a.end),
                           {a.cx + a.radius * std::cos(angle), a.cy + a.radius * std::sin(angle)}});
        }
    }
    return out;
}

// The lines and arcs as texts that do not depend on direction or order, after a move of the
// plan: (x, y) -> transform, arc angles turned by `turn` (or mirrored).
std::vector<std::string> CanonicalPlan(const CStairDefinition& d, bool mirror, double turn, double dx, double dy)
{
    const double c = std::cos(turn * kDegrees), s = std::sin(turn * kDegrees);
    const auto move = [&](double x, double y) {
        if (mirror)
            x = -x;
        x += dx;
        y += dy;
        return POINT2D{x * c - y * s, x * s + y * c};
    };
    const auto number = [](double v) {
        const double r = std::round(v * 1e5) / 1e5;
        return Number(r == 0.0 ? 0.0 : r);
    };
    const auto angle = [&](double a) {
        a = std::fmod(a, 360.0);
        if (a < 0.0)
            a += 360.0;
        if (std::round(a * 1e4) >= 360.0 * 1e4)
            a = 0.0;
        return number(a);
    };
    std::vector<std::string> out;
    for (const STAIR_PLAN_LINE& l : d.PlanLines()) {
        const POINT2D a = move(l.x1, l.y1), b = move(l.x2, l.y2);
        std::string p = number(a.x) + "," + number(a.y), q = number(b.x) + "," + number(b.y);
        if (q < p)
            std::swap(p, q);
        out.push_back("LINE " + p + " " + q + " " + TypeName(l.lineType) + " " + std::to_string(l.colour));
    }
    for (const STAIR_PLAN_ARC& a : d.PlanArcs()) {
        const POINT2D centre = move(a.cx, a.cy);
        const double from = mirror ? 180.0 - a.end : a.start, to = mirror ? 180.0 - a.start : a.end;
        out.push_back("ARC " + number(centre.x) + "," + number(centre.y) + " " + number(a.radius) + " " +
                      angle(from + turn) + " " + angle(to + turn) + " " + TypeName(a.lineType) + " " +
                      std::to_string(a.colour));
    }
    for (const STAIR_PLAN_CIRCLE& circle : d.PlanCircles()) {
        const POINT2D centre = move(circle.cx, circle.cy);
        out.push_back("CIRCLE " + number(centre.x) + "," + number(centre.y) + " " + number(circle.radius));
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

// Nothing of a plan lies in the band between the two lines of a section break, whether the
// stair is plain or mirrored: every line and arc is sampled against every band.
TEST(StairShippedPlansTest, NothingIsDrawnInsideASectionBreak)
{
    for (const char* name : kTemplates) {
        for (const PLACEMENT& p : {kPlacements[0], kPlacements[1]}) {
            const std::string label = std::string(name) + " " + p.name;
            const std::unique_ptr<CStairDefinition> d = ShippedPlan(name, p);
            int bands = 0;
            for (const auto& area : d->Areas()) {
                if (!area->BreakApplies())
                    continue;
                ++bands;
                const std::array<POINT2D, 4>& band = area->GetBreakPoints();
                int inside = 0;
                for (const auto& [what, point] : PlanSamples(*d))
                    if (InsideBand(point, band) && inside++ < 1)
                        ADD_FAILURE() << label << ", area " << area->GetName() << ": " << what << " at "
                                      << Number(point.x) << "," << Number(point.y) << " lies in the break";
            }
            EXPECT_GT(bands, 0) << label;
        }
    }
}

// Mirroring a stair mirrors its plan about the y axis (its section cut made square), and
// placing it moves and then turns the plain plan: element for element, whatever the order or
// direction they were drawn in.
TEST(StairShippedPlansTest, MirroredAndPlacedPlansAreThePlainPlanMoved)
{
    for (const char* name : kTemplates) {
        const std::vector<std::string> plain =
            CanonicalPlan(*ShippedPlan(name, kPlacements[0], true), false, 0, 0, 0);
        const std::vector<std::string> mirrored =
            CanonicalPlan(*ShippedPlan(name, kPlacements[1], true), true, 0, 0, 0);
        const PLACEMENT& placed = kPlacements[2];
        const std::vector<std::string> moved =
            CanonicalPlan(*ShippedPlan(name, kPlacements[0]), false, placed.angle, placed.x, placed.y);
        const std::vector<std::string> turned = CanonicalPlan(*ShippedPlan(name, placed), false, 0, 0, 0);
        for (const auto& [label, expected, got] :
             {std::tuple{"mirrored", &plain, &mirrored}, std::tuple{"placed", &moved, &turned}}) {
            std::vector<std::string> missing, extra;
            std::set_difference(expected->begin(), expected->end(), got->begin(), got->end(),
                                std::back_inserter(missing));
            std::set_difference(got->begin(), got->end(), expected->begin(), expected->end(),
                                std::back_inserter(extra));
            EXPECT_TRUE(missing.empty() && extra.empty())
                << name << " " << label << ": " << missing.size() << " missing, first "
                << (missing.empty() ? "" : missing.front()) << "; " << extra.size() << " extra, first "
                << (extra.empty() ? "" : extra.front());
        }
    }
}

TEST(StairShippedPlansTest, EveryTemplateDrawsItsStoredPlan)
{
    const bool write = std::getenv("TESSARO_WRITE_STAIR_PLANS") != nullptr;
    for (const char* name : kTemplates) {
        for (const PLACEMENT& p : kPlacements) {
            const std::string label = std::string(name) + " " + p.name;
            CScriptedModalDriver driver;
            CModalDriverScope scope(driver);
            CStairDefinition d;
            d.ReadText(SourceDir() + "/data/STAIR/" + name);
            ASSERT_FALSE(d.HasReadError()) << label;
            if (p.mirrored)
                d.ToggleMirror();
            d.SetPlacement(p.angle, p.x, p.y);
            d.Regenerate2D(true);
            EXPECT_TRUE(driver.Boxes().empty()) << label;
            EXPECT_FALSE(d.PlanLines().empty()) << label;
            EXPECT_FALSE(d.PlanTexts().empty()) << label << ": step numbers";
            BOX2D box;
            d.GetPlanExtents(box);
            EXPECT_TRUE(std::isfinite(box.xmin) && std::isfinite(box.ymax) && box.xmax - box.xmin < 100) << label;

            const std::string text = PlanText(d);
            const std::string path = PlanFile(name, p.name);
            if (write) {
                std::ofstream(path) << text;
                continue;
            }
            std::ifstream in(path);
            ASSERT_TRUE(in) << path;
            std::istringstream got(text);
            std::string expectedLine, gotLine;
            int row = 0;
            while (std::getline(in, expectedLine)) {
                ++row;
                ASSERT_TRUE(std::getline(got, gotLine)) << label << ": the plan ends before row " << row;
                const std::vector<std::string> e = Words(expectedLine), g = Words(gotLine);
                bool same = e.size() == g.size();
                for (size_t i = 0; same && i < e.size(); ++i)
                    same = SameWord(g[i], e[i]);
                ASSERT_TRUE(same) << label << " row " << row << ":\n  expected " << expectedLine << "\n  got      "
                                  << gotLine;
            }
            EXPECT_FALSE(std::getline(got, gotLine)) << label << ": more rows than stored: " << gotLine;
        }
    }
}
