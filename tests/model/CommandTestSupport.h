#pragma once
// A drawing window fed by scripted input: a host that records cursor moves, menus and scrolls,
// main-frame services with a scripted key state that record the commands they are asked to
// run, a recording device, and a small drawing command that counts its operations.

#include "drafting/Line.h"
#include "model/Command.h"
#include "model/DrawTables.h"
#include "model/MainFrameServices.h"
#include "model/Settings.h"
#include "support/RecordingOutputDevice.h"
#include "support/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <variant>
#include <string>
#include <vector>

class CScriptedFrame : public CMainFrameServices {
public:
    bool IsKeyDown(int key) override { return keys.count(key) != 0; }
    void OnDrawingCommand(CDrawWnd& /*window*/, int32_t commandId) override
    {
        commands.push_back(commandId);
    }
    bool IsActiveDrawingWindow(const CDrawWnd& /*window*/) override { return active; }
    bool ClipboardHasObjects() override { return clipboard; }
    void RefreshCoordinateBoxes() override { ++refreshes; }
    void ClearCoordinateBox(int box) override { boxCalls.push_back("clear " + std::to_string(box)); }
    void FocusCoordinateBox(int box) override { boxCalls.push_back("focus " + std::to_string(box)); }
    bool CoordinateBoxHasFocus() override { return boxHasFocus; }
    void SelectActiveLayerName(const std::string& name) override { activeLayer = name; }

    std::set<int> keys;
    std::vector<int32_t> commands;
    std::vector<std::string> boxCalls;
    std::string activeLayer;
    int refreshes = 0;
    bool active = true;
    bool clipboard = false;
    bool boxHasFocus = false;
};

class CScriptedHost : public CCountingHost {
public:
    int32_t ShowContextMenu(const CONTEXT_MENU& menu, int32_t px, int32_t py) override
    {
        menus.push_back(menu);
        menuX = px;
        menuY = py;
        return menuChoice;
    }
    void SetCapture(bool on) override { captured = on; }
    bool TakeFocus() override { return focusTaken; }
    void ScrollContent(int32_t dx, int32_t dy) override { scrolls.push_back({double(dx), double(dy)}); }
    void CursorChanged(int32_t id) override { cursors.push_back(id); }

    std::vector<CONTEXT_MENU> menus;
    int32_t menuX = -1, menuY = -1;
    int32_t menuChoice = 0;
    bool captured = false;
    bool focusTaken = true;
    std::vector<POINT2D> scrolls;
    std::vector<int32_t> cursors;
};

// A command that draws two-point figures: it counts its operations, takes object snaps and
// joint tracking, applies the coordinate locks, and is done after the second point.
class CTwoPointCommand : public CCommand {
public:
    CTwoPointCommand(CDrawWnd* window, const std::string& name = "LINE SINGLE")
        : CCommand(window, name)
    {
        m_objectSnapsAllowed = true;
        m_jointTrackingAllowed = true;
        m_coordinateLocksApply = true;
        ++s_live;
    }
    ~CTwoPointCommand() override { --s_live; }
    void FirstPoint() override
    {
        m_basePoint = m_cursorPoint;
        AddPoint(m_cursorPoint.x, m_cursorPoint.y);
        m_pointCount = 1;
        points.push_back(m_cursorPoint);
    }
    void NextPoint() override
    {
        points.push_back(m_cursorPoint);
        m_pointCount = 0;
        if (endInHandler) {
            // Ends itself while its handler runs; it must stay alive until the handler returns.
            m_window->CancelCommands();
            s_aliveAfterEnd = s_live;
        }
        m_done = !keepGoing;
    }
    void ObjectsSelected() override { ++objectsSelected; }
    void SetLocalUndo(bool on) { m_localUndoAvailable = on; }
    void SetPointCount(int32_t n) { m_pointCount = n; }
    void SetRepeatable(bool on) { m_repeatable = on; }
    void AllowObjectTracking(bool on) { m_objectPointTrackingAllowed = on; }

    std::vector<POINT2D> points;
    int objectsSelected = 0;
    bool endInHandler = false;
    bool keepGoing = false;
    static inline int s_live = 0;
    static inline int s_aliveAfterEnd = -1;
};

