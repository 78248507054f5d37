// CSlab in the plan (label, ribs, axes, grips, rubber band) and in 3D (section faces and the
// render scene).

#include "structure/Slab.h"
#include "structure/SlabHole.h"

#include "geometry/ClampedInt.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Tolerance.h"
#include "model/DrawWnd.h"
#include "model/OutputDevice.h"
#include "model/Project.h"
#include "model/Story.h"
#include "model/TextItem.h"
#include "model/TypeCodes.h"
#include "render/FaceModel.h"
#include "render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace {

constexpr int32_t kSolid = 0;

// While this is null, Measure falls back to MeasureTextWidth. A measurer set here affects every
// slab's label size, as it is shared by the whole program.
CSlab::TextMeasurer g_measurer = nullptr;

double Measure(const std::string& text, const LOGFONT& font, double height)
{
    if (g_measurer)
        return g_measurer(text, font, height);
    return MeasureTextWidth(text.c_str(), -1, font, height, 0.0);
}

// The −1 of a hidden load, with the tolerance of a value near −1.
bool IsHiddenLoad(int32_t load)
{
    return std::fabs(double(load) + 1.0) <= 2e-7;
}

// The pattern must take exactly one int. Text beyond 47 characters is cut off.
std::string Format(const char* pattern, int value)
{
    char text[48];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

int Centimetres(double metres)
{
    // Rounding matters because 0.29 * 100 comes out just under 29, and plain truncation would show
    // 28.
    return RoundedInt(metres * 100.0);
}

std::string AreaText(double area)
{
    char text[64];
    // The two escaped bytes are the UTF-8 form of the superscript two, so 12.5 becomes "12.50m²".
    std::snprintf(text, sizeof text, "%.2fm\xC2\xB2", area);
    return text;
}

double StoryHeight(const CDrawWnd* window)
{
    const CStory* story = window ? window->GetStory() : nullptr;
    // A missing window or story counts as height 0, which leaves the slab at its own level.
    return story ? story->GetHeight() : 0.0;
}

} // namespace

void CSlab::SetTextMeasurer(TextMeasurer measurer)
{
    g_measurer = measurer;
}

// ---------------------------------------------------------------------------------------------
// Plan

void CSlab::FillArea()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    // Areas are filled only on a measuring device. The outline goes first, then each hole as a
    // polygon of its own.
    if (!device || !device->IsMeasuring() || GetVertexCount() < 1)
        return;
    const std::vector<POINT2D> outline = GetVertexPoints();
    device->FillPolygon(outline.data(), int(outline.size()));
    for (int i = 0; i < GetChildCount(); ++i) {
        const CDrawObject* child = GetChild(i);
        if (!child || child->GetType() != OBJ_SLAB_HOLE || child->GetVertexCount() < 1)
            continue;
        const std::vector<POINT2D> hole = child->GetVertexPoints();
        device->FillPolygonList(hole.data(), int(hole.size()));
    }
}

void CSlab::Draw()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device)
        return;
    // The fill comes before the lines, so that it cannot cover them.
    FillArea();
    device->SetPen(m_colour, kSolid, 1);
    for (const SLAB_RIB_LINE& line : m_drawn)
        device->DrawSolidLine(line.segment.start.x, line.segment.start.y, line.segment.end.x,
                              line.segment.end.y);
    // A ribbed slab has ribs in direction 1 only, a waffle slab in both.
    if (m_construction == RIBBED) {
        DrawRibLines(1);
    } else if (m_construction == WAFFLE) {
        DrawRibLines(1);
        DrawRibLines(2);
    }
    if (m_showAxes != 0.0) {
        device->SetPen(m_colour, kSolid, 1);
        int number = 1;
        for (const SLAB_CALC_AXIS& axis : m_axes) {
            const SEGMENT2D leader = axis.GetLeader();
            device->DrawSolidLine(leader.start.x, leader.start.y, leader.end.x, leader.end.y);
            // The item only points at this string's characters, so the string must live until
            // DrawText has run.
            const std::string text = Format("%d", number++);
            TEXT_ITEM item;
            InitTextItem(item);
            item.x = leader.end.x;
            item.y = leader.end.y;
            item.colour = m_colour;
            item.height = m_circleDiameter / 3.0;
            item.text = text.c_str();
            device->DrawText(&item);
        }
    }
    if (m_drawText)
        DrawLabel();
}

void CSlab::DrawRibLines(int direction)
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device)
        return;
    const int32_t colour = m_construction == WAFFLE ? m_waffleColour : m_ribColour;
    // Typical ribs stand out in the parameter colour, except on the flattening device, where all
    // ribs get the same colour.
    const bool markTypical = device->GetKind() != DEVICE_FLATTEN_2D;
    for (const SLAB_RIB_LINE& line : GetRibLines(direction)) {
        device->SetPen(line.typical && markTypical ? m_parameterColour : colour, kSolid, 1);
        device->DrawSolidLine(line.segment.start.x, line.segment.start.y, line.segment.end.x,
                              line.segment.end.y);
    }
}

