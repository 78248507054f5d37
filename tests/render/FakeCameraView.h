#pragma once
// A picture window stand-in for the camera commands and the animation: it records what it is
// asked (the camera at each follow, titles, traced and saved pictures) and can be installed
// as the opener of new views.

#include "render/CameraView.h"
#include "render/LightSource.h"
#include "render/Renderer.h"

#include <memory>
#include <string>
#include <vector>

class CFakeCameraView : public CCameraView {
public:
    struct FOLLOWED {
        double x, y, z, direction, upAngle, tilt;
    };

    ~CFakeCameraView() override
    {
        if (camera)
            camera->SetPictureWindow(nullptr);
    }
    void ForgetCamera() override
    {
        ++forgotten;
        camera = nullptr;
    }
    void DropRenderer() override { ++dropped; }
    void SetCamera(CLightSource* c) override
    {
        if (camera)
            camera->SetPictureWindow(nullptr);
        camera = c;
        if (camera)
            camera->SetPictureWindow(this);
    }
    void FollowCamera() override
    {
        if (camera)
            followed.push_back({camera->X(0), camera->Y(0), camera->GetHeight(), camera->GetDirection(),
                                camera->GetUpAngle(), camera->GetTilt()});
        else
            followed.push_back({});
    }
    void SetViewTitle(const std::string& title) override { titles.push_back(title); }
    bool RayTraceInto(CRenderer& renderer) override
    {
        traced.push_back(renderer.GetTitle());
        return !stopAtTrace || int(traced.size()) < stopAtTrace;
    }
    bool SavePicture(const std::string& path) override
    {
        saved.push_back(path);
        return !failSave;
    }
    void CloseView() override { closed = true; }

    CLightSource* camera = nullptr;
    int forgotten = 0;
    int dropped = 0;
    std::vector<FOLLOWED> followed;
    std::vector<std::string> titles;
    std::vector<std::string> traced;
    std::vector<std::string> saved;
    int stopAtTrace = 0;   // the trace of this number (1-based) is stopped by the user
    bool failSave = false;
    bool closed = false;
};

// Installs an opener that makes fake views (kept here) for the life of the scope.
class CFakeCameraViewOpener {
public:
    struct OPENED {
        int32_t mode;
        std::string title;
        int width, height;
    };

    CFakeCameraViewOpener() : m_previous(SetCameraViewOpener(&Open)) { s_current = this; }
    ~CFakeCameraViewOpener()
    {
        SetCameraViewOpener(m_previous);
        s_current = nullptr;
    }
    CFakeCameraView* Last() const { return views.empty() ? nullptr : views.back().get(); }

    std::vector<std::unique_ptr<CFakeCameraView>> views;
    std::vector<OPENED> opened;
    // Given to each view opened from now on.
    int stopAtTrace = 0;
    bool failSave = false;

private:
    static CCameraView* Open(int32_t mode, const std::string& title, int width, int height)
    {
        s_current->opened.push_back({mode, title, width, height});
        auto view = std::make_unique<CFakeCameraView>();
        view->stopAtTrace = s_current->stopAtTrace;
        view->failSave = s_current->failSave;
        s_current->views.push_back(std::move(view));
        return s_current->views.back().get();
    }
    static inline CFakeCameraViewOpener* s_current = nullptr;
    CameraViewOpener m_previous;
};
