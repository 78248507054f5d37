/*
 * Takes one picked point as the window's last point, with the coordinate input state it shares
 * with the window set aside meanwhile. Start copies that state into members and zeroes most of it;
 * FirstPoint and Cancel both put it back through RestoreAids and set m_done. Start has to run
 * first, or RestoreAids would write the members' zero defaults into the window.
 */
#include "view/LocalpntCommand.h"

#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/MainFrameServices.h"
#include "model/OutputDevice.h"
#include "platform/StatusBar.h"

// Registration happens as a side effect of initialising this static, so no other code here has to
// call it.
static const bool registered =
    RegisterCommandClass<CLocalpntCommand>("CLocalpntCommand", {{13060, "@LOCALPNT"}});

CLocalpntCommand::CLocalpntCommand(CDrawWnd* window, const std::string& name)
    : CCommand(window, name)
{
    m_cursorId = CURSOR_LOCAL_POINT;
    m_objectSnapsAllowed = true;
    m_jointTrackingAllowed = true;
}

void CLocalpntCommand::Start()
{
    COORDINATE_INPUT& input = m_window->GetCoordinateInput();
    m_locks = input.locks;
    // Saved though not cleared below, so that RestoreAids also undoes changes made to the values
    // while the point is being given.
    m_values = input.values;
    m_parallelReference = input.parallelReference;
    m_perpendicularReference = input.perpendicularReference;
    m_angleLockState = input.angleLockState;
    m_referenceAngle = input.referenceAngle;
    input.locks = {};
    input.localX = 0;
    input.localY = 0;
    input.parallelReference = 0;
    input.perpendicularReference = 0;
    input.angleLockState = 0;
    input.referenceAngle = 0.0;
    MainFrameServices().RefreshCoordinateBoxes();
    ShowStatusMessageId(IDS_LOCAL_ORIGIN);
}

void CLocalpntCommand::RestoreAids()
{
    COORDINATE_INPUT& input = m_window->GetCoordinateInput();
    input.locks = m_locks;
    input.values = m_values;
    input.parallelReference = m_parallelReference;
    input.perpendicularReference = m_perpendicularReference;
    input.angleLockState = m_angleLockState;
    input.referenceAngle = m_referenceAngle;
}

void CLocalpntCommand::FirstPoint()
{
    m_done = true;
    // The origin stays marked; a second marker drawn there inverts it away again.
    if (COutputDevice* device = m_window->GetOutputDevice()) {
        // The previous mode is put back after the marker, otherwise later drawing on this device
        // would keep using mode 6.
        const int previous = device->SetROP2(6);
        m_window->DrawPointMarker(m_cursorPoint.x, m_cursorPoint.y);
        device->SetROP2(previous);
    }
    RestoreAids();
    COORDINATE_INPUT& input = m_window->GetCoordinateInput();
    input.localX = 1;
    input.localY = 1;
    // The window keeps its last point for the command underneath after a transparent
    // command's click; the local origin is this click, so it is set here.
    input.lastPoint = m_cursorPoint;
    input.aidsSuppressed = 0;
    MainFrameServices().RefreshCoordinateBoxes();
}

void CLocalpntCommand::Cancel()
{
    RestoreAids();
    MainFrameServices().RefreshCoordinateBoxes();
    m_done = true;
}
