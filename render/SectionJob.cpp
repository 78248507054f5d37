/*
 * Turns the building's faces into a section along a line: faces are collected per story, turned
 * and shifted into section coordinates, cut at the legs, and reduced to visible edges and merged
 * polygons that go out as lines and hatches. CutSection drives this chain, while
 * CutSectionPerspective leaves it after the cutting and hands the cut faces to a renderer. The
 * steps build on each other through shared members: the turned line points, the minimum used for
 * the shift, the edge list and the polygon list. A stop by the user sets one flag that the later
 * phases see.
 */
#include "render/SectionJob.h"

#include "drafting/Block.h"
#include "drafting/Hatch.h"
#include "drafting/Line.h"
#include "drafting/ObjectCreation.h"
#include "geometry/Tolerance.h"
#include "model/DrawWnd.h"
#include "model/DrawingWindows.h"
#include "model/LayerTable.h"
#include "model/ObjectClipboard.h"
#include "model/Project.h"
#include "model/RawBlock.h"
#include "model/Story.h"
#include "model/Settings.h"
#include "platform/WaitCursor.h"
#include "render/CoveringFaceGrid.h"
#include "render/FaceCutter.h"
#include "render/HiddenLines.h"
#include "render/LightSource.h"
#include "render/PolygonUnion.h"
#include "render/Renderer.h"
#include "render/SectionPolygonBuilder.h"
#include "utilities/MessageBoxes.h"

#include <algorithm>
#include <cmath>

namespace {

// The outer legs reach this far sideways, so that what lies beyond the line's ends is kept.
constexpr double kEndReach = 1e50;
// Depth of the ground line: behind everything.
constexpr double kGroundDepth = 30000.0;
// Loose lines are moved this much towards the viewer, so that they win over their face.
constexpr double kExtraLineLead = 0.001;

// Both results need the old x and y, so they are computed before either is overwritten. With sine
// 1 and cosine 0 the point (0, 5) becomes (5, 0): a direction at the drawing angle ends up along
// +x.
void Rotate(double& x, double& y, double sine, double cosine)
{
    const double rx = cosine * x + sine * y;
    const double ry = -sine * x + cosine * y;
    x = rx;
    y = ry;
}

// Asked when a run starts without a sink of its own; null means such a run reports nothing.
SectionProgressFactory g_progressFactory = nullptr;

} // namespace

SectionProgressFactory SetSectionProgressFactory(SectionProgressFactory factory)
{
    const SectionProgressFactory previous = g_progressFactory;
    g_progressFactory = factory;
    return previous;
}

// The base class gets the line as well, and a null line leaves the job with no points and angle 0.
// The angle is brought into 0 up to 360: a stored 270 with direction flag 0 gives 450, then 90,
// while -30 with another flag value gives 330.
CSectionJob::CSectionJob(const SECTION_LINE* line, CDrawWnd* sourceWindow, int outputMode)
    : CFaceModel(line), m_outputMode(outputMode), m_sourceWindow(sourceWindow)
{
    SetSourceWindow(sourceWindow);
    if (!line)
        return;
    for (const POINT2D& p : line->points)
        m_linePoints.push_back({p.x, p.y, 0.0});
    std::array<uint8_t, SECTION_LINE::kSettingsSize> settings = line->settings;
    const CRawRecord r(settings.data(), settings.size());
    double angle = r.GetDouble(SectionField::SectionAngle);
    if (r.GetInt(SectionField::DirectionFlag) == 0)
        angle += 180.0;
    angle = std::fmod(angle, 360.0);
    if (angle < 0.0)
        angle += 360.0;
    // fmod of an infinite angle is not a number, which also passes the negative test untouched, so
    // it is caught here before it can reach the sines.
    m_drawingAngle = std::isfinite(angle) ? angle : 0.0;
}

// Defined here because the header only forward-declares CCoveringFaceGrid, and the unique_ptr
// member needs the full type to delete it.
CSectionJob::~CSectionJob() = default;