void CSlab::DrawText(double x, double y, const std::string& text, const LOGFONT& font,
                     int32_t colour, double height, int32_t align)
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device)
        return;
    TEXT_ITEM item;
    InitTextItem(item);
    item.x = x;
    item.y = y;
    item.font = font;
    item.colour = colour;
    item.height = height;
    item.text = text.c_str();
    // The align code combines two settings: TEXT_ALIGN_CENTRE centres the text across, its
    // negative also hangs it from the top, and -1 only hangs it from the top. Any other value,
    // such as 0, keeps what InitTextItem set.
    if (align == TEXT_ALIGN_CENTRE) {
        item.hAlign = TEXT_ALIGN_CENTRE;
    } else if (align == -TEXT_ALIGN_CENTRE) {
        item.hAlign = TEXT_ALIGN_CENTRE;
        item.vAlign = TEXT_ALIGN_TOP;
    } else if (align == -1) {
        item.vAlign = TEXT_ALIGN_TOP;
    }
    device->DrawText(&item);
}

// Uses the slab's own label point; the slab command calls the other overload with the point it is
// holding while the slab is pending.
void CSlab::DrawLabel()
{
    const POINT2D at = GetLabelPoint();
    DrawLabel(at.x, at.y);
}

void CSlab::DrawLabel(double x, double y)
{
    if (m_kind == KIND_ROOM)
        DrawRoomLabel(x, y);
    else if (m_kind == KIND_SLAB || m_kind == KIND_RAFT)
        DrawSlabBubble(x, y);
}

void CSlab::DrawRoomLabel(double x, double y)
{
    if (!m_window || !m_window->GetStructureDisplay().slabTexts)
        return;
    DrawText(x, y, m_coveringName, m_nameFont, m_nameColour, m_nameHeight, 0);
    // The lines are stacked towards larger y: covering name, area, then slab name. With name
    // height 0.2, area height 0.15 and gap 0.1, they start at y, y + 0.3 and y + 0.55.
    // GetLabelSize must follow the same sums, here 0.75 in all.
    const double areaY = y + m_nameHeight + m_textGap;
    DrawText(x, areaY, AreaText(m_area), m_areaFont, m_areaColour, m_areaHeight, 0);
    DrawText(x, areaY + m_areaHeight + m_textGap, m_name, m_nameFont, m_nameColour, m_nameHeight,
             0);
}

void CSlab::DrawSlabBubble(double x, double y)
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device)
        return;
    const STRUCTURE_DISPLAY& display = m_window->GetStructureDisplay();
    // Raft slabs have a display switch of their own; turning it off hides the whole bubble, circle
    // included.
    if ((m_kind == KIND_RAFT ? display.raftSlabTexts : display.slabTexts) == 0)
        return;
    const double d = m_circleDiameter;
    const double r = d / 2.0;
    device->SetPen(m_circleColour, kSolid, 1);
    // The point is the corner of the square round the circle, not its centre, which matches the
    // box from GetLabelSize.
    device->DrawSolidCircle(x + r, y + r, r);
    device->DrawSolidLine(x, y + r, x + 2.0 * r, y + r);
    // The text height shrinks as the name grows, to keep it inside the circle: with d = 0.8, "D12"
    // is drawn at 0.8 / 4 = 0.2.
    DrawText(x + r, y + r + r / 8.0, m_name, m_nameFont, m_nameColour,
             d / double(m_name.size() + 1), TEXT_ALIGN_CENTRE);
    // The depth of the slab is held in m_elevation; m_thickness serves as the level of its top in
    // the 3D methods below.
    const std::string thickness = Format("d=%d", Centimetres(m_elevation));
    DrawText(x + r, y + r - r / 8.0, thickness, m_nameFont, m_parameterColour,
             d / double(thickness.size()), -TEXT_ALIGN_CENTRE);
    // The loads stand to the right of the circle, G above the middle line and Q below it. A hidden
    // one leaves its place empty and the other does not move.
    if (!IsHiddenLoad(m_deadLoad))
        DrawText(x + 2.1 * r, y + r + r / 8.0, Format("G=%d", m_deadLoad), m_nameFont,
                 m_parameterColour, 0.35 * d, 0);
    if (!IsHiddenLoad(m_liveLoad))
        DrawText(x + 2.1 * r, y + r - r / 8.0, Format("Q=%d", m_liveLoad), m_nameFont,
                 m_parameterColour, 0.35 * d, -1);
}

