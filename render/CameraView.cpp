/*
 * Forwards requests for a picture window to the one installed opener, so callers must be ready for
 * null.
 */
#include "render/CameraView.h"

#include <utility>

namespace {

CameraViewOpener g_opener = nullptr;

} // namespace

CameraViewOpener SetCameraViewOpener(CameraViewOpener opener)
{
    return std::exchange(g_opener, opener);
}

CCameraView* OpenCameraView(int32_t mode, const std::string& title, int width, int height)
{
    return g_opener ? g_opener(mode, title, width, height) : nullptr;
}