void CSectionJob::SetCoveringFaces(std::unique_ptr<CCoveringFaceGrid> faces)
{
    m_coveringFaces = std::move(faces);
}

namespace {

// The record is laid over the caller's buffer, so that buffer must live as long as the record is
// read. For a null line the buffer keeps the zeros its caller filled it with.
CRawRecord SettingsOf(const SECTION_LINE* line, std::array<uint8_t, SECTION_LINE::kSettingsSize>& copy)
{
    if (line)
        copy = line->settings;
    return CRawRecord(copy.data(), copy.size());
}

} // namespace

int32_t CSectionJob::CutColour() const
{
    std::array<uint8_t, SECTION_LINE::kSettingsSize> copy{};
    return SettingsOf(GetSectionLine(), copy).GetInt(SectionField::CutColour);
}

int32_t CSectionJob::VisibleColour() const
{
    std::array<uint8_t, SECTION_LINE::kSettingsSize> copy{};
    return SettingsOf(GetSectionLine(), copy).GetInt(SectionField::VisibleColour);
}

int32_t CSectionJob::FarColour() const
{
    std::array<uint8_t, SECTION_LINE::kSettingsSize> copy{};
    return SettingsOf(GetSectionLine(), copy).GetInt(SectionField::FarColour);
}

double CSectionJob::FarDistance() const
{
    std::array<uint8_t, SECTION_LINE::kSettingsSize> copy{};
    const double d = SettingsOf(GetSectionLine(), copy).GetDouble(SectionField::FarDistance);
    // A distance that is not a number never makes anything far.
    return std::isfinite(d) ? d : kHuge;
}

std::string CSectionJob::SectionName() const
{
    std::array<uint8_t, SECTION_LINE::kSettingsSize> copy{};
    return SettingsOf(GetSectionLine(), copy).GetText(SectionField::Name, SectionField::NameField);
}

// The same turn as the y of Rotate, but without the later shift by m_minY. Such depths compare
// with each other, not with the y of points already in section coordinates. At 90 degrees the
// point (3, 5) has depth -3.
double CSectionJob::Depth(const POINT2D& point) const
{
    const double t = m_drawingAngle * kDegToRad;
    return -std::sin(t) * point.x + std::cos(t) * point.y;
}

// Needs the line points running towards +x, as ToSectionCoordinates leaves them. A point outside
// every leg and away from every jog counts as not beyond.
bool CSectionJob::IsBeyondCut(const POINT3D& p) const
{
    const std::vector<POINT3D>& v = m_linePoints;
    const size_t n = v.size();
    // Points pair up as cutting legs 0-1, 2-3 and so on; the stretches between the pairs are the
    // jogs. The ends are left out by the tolerance, so a point right at a jog falls through to the
    // next loop.
    for (size_t k = 0; k + 1 < n; k += 2)
        if (p.x > v[k].x + Tol(v[k].x) && p.x < v[k + 1].x - Tol(v[k + 1].x))
            return p.y >= v[k].y - Tol(v[k].y);
    for (size_t j = 1; j + 1 < n; ++j)
        if (std::fabs(p.x - v[j].x) <= Tol(v[j].x)) {
            // With legs at depth 2 and 6 meeting in a jog at x = 5, a point there at depth 3
            // passes, because the smaller depth 2 decides. The same depth in the middle of the
            // farther leg fails against 6.
            const double m = std::min(v[j - 1].y, v[j + 1].y);
            return p.y >= m - Tol(m);
        }
    return false;
}

// The box's y holds heights z. It starts inside out, with huge minima and tiny maxima, so the
// first point sets all four sides.
void CSectionJob::GrowDrawingBox(double x, double z)
{
    m_drawingBox.xmin = std::min(m_drawingBox.xmin, x);
    m_drawingBox.ymin = std::min(m_drawingBox.ymin, z);
    m_drawingBox.xmax = std::max(m_drawingBox.xmax, x);
    m_drawingBox.ymax = std::max(m_drawingBox.ymax, z);
}

