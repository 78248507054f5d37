// CDrawWnd: the running commands and the routing of mouse, keyboard, scroll-bar and timer
// input to them. Every handler counts itself in m_inputDepth: a command that ends or is
// replaced while a handler runs is only deleted once the outermost handler has returned, a
// timer tick that arrives inside a modal loop of a handler does not pick, and commands asked
// for meanwhile (menu choices, the repeat of the last command) run afterwards.

#include "model/DrawWnd.h"

#include "model/Command.h"
#include "model/DrawObject.h"
#include "model/DrawTables.h"
#include "model/MainFrameServices.h"
#include "model/ModelLimitGuard.h"
#include "model/Settings.h"
#include "platform/StatusBar.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

enum : int {
    KEY_SHIFT = 16,
    KEY_CONTROL = 17,
    KEY_HOME = 36,
    KEY_LEFT = 37,
    KEY_UP = 38,
    KEY_RIGHT = 39,
    KEY_DOWN = 40,
    KEY_NUMPAD_PLUS = 107,
    KEY_NUMPAD_MINUS = 109,
};

} // namespace

CDrawWnd::INPUT_SCOPE::INPUT_SCOPE(CDrawWnd& owner) : window(owner)
{
    if (window.m_inputDepth++ == 0)
        window.m_stepMessages = StatusMessageCount();
    CModelLimitGuard::Open(window);
}

CDrawWnd::INPUT_SCOPE::~INPUT_SCOPE()
{
    // The step this input made is held to the model limit while the command is still alive.
    CModelLimitGuard::Close(window);
    if (--window.m_inputDepth > 0)
        return;
    window.m_retired.clear();
    if (const int32_t id = window.m_pendingMenuCommand) {
        window.m_pendingMenuCommand = 0;
        window.DispatchCommand(id);
    }
}

void CDrawWnd::InitCommands()
{
    m_idleCommand = std::make_unique<CCommand>(this, CCommand::kIdleName);
    m_idleCommand->SetSelectionMode(true);
    m_currentCommand = m_idleCommand.get();
    m_idleCommand->ShowControlBar();
}

void CDrawWnd::ReleaseCommands()
{
    m_currentCommand = nullptr;
    m_transparentCommand.reset();
    m_ownedCurrent.reset();
    m_retired.clear();
    m_idleCommand.reset();
}

void CDrawWnd::Retire(std::unique_ptr<CCommand> command)
{
    if (!command)
        return;
    if (m_inputDepth > 0)
        m_retired.push_back(std::move(command));
}

CCommand* CDrawWnd::GetCommand() const
{
    return m_transparentCommand ? m_transparentCommand.get() : m_currentCommand;
}

// ---------------------------------------------------------------------------------------------
// Starting and ending commands

void CDrawWnd::StartCommand(std::unique_ptr<CCommand> command)
{
    if (!command)
        return;
    INPUT_SCOPE scope(*this);
    if (m_transparentCommand) {
        std::unique_ptr<CCommand> transparent = std::move(m_transparentCommand);
        transparent->HideControlBar();
        Retire(std::move(transparent));
    }
    CCommand* started = command.get();
    if (started->IsTransparent()) {
        m_transparentCommand = std::move(command);
    } else {
        m_currentCommand->AbandonWindowSelection();
        if (m_currentCommand != m_idleCommand.get()) {
            const bool givenUp = !m_currentCommand->IsDone();
            const uint64_t messages = StatusMessageCount();
            m_currentCommand->HideControlBar();
            Retire(std::move(m_ownedCurrent));
            // The new command asks its own question, if it has one.
            if (givenUp)
                ClearPromptUnlessReported(messages);
        }
        m_ownedCurrent = std::move(command);
        m_currentCommand = started;
        if (started->IsRepeatable())
            m_lastRepeatableCommand = started->GetCommandId();
    }
    BeginDeviceDraw();
    started->ClearSnapList();
    started->Start();
    started->ShowActiveLayer();
    started->SetCursor();
    started->ShowControlBar();
    if (started->IsDone())
        EndCommand();
    // Still alive: retired commands go when the scope ends.
    started->OnBarCommand(started->GetCommandId(), 0);
    EndDeviceDraw();
}

