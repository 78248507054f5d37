/*
 * Gathers clicked points and answers with a message box. Start sets the mode, FirstPoint opens the
 * point list, and NextPoint either answers or, in area mode, adds another corner. The rubber band
 * is drawn by inverting, so the code that moves its points first calls EraseBand and afterwards
 * ShowBand. A joint may be created at the first point as a temporary mark; Finish, LocalUndo and
 * the destructor take it away again through DropOwnJoint.
 */
#include "editing/InqCommand.h"

#include "geometry/PlanRoutines.h"
#include "geometry/Polygons.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/Node.h"
#include "model/OutputDevice.h"
#include "platform/ModalDriver.h"
#include "platform/StatusBar.h"
#include "utilities/MessageBoxes.h"
#include "utilities/NumberText.h"

#include <cmath>

namespace {

const bool registered = RegisterCommandClass<CInqCommand>(
    "CInqCommand",
    {{CInqCommand::ID_INQ_AREA, "INQ AREA"}, {CInqCommand::ID_INQ_DISTANCE, "INQ DISTANCE"}});

// Inverting the same pixels twice restores them, which lets DrawRubberBand serve both to draw the
// band and to erase it.
constexpr int kInvertScreen = 6;

void AppendValue(std::string& text, int id, double value)
{
    AppendResString(text, id);
    text += FormatNumber(value);
}

} // namespace

CInqCommand::CInqCommand(CDrawWnd* window, const std::string& name) : CCommand(window, name)
{
    (void)registered;
    m_cursorId = CURSOR_INQ;
    m_objectSnapsAllowed = true;
    m_jointTrackingAllowed = true;
    m_localUndoAvailable = true;
}

// A command replaced by another ends without Cancel; its joint must not stay behind. A window
// that is going away (no command any more) takes its joints with it.
CInqCommand::~CInqCommand()
{
    if (m_window->GetCommand())
        DropOwnJoint();
}

void CInqCommand::Start()
{
    // Any option word other than DISTANCE selects the area mode.
    m_mode = GetOptionWord(1) == "DISTANCE" ? MODE_DISTANCE : MODE_AREA;
    m_points.clear();
    m_pointCount = 0;
    ShowStatusMessageId(m_mode == MODE_AREA ? IDS_AREA_POINTS : IDS_FIRST_POINT);
}

void CInqCommand::FirstPoint()
{
    m_basePoint = m_cursorPoint;
    m_secondPoint = m_cursorPoint;
    m_points.assign(1, m_cursorPoint);
    // A node already at this place is left alone and its id is not kept, so DropOwnJoint cannot
    // touch it.
    if (!m_window->FindNodeAt(m_cursorPoint.x, m_cursorPoint.y))
        m_ownJointId = m_window->FindOrCreateNode(m_cursorPoint.x, m_cursorPoint.y)->GetId();
    m_pointCount = 1;
    // Nothing is drawn yet; without this flag the first EraseBand would invert a line that is not
    // on screen and so leave it visible.
    m_rubberBandHidden = true;
    ShowStatusMessageId(m_mode == MODE_AREA ? IDS_AREA_CLOSE : IDS_SECOND_POINT);
}

void CInqCommand::Update()
{
    // The old band has to go while m_secondPoint still holds the end it was drawn with; after the
    // move a different line would be inverted.
    EraseBand();
    m_secondPoint = m_cursorPoint;
    ShowBand();
}

void CInqCommand::NextPoint()
{
    if (m_points.empty())
        return;
    EraseBand();
    if (m_mode == MODE_DISTANCE) {
        MessageBoxText(DistanceText(m_basePoint, m_cursorPoint), MB_OK | MB_ICONINFORMATION);
        Finish();
        return;
    }
    const POINT2D& first = m_points.front();
    // The reference points into m_points, so it is used only before the push_back below, which may
    // move the elements. A closing click with fewer than three corners gives an empty text, and
    // the command ends without a box.
    if (std::hypot(m_cursorPoint.x - first.x, m_cursorPoint.y - first.y) < m_window->GetPickTolerance()) {
        // The closing click stands for the first point itself.
        const std::string text = AreaText(m_points);
        if (!text.empty())
            MessageBoxText(text, MB_OK | MB_ICONINFORMATION);
        Finish();
        return;
    }
    m_points.push_back(m_cursorPoint);
    m_basePoint = m_cursorPoint;
    m_secondPoint = m_cursorPoint;
    ShowBand();
}