// The lift is set before each story is collected, since it carries that story's elevation. Without
// a project the source window is taken alone at lift 0.
void CSectionJob::CollectStories()
{
    CProject* project = CurrentProject();
    if (!project) {
        SetLift(0.0);
        CollectStory(m_sourceWindow);
        return;
    }
    for (int32_t i = 0; i < project->GetStoryCount(); ++i) {
        CStory* story = project->GetStory(i);
        if (!story || !story->GetWindow())
            continue;
        SetLift(story->GetElevation());
        CollectStory(story->GetWindow());
    }
}

// Works in two passes, because the shift needs the minimum over all turned vertices. Only the
// faces' outer vertices set that minimum; holes, face lines and extra lines just follow. Running
// it twice would turn the model twice.
void CSectionJob::ToSectionCoordinates()
{
    const double t = m_drawingAngle * kDegToRad;
    const double sine = std::sin(t), cosine = std::cos(t);
    m_minX = kHuge;
    m_minY = kHuge;
    for (POINT3D& p : m_linePoints)
        Rotate(p.x, p.y, sine, cosine);
    for (const auto& group : Groups())
        for (const auto& face : group->faces) {
            for (POINT3D& p : face->vertices) {
                Rotate(p.x, p.y, sine, cosine);
                m_minX = std::min(m_minX, p.x);
                m_minY = std::min(m_minY, p.y);
            }
            for (const auto& hole : face->holes)
                for (POINT3D& p : hole->points)
                    Rotate(p.x, p.y, sine, cosine);
            for (SEGMENT3D& s : face->lines) {
                Rotate(s.start.x, s.start.y, sine, cosine);
                Rotate(s.end.x, s.end.y, sine, cosine);
            }
        }
    for (SEGMENT3D& s : MutableExtraLines()) {
        Rotate(s.start.x, s.start.y, sine, cosine);
        Rotate(s.end.x, s.end.y, sine, cosine);
    }
    // No face vertex was met, so the minima still hold their start value, and shifting by that
    // would throw the line points far away.
    if (m_minX >= kHuge) {
        m_minX = 0.0;
        m_minY = 0.0;
    }
    // A line drawn the other way is reversed, because IsBeyondCut and the stretching of the ends
    // below rely on x growing along the list.
    if (m_linePoints.size() >= 2 &&
        m_linePoints.front().x > m_linePoints.back().x + Tol(m_linePoints.back().x))
        std::reverse(m_linePoints.begin(), m_linePoints.end());

    const auto shift = [this](POINT3D& p) {
        p.x -= m_minX;
        p.y -= m_minY;
    };
    for (POINT3D& p : m_linePoints)
        shift(p);
    m_maxX = -kHuge;
    for (const auto& group : Groups())
        for (const auto& face : group->faces) {
            for (POINT3D& p : face->vertices) {
                shift(p);
                m_maxX = std::max(m_maxX, p.x);
                GrowDrawingBox(p.x, p.z);
            }
            for (const auto& hole : face->holes)
                for (POINT3D& p : hole->points)
                    shift(p);
            for (SEGMENT3D& s : face->lines) {
                shift(s.start);
                shift(s.end);
            }
        }
    if (m_maxX <= -kHuge)
        m_maxX = 0.0;
    for (SEGMENT3D& s : MutableExtraLines()) {
        shift(s.start);
        shift(s.end);
        // Smaller y is nearer to the viewer, so the lead is subtracted.
        s.start.y -= kExtraLineLead;
        s.end.y -= kExtraLineLead;
        GrowDrawingBox(s.start.x, s.start.z);
        GrowDrawingBox(s.end.x, s.end.z);
    }

    // Done before the planes are built, so these describe the stretched legs. It relies on the
    // order set above: the front point goes left and the back point right.
    if (m_linePoints.size() >= 2) {
        m_linePoints.front().x -= kEndReach;
        m_linePoints.back().x += kEndReach;
    }
    m_legPlanes.clear();
    for (size_t i = 0; i + 1 < m_linePoints.size(); ++i) {
        const POINT3D& a = m_linePoints[i];
        const POINT3D& b = m_linePoints[i + 1];
        // The normal is the leg's direction turned a quarter, which puts farther points on the
        // negative side. A leg from (0, 4) to (10, 4) gives a = 0, b = -1, d = 4, so depth 6
        // yields -2 and depth 1 yields 3.
        PLANE3D plane{b.y - a.y, -(b.x - a.x), 0.0, 0.0};
        const double length = std::hypot(plane.a, plane.b);
        // Two coinciding points keep a zero normal instead of dividing by zero. The plane is still
        // stored, so plane i belongs to the leg from point i.
        if (length > 0.0) {
            plane.a /= length;
            plane.b /= length;
        }
        plane.d = -(plane.a * a.x + plane.b * a.y);
        m_legPlanes.push_back(plane);
    }

    // The ground line overhangs the model by a third of its width on both sides: a largest x of 9
    // gives -3 to 12. Its drawn piece lies at height 0, and the depth is kept in unsplit.
    if (m_outputMode == MODE_SECTION) {
        const double x0 = -m_maxX / 3.0, x1 = 4.0 / 3.0 * m_maxX;
        auto ground = NewSectionEdge(x0, 0.0, x1, 0.0);
        ground->unsplit = {{x0, kGroundDepth, 0.0}, {x1, kGroundDepth, 0.0}};
        ground->colour = VisibleColour();
        m_edges.Add(std::move(ground));
        GrowDrawingBox(x0, 0.0);
        GrowDrawingBox(x1, 0.0);
    }
}