void CSlab::GetLabelSize(double* width, double* height) const
{
    if (m_kind == KIND_ROOM) {
        *height = 2.0 * (m_textGap + m_nameHeight) + m_areaHeight;
        *width = std::max({Measure(m_coveringName, m_nameFont, m_nameHeight),
                           Measure(AreaText(m_area), m_areaFont, m_areaHeight),
                           Measure(m_name, m_nameFont, m_nameHeight)});
        return;
    }
    // The 1.05 * d equals the 2.1 * r at which the load texts start. Both loads are measured even
    // when hidden, so the box does not depend on which are shown.
    const double d = m_circleDiameter;
    *height = d;
    *width = 1.05 * d + std::max(Measure(Format("G=%d", m_deadLoad), m_nameFont, 0.35 * d),
                                 Measure(Format("Q=%d", m_liveLoad), m_nameFont, 0.35 * d));
}

void CSlab::DrawRubberBand()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    // Draws nothing while the flag is set. No pen or raster mode is chosen here, so the box takes
    // whatever the device has at that moment.
    if (!device || HasFlags(OBJF_RUBBER_BAND_DRAWN))
        return;
    const POINT2D at = GetLabelPoint();
    double w = 0.0;
    double h = 0.0;
    GetLabelSize(&w, &h);
    device->DrawSolidLine(at.x, at.y, at.x + w, at.y);
    device->DrawSolidLine(at.x + w, at.y, at.x + w, at.y + h);
    device->DrawSolidLine(at.x + w, at.y + h, at.x, at.y + h);
    device->DrawSolidLine(at.x, at.y + h, at.x, at.y);
}

void CSlab::DrawGrips()
{
    if (!m_window)
        return;
    const int n = GetVertexCount();
    for (int i = 0; i < n; ++i) {
        // The last corner joins back to the first. Each edge gives its end corner and its two
        // third points, so four corners make 12 markers; an edge from (0, 0) to (6, 0) has them at
        // x = 2, 4 and 6.
        const int j = (i + 1) % n;
        m_window->DrawPointMarker(X(j), Y(j));
        for (const double t : {1.0 / 3.0, 2.0 / 3.0})
            m_window->DrawPointMarker(X(i) + (X(j) - X(i)) * t, Y(i) + (Y(j) - Y(i)) * t);
    }
}

void CSlab::Erase()
{
    if (!m_window)
        return;
    const int32_t background = m_window->GetBackgroundColour();
    // These are the slab colours that Draw and its helpers use. A new colour field used there must
    // be added here, or its part would be redrawn instead of erased.
    int32_t* colours[] = {&m_colour,          &m_nameColour, &m_areaColour,  &m_circleColour,
                          &m_parameterColour, &m_ribColour,  &m_waffleColour};
    int32_t saved[std::size(colours)];
    for (size_t i = 0; i < std::size(colours); ++i) {
        saved[i] = *colours[i];
        *colours[i] = background;
    }
    Draw();
    for (size_t i = 0; i < std::size(colours); ++i)
        *colours[i] = saved[i];
}

// ---------------------------------------------------------------------------------------------
// 3D

