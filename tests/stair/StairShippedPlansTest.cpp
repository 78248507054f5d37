// The plans of the shipped stair templates, plain, mirrored and placed at an offset and angle,
// against their stored texts: every element listed, numbers compared as numbers. Setting
// TESSARO_WRITE_STAIR_PLANS writes the texts afresh (after a deliberate change of the plan).
#include "stair/StairPlanTestSupport.h"
#include "stair/StairTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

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

} // namespace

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
