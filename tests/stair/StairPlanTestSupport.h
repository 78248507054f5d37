#pragma once
// Helpers of the stair plan tests: plan lines as sorted, rounded texts, so that a table of
// expected pieces reads like the drawing.

#include "stair/StairDefinition.h"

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
