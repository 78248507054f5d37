#pragma once
// Small section fixtures: a section line with the default settings, box solids added to a
// face model as objects add them, and the visible result of a run as a sorted line set.

#include "model/DrawObject.h"
#include "model/Project.h"
#include "model/RawBlock.h"
#include "render/FaceModel.h"
#include "render/SectionJob.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace section_test {

// Cut colour 1, visible 235, far 8 from 10 m on, every kind and hatch on.
inline SECTION_LINE MakeLine(std::vector<POINT2D> points, double angle = 0.0, int32_t keepLeft = 1)
{
    SECTION_LINE line;
    line.points = std::move(points);
    line.settings.fill(0);
    CRawRecord r(line.settings.data(), line.settings.size());
    for (size_t offset : {SectionSwitch::Walls, SectionSwitch::Columns, SectionSwitch::Beams,
                          SectionSwitch::ArchitecturalSlabs, SectionSwitch::Slabs,
                          SectionSwitch::RaftSlabs, SectionSwitch::Foundations,
                          SectionSwitch::Roofs,
                          SectionSwitch::AllStories, SectionSwitch::LibraryObjects})
        r.SetByte(offset, 1);
    r.SetText(SectionField::Name, SectionField::NameField, "A");
    r.SetInt(SectionField::CutColour, 1);
    r.SetInt(SectionField::VisibleColour, 235);
    r.SetInt(SectionField::FarColour, 8);
    r.SetDouble(SectionField::FarDistance, 10.0);
    r.SetInt(SectionField::DirectionFlag, keepLeft);
    r.SetDouble(SectionField::SectionAngle, angle);
    const char* patterns[3] = {"BK1.STY", "DK1.STY", "CK1.STY"};
    for (int k = 0; k < 3; ++k) {
        r.SetByte(SectionField::HatchOn[k], 1);
        r.SetText(SectionField::PatternFile[k], SectionField::PatternFileField, patterns[k]);
        r.SetInt(SectionField::HatchColour[k], 235);
        r.SetByte(SectionField::HatchStyle[k], 23);
        r.SetInt(SectionField::BitmapPattern[k], k == 0 ? 25050 : 25000);
    }
    return line;
}

// A vertical prism over a plan outline as a wall or column adds it: its own group, a side
// over each outline edge, then the bottom and the top face.
inline FACE_GROUP* AddPrism(CFaceModel& model, const std::vector<POINT2D>& outline, double z0,
                            double z1, int32_t hatch = FACE_STYLE_CONCRETE,
                            int32_t joint = FACE_STYLE_CONCRETE)
{
    FACE_GROUP* group = model.BeginGroup();
    group->hatchKind = hatch;
    group->jointClass = joint;
    const size_t n = outline.size();
    for (size_t i = 0; i < n; ++i)
        model.AddVerticalQuad(outline[i], outline[(i + 1) % n], z0, z1);
    for (double z : {z0, z1}) {
        auto face = NewFacePolygon(int(n));
        for (size_t i = 0; i < n; ++i)
            face->vertices[i] = {outline[i].x, outline[i].y, z};
        model.AddFace(std::move(face), true);
    }
    return group;
}

// A box solid as a column adds it.
inline FACE_GROUP* AddBox(CFaceModel& model, double x0, double y0, double x1, double y1, double z0,
                          double z1, int32_t hatch = FACE_STYLE_CONCRETE,
                          int32_t joint = FACE_STYLE_CONCRETE)
{
    return AddPrism(model, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, z0, z1, hatch, joint);
}

// A box solid standing on its story, as a column adds it.
class CBoxTestObject : public CDrawObject {
public:
    static constexpr int32_t kCode = 2;   // a code whose kind every filter shows

