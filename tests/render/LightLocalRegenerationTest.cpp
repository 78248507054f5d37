// Lights, cameras and camera paths read only themselves: undo and redo of their placing,
// moving, turning and erasing bring only them up to date. The plan they leave must be the one a
// whole regeneration makes, the far line must not be reached, and the pictures must still hear
// of a light that came, went or moved, and a camera's view of its camera's move.

#include "model/CommandTestSupport.h"
#include "model/DrawWnd.h"
#include "model/TypeCodes.h"
#include "model/UndoRecords.h"
#include "render/CameraPath.h"
#include "render/LightSource.h"
#include "FakeCameraView.h"
#include "support/DrawnPlan.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Counts the requests to render the picture windows again.
class CRefreshCountingFrame : public CScriptedFrame {
public:
    void RefreshPictureWindows() override { ++refreshes; }
    int refreshes = 0;
};

class LightLocalRegenerationTest : public CommandTest {
protected:
    LightLocalRegenerationTest() { m_previous = SetMainFrameServices(&counting); }
    ~LightLocalRegenerationTest() override
    {
        view.SetCamera(nullptr);
        SetMainFrameServices(m_previous);
    }

    // A room of four joined lines, a line through it and the far line.
    void AddRoomAndFarLine()
    {
        AddLine(0, 0, 6, 0);
        AddLine(6, 0, 6, 4);
        AddLine(6, 4, 0, 4);
        AddLine(0, 4, 0, 0);
        AddLine(-1, 2, 7, 2);
        sentinel = new CCountingLine(window.get());
        sentinel->AssignNewId();
        sentinel->SetVertexXY(0, 100, 100);
        sentinel->SetVertexXY(1, 101, 100);
        window->GetObjects().Add(sentinel);
        window->Regenerate();
        window->RemoveFreeNodes();
    }

    // Put into the plan as the commands do, regenerated whole and pushed as one step.
    int32_t Place(CDrawObject* object)
    {
        object->AssignNewId();
        window->GetObjects().Add(object);
        object->ConnectNew();
        window->Regenerate();
        window->PushUndo(std::make_unique<CCreateUndoRecord>(object, true));
        return object->GetId();
    }
    CDrawObject& Find(int32_t id)
    {
        CDrawObject* object = window->FindObjectById(id);
        EXPECT_NE(object, nullptr) << "object " << id;
        return *object;
    }
    std::function<void()> MoveStep(const int32_t& id, double dx, double dy)
    {
        return [this, &id, dx, dy]() {
            Find(id).Move(dx, dy, true);
            CIdArray ids;
            ids.Add(id);
            window->Regenerate();
            window->PushUndo(std::make_unique<CMoveUndoRecord>(dx, dy, std::move(ids)));
        };
    }
    std::function<void()> RotateStep(const int32_t& id, double angle)
    {
        return [this, &id, angle]() {
            const POINT2D centre{3, 2};
            Find(id).Rotate(angle, &centre);
            CIdArray ids;
            ids.Add(id);
            window->Regenerate();
            window->PushUndo(std::make_unique<CRotateUndoRecord>(centre.x, centre.y, angle, std::move(ids)));
        };
    }
    std::function<void()> EraseStep(const int32_t& id)
    {
        return [this, &id]() {
            CDrawObject& object = Find(id);
            object.Disconnect();
            window->GetObjects().Remove(&object);
            std::vector<std::unique_ptr<CDrawObject>> gone;
            gone.emplace_back(&object);
            window->Regenerate();
            window->PushUndo(std::make_unique<CDeleteUndoRecord>(std::move(gone), true));
        };
    }

    // The plan as the step left it against the same plan regenerated whole, and the far line
    // not reached by the step.
    void ExpectAsAWholeRegeneration(const std::string& when, int farLineBefore)
    {
        const DRAWN_PLAN after = SnapshotDrawnPlan(*window, device, sentinel);
        EXPECT_EQ(sentinel->regenerations, farLineBefore) << when << ": the whole plan was regenerated";
        window->Regenerate();
        ExpectDrawnPlansAlike(*window, after, SnapshotDrawnPlan(*window, device, sentinel), when);
    }

