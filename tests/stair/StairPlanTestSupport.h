#pragma once
// Helpers of the stair plan tests: plan lines as sorted, rounded texts, so that a table of
// expected pieces reads like the drawing.

#include "stair/StairDefinition.h"
#include "stair/StairPlanElements.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

// "x1,y1-x2,y2" with the numbers rounded to 1e-6 (and -0 written as 0).
inline std::string PlanPointText(double x, double y)
{
    auto number = [](double v) {
        double r = std::round(v * 1e6) / 1e6;
        if (r == 0.0)
            r = 0.0;
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.6g", r);
        return std::string(buffer);
    };
    return number(x) + "," + number(y);
}

inline std::string PlanLineText(const STAIR_PLAN_LINE& line)
{
    return PlanPointText(line.x1, line.y1) + "-" + PlanPointText(line.x2, line.y2);
}

// The lines added since `from`, as texts in sorted order.
inline std::vector<std::string> PlanLineTexts(const CStairDefinition& definition, size_t from = 0)
{
    std::vector<std::string> texts;
    const auto& lines = definition.PlanLines();
    for (size_t i = from; i < lines.size(); ++i)
        texts.push_back(PlanLineText(lines[i]));
    std::sort(texts.begin(), texts.end());
    return texts;
}

inline std::vector<std::string> Sorted(std::vector<std::string> texts)
{
    std::sort(texts.begin(), texts.end());
    return texts;
}

// One flight of a stack of straight flights, each 1 wide and 4.5 long, the k-th from
// y = 4.5 k: its own left and right (INSIDE) contours and line of travel up the middle.
struct STACKED_FLIGHT {
    bool hasBreak = false;
    int riserCount = 10;
    bool topTread = false;
    std::string previous;   // "" or a name; F1, F2, ... name the flights
    std::string next;
};

inline std::string StackedFlightsTemplate(const std::vector<STACKED_FLIGHT>& flights)
{
    std::string t = "TREADWRIGHT\n1\n@VARIABLE\nNAME=H\nDEFINITION=Story height\nDEFAULT=3\n";
    auto number = [](double v) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", v);
        return std::string(buffer);
    };
    for (size_t k = 0; k < flights.size(); ++k) {
        const std::string id = std::to_string(k + 1);
        const double y0 = 4.5 * double(k), y1 = y0 + 4.5;
        t += "@PRIMARY_NODE\nNAME=L" + id + "A\nX=0\nY=" + number(y0) + "\n";
        t += "@PRIMARY_NODE\nNAME=L" + id + "B\nX=0\nY=" + number(y1) + "\n";
        t += "@PRIMARY_NODE\nNAME=R" + id + "A\nX=1\nY=" + number(y0) + "\n";
        t += "@PRIMARY_NODE\nNAME=R" + id + "B\nX=1\nY=" + number(y1) + "\n";
        t += "@SECONDARY_NODE\nNAME=S" + id + "A\nMETHOD=FREE | 0.5 | " + number(y0) + "\nDX=0\nDY=0\n";
        t += "@SECONDARY_NODE\nNAME=S" + id + "B\nMETHOD=FREE | 0.5 | " + number(y1) + "\nDX=0\nDY=0\n";
    }
    for (size_t k = 0; k < flights.size(); ++k) {
        const std::string id = std::to_string(k + 1);
        t += "@CONTOUR\nNAME=LEFT" + id + "\nDRAW=1\nBREAK=2\nINSIDE=1\nLINECOUNT=1\nLINE=L" + id + "A,L" + id +
             "B | LINEAR\n";
        t += "@CONTOUR\nNAME=RIGHT" + id + "\nDRAW=1\nBREAK=2\nINSIDE=1\nLINECOUNT=1\nLINE=R" + id + "A,R" + id +
             "B | LINEAR\n";
        t += "@LOT\nNAME=WALK" + id + "\nLINECOUNT=1\nLINE=S" + id + "A,S" + id + "B | LINEAR\nBEGIN=1 | 0.1\nEND=1 | 0.15\n";
    }
    for (size_t k = 0; k < flights.size(); ++k) {
        const STACKED_FLIGHT& f = flights[k];
        const std::string id = std::to_string(k + 1);
        t += "@AREA\nNAME=F" + id + "\nTYPE=STAIR_AREA\nCONTOURS=LEFT" + id + ",RIGHT" + id + "\nLOTS=WALK" + id + "\n";
        t += std::string("HASBREAK=") + (f.hasBreak ? "1" : "0") + "\n";
        t += "BREAK_RATIO=0.5\nBREAK_ANGLE=0\nBREAK_DELTA=0.1\nBREAK_EXTENSION=0.2\nBREAK_DRAW_ARROW=0\n";
        t += std::string("TOPTREAD=") + (f.topTread ? "1" : "0") + " | 1\n";
        t += "FIRST_RISER_OPT=0 | 1\nLAST_RISER_OPT=0 | 1\nDRAW_FIRST_RISER=1\nDRAW_LAST_RISER=1\nTOTALRISE=H\n";
        t += "ELEVATION=0\nRISERCOUNT=" + std::to_string(f.riserCount) + "\nRISE=0\nTREAD=0\n";
        t += "SKEWBEGIN=0\nSKEWEND=0\nSKEWMETHOD=LINEAR\nMINTREAD=0\nRAILINGS=\n";
        t += "PREV=" + f.previous + "\nNEXT=" + f.next + "\n";
        t += "RT_ANGLE=LOCAL | 0\nRT_OFFSET=0|0\nRT_LOC=LOT\nRT_FONT=\"Arial\" | 0.2 | 0 | 0 | 0 | 0\nTHICKNESS=0.15\n";
    }
    return t;
}
