#pragma once
// The camera animation: command 11460 runs it for the camera path selected last in the
// window; without one it says a camera path must be selected. The dialog (render/dialogs/)
// installs its runner here.

class CCameraPath;
class CDrawWnd;

// Runs the animation dialog for the path; returns the runner it replaces.
using CameraAnimDlgRunner = void (*)(CDrawWnd& window, CCameraPath& path);
CameraAnimDlgRunner SetCameraAnimDlgRunner(CameraAnimDlgRunner runner);

// Command 11460's action.
void RunCameraAnimation(CDrawWnd& window);