void CDrawWnd::EndCommand()
{
    INPUT_SCOPE scope(*this);
    for (;;) {
        ResetCoordinateLocks();
        UpdateExtents();
        if (!m_transparentCommand)
            break;
        std::unique_ptr<CCommand> transparent = std::move(m_transparentCommand);
        transparent->HideControlBar();
        Retire(std::move(transparent));
        m_currentCommand->Resume();
        if (!m_currentCommand->IsDone())
            return;
    }
    if (m_currentCommand == m_idleCommand.get())
        return;
    m_currentCommand->HideControlBar();
    Retire(std::move(m_ownedCurrent));
    m_currentCommand = m_idleCommand.get();
    m_currentCommand->ShowControlBar();
    // A click snapped onto a member's middle or nearest point makes a joint there for a
    // split; a command that placed nothing on it (a stair, a picture, an axis, a command
    // given up) leaves it holding nothing. It goes when the command ends, with the step that
    // ends it, so that the plan saves as it did and its undo gives the plan before.
    RemoveFreeNodes();
    // The ended command's last question was asked in an earlier step and is no longer open; a
    // report the ending step showed stays.
    ClearPromptUnlessReported(m_stepMessages);
    // Only a command that hid objects (while it drags them) leaves flags to clear.
    if (m_hiddenObjects)
        ClearHiddenFlags();
}

void CDrawWnd::NoteHiddenObject(const CDrawObject& object)
{
    m_hiddenObjects = true;
    if (m_hiddenEverywhere)
        return;
    // Past this many the look-ups cost about what a walk over the plan costs.
    constexpr size_t kMostNoted = 4096;
    if (m_hiddenNoted.size() >= kMostNoted) {
        m_hiddenEverywhere = true;
        m_hiddenNoted.clear();
        return;
    }
    m_hiddenNoted.emplace_back(&object, object.GetId());
}

void CDrawWnd::ClearHiddenFlags()
{
    // An object the set does not give back for the id it had when it was hidden (one that
    // left the set, took a new id or shares its id) may still be in the set: the walk clears
    // it. The noted pointer is only compared, never followed.
    bool walk = m_hiddenEverywhere;
    for (size_t i = 0; i < m_hiddenNoted.size() && !walk; ++i) {
        const auto& [noted, id] = m_hiddenNoted[i];
        CDrawObject* found = m_objects.Lookup(id);
        if (found == noted)
            found->SetFlags(OBJF_HIDDEN, false);
        else
            walk = true;
    }
    if (walk)
        for (CDrawObject* object : m_objects)
            object->SetFlags(OBJF_HIDDEN, false);
    m_hiddenNoted.clear();
    m_hiddenEverywhere = false;
    m_hiddenObjects = false;
}

void CDrawWnd::CancelCommands()
{
    INPUT_SCOPE scope(*this);
    const bool running = GetCommand() != m_idleCommand.get();
    const uint64_t messages = StatusMessageCount();
    BeginDeviceDraw();
    if (m_transparentCommand) {
        std::unique_ptr<CCommand> transparent = std::move(m_transparentCommand);
        transparent->Cancel();
        transparent->HideControlBar();
        Retire(std::move(transparent));
    }
    m_currentCommand->Cancel();
    if (m_currentCommand != m_idleCommand.get()) {
        m_currentCommand->SetDone(true);
        EndCommand();
    } else {
        // The idle command never ends.
        m_currentCommand->SetDone(false);
        ResetCoordinateLocks();
    }
    if (running)
        ClearPromptUnlessReported(messages);
    EndDeviceDraw();
}

bool CDrawWnd::HasStepUnderWay() const
{
    return m_currentCommand && !m_currentCommand->IsIdle() && m_currentCommand->GetPointCount() > 0;
}

void CDrawWnd::EndStepUnderWay()
{
    if (HasStepUnderWay())
        CancelCommands();
}

void CDrawWnd::ClearPromptUnlessReported(uint64_t messagesBefore)
{
    if (StatusMessageCount() == messagesBefore)
        ShowStatusMessage(std::string());
}

void CDrawWnd::ResetCoordinateLocks()
{
    COORDINATE_INPUT& input = m_coordinates;
    input.locks[COORDINATE_INPUT::X] = 0;
    input.locks[COORDINATE_INPUT::Y] = 0;
    input.locks[COORDINATE_INPUT::LENGTH] = 0;
    if (!input.perpendicularReference && !input.parallelReference)
        input.locks[COORDINATE_INPUT::ANGLE] = 0;
    MainFrameServices().RefreshCoordinateBoxes();
    input.angleLockState = input.locks[COORDINATE_INPUT::ANGLE] ? 1 : 0;
}

