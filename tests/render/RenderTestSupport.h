#pragma once
// A drawing object for the 3D tests that adds a fixed solid to the section model and the
// render scene after raising their lift by its elevation, as the building objects do.

#include "model/DrawObject.h"
#include "render/FaceModel.h"
#include "render/Renderer.h"

#include <memory>

class CSolidTestObject : public CDrawObject {
public:
    static constexpr int32_t kCode = 2;   // a code whose kind every filter shows

    explicit CSolidTestObject(CDrawWnd* window) : CDrawObject(window, 0) { SetType(kCode); }
    std::unique_ptr<CDrawObject> Clone() const override
    {
        auto copy = std::make_unique<CSolidTestObject>(m_window);
        CopyBaseTo(*copy);
        return copy;
    }
    void AddSectionFaces(CFaceModel* model) override
    {
        model->RaiseLift(GetElevation());
        liftSeen = model->GetLift();
        model->BeginGroup();
        model->AddVerticalQuad({0.0, 0.0}, {1.0, 0.0}, 0.0, 1.0);
    }
    void AddRenderMesh(CRenderer* scene) override
    {
        scene->RaiseLift(GetElevation());
        liftSeen = scene->GetLift();
        scene->BeginGroup();
        scene->AddVerticalQuad("", {0.0, 0.0}, {1.0, 0.0}, 0.0, 1.0, 1);
    }

    double liftSeen = -1.0;
};
