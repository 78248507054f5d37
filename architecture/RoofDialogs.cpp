/*
 * Holds one replaceable function pointer per roof dialog; setting a runner returns the previous
 * one, so a caller can put it back, and running without one gives false.
 */
#include "architecture/RoofDialogs.h"

#include <utility>

namespace {

RoofDialogRunner g_roof = nullptr;
RoofDialogRunner g_plane = nullptr;

}  // namespace

RoofDialogRunner SetRoofSettingsDialogRunner(RoofDialogRunner runner) { return std::exchange(g_roof, runner); }

bool RunRoofSettingsDialog(CDrawWnd* window) { return g_roof && g_roof(window); }

RoofDialogRunner SetRoofPlaneSettingsDialogRunner(RoofDialogRunner runner) { return std::exchange(g_plane, runner); }

bool RunRoofPlaneSettingsDialog(CDrawWnd* window) { return g_plane && g_plane(window); }