void CDrawWnd::PostCommand(int32_t commandId)
{
    if (commandId == 0)
        return;
    if (m_inputDepth > 0)
        m_pendingMenuCommand = commandId;
    else
        DispatchCommand(commandId);
}

void CDrawWnd::DispatchCommand(int32_t commandId)
{
    if (commandId == CCommand::ID_REPEAT_LAST) {
        RepeatLastCommand();
        return;
    }
    if (commandId == CCommand::ID_CANCEL) {
        INPUT_SCOPE scope(*this);
        CCommand* command = GetCommand();
        if (command->IsIdle())
            return;
        const uint64_t messages = StatusMessageCount();
        BeginDeviceDraw();
        command->Cancel();
        command->SetDone(true);
        EndCommand();
        if (GetCommand() == m_idleCommand.get())
            ClearPromptUnlessReported(messages);
        EndDeviceDraw();
        return;
    }
    MainFrameServices().OnDrawingCommand(*this, commandId);
}

void CDrawWnd::RepeatLastCommand()
{
    if (!m_transparentCommand && m_lastRepeatableCommand != m_idleCommand->GetCommandId())
        MainFrameServices().OnDrawingCommand(*this, m_lastRepeatableCommand);
}

// ---------------------------------------------------------------------------------------------
// Mouse

void CDrawWnd::OnMouseMove(uint32_t /*flags*/, int32_t px, int32_t py)
{
    if (!m_painted || m_inputDepth > 0)
        return;
    INPUT_SCOPE scope(*this);
    m_lastMouseX = px;
    m_lastMouseY = py;
    if (!m_coordinates.locks[COORDINATE_INPUT::ANGLE]) {
        m_coordinates.perpendicularReference = 0;
        m_coordinates.parallelReference = 0;
    }
    BeginDeviceDraw();
    POINT2D point{};
    ClientToWorld(px, py, &point.x, &point.y);
    CCommand* command = GetCommand();
    command->SetCursorPoint(point);
    command->TrackSnap(true);
    point = command->GetCursorPoint();
    m_cursorPoint = point;
    ApplyDrawingAids(&point);
    m_lastMoveTick = m_timerTicks;
    if (++m_movesSincePick > 10) {
        command->SetPickedObject(nullptr);
        command->ShowStatusText(nullptr);
    }
    EndDeviceDraw();
}

void CDrawWnd::OnLButtonDown(uint32_t /*flags*/, int32_t px, int32_t py)
{
    const bool fromBox = MainFrameServices().CoordinateBoxHasFocus() || MainFrameServices().ClickTookKeyboardFromBox();
    const bool focused = m_host ? m_host->TakeFocus() : true;
    if (!m_painted || !focused || fromBox || m_inputDepth > 0)
        return;
    INPUT_SCOPE scope(*this);
    if (m_host)
        m_host->SetCapture(true);
    BeginDeviceDraw();
    CCommand* command = GetCommand();
    const bool opensRectangle = command->IsSelectionMode() && command->GetWindowSelectionState() == 0;
    GivePoint(px, py);
    // A press that opened a selection rectangle closes it where the button is let go, when
    // the mouse was dragged in between.
    m_rectanglePress = opensRectangle && GetCommand() == command && command->GetWindowSelectionState() == 1;
    m_pressX = px;
    m_pressY = py;
    EndDeviceDraw();
}

void CDrawWnd::GivePoint(int32_t px, int32_t py)
{
    CCommand* command = GetCommand();
    const bool transparent = command == m_transparentCommand.get();
    POINT2D point{};
    ClientToWorld(px, py, &point.x, &point.y);
    command->SetCursorPoint(point);
    command->TrackSnap(true);
    point = command->GetCursorPoint();
    bool anySnap = false;
    for (uint8_t on : m_snaps)
        anySnap = anySnap || on;
    const bool moveCursor =
        (anySnap || m_drawTables->GetDrawingSettings().gridLock || m_coordinates.angleLockState) &&
        !command->IsSelectionMode() && command->ObjectSnapsAllowed();
    ApplyDrawingAids(&point);
    command->OnPointGiven(&point);
    if (moveCursor)
        MoveCursorTo(point.x, point.y);
    if (!transparent) {
        m_coordinates.lastPoint = point;
        m_coordinates.aidsSuppressed = 0;
    }
    if (command->IsDone())
        EndCommand();
}

