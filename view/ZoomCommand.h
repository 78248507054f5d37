#pragma once
// CZoomCommand: the zoom variants, chosen by the first option word. "WINDOW" waits for two
// points; "ALL", "PREVIOUS", "EXTENTS" and "SELECTION" act at once in Start. Every name but
// "ZOOM SELECTION" is transparent.

#include "model/Command.h"

class CZoomCommand : public CCommand {
public:
    enum : int { IDS_SAME_POINTS = 20330 };
    CZoomCommand(CDrawWnd* window, const std::string& name);
    void Start() override;
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;

private:
    void ZoomToSelection();
};