    CBoxTestObject(CDrawWnd* window, BOX2D plan, double height)
        : CDrawObject(window, 0), m_plan(plan), m_height(height)
    {
        SetType(kCode);
    }
    std::unique_ptr<CDrawObject> Clone() const override
    {
        auto copy = std::make_unique<CBoxTestObject>(m_window, m_plan, m_height);
        CopyBaseTo(*copy);
        return copy;
    }
    void AddSectionFaces(CFaceModel* model) override
    {
        AddBox(*model, m_plan.xmin, m_plan.ymin, m_plan.xmax, m_plan.ymax, 0.0, m_height);
    }

private:
    BOX2D m_plan;
    double m_height;
};

struct LINE_OUT {
    double x0, z0, x1, z1;
    int colour;
};

inline bool Near(double a, double b)
{
    return std::fabs(a - b) <= 1e-6;
}

// Each line from its smaller end, collinear touching lines of one colour joined, sorted.
inline std::vector<LINE_OUT> JoinAndSort(std::vector<LINE_OUT> lines)
{
    for (LINE_OUT& l : lines)
        if (l.x1 < l.x0 - 1e-9 || (Near(l.x0, l.x1) && l.z1 < l.z0)) {
            std::swap(l.x0, l.x1);
            std::swap(l.z0, l.z1);
        }
    const auto less = [](const LINE_OUT& a, const LINE_OUT& b) {
        if (!Near(a.x0, b.x0))
            return a.x0 < b.x0;
        if (!Near(a.z0, b.z0))
            return a.z0 < b.z0;
        if (!Near(a.x1, b.x1))
            return a.x1 < b.x1;
        return a.z1 < b.z1;
    };
    bool joined = true;
    while (joined) {
        joined = false;
        for (size_t i = 0; i < lines.size() && !joined; ++i)
            for (size_t j = 0; j < lines.size() && !joined; ++j) {
                LINE_OUT& a = lines[i];
                const LINE_OUT& b = lines[j];
                if (i == j || a.colour != b.colour || !Near(a.x1, b.x0) || !Near(a.z1, b.z0))
                    continue;
                const double cross = (a.x1 - a.x0) * (b.z1 - b.z0) - (a.z1 - a.z0) * (b.x1 - b.x0);
                if (std::fabs(cross) > 1e-9)
                    continue;
                a.x1 = b.x1;
                a.z1 = b.z1;
                lines.erase(lines.begin() + std::ptrdiff_t(j));
                joined = true;
            }
    }
    std::sort(lines.begin(), lines.end(), less);
    return lines;
}

// The visible pieces of a run, joined and sorted.
inline std::vector<LINE_OUT> VisibleLines(const CSectionJob& job)
{
    std::vector<LINE_OUT> lines;
    for (const SECTION_EDGE* edge : job.Edges().Live())
        if (edge->visible)
            lines.push_back({edge->segment.start.x, edge->segment.start.y, edge->segment.end.x,
                             edge->segment.end.y, edge->colour});
    return JoinAndSort(std::move(lines));
}

inline std::string Describe(const std::vector<LINE_OUT>& lines)
{
    std::string text;
    for (const LINE_OUT& l : lines)
        text += "(" + std::to_string(l.x0) + "," + std::to_string(l.z0) + ")-(" +
                std::to_string(l.x1) + "," + std::to_string(l.z1) + ") c" +
                std::to_string(l.colour) + "\n";
    return text;
}

inline bool SameLines(const std::vector<LINE_OUT>& a, const std::vector<LINE_OUT>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!Near(a[i].x0, b[i].x0) || !Near(a[i].z0, b[i].z0) || !Near(a[i].x1, b[i].x1) ||
            !Near(a[i].z1, b[i].z1) || a[i].colour != b[i].colour)
            return false;
    return true;
}

// The box of a polygon's points.
inline BOX2D BoxOf(const std::vector<POINT2D>& points)
{
    BOX2D box{1e300, 1e300, -1e300, -1e300};
    for (const POINT2D& p : points) {
        box.xmin = std::min(box.xmin, p.x);
        box.ymin = std::min(box.ymin, p.y);
        box.xmax = std::max(box.xmax, p.x);
        box.ymax = std::max(box.ymax, p.y);
    }
    return box;
}

} // namespace section_test
