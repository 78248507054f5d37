/*
 * Runs the command as two states that share one SECTION_LINE. While points are given, the line
 * holds the fixed points plus a trailing rubber point, which Update moves and NextPoint fixes.
 * FinishPoints trims the line and switches to the side state, where NextPoint hands the click to
 * ChooseSide. That sets the direction and branches by mode to StoreSection or RunPlanSection. The
 * band is drawn by inversion, so it is erased before the points change and shown again afterwards.
 */
#include "render/SectionCmd.h"

#include "geometry/Intersections.h"
#include "geometry/PlanRoutines.h"
#include "geometry/Tolerance.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/ObjectClipboard.h"
#include "model/Project.h"
#include "model/SectionFields.h"
#include "model/SectionSymbol.h"
#include "model/Story.h"
#include "render/SectionDialogs.h"
#include "render/SectionJob.h"

#include <cmath>
#include <cstring>
#include <string>
#include <utility>

namespace {

// While this is null, RunSectionSheet returns false and StoreSection cancels the command.
SectionSheetRunner g_sectionSheet = nullptr;

// 13340 and 13350 start the same command with its option words.
const bool registered = RegisterCommandClass<CSectionCmd>(
    "CSectionCmd", {{CSectionCmd::ID_SECTION, "SECTION"},
                    {CSectionCmd::ID_SECTION_FORMWORK, "SECTION ST"},
                    {CSectionCmd::ID_SECTION_FOUNDATION, "SECTION FND"}});

constexpr uint32_t kEnter = 13, kEscape = 27, kCtrlC = 3;
// Length of the ray from the side click across the line.
constexpr double kSideRay = 10000.0;

CRawRecord SettingsOf(SECTION_LINE& line)
{
    // The record works on the line's own bytes, so a setter called on the returned temporary still
    // changes the line.
    return CRawRecord(line.settings.data(), line.settings.size());
}

// The global section record copied into the line, which keeps its own angle and direction.
void TakeGlobalSettings(SECTION_LINE& line)
{
    CRawRecord own = SettingsOf(line);
    // Both values are read before the memcpy, which overwrites the line's whole settings block,
    // and are put back after it. The global record must hold at least as many bytes as that block.
    const double angle = own.GetDouble(SectionField::SectionAngle);
    const int32_t flag = own.GetInt(SectionField::DirectionFlag);
    const CRawRecord global = TheSettings().Record(SECTION_DEFAULTS);
    std::memcpy(line.settings.data(), global.Data(), line.settings.size());
    own.SetDouble(SectionField::SectionAngle, angle);
    own.SetInt(SectionField::DirectionFlag, flag);
}

void RepaintStories()
{
    // Without a project nothing is repainted, and stories that have no window are skipped.
    CProject* project = CurrentProject();
    if (!project)
        return;
    for (int32_t i = 0; i < project->GetStoryCount(); ++i)
        if (CDrawWnd* window = project->GetStory(i)->GetWindow())
            window->Invalidate();
}

} // namespace

SectionSheetRunner SetSectionSheetRunner(SectionSheetRunner runner)
{
    return std::exchange(g_sectionSheet, runner);
}

bool RunSectionSheet(CDrawWnd* window)
{
    return g_sectionSheet && g_sectionSheet(window);
}

CSectionCmd::CSectionCmd(CDrawWnd* window, const std::string& name) : CPlacingCommand(window, name)
{
    (void)registered;
    m_coordinateLocksApply = true;
    m_objectSnapsAllowed = true;
    m_jointTrackingAllowed = true;
    m_cursorId = CURSOR_POINTS;
    m_contextToolbarId = TOOLBAR_SECTION;
}

// Defaulted here rather than in the header, where SECTION_LINE is only declared and the unique_ptr
// could not delete it.
CSectionCmd::~CSectionCmd() = default;

void CSectionCmd::Start()
{
    const std::string option = GetOptionWord(1);
    // Any option word other than ST or FND, or none, gives the full section.
    m_mode = option == "ST" ? MODE_FORMWORK_PLAN : option == "FND" ? MODE_FOUNDATION_PLAN : MODE_FULL;
    m_state = STATE_POINTS;
    m_pointCount = 0;
    m_line = std::make_unique<SECTION_LINE>();
    SettingsOf(*m_line).SetInt(SectionField::DirectionFlag, 1);
    m_rubberBandHidden = true;
    Prompt(IDS_SECTION_POINTS);
}