void CSlab::AddSectionFaces(CFaceModel* model)
{
    if (!model)
        return;
    const size_t switches[] = {SectionSwitch::ArchitecturalSlabs, SectionSwitch::Slabs,
                               SectionSwitch::RaftSlabs};
    // The range test has to come before the lookup, because the kind is the index into the
    // switches.
    if (m_kind < KIND_ROOM || m_kind > KIND_RAFT || !model->IsSwitchOn(switches[m_kind]))
        return;
    const double d = m_elevation;
    // Only structural slabs hang from the top of the story; the other kinds use their level alone.
    const double top = m_thickness + (m_kind == KIND_SLAB ? StoryHeight(m_window) : 0.0);
    FACE_GROUP* group = model->BeginGroup();
    group->SetTexture(m_texture);
    group->hatchKind = FACE_STYLE_CONCRETE;
    group->jointClass = FACE_STYLE_CONCRETE;
    // Faces are built from z = 0 to d and raised as a whole. With m_thickness 0, a story of 3 and
    // d = 0.15, the lift grows by 2.85 and the top comes to 3.
    model->RaiseLift(top - d);
    const int n = GetVertexCount();
    auto bottom = NewFacePolygon(0);
    auto upper = NewFacePolygon(0);
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        const POINT2D a{X(i), Y(i)};
        const POINT2D b{X(j), Y(j)};
        // An edge without length would give an empty quad and a doubled vertex, so its start point
        // is left out of both faces.
        if (std::fabs(a.x - b.x) <= Tol(b.x) && std::fabs(a.y - b.y) <= Tol(b.y))
            continue;
        model->AddVerticalQuad(a, b, 0.0, d);
        bottom->AppendVertex({a.x, a.y, 0.0});
        upper->AppendVertex({a.x, a.y, d});
    }
    // The lift is noted here and set again once the faces are in, so that the rib bars start from
    // the same height.
    const double lift = model->GetLift();
    for (int i = 0; i < GetChildCount(); ++i) {
        const CDrawObject* child = GetChild(i);
        if (!child || child->GetType() != OBJ_SLAB_HOLE)
            continue;
        static_cast<const CSlabHole*>(child)->AddEdgeFaces(model, 0.0, d);
        // Each hole needs an outline in both faces, at the z of that face, besides its own edge
        // faces through the depth.
        for (auto* face : {bottom.get(), upper.get()}) {
            const double z = face == bottom.get() ? 0.0 : d;
            auto hole = NewFaceOutline(child->GetVertexCount());
            for (int k = 0; k < child->GetVertexCount(); ++k)
                hole->points[size_t(k)] = {child->X(k), child->Y(k), z};
            face->AddHole(std::move(hole), model);
        }
    }
    // Both polygons receive their vertices together, so testing one count covers the two.
    if (bottom->VertexCount() >= 3) {
        model->AddFace(std::move(bottom), true);
        model->AddFace(std::move(upper), true);
    }
    model->SetLift(lift);
    // A rib layout over the cap adds no bars, but the plate above has already been added.
    if (!RibLayoutWithinCap())
        return;
    if (m_construction == RIBBED) {
        // The stored rib height includes the plate, so the plate's depth is taken off: 0.32 with a
        // plate of 0.07 leaves bars of 0.25.
        model->AddGridBars(*this, 0, m_ribSizes[NERVURD1], m_ribSizes[NERVURD2],
                           m_ribSizes[NERVURW], m_ribSizes[NERVURH] - d);
    } else if (m_construction == WAFFLE) {
        // The two waffle directions have their own spacing and width but share one height.
        model->AddGridBars(*this, 0, m_ribSizes[CASETTED1A], m_ribSizes[CASETTED2A],
                           m_ribSizes[CASETTEWA], m_ribSizes[CASETTEH] - d);
        model->AddGridBars(*this, 1, m_ribSizes[CASETTED1B], m_ribSizes[CASETTED2B],
                           m_ribSizes[CASETTEWB], m_ribSizes[CASETTEH] - d);
    }
}

void CSlab::AddRenderMesh(CRenderer* scene)
{
    if (!scene || (scene->IsSelectedOnly() && !IsSelected()))
        return;
    double top = m_thickness + 0.0002 + (m_kind == KIND_SLAB ? StoryHeight(m_window) : 0.0);
    // A top at almost exactly 0 is moved up by 0.001. The bottom is worked out afterwards, so the
    // depth stays the same.
    if (std::fabs(top) <= 1e-7)
        top += 0.001;
    const double bottom = top - m_elevation;
    scene->BeginGroup();
    const int n = GetVertexCount();
    // Used for the outline and for each hole, so the side faces of both span the same bottom and
    // top.
    auto edges = [&](const CDrawObject& object) {
        const int m = object.GetVertexCount();
        for (int i = 0; i < m; ++i) {
            const int j = (i + 1) % m;
            scene->AddVerticalQuad(m_texture, {object.X(i), object.Y(i)},
                                   {object.X(j), object.Y(j)}, bottom, top, m_colour);
        }
    };
    edges(*this);
    for (int i = 0; i < GetChildCount(); ++i)
        if (const CDrawObject* child = GetChild(i); child && child->GetType() == OBJ_SLAB_HOLE)
            edges(*child);
    // A perspective scene gets the side faces only; the flat faces below are for the other kinds
    // and need at least three corners.
    if (scene->GetKind() == CRenderer::KIND_PERSPECTIVE || n < 3)
        return;
    const double lift = scene->GetLift();
    for (const double z : {bottom, top}) {
        auto polygon = NewRenderPolygon(n);
        for (int i = 0; i < n; ++i)
            polygon->vertices[size_t(i)] = {X(i), Y(i), z};
        polygon->SetColourIndex(m_colour);
        for (int i = 0; i < GetChildCount(); ++i) {
            const CDrawObject* child = GetChild(i);
            if (!child || child->GetType() != OBJ_SLAB_HOLE)
                continue;
            auto hole = NewRenderOutline(child->GetVertexCount());
            // The lift is added to the hole points here, while the polygon's own vertices are
            // given without it. A change to one must keep this difference in mind.
            for (int k = 0; k < child->GetVertexCount(); ++k)
                hole->points[size_t(k)] = {child->X(k), child->Y(k), z + lift};
            polygon->AddHole(std::move(hole));
        }
        scene->AddPolygon(std::move(polygon), m_texture, true);
    }
}
