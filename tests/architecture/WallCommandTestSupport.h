#pragma once
// The wall command tests: the wall fixture's story plan fed by scripted input at ten pixels a
// unit (world (0, 0) at the bottom left of a 400 x 300 window), the status messages and the
// modal boxes recorded, and the wall commands started through the command factory.

#include "WallTestSupport.h"

#include "model/CommandFactory.h"
#include "model/CommandTestSupport.h"
#include "platform/ScriptedModalDriver.h"
#include "platform/StatusBar.h"
#include "platform/StringTable.h"

class WallCommandTest : public WallTest {
protected:
    WallCommandTest() : m_statusScope(status), m_driverScope(driver)
    {
        m_previousFrame = SetMainFrameServices(&frame);
        window->SetHost(&host);
        window->SetClientSize(400, 300);
        window->SetTransform(10.0, 10.0, 0.0, 0.0);
        window->SetPickTolerance(0.3);
        window->SetPainted(true);
        window->SetNodeLocked(false);
        window->SetAdvancedSnap(false);
        window->GetDrawTables().GetDrawingSettings().gridLock = 0;
        window->GetDrawTables().GetDrawingSettings().ortho = 0;
        CRawRecord r = TheSettings().Record(WALL_DEFAULTS);
        r.SetDouble(WallField::Thickness, 0.2);
        r.SetDouble(WallField::Delta, 0.1);
        r.SetByte(WallField::PlasterOn, 0);
        r.SetInt(WallField::HatchPattern, CWall::kNoHatch);
    }
    ~WallCommandTest() override
    {
        window->CancelCommands();
        window->SetHost(nullptr);
        SetMainFrameServices(m_previousFrame);
    }

    template <class T = CCommand>
    T* Start(int32_t id)
    {
        std::unique_ptr<CCommand> command(CreateCommand(id, window));
        T* started = dynamic_cast<T*>(command.get());
        EXPECT_NE(started, nullptr) << id;
        window->StartCommand(std::move(command));
        return started;
    }
    static int32_t Px(double x) { return int32_t(std::lround(x * 10.0)); }
    static int32_t Py(double y) { return int32_t(std::lround(300.0 - y * 10.0)); }
    void Move(double x, double y)
    {
        window->OnMouseMove(0, Px(x), Py(y));
        CountInput();
    }
    void Click(double x, double y)
    {
        Move(x, y);
        window->OnLButtonDown(0, Px(x), Py(y));
        window->OnLButtonUp(0, Px(x), Py(y));
    }
    void Key(uint32_t ch)
    {
        window->OnChar(ch);
        CountInput();
    }
    // A scripted step can be cut short, as a user stops in the middle of one: after this many
    // more mouse moves and key presses the input throws STEP_CUT_SHORT and the command stays
    // where it stood (the mouse over the point it was about to click).
    struct STEP_CUT_SHORT {};
    int inputsBeforeCut = -1;
    void CountInput()
    {
        if (inputsBeforeCut > 0 && --inputsBeforeCut == 0) {
            inputsBeforeCut = -1;
            throw STEP_CUT_SHORT{};
        }
    }
    void RightClick(double x, double y)
    {
        window->OnRightButtonDown(false, Px(x), Py(y));
        window->OnRightButtonUp();
    }

    std::vector<CWall*> Walls() const
    {
        std::vector<CWall*> out;
        for (CDrawObject* o : window->GetObjects())
            if (o->GetType() == OBJ_WALL)
                out.push_back(static_cast<CWall*>(o));
        return out;
    }
    // The walls' axes as ((x0, y0), (x1, y1)), sorted, for comparing layouts.
    std::vector<std::array<double, 4>> Axes() const
    {
        std::vector<std::array<double, 4>> out;
        for (CWall* w : Walls())
            out.push_back({Round(w->X(0)), Round(w->Y(0)), Round(w->X(1)), Round(w->Y(1))});
        std::sort(out.begin(), out.end());
        return out;
    }
    static double Round(double v) { return std::round(v * 1e6) / 1e6 + 0.0; }
    int FreeJoints() const
    {
        int n = 0;
        for (CNode* node : window->GetNodes()) {
            bool used = false;
            for (int i = 0; i < NODE_LIST_COUNT; ++i)
                used = used || node->GetList(i).size() != 0;
            n += used ? 0 : 1;
        }
        return n;
    }

    CScriptedFrame frame;
    CScriptedHost host;
    CRecordingStatusSink status;
    CScriptedModalDriver driver;

private:
    CStatusSinkScope m_statusScope;
    CModalDriverScope m_driverScope;
    CMainFrameServices* m_previousFrame = nullptr;
};
