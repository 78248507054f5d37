#pragma once
// Plain 2D drawing windows of the project (the further windows beside the story plans): made
// by the "new 2D window" command, by sections and by the 2D transfer of drawings.

#include <string>

class CDrawWnd;
class CLayerTable;

enum : int {
    IDS_REPLACE_DRAWINGS = 24990,   // "Projede ismi %s olan çizim(ler) var.\nBu çizimleri silmek ..."
};

// Makes a plain 2D drawing window of the title in the current project, opens its frame and
// returns it (null without a project). With offerReplace the user is asked once whether the
// project's further windows of exactly that title are to be removed first. With hideJoints
// the window does not show its joints. The window asks on closing whether it stays in the
// project. layers: the layer table the window starts with (a default table when null).
CDrawWnd* CreateDrawingWindow(const std::string& title, bool offerReplace, bool hideJoints,
                              const CLayerTable* layers = nullptr);