void CDrawWnd::OnLButtonUp(uint32_t /*flags*/, int32_t px, int32_t py)
{
    if (m_host)
        m_host->SetCapture(false);
    if (m_inputDepth > 0)
        return;
    INPUT_SCOPE scope(*this);
    BeginDeviceDraw();
    CCommand* command = GetCommand();
    const bool dragged = std::abs(px - m_pressX) + std::abs(py - m_pressY) > kDragPixels;
    if (std::exchange(m_rectanglePress, false) && dragged && command->IsSelectionMode() &&
        command->GetWindowSelectionState() == 1) {
        GivePoint(px, py);
        if (GetCommand() != command) {
            EndDeviceDraw();
            return;
        }
    }
    POINT2D point{};
    ClientToWorld(px, py, &point.x, &point.y);
    command->OnLButtonUp(&point);
    if (command->IsDone())
        EndCommand();
    EndDeviceDraw();
}

void CDrawWnd::OnRightButtonDown(bool middle, int32_t px, int32_t py)
{
    if (m_inputDepth > 0)
        return;
    MainFrameServices().CloseToolbarPopup(*this, px, py);
    const bool ctrl = MainFrameServices().IsKeyDown(KEY_CONTROL);
    bool context = middle ? ctrl : !ctrl;
    if (TheGeneralOptions().GetByte(GENERAL_OPTIONS::RightButtonMenu) == 0)
        context = !context;
    if (context)
        ContextAction();
    else
        OnRightButtonUp();
}

void CDrawWnd::ContextAction()
{
    INPUT_SCOPE scope(*this);
    BeginDeviceDraw();
    CCommand* command = GetCommand();
    if (!command->OnRightClick(true))
        command->BuildContextMenu();
    if (command->IsDone())
        EndCommand();
    EndDeviceDraw();
}

void CDrawWnd::OnRightButtonUp()
{
    INPUT_SCOPE scope(*this);
    BeginDeviceDraw();
    CCommand* command = GetCommand();
    if (command == m_idleCommand.get()) {
        if (m_lastRepeatableCommand != m_idleCommand->GetCommandId())
            PostCommand(CCommand::ID_REPEAT_LAST);
    } else if (!command->OnRightClick(false)) {
        const uint64_t messages = StatusMessageCount();
        command->Cancel();
        command->SetDone(true);
        EndCommand();
        if (GetCommand() == m_idleCommand.get())
            ClearPromptUnlessReported(messages);
    } else if (command->IsDone()) {
        EndCommand();
    }
    EndDeviceDraw();
}

void CDrawWnd::ShowContextMenu()
{
    if (!m_host || m_contextMenu.IsEmpty())
        return;
    PostCommand(m_host->ShowContextMenu(m_contextMenu, m_lastMouseX, m_lastMouseY));
}

// ---------------------------------------------------------------------------------------------
// Keyboard

void CDrawWnd::OnChar(uint32_t ch)
{
    if (m_inputDepth > 0)
        return;
    INPUT_SCOPE scope(*this);
    BeginDeviceDraw();
    CCommand* command = GetCommand();
    // Esc and Ctrl+C give a command up, whichever command reads them.
    const bool cancel = (ch == 27 || ch == 3) && !command->IsIdle();
    const uint64_t messages = StatusMessageCount();
    command->OnChar(ch);
    if (command->IsDone()) {
        EndCommand();
        if (cancel && GetCommand() == m_idleCommand.get())
            ClearPromptUnlessReported(messages);
    }
    EndDeviceDraw();
}

