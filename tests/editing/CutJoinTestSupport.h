#pragma once
// The TRIM, EXTEND, BREAK, FILLET and CHAMFER tests: drafting objects added beside the every-kind
// plan (above y = 10, where the plan has nothing), and the lines, arcs and circles made since
// described as sorted texts ("L x0 y0 x1 y1", "A cx cy r a0 a1", "C cx cy r", with colour and
// line type) for tables of expected results.

#include "EditingTestSupport.h"

#include "drafting/Arc.h"
#include "drafting/Circle.h"
#include "drafting/Line.h"
#include "drafting/ObjectCreation.h"
#include "drafting/PrimitiveObjects.h"
#include "model/TypeCodes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

class CutJoinTest : public EditingTest {
protected:
    CutJoinTest()
    {
        for (CDrawObject* o : window->GetObjects())
            planIds.insert(o->GetId());
    }

    int32_t AddLine(double x0, double y0, double x1, double y1, int32_t colour = 1,
                    const char* lineType = "CONTINUOUS")
    {
        return CreateLineObject(window, colour, lineType, {x0, y0}, {x1, y1})->GetId();
    }
    int32_t AddArc(double cx, double cy, double r, double a0, double a1, int32_t colour = 1,
                   const char* lineType = "CONTINUOUS")
    {
        return CreateArcObject(window, colour, lineType, {cx, cy}, r, a0, a1)->GetId();
    }
    int32_t AddCircle(double cx, double cy, double r, int32_t colour = 1, const char* lineType = "CONTINUOUS")
    {
        return CreateCircleObject(window, colour, lineType, {cx, cy}, r)->GetId();
    }
    // Snapshot after the objects of a case were added.
    void Mark() { before = TakePlanSnapshot(*window); }

    static std::string Num(double v)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.3f", std::fabs(v) < 5e-4 ? 0.0 : v);
        return text;
    }
    static std::string Describe(const CDrawObject& o, bool looks)
    {
        std::string s;
        if (o.GetType() == OBJ_LINE) {
            s = "L " + Num(o.X(0)) + " " + Num(o.Y(0)) + " " + Num(o.X(1)) + " " + Num(o.Y(1));
        } else if (o.GetType() == OBJ_ARC) {
            const auto& a = static_cast<const CArc&>(o);
            // The start in [0, 360), the end that far on as the arc sweeps.
            double a0 = std::fmod(a.GetStartAngle(), 360.0);
            if (a0 < 0)
                a0 += 360.0;
            double sweep = std::fmod(a.GetEndAngle() - a.GetStartAngle(), 360.0);
            if (sweep <= 1e-9)
                sweep += 360.0;
            const double a1 = a0 + sweep;
            s = "A " + Num(a.GetCentre().x) + " " + Num(a.GetCentre().y) + " " + Num(a.GetRadius()) + " " +
                Num(a0) + " " + Num(a1);
        } else if (o.GetType() == OBJ_CIRCLE) {
            const auto& c = static_cast<const CCircle&>(o);
            s = "C " + Num(c.X(0)) + " " + Num(c.Y(0)) + " " + Num(c.GetRadius());
        }
        if (looks)
            s += " #" + std::to_string(o.GetColour()) + " " +
                 LineTypeName(static_cast<const CPrimitiveObject&>(o).GetLineType());
        return s;
    }
    // The lines, arcs and circles beside the plan, sorted.
    std::vector<std::string> Drafts(bool looks = false) const
    {
        std::vector<std::string> out;
        for (CDrawObject* o : window->GetObjects())
            if (!planIds.count(o->GetId()) &&
                (o->GetType() == OBJ_LINE || o->GetType() == OBJ_ARC || o->GetType() == OBJ_CIRCLE))
                out.push_back(Describe(*o, looks));
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::vector<std::string> Sorted(std::vector<std::string> v)
    {
        std::sort(v.begin(), v.end());
        return v;
    }
    // Removes what the last case left beside the plan (no undo record).
    void ClearDrafts()
    {
        std::vector<CDrawObject*> doomed;
        for (CDrawObject* o : window->GetObjects())
            if (!planIds.count(o->GetId()))
                doomed.push_back(o);
        for (CDrawObject* o : doomed) {
            o->Deselect(false);
            o->Disconnect();
            window->GetObjects().Remove(o);
            delete o;
        }
        window->RemoveFreeNodes();
        window->RebuildSelection();
    }
    CDrawObject* Newest() const
    {
        CDrawObject* newest = nullptr;
        for (CDrawObject* o : window->GetObjects())
            if (!newest || o->GetId() > newest->GetId())
                newest = o;
        return newest;
    }

    std::set<int32_t> planIds;
    PLAN_SNAPSHOT before;
};