void CSectionCmd::SetCursor()
{
    m_cursorId = m_state == STATE_SIDE ? CURSOR_SIDE : CURSOR_POINTS;
    CPlacingCommand::SetCursor();
}

void CSectionCmd::FirstPoint()
{
    if (!m_line || m_state != STATE_POINTS)
        return;
    EraseBand();
    const POINT2D p = m_cursorPoint;
    // The second entry is the rubber point; starting it one unit away gives the band some length
    // before the first Update.
    m_line->points = {p, {p.x + 1.0, p.y + 1.0}};
    m_pointCount = 1;
    ShowBand();
}

POINT2D CSectionCmd::ConstrainPoint(const POINT2D& cursor) const
{
    // With fewer than three points the first leg is still being drawn, and it may take any
    // direction.
    if (!m_line || m_line->points.size() < 3)
        return cursor;
    const POINT2D& last = m_line->points[m_line->points.size() - 2];
    const double a = m_expectedAngle * kDegToRad;
    const double ux = std::cos(a), uy = std::sin(a);
    // The cursor's offset from the last fixed point is projected onto the leg's unit direction.
    // With that point at (100, 50), an expected angle of 90 and the cursor at (130, 80), along is
    // 30 and the result is (100, 80).
    const double along = (cursor.x - last.x) * ux + (cursor.y - last.y) * uy;
    return {last.x + along * ux, last.y + along * uy};
}

void CSectionCmd::Update()
{
    if (!m_line || m_state != STATE_POINTS || m_line->points.size() < 2)
        return;
    EraseBand();
    m_line->points.back() = ConstrainPoint(m_cursorPoint);
    ShowBand();
}

void CSectionCmd::NextPoint()
{
    if (!m_line)
        return;
    if (m_state == STATE_SIDE) {
        ChooseSide(m_cursorPoint);
        return;
    }
    std::vector<POINT2D>& p = m_line->points;
    if (p.size() < 2)
        return;
    const POINT2D point = ConstrainPoint(m_cursorPoint);
    // A leg of no length is refused before anything changes, so the rubber point stays and the
    // user can click again.
    if (IsSamePoint(point, p[p.size() - 2])) {
        Prompt(IDS_SAME_POINTS);
        return;
    }
    EraseBand();
    p.back() = point;
    // The rubber point has just become fixed, so this is the number of fixed points. At 2 the
    // first leg is known; at 3 the second leg's actual direction is kept and the next leg follows
    // the first; at 4 it follows the second again.
    const size_t fixed = p.size();
    if (fixed == 2) {
        m_firstLegAngle = LineAngle(p[0].x, p[0].y, p[1].x, p[1].y);
        SettingsOf(*m_line).SetDouble(SectionField::SectionAngle, m_firstLegAngle);
        // The second leg runs across the first, to whichever side the cursor goes.
        m_expectedAngle = m_firstLegAngle + 90.0;
    } else {
        if (fixed == 3)
            m_secondLegAngle = LineAngle(p[1].x, p[1].y, p[2].x, p[2].y);
        m_expectedAngle = fixed % 2 == 0 ? m_secondLegAngle : m_firstLegAngle;
    }
    p.push_back(point);
    m_pointCount = int32_t(fixed);
    ShowBand();
}

void CSectionCmd::OnKey(uint32_t ch)
{
    if (ch == kEscape || ch == kCtrlC) {
        Cancel();
        return;
    }
    if (ch == kEnter && m_state == STATE_POINTS) {
        FinishPoints();
        return;
    }
    CPlacingCommand::OnKey(ch);
}

void CSectionCmd::OnBarCommand(int32_t commandId, int32_t code)
{
    if (commandId == ID_SECTION_DONE) {
        // Once the side is being asked for, the button is swallowed without effect.
        if (m_state == STATE_POINTS)
            FinishPoints();
        return;
    }
    CPlacingCommand::OnBarCommand(commandId, code);
}

void CSectionCmd::FinishPoints()
{
    // Two fixed points and the rubber point at least.
    if (!m_line || m_line->points.size() < 3)
        return;
    EraseBand();
    std::vector<POINT2D>& p = m_line->points;
    // The rubber point goes first, so that size minus one is the number of legs. Three fixed
    // points make two legs, and the last point is dropped to leave one cutting leg; four make
    // three legs and stay as they are.
    p.pop_back();
    // Legs 1, 3, ... are jogs: a line ending in one loses its last point.
    if ((p.size() - 1) % 2 == 0)
        p.pop_back();
    m_state = STATE_SIDE;
    SetCursor();
    Prompt(IDS_SECTION_SIDE);
    ShowBand();
}