// The planes come first because the side-on test at the end reads them. The jog segments are made
// before the culling, while the faces in front still carry their ids.
void CSectionJob::PrepareFaces()
{
    for (const auto& group : Groups())
        for (const auto& face : group->faces)
            ComputeFacePlane(*face);
    for (const auto& group : Groups())
        AddJogCutSegments(*this, *group);
    CullFacesInFront();
    // Seen from the side, a face hides nothing.
    for (const auto& group : Groups())
        for (const auto& face : group->faces)
            if (face->id != -1 && std::fabs(face->plane.b) <= kEps)
                face->edgeOn = 1;
}

// A face is dropped by setting its id to -1; it stays in its group, so indices hold. One vertex
// beyond the cut is enough to keep the whole face for the cutter. A face without vertices is
// dropped too.
void CSectionJob::CullFacesInFront()
{
    for (const auto& group : Groups())
        for (const auto& face : group->faces)
            if (face->id != -1 && std::none_of(face->vertices.begin(), face->vertices.end(),
                                               [this](const POINT3D& p) { return IsBeyondCut(p); }))
                face->id = -1;
}

bool CSectionJob::CutFacesPhase()
{
    BeginPhase(IDS_SECTION_PHASE_CUT, GroupCount());
    for (const auto& group : Groups()) {
        if (!Step())
            break;
        // The pieces a cutter appends are not cut again.
        const size_t count = group->faces.size();
        // Indexed rather than iterated, because the cutter may append to this same vector and so
        // invalidate iterators. The faces are held by pointer, so the one being cut does not move
        // when the vector grows.
        for (size_t f = 0; f < count; ++f) {
            CFaceCutter cutter(*this, *group->faces[f]);
            cutter.Run();
        }
    }
    // Reached after a stop as well, so a phase that was begun is also ended.
    EndPhase();
    if (m_cancelled)
        return false;
    std::vector<SEGMENT3D>& lines = MutableExtraLines();
    std::vector<SEGMENT3D> kept;
    // Each line is a copy, kept in the state the call leaves it in. After a stop this part is not
    // reached and the extra lines stay uncut.
    for (SEGMENT3D line : lines)
        if (CutExtraLine(*this, line))
            kept.push_back(line);
    lines = std::move(kept);
    return true;
}