void CInqCommand::Cancel()
{
    EraseBand();
    Finish();
}

bool CInqCommand::OnRightButton()
{
    EraseBand();
    if (m_mode == MODE_AREA) {
        const std::string text = AreaText(m_points);
        if (!text.empty())
            MessageBoxText(text, MB_OK | MB_ICONINFORMATION);
    }
    Finish();
    return true;
}

void CInqCommand::DrawRubberBand()
{
    COutputDevice* device = m_window->GetOutputDevice();
    if (!device || m_points.empty())
        return;
    const int previous = device->SetROP2(kInvertScreen);
    if (m_mode == MODE_AREA)
        for (size_t i = 1; i < m_points.size(); ++i)
            device->DrawSolidLine(m_points[i - 1].x, m_points[i - 1].y, m_points[i].x, m_points[i].y);
    device->DrawSolidLine(m_basePoint.x, m_basePoint.y, m_secondPoint.x, m_secondPoint.y);
    device->SetROP2(previous);
}

void CInqCommand::LocalUndo()
{
    EraseBand();
    if (m_points.size() < 2) {
        m_points.clear();
        m_pointCount = 0;
        DropOwnJoint();
        ShowStatusMessageId(m_mode == MODE_AREA ? IDS_AREA_POINTS : IDS_FIRST_POINT);
        return;
    }
    // The second point stays where it was, so the band now runs to it from the corner before the
    // removed one.
    m_points.pop_back();
    m_basePoint = m_points.back();
    ShowBand();
}

std::string CInqCommand::DistanceText(const POINT2D& p1, const POINT2D& p2)
{
    std::string text;
    AppendValue(text, IDS_LENGTH, std::hypot(p2.x - p1.x, p2.y - p1.y));
    AppendValue(text, IDS_ANGLE, LineAngle(p1.x, p1.y, p2.x, p2.y));
    AppendValue(text, IDS_DX, p2.x - p1.x);
    AppendValue(text, IDS_DY, p2.y - p1.y);
    return text;
}

std::string CInqCommand::AreaText(const std::vector<POINT2D>& points)
{
    if (points.size() < 3)
        return {};
    std::vector<POINT2D> ring(points);
    // Repeating the first point adds the closing side to the sum: corners (0,0), (4,0), (4,3),
    // (0,3) give four sides, 4 + 3 + 4 + 3 = 14, and an area of 12.
    ring.push_back(points.front());
    double perimeter = 0.0;
    for (size_t i = 1; i < ring.size(); ++i)
        perimeter += std::hypot(ring[i].x - ring[i - 1].x, ring[i].y - ring[i - 1].y);
    const double area = std::fabs(PolygonArea(ring.data(), int(ring.size())));
    std::string text;
    AppendValue(text, IDS_AREA, area);
    AppendValue(text, IDS_PERIMETER, perimeter);
    return text;
}

void CInqCommand::EraseBand()
{
    if (!m_rubberBandHidden)
        DrawRubberBand();
    m_rubberBandHidden = true;
}

void CInqCommand::ShowBand()
{
    // Call this only with the band hidden, since a second drawing over a visible one would erase
    // it while the flag says it is shown.
    DrawRubberBand();
    m_rubberBandHidden = false;
}

void CInqCommand::Finish()
{
    m_points.clear();
    m_pointCount = 0;
    m_done = true;
    DropOwnJoint();
}

// The free joints go only when the one this command made is still there and free.
void CInqCommand::DropOwnJoint()
{
    if (m_ownJointId == 0)
        return;
    CNode* node = m_window->FindNodeById(m_ownJointId);
    // Cleared before the node is examined, so a later call, such as the destructor's after Finish,
    // returns at once.
    m_ownJointId = 0;
    if (node && node->IsUnused())
        m_window->RemoveFreeNodes();
}