void CSectionCmd::ChooseSide(const POINT2D& click)
{
    CRawRecord settings = SettingsOf(*m_line);
    // The ray runs 90 degrees counterclockwise from the first leg. For a line from (0, 0) to (500,
    // 0), a click at (200, -300) sends it up across the line and the flag becomes 0; a click at
    // (200, 300) misses and gives 1.
    const double a = (settings.GetDouble(SectionField::SectionAngle) + 90.0) * kDegToRad;
    const SEGMENT2D ray{click, {click.x + kSideRay * std::cos(a), click.y + kSideRay * std::sin(a)}};
    bool crosses = false;
    const std::vector<POINT2D>& p = m_line->points;
    for (size_t i = 1; i < p.size() && !crosses; ++i) {
        POINT2D at;
        crosses = IntersectSegments(ray, SEGMENT2D{p[i - 1], p[i]}, at) != 0;
    }
    // A ray to the left of the line that meets it starts on its right: the right is kept.
    settings.SetInt(SectionField::DirectionFlag, crosses ? 0 : 1);
    TakeGlobalSettings(*m_line);
    if (m_mode == MODE_FULL)
        StoreSection();
    else
        RunPlanSection();
}

void CSectionCmd::StoreSection()
{
    CProject* project = CurrentProject();
    if (!project) {
        Cancel();
        return;
    }
    CRawRecord global = TheSettings().Record(SECTION_DEFAULTS);
    const std::string number = std::to_string(project->nextSectionNumber);
    // Name and number go into the global record because that is what the sheet edits; the line
    // receives them only with the second TakeGlobalSettings, after OK.
    global.SetText(SectionField::Name, SectionField::NameField, number);
    global.SetText(SectionField::Description, SectionField::NameField, number);
    ++project->nextSectionNumber;
    if (!RunSectionSheet(m_window)) {
        Cancel();
        return;
    }
    // The band is drawn from m_line, so it must be erased before the line is moved into the
    // project.
    EraseBand();
    TakeGlobalSettings(*m_line);
    project->sectionLines.push_back(std::move(*m_line));
    m_line.reset();
    project->SetModified(true);
    m_done = true;
    RepaintStories();
}

void CSectionCmd::RunPlanSection()
{
    EraseBand();
    CObjectClipboard& clipboard = ObjectClipboard();
    clipboard.Clear();
    // The switches are changed in the line's own copy, so the global record keeps its choice. All
    // are cleared first, which leaves just the two object kinds of the chosen plan switched on.
    CRawRecord settings = SettingsOf(*m_line);
    for (size_t offset : {SectionSwitch::Walls, SectionSwitch::Columns, SectionSwitch::Beams,
                          SectionSwitch::ArchitecturalSlabs, SectionSwitch::Slabs,
                          SectionSwitch::RaftSlabs, SectionSwitch::Foundations,
                          SectionSwitch::Roofs, SectionSwitch::AllStories,
                          SectionSwitch::OnlySelected, SectionSwitch::LibraryObjects})
        settings.SetByte(offset, 0);
    if (m_mode == MODE_FORMWORK_PLAN) {
        settings.SetByte(SectionSwitch::Beams, 1);
        settings.SetByte(SectionSwitch::Slabs, 1);
    } else {
        settings.SetByte(SectionSwitch::Foundations, 1);
        settings.SetByte(SectionSwitch::RaftSlabs, 1);
    }
    // The job is given a plain pointer to the line, so m_line is released only after the cut.
    CSectionJob(m_line.get(), m_window, m_mode).CutSection();
    clipboard.SetFromPlainDrawing(true);
    m_line.reset();
    m_rubberBandHidden = true;
    m_done = true;
}

void CSectionCmd::Cancel()
{
    EraseBand();
    m_line.reset();
    m_pointCount = 0;
    m_done = true;
}

void CSectionCmd::DrawRubberBand()
{
    if (!m_line)
        return;
    WithDrawingMode(kRopInvert, [this](COutputDevice&) { CSectionSymbol(*m_window, *m_line).DrawRubberBand(); });
}