// A story window 400 x 300 pixels at ten pixels a unit (world (0, 0) at the bottom left),
// painted, with its host, recording device and scripted frame installed.

// A scripted sequence of input for a command: clicks and moves at world points, the right
// button, the window's local undo, and typed character codes.
namespace script {
struct ClickAt {
    double x, y;
};
struct MoveTo {
    double x, y;
};
struct RightButton {};
struct LocalUndo {};
using Step = std::variant<ClickAt, MoveTo, RightButton, LocalUndo, uint32_t>;
} // namespace script

class CommandTest : public WindowTest {
protected:
    CommandTest() : device(window.get())
    {
        m_previousFrame = SetMainFrameServices(&frame);
        window->SetHost(&host);
        window->SetOutputDevice(&device);
        window->SetClientSize(400, 300);
        window->SetTransform(10.0, 10.0, 0.0, 0.0);
        window->SetPickTolerance(0.5);
        window->SetPainted(true);
        // No aid is on unless a test switches it on.
        window->SetNodeLocked(false);
        window->SetAdvancedSnap(false);
        window->GetDrawTables().GetDrawingSettings().gridLock = 0;
        window->GetDrawTables().GetDrawingSettings().ortho = 0;
        m_rightButtonMenu = TheGeneralOptions().GetByte(GENERAL_OPTIONS::RightButtonMenu);
    }
    ~CommandTest() override
    {
        TheGeneralOptions().SetByte(GENERAL_OPTIONS::RightButtonMenu, m_rightButtonMenu);
        window->SetOutputDevice(nullptr);
        window.reset();
        SetMainFrameServices(m_previousFrame);
    }

    CLine* AddLine(double x0, double y0, double x1, double y1)
    {
        auto line = std::make_unique<CLine>(window.get());
        line->AssignNewId();
        line->SetVertexXY(0, x0, y0);
        line->SetVertexXY(1, x1, y1);
        CLine* added = line.get();
        window->GetObjects().Add(line.release());
        added->ConnectToNodes();
        added->UpdateExtents();
        return added;
    }
    // The client pixel of a world point.
    static int32_t Px(double x) { return int32_t(x * 10.0); }
    static int32_t Py(double y) { return int32_t(300.0 - y * 10.0); }
    void Move(double x, double y) { window->OnMouseMove(0, Px(x), Py(y)); }
    void Click(double x, double y)
    {
        Move(x, y);
        window->OnLButtonDown(0, Px(x), Py(y));
        window->OnLButtonUp(0, Px(x), Py(y));
    }
    void Key(uint32_t ch) { window->OnChar(ch); }
    // Feeds the steps to the window in order.
    void RunScript(const std::vector<script::Step>& steps)
    {
        for (const script::Step& step : steps) {
            if (const auto* c = std::get_if<script::ClickAt>(&step))
                Click(c->x, c->y);
            else if (const auto* m = std::get_if<script::MoveTo>(&step))
                Move(m->x, m->y);
            else if (std::holds_alternative<script::RightButton>(step))
                window->OnRightButtonDown(false, Px(0), Py(0));
            else if (std::holds_alternative<script::LocalUndo>(step))
                window->OnWindowCommand(CDrawWnd::ID_LOCAL_UNDO);
            else
                Key(std::get<uint32_t>(step));
        }
    }
    CTwoPointCommand* StartTwoPoint(int32_t id = 12930, const std::string& name = "LINE SINGLE")
    {
        auto command = std::make_unique<CTwoPointCommand>(window.get(), name);
        command->SetCommandId(id);
        CTwoPointCommand* started = command.get();
        window->StartCommand(std::move(command));
        return started;
    }
    std::vector<int32_t> MenuIds() const
    {
        return host.menus.empty() ? std::vector<int32_t>{} : host.menus.back().CommandIds();
    }

    CScriptedFrame frame;
    CScriptedHost host;
    CRecordingOutputDevice device;

private:
    CMainFrameServices* m_previousFrame = nullptr;
    uint8_t m_rightButtonMenu = 1;
};