// The polygons stay in their group too; the merged list is the one that EmitOutput hatches.
void CSectionJob::BuildSectionPolygons()
{
    for (const auto& group : Groups()) {
        CSectionPolygonBuilder(*group).Run();
        for (const SECTION_POLYGON& polygon : group->sectionPolygons)
            MergeSectionPolygon(m_sectionPolygons, polygon);
    }
}

void CSectionJob::BeginPhase(int textId, int range)
{
    if (m_progress)
        m_progress->BeginPhase(textId, range);
}

// A stop is remembered: later calls give false without asking the sink again, until a new run
// clears the flag. Without a sink the answer is true unless the run was already cancelled.
bool CSectionJob::Step()
{
    if (m_cancelled)
        return false;
    if (m_progress && !m_progress->Step())
        m_cancelled = true;
    return !m_cancelled;
}

void CSectionJob::EndPhase()
{
    if (m_progress)
        m_progress->EndPhase();
}

// The caller owns the result while m_progress merely points to it, so the caller must keep it
// alive during the run and clear m_progress before it goes. Null comes back when a sink was
// already set, and that one then stays in place.
std::unique_ptr<CSectionProgress> CSectionJob::EnsureProgress()
{
    std::unique_ptr<CSectionProgress> own;
    if (!m_progress && g_progressFactory) {
        own = g_progressFactory();
        m_progress = own.get();
    }
    return own;
}

void CSectionJob::CutSection()
{
    std::unique_ptr<CSectionProgress> own = EnsureProgress();
    {
        CWaitCursor wait;
        m_cancelled = false;
        CollectStories();
        // Nothing is emitted for an empty model or a stopped run, so neither a window nor a
        // clipboard entry appears then.
        if (CutAndHide())
            EmitOutput();
    }
    if (own)
        m_progress = nullptr;
}

bool CSectionJob::CutAndHide()
{
    if (GroupCount() == 0)
        return false;
    ToSectionCoordinates();
    PrepareFaces();
    if (!CutFacesPhase())
        return false;
    // The plan modes skip the projection, so their edge list is still empty when MakeCutEdges runs
    // and they show just what the cut produces.
    if (m_outputMode == MODE_SECTION) {
        if (!ProjectFacesPhase(*this))
            return false;
        ProjectExtraLines(*this);
        CullCoveredEdges(*this);
        GridEdges(*this);
        ComputeGroupBoxes(*this);
    }
    BuildSectionPolygons();
    MakeCutEdges(*this);
    // The order matters, and the first step that gives false ends the chain, so a stop during the
    // crossings leaves the hiding undone.
    return FindCrossingsPhase(*this) && HideLinesPhase(*this) && SuppressInsideSections(*this);
}

namespace {

// Puts the render settings' eye back when the perspective variant ends.
class CEyeRestorer {
public:
    CEyeRestorer()
    {
        const CRawRecord settings = TheSettings().Record(RENDER_DEFAULTS);
        for (size_t i = 0; i < 3; ++i)
            m_eye[i] = settings.GetDouble(kFields[i]);
    }
    ~CEyeRestorer()
    {
        CRawRecord settings = TheSettings().Record(RENDER_DEFAULTS);
        for (size_t i = 0; i < 3; ++i)
            settings.SetDouble(kFields[i], m_eye[i]);
    }
    // A copy would write the eye back a second time when it ends.
    CEyeRestorer(const CEyeRestorer&) = delete;
    CEyeRestorer& operator=(const CEyeRestorer&) = delete;

private:
    static constexpr size_t kFields[3] = {RenderField::EyeX, RenderField::EyeY, RenderField::EyeZ};
    double m_eye[3] = {0.0, 0.0, 0.0};
};

} // namespace