void CDrawWnd::OnKeyDown(int key, int repeat, uint32_t flags)
{
    if (m_inputDepth > 0)
        return;
    INPUT_SCOPE scope(*this);
    BeginDeviceDraw();
    CCommand* command = GetCommand();
    const bool handled = command->OnKeyDown(key, repeat, flags);
    EndDeviceDraw();
    if (handled)
        return;
    switch (key) {
    case KEY_SHIFT:
        BeginDeviceDraw();
        m_drawTables->GetDrawingSettings().ortho = 1;
        m_coordinates.temporaryOrtho = 1;
        if (!m_crossingSelection) {
            // The rectangle changes its look with the crossing mode.
            command->RedrawSelectionRect();
            m_crossingSelection = true;
            command->RedrawSelectionRect();
        }
        EndDeviceDraw();
        break;
    case KEY_CONTROL:
        m_advancedSnap = true;
        break;
    case KEY_HOME:
        CenterScrollBars();
        Invalidate();
        break;
    case KEY_LEFT:
    case KEY_UP:
    case KEY_RIGHT:
    case KEY_DOWN:
    {
        static constexpr int kSteps[4][2] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
        PanBy(kSteps[key - KEY_LEFT][0], kSteps[key - KEY_LEFT][1]);
        break;
    }
    case KEY_NUMPAD_PLUS:
    case KEY_NUMPAD_MINUS: {
        if (MainFrameServices().IsMinimised())
            break;
        const int32_t divisor = key == KEY_NUMPAD_PLUS ? 10 : -8;
        const int32_t dx = m_clientWidth / divisor;
        const int32_t dy = m_clientHeight / divisor;
        ZoomClientRect(dx, dy, m_clientWidth - dx, m_clientHeight - dy);
        break;
    }
    default:
        break;
    }
}

void CDrawWnd::ZoomClientRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    ClientToWorld(left, bottom, &x1, &y1);
    ClientToWorld(right, top, &x2, &y2);
    ZoomToRect(x1, y1, x2, y2);
}

void CDrawWnd::OnKeyUp(int key, int /*repeat*/, uint32_t /*flags*/)
{
    if (m_inputDepth > 0)
        return;
    INPUT_SCOPE scope(*this);
    BeginDeviceDraw();
    CCommand* command = GetCommand();
    if (key == KEY_SHIFT) {
        // Ortho goes off even when it was on before Shift.
        m_drawTables->GetDrawingSettings().ortho = 0;
        m_coordinates.temporaryOrtho = 0;
        command->SetOrthoMayFix(true, true);
        if (m_crossingSelection) {
            command->RedrawSelectionRect();
            m_crossingSelection = false;
            command->RedrawSelectionRect();
        }
    } else if (key == KEY_CONTROL) {
        m_advancedSnap = false;
    }
    EndDeviceDraw();
}

// ---------------------------------------------------------------------------------------------
// Scroll bars and timer

void CDrawWnd::OnHScroll(int code, int position)
{
    Scroll(false, code, position);
}

void CDrawWnd::OnVScroll(int code, int position)
{
    Scroll(true, code, position);
}

void CDrawWnd::Scroll(bool vertical, int code, int position)
{
    int step = 0;
    switch (code) {
    case SB_LINEUP: step = -1; break;
    case SB_LINEDOWN: step = 1; break;
    case SB_PAGEUP: step = -10; break;
    case SB_PAGEDOWN: step = 10; break;
    case SB_THUMBTRACK: step = position - GetScrollPosition(vertical); break;
    case SB_ENDSCROLL:
        SetScrolling(vertical, false);
        Invalidate();
        return;
    default:
        return;
    }
    if (step == 0)
        return;
    SetScrolling(vertical, true);
    const double magnification = GetMagnification();
    const double distance = magnification != 0.0 ? step * 0.5 / magnification : 0.0;
    const int32_t pixels = WorldLengthToPixels(distance);
    const int32_t newPosition = GetScrollPosition(vertical) + step;
    if (m_host)
        m_host->ScrollContent(vertical ? 0 : -pixels, vertical ? -pixels : 0);
    SetScrollPosition(vertical, newPosition);
}

void CDrawWnd::OnTimer(int32_t id)
{
    if (id != TIMER_ID)
        return;
    ++m_timerTicks;
    // The pick waits while a handler runs (a message box or dialog inside it).
    if (m_inputDepth > 0 || !m_currentCommand || !MainFrameServices().IsActiveDrawingWindow(*this))
        return;
    INPUT_SCOPE scope(*this);
    CCommand* command = GetCommand();
    command->OnTimer();
    if (m_timerTicks > m_lastMoveTick + 1 && m_movesSincePick != 0) {
        m_lastMoveTick = m_timerTicks + 10000;
        command->PickObject();
        command->ShowStatusText(command->GetPickedObject());
        m_movesSincePick = 0;
        m_lastMoveTick = m_timerTicks;
    }
}
