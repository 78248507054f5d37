#pragma once
// CPlacingCommand: what the commands that place drafting objects (lines, arcs, circles,
// curves, freehand lines) share: the rubber band kept in step with the screen, the commit of a
// finished object into the drawing with its creation record, and the point comparisons that
// refuse degenerate input.

#include "model/Command.h"

#include <memory>

class CDrawObject;

class CPlacingCommand : public CCommand {
public:
    // Drawing modes of the output device.
    enum : int { kRopInvert = 6, kRopCopy = 13 };
    // The refusal shown for a point on the previous one.
    enum : int { IDS_SAME_POINTS = 20330 };

protected:
    using CCommand::CCommand;

    // The object under a click serves only the object snaps.
    bool PicksAtClick() const override { return false; }

    // Removes the rubber band when it is on the screen (drawing it again inverts it away).
    void EraseBand();
    // Draws the rubber band; it is on the screen afterwards.
    void ShowBand();
    // Runs draw with the window's current device in the drawing mode, the previous mode put
    // back afterwards; nothing without a device.
    template <class F>
    void WithDrawingMode(int mode, F draw);

    // Puts the object into the window's drawing and brings it up to date; the joints at its
    // ends take it before the update (rejoinFirst) or after it is drawn.
    CDrawObject* AddToDrawing(std::unique_ptr<CDrawObject> object, bool rejoinFirst);
    // The redo tail goes and a creation record of the object is pushed (one undo step).
    void PushCreation(CDrawObject* object, bool discardRedo = true);

    static void Prompt(int stringId);
};

// Both coordinates within (|v| + 1) * 1e-7 of the second point's.
bool IsSamePoint(const POINT2D& p, const POINT2D& q);

#include "model/DrawWnd.h"
#include "model/OutputDevice.h"

template <class F>
void CPlacingCommand::WithDrawingMode(int mode, F draw)
{
    COutputDevice* device = m_window->GetOutputDevice();
    if (!device)
        return;
    const int previous = device->SetROP2(mode);
    draw(*device);
    device->SetROP2(previous);
}