void CSectionJob::CutSectionPerspective(const CLightSource* camera, int32_t kind)
{
    if (!camera)
        return;
    std::unique_ptr<CSectionProgress> own = EnsureProgress();
    m_cancelled = false;
    bool cut = false;
    {
        CWaitCursor wait;
        CollectStories();
        if (GroupCount() > 0) {
            ToSectionCoordinates();
            // The steps of PrepareFaces without the jogs' cut segments and the side-on marks.
            for (const auto& group : Groups())
                for (const auto& face : group->faces)
                    ComputeFacePlane(*face);
            CullFacesInFront();
            cut = CutFacesPhase();
        }
    }
    // Cleared before the early return, so neither way out leaves a pointer to the sink that dies
    // with this function.
    if (own)
        m_progress = nullptr;
    if (!cut)
        return;

    // The camera into section coordinates as the model went: turned, then shifted; its
    // height above its story's elevation, as the stories were collected.
    const CDrawWnd* cameraWindow = camera->GetWindow();
    const CStory* story = cameraWindow ? cameraWindow->GetStory() : nullptr;
    const double elevation = story ? story->GetElevation() : 0.0;
    const double t = m_drawingAngle * kDegToRad;
    POINT3D eye = camera->Vertex(0);
    // The turn must come before the shift, since the minima were measured on turned points. At 90
    // degrees with minima 3 and -6, an eye at (2, 7) turns to (7, -2) and lands at (4, 4).
    Rotate(eye.x, eye.y, std::sin(t), std::cos(t));
    eye.x -= m_minX;
    eye.y -= m_minY;
    // Must exist before the settings are overwritten, as it saves the old eye on creation.
    // Declared ahead of the renderer, it is also destroyed after it, so the renderer sees the
    // section's eye to the end.
    CEyeRestorer restorer;
    {
        CRawRecord settings = TheSettings().Record(RENDER_DEFAULTS);
        settings.SetDouble(RenderField::EyeX, eye.x);
        settings.SetDouble(RenderField::EyeY, eye.y);
        settings.SetDouble(RenderField::EyeZ, camera->GetHeight() + elevation);
    }
    CRenderer renderer(CRenderer::KIND_RAY_TRACE, std::string());
    if (kind == CRenderer::KIND_PERSPECTIVE) {
        renderer.DrawFacesPerspective(*this, 0x000000);
        renderer.ShowViewPictureInWindow();
    } else {
        CWaitCursor wait;
        renderer.RayTraceFaces(*this);
    }
    renderer.EndPictureWindow();
}

// Whether m_block is set decides where the emit methods draw: it stays null for a full section,
// which goes to the new window. A failed window or a missing source window ends the output before
// anything is drawn.
void CSectionJob::EmitOutput()
{
    if (m_outputMode == MODE_SECTION) {
        std::string title;
        FormatResString(title, IDS_SECTION_WINDOW_TITLE, SectionName().c_str());
        // A section is a drawing of lines, not a plan: its joints are not shown.
        m_newWindow = CreateDrawingWindow(title, true, true);
        if (!m_newWindow)
            return;
    } else {
        if (!m_sourceWindow)
            return;
        auto block = std::make_unique<CBlock>(m_sourceWindow);
        block->AssignNewId();
        // A formwork plan section shows only in the formwork mode, a foundation plan section
        // only in the architectural mode.
        block->SetExcludedMode(m_outputMode == MODE_FORMWORK_PLAN ? 0 : 1);
        // The raw pointer is for drawing, while m_ownedBlock keeps the block alive until the
        // clipboard takes it over.
        m_block = block.get();
        m_ownedBlock = std::move(block);
    }
    for (const SECTION_POLYGON& polygon : m_sectionPolygons)
        EmitSectionHatch(polygon);
    // Phase 6: a stop keeps what was drawn so far.
    BeginPhase(IDS_SECTION_PHASE_DRAW, m_edges.Count() / 10);
    for (int32_t i = 0; i < m_edges.Count(); ++i) {
        // The sink is asked on every tenth index, counting empty slots and hidden pieces as well.
        if (i % 10 == 0 && !Step())
            break;
        // Removed pieces leave null slots in the list.
        if (const SECTION_EDGE* edge = m_edges.At(i))
            if (edge->visible)
                EmitSectionLine(*edge);
    }
    EndPhase();
    if (m_block) {
        m_block->UpdateExtents();
        const BOX2D box = m_block->GetBox();
        if (m_outputMode != MODE_SECTION) {
            // The lower left corner goes to the origin first, so the turn about the origin keeps
            // it there. Turning by the drawing angle undoes the turn into section coordinates and
            // gives the plan its own direction back; the extents are then stale and computed
            // again.
            m_block->Move(-box.xmin, -box.ymin, false);
            const POINT2D origin{0.0, 0.0};
            m_block->Rotate(m_drawingAngle, &origin);
            m_block->UpdateExtents();
        }
        const CLayer* layer = m_block->GetLayer();
        // The name is taken as a string before the block is handed over; m_block is cleared
        // afterwards because the job no longer owns what it points to.
        std::string layerName = layer ? layer->GetName() : std::string();
        ObjectClipboard().Add(std::move(m_ownedBlock), std::move(layerName));
        m_block = nullptr;
    }
    if (m_newWindow)
        m_newWindow->Regenerate();
}

