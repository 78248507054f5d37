#include "drafting/DimensionCommand.h"

#include "drafting/Dimension.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/TypeCodes.h"
#include "platform/StatusBar.h"

#include <utility>

namespace {

DimensionSettingsDialog g_settingsDialog = nullptr;

// Inside and outside dimensions register their ids with the automatic chains that build
// them; until then only the free dimension and the settings make a command.
const bool registered = RegisterCommandClass<CDimensionCommand>(
    "CDimensionCommand", {{CDimensionCommand::ID_DIMENSION_FREE, "DIMENSION FREE"},
                          {CDimensionCommand::ID_DIMENSION_SETTINGS, "DIMENSION SETTINGS"}});

constexpr uint32_t kCtrlC = 3;
constexpr uint32_t kEscape = 27;

} // namespace

DimensionSettingsDialog SetDimensionSettingsDialog(DimensionSettingsDialog dialog)
{
    return std::exchange(g_settingsDialog, dialog);
}

bool RunDimensionSettingsDialog(CDrawWnd* window)
{
    return g_settingsDialog && g_settingsDialog(window);
}

CDimensionCommand::CDimensionCommand(CDrawWnd* window, const std::string& name)
    : CPlacingCommand(window, name)
{
    (void)registered;
    m_cursorId = CURSOR_DIMENSION;
    m_contextToolbarId = TOOLBAR_DIMENSION;
    m_objectSnapsAllowed = true;
    m_coordinateLocksApply = true;
    m_localUndoAvailable = true;
}

CDimensionCommand::~CDimensionCommand() = default;

void CDimensionCommand::SetDrawingAids(bool on)
{
    m_orthoApplies = on;
    m_coordinateLocksApply = on;
}

void CDimensionCommand::Start()
{
    std::string option = GetOptionWord(1);
    m_dimension.reset();
    m_pointCount = 0;
    m_rubberBandHidden = true;
    m_jointTrackingAllowed = false;
    SetDrawingAids(true);
    if (option == "SETTINGS") {
        RunDimensionSettingsDialog(m_window);
        const bool plain = m_window->GetStory() == nullptr;
        if (!plain) {
            // A story window goes on with the outside dimension, which comes with the
            // automatic chains.
            m_done = true;
            return;
        }
        m_commandId = ID_DIMENSION_FREE;
        m_window->SetLastRepeatableCommand(ID_DIMENSION_FREE);
        option = "FREE";
    }
    if (option == "FREE")
        StartFree();
}

void CDimensionCommand::StartFree()
{
    m_objectKind = OBJ_FREE_DIMENSION;
    Prompt(IDS_GIVE_POINTS);
    m_jointTrackingAllowed = true;
    SetDrawingAids(false);
    m_dimension = std::make_unique<CDimension>(m_window, OBJ_FREE_DIMENSION);
    m_dimension->AssignNewId();
}

void CDimensionCommand::FirstPoint()
{
    if (!m_dimension || !m_dimension->IsFree())
        return;
    Prompt(IDS_RIGHT_BUTTON);
    m_dimension->AddDetailPoint(m_cursorPoint.x, m_cursorPoint.y);
    m_dimension->MarkLastPoint(m_dimension->GetColour());
}

void CDimensionCommand::Update()
{
    if (!m_dimension || (m_pointCount != 1 && m_pointCount != 3))
        return;
    EraseBand();
    m_dimension->SetVertexXY(1, m_cursorPoint.x, m_cursorPoint.y);
    ShowBand();
}

void CDimensionCommand::NextPoint()
{
    if (!m_dimension)
        return;
    const POINT2D point = m_cursorPoint;
    if (m_pointCount == 2) {
        SetDrawingAids(true);
        m_dimension->SetVertexXY(0, point.x, point.y);
        m_dimension->SetVertexXY(1, point.x, point.y);
        if (m_dimension->DetailPoints().size() < 2) {
            Cancel();
            return;
        }
        m_basePoint = point;
        m_pointCount = 3;
        return;
    }
    if (m_pointCount == 3)
        Finish(point);
}

void CDimensionCommand::Finish(const POINT2D& point)
{
    SetDrawingAids(true);
    EraseBand();
    m_dimension->SetVertexXY(1, point.x, point.y);
    m_dimension->OrientForReading();
    m_dimension->SetChainEnds(CDimension::CHAIN_DETAIL);
    m_dimension->SortChain(CDimension::CHAIN_DETAIL);
    m_dimension->EraseMarks();
    CDrawObject* added = AddToDrawing(std::move(m_dimension), true);
    PushCreation(added);
    m_pointCount = 0;
    m_done = true;
    // Crosses wiped in the background colour leave traces on what lay under them.
    m_window->Invalidate();
}

void CDimensionCommand::OnKey(uint32_t ch)
{
    if (ch == kEscape || ch == kCtrlC) {
        Cancel();
        m_done = true;
        return;
    }
    CPlacingCommand::OnKey(ch);
}

void CDimensionCommand::Cancel()
{
    if (m_dimension) {
        if (m_pointCount != 0)
            EraseBand();
        if (m_dimension->IsFree()) {
            m_dimension->EraseMarks();
            m_window->Invalidate();
        }
    }
    m_dimension.reset();
    m_pointCount = 0;
    m_done = true;
}

bool CDimensionCommand::OnRightButton()
{
    if (!m_dimension || !m_dimension->IsFree() || m_pointCount != 0 ||
        m_dimension->DetailPoints().empty())
        return CPlacingCommand::OnRightButton();
    Prompt(IDS_GIVE_LINE);
    m_pointCount = 2;
    m_rubberBandHidden = true;
    return true;
}

void CDimensionCommand::DrawRubberBand()
{
    if (!m_dimension)
        return;
    WithDrawingMode(kRopInvert, [this](COutputDevice&) { m_dimension->DrawRubberBand(); });
}

void CDimensionCommand::LocalUndo()
{
    if (!m_dimension || !m_dimension->IsFree())
        return;
    if (m_pointCount > 0) {
        // Back to giving points; the line is asked for again after the right button.
        EraseBand();
        m_pointCount = 0;
        Prompt(IDS_RIGHT_BUTTON);
        return;
    }
    if (m_dimension->DetailPoints().empty())
        return;
    m_dimension->MarkLastPoint(m_window->GetBackgroundColour());
    m_dimension->DropLastDetailPoint();
}

void CDimensionCommand::ObjectsSelected()
{
    // Only outside dimensions select objects; they come with the automatic chains.
    m_done = true;
}