    CRefreshCountingFrame counting;
    CFakeCameraView view;
    CCountingLine* sentinel = nullptr;

private:
    CMainFrameServices* m_previous = nullptr;
};

TEST_F(LightLocalRegenerationTest, StepsOnLightsCamerasAndCameraPathsRegenerateOnlyThem)
{
    AddRoomAndFarLine();
    int32_t light = 0, spot = 0, camera = 0, path = 0;
    // What a step must tell outside the plan, as a whole regeneration would.
    enum TELLS { NOTHING, PICTURES, CAMERA_VIEW };
    struct STEP {
        const char* name;
        std::function<void()> step;
        TELLS tells;
    };
    const std::vector<STEP> steps = {
        {"a point light in the room", [&]() {
             auto* l = new CLightSource(window.get(), CLightSource::KIND_POINT);
             l->SetVertexXY(0, 2, 2);
             light = Place(l);
         }, PICTURES},
        {"the light moved onto a line's joint", MoveStep(light, 4, 0), PICTURES},
        {"the light turned about the room's middle", RotateStep(light, 90.0), PICTURES},
        {"a cone light on the room's corner", [&]() {
             auto* l = new CLightSource(window.get(), CLightSource::KIND_CONE);
             l->SetVertexXY(0, 0, 0);
             l->SetPlanAngle(45.0);
             spot = Place(l);
         }, PICTURES},
        // Taken out, it still has the pictures drop it.
        {"the point light erased", EraseStep(light), PICTURES},
        {"a camera looking into the room", [&]() {
             auto* c = new CLightSource(window.get(), CLightSource::KIND_CAMERA);
             c->SetVertexXY(0, 8, 2);
             c->SetPlanAngle(180.0);
             camera = Place(c);
         }, NOTHING},
        // Its view opened first: taking the camera out and back cut their ties.
        {"the camera moved", [&]() {
             view.SetCamera(static_cast<CLightSource*>(&Find(camera)));
             MoveStep(camera, -1, 1)();
         }, CAMERA_VIEW},
        {"the camera turned", RotateStep(camera, -30.0), CAMERA_VIEW},
        {"a camera path through the room", [&]() {
             auto* p = new CCameraPath(window.get());
             p->AddKey(1, 1, 1.6, 0, 0, 0);
             p->AddKey(3, 2, 1.6, 0, 30, 0);
             p->AddKey(5, 3, 1.6, 0, 60, 0);
             int count = CCameraPath::kSamplesPerKey * 3;
             p->SetPathPoints(p->Interpolate(count));
             path = Place(p);
         }, NOTHING},
        {"the camera path moved", MoveStep(path, 0.5, 0), NOTHING},
        {"the camera path erased", EraseStep(path), NOTHING},
        {"the camera erased", EraseStep(camera), NOTHING},
        {"the cone light erased", EraseStep(spot), PICTURES},
    };
    for (const STEP& c : steps) {
        c.step();
        for (const bool undo : {true, false}) {
            const std::string when = std::string(c.name) + (undo ? ", undone" : ", redone");
            const int farLine = sentinel->regenerations;
            const int refreshes = counting.refreshes;
            const int dropped = view.dropped;
            if (undo)
                window->Undo();
            else
                window->Redo();
            // Before the whole regeneration below, which tells them anyway.
            if (c.tells == PICTURES) {
                EXPECT_GT(counting.refreshes, refreshes) << when << ": the pictures were not told";
            }
            if (c.tells == CAMERA_VIEW) {
                EXPECT_GT(view.dropped, dropped) << when << ": the camera's view kept its scene";
            }
            ExpectAsAWholeRegeneration(when, farLine);
        }
    }
}

} // namespace