void CSectionJob::EmitSectionLine(const SECTION_EDGE& edge)
{
    if (m_block) {
        m_block->AddLine(edge.segment.start.x, edge.segment.start.y, edge.segment.end.x,
                         edge.segment.end.y, edge.colour);
        return;
    }
    CLine* line = CreateLineObject(m_newWindow, edge.colour, std::string(), edge.segment.start,
                                   edge.segment.end);
    if (line)
        line->SetDrawPriority(2);
}

void CSectionJob::EmitSectionHatch(const SECTION_POLYGON& polygon)
{
    // An index into the per-style settings arrays, so the three cases must match their order.
    // Polygons of other styles get no hatch.
    int kind = -1;
    switch (polygon.hatchKind) {
    case FACE_STYLE_CONCRETE: kind = 0; break;
    case FACE_STYLE_WALL: kind = 1; break;
    case FACE_STYLE_ROOF: kind = 2; break;
    default: return;
    }
    if (polygon.points.size() < 3)
        return;
    std::array<uint8_t, SECTION_LINE::kSettingsSize> copy{};
    const CRawRecord r = SettingsOf(GetSectionLine(), copy);
    if (!r.GetByte(SectionField::HatchOn[kind]))
        return;
    const uint8_t style = r.GetByte(SectionField::HatchStyle[kind]);
    const int32_t bitmap = r.GetInt(SectionField::BitmapPattern[kind]);
    // A bitmap hatch with no pattern chosen has nothing to show.
    if (style == CHatch::KIND_BITMAP && bitmap == kNoBitmapPattern)
        return;
    // With a block there is no new window, so the hatch is made for the source window.
    CDrawWnd* window = m_block ? m_sourceWindow : m_newWindow;
    auto hatch = std::make_unique<CHatch>(window);
    hatch->AssignNewId();
    for (const POINT2D& p : polygon.points)
        hatch->AppendVertex(p.x, p.y, 0.0);
    hatch->SetDrawPriority(1);
    hatch->SetKind(style == CHatch::KIND_PATTERN ? CHatch::KIND_PATTERN : CHatch::KIND_BITMAP);
    hatch->SetPatternByName(r.GetText(SectionField::PatternFile[kind], SectionField::PatternFileField));
    hatch->SetBitmapPattern(bitmap);
    hatch->SetAngleAndScale(0.0, 1.0);
    hatch->SetOffset(0.0);
    hatch->SetColour(r.GetInt(SectionField::HatchColour[kind]));
    // Inside a block the hatch's geometry and extents are completed here, before EmitOutput
    // measures, moves and turns the block as a whole.
    if (m_block) {
        hatch->Regenerate();
        hatch->FinishGeometry();
        hatch->UpdateExtents();
        m_block->AddChild(std::move(hatch));
        return;
    }
    AddCreatedObject(window, std::move(hatch));
}
