// Light sources and cameras as objects: the record, the light each adds to the scene, the
// plan symbol (never printed), the defaults and the tie to a camera's picture window.

#include "render/LightSource.h"

#include "geometry/ColorPalette.h"
#include "model/CommandTestSupport.h"
#include "model/Project.h"
#include "model/Story.h"
#include "model/TypeCodes.h"
#include "model/ZelTestSupport.h"
#include "render/CameraView.h"
#include "render/FakeCameraView.h"
#include "render/Renderer.h"
#include "support/FormatTestSupport.h"
#include "support/SettingsRecordGuard.h"

#include <cmath>

namespace {

// Checks CLightSource from its stored record to what it gives the renderer, the drawing device and
// a camera's picture window. Add puts a light into the window's object list for the tests that
// write or draw it, while the others build lights of their own and call them directly. Defaults
// and render switches live in records behind TheSettings(), which the light constructor and the
// scene read, so a test sets them before it builds the light or renderer concerned. The scope
// member names the three records that the tests change or count on.
class LightSourceTest : public CommandTest {
protected:
    CDefaultSettingsScope defaults{LIGHT_DEFAULTS, LIGHT_DEFAULTS_2, RENDER_DEFAULTS};

    CLightSource& Add(int32_t kind, double x = 1.0, double y = 2.0)
    {
        auto light = std::make_unique<CLightSource>(window.get(), kind);
        light->AssignNewId();
        light->SetVertexXY(0, x, y);
        // The plain pointer is taken first because release() empties the unique_ptr as it hands
        // the light to the object list. The returned reference holds for as long as the light
        // stays in that list.
        CLightSource* added = light.get();
        window->GetObjects().Add(light.release());
        return *added;
    }
};

TEST_F(LightSourceTest, RecordHasItsGoldenBytesAndRoundTrips)
{
    CLightSource& light = Add(CLightSource::KIND_CONE, 1.5, -2.0);
    light.SetHeight(2.75);
    light.SetLightColour(12);
    light.SetIntensity(7.5);
    light.SetUpAngle(-30.0);
    light.SetAttenuation(3.5);
    light.SetConeAngle(45.0);
    light.SetDrawColour(3);
    light.SetActiveByDay(true);
    light.SetNumber(9);
    light.SetTilt(4.0);
    light.SetTextColour(235);
    const auto bytes = WrittenBody([&](ZEL_FILE& f) { light.Write(&f, nullptr); });
    // The common part is written separately, so the expected bytes spell out just the light's own
    // fields and their order. The first Int(3) is the cone kind and the later one the drawing
    // colour. A field added, dropped or moved in Write fails here and would also change how stored
    // records are read.
    const auto base = WrittenBody([&](ZEL_FILE& f) { light.WriteBase(f); });
    EXPECT_EQ(bytes, CByteBuilder()
                         .Append(base)
                         .Int(3)
                         .Double(1.5)
                         .Double(-2.0)
                         .Double(2.75)
                         .Int(12)
                         .Double(7.5)
                         .Double(-30.0)
                         .Double(3.5)
                         .Double(45.0)
                         .Int(3)
                         .Byte(1)
                         .Int(9)
                         .Double(4.0)
                         .Int(235)
                         .bytes);
    ZEL_FILE in = ReaderOver(bytes);
    auto back = CLightSource::ReadFromFile(in, window.get(), OBJ_LIGHT);
    ASSERT_NE(back, nullptr);
    // The reader has to use up exactly what Write produced, since a leftover byte would shift
    // whatever follows in a stream.
    EXPECT_EQ(in.BytesLeft(), 0u);
    const auto& typed = static_cast<const CLightSource&>(*back);
    EXPECT_EQ(typed.GetKind(), CLightSource::KIND_CONE);
    EXPECT_DOUBLE_EQ(typed.GetHeight(), 2.75);
    // Writing the object again compares the whole record at once, including the fields that have
    // no check of their own above.
    EXPECT_EQ(WrittenBody([&](ZEL_FILE& f) { back->Write(&f, nullptr); }), bytes);

    // Damaged records: every cut is refused, a kind out of 1..4 or a position beyond the model
    // limit makes the stream damaged, and no flipped byte crashes the reader.
    auto read = [this](ZEL_FILE& f) { return CLightSource::ReadFromFile(f, window.get(), OBJ_LIGHT) != nullptr; };
    EXPECT_EQ(TruncateAtEveryLength(bytes, read), bytes.size());
    for (int32_t kind : {0, 5, -1}) {
        // A fresh copy for each kind keeps the rest of the record intact, so the refusal can come
        // from the kind alone.
        auto damaged = bytes;
        // The kind comes straight after the common part, at offset base.size(). It takes four
        // bytes, which puts the x position patched below at base.size() + 4.
        PutInt32LE(&damaged[base.size()], kind);
        ZEL_FILE f = ReaderOver(damaged);
        EXPECT_FALSE(read(f)) << kind;
    }
    auto far = bytes;
    PutDoubleLE(&far[base.size() + 4], 1e12);
    ZEL_FILE f = ReaderOver(far);
    EXPECT_FALSE(read(f));
    // No result is checked here, because a record with one flipped byte may still be a valid one.
    FlipEveryByte(bytes, read);
}

// One row of the rule for shining: a light that is no camera counts when it is night or it is
// active by day, and, with selectedOnly set, it must be selected as well. The camera row has both
// night and activeByDay set and still expects nothing.
struct SCENE_CASE {
    const char* name;
    int32_t kind;
    bool night;
    bool activeByDay;
    bool selectedOnly;
    bool selected;
    bool shines;
};

TEST_F(LightSourceTest, LightsShineAtNightOrWhenActiveByDay)
{
    const SCENE_CASE cases[] = {
        {"point light by day", CLightSource::KIND_POINT, false, false, false, false, false},
        {"point light active by day", CLightSource::KIND_POINT, false, true, false, false, true},
        {"point light at night", CLightSource::KIND_POINT, true, false, false, false, true},
        {"directed light at night", CLightSource::KIND_DIRECTED, true, false, false, false, true},
        {"camera at night", CLightSource::KIND_CAMERA, true, true, false, false, false},
        {"selected only, not selected", CLightSource::KIND_CONE, true, false, true, false, false},
        {"selected only, selected", CLightSource::KIND_CONE, true, false, true, true, true},
    };
    for (const SCENE_CASE& c : cases) {
        CRawRecord record = TheSettings().Record(RENDER_DEFAULTS);
        // Both switches are written in each round, zeros included, so that no case inherits them
        // from the one before. They have to be set before the renderer is made, which by day
        // already holds one light, the sun, on construction.
        record.SetByte(RenderField::Night, c.night ? 1 : 0);
        record.SetByte(RenderField::SelectedOnly, c.selectedOnly ? 1 : 0);
        CLightSource light(window.get(), c.kind);
        light.SetActiveByDay(c.activeByDay);
        if (c.selected)
            light.SetFlags(OBJF_SELECTED, true);
        CRenderer renderer(CRenderer::KIND_RAY_TRACE, "r");
        const size_t sun = c.night ? 0 : 1;
        ASSERT_EQ(renderer.Lights().size(), sun) << c.name;
        light.AddRenderMesh(&renderer);
        // Counted on top of the sun: the point light active by day gives 1 + 1 = 2, the one at
        // night 0 + 1 = 1.
        EXPECT_EQ(renderer.Lights().size(), sun + (c.shines ? 1 : 0)) << c.name;
        // A light adds no polygons.
        EXPECT_TRUE(renderer.Stories().empty()) << c.name;
    }
}

TEST_F(LightSourceTest, ALightTakesItsValuesAndTheStoryElevation)
{
    CProject project;
    SetCurrentProject(&project);
    CStory* story = project.InsertStory(0, true);
    story->SetElevation(3.0);
    story->SetHeight(2.5);
    auto light = std::make_unique<CLightSource>(story->GetWindow(), CLightSource::KIND_CONE);
    light->SetId(1);
    light->SetVertexXY(0, 4.0, 5.0);
    light->SetHeight(2.5);
    light->SetPlanAngle(90.0);
    light->SetUpAngle(30.0);
    light->SetConeAngle(60.0);
    light->SetIntensity(10.0);
    light->SetAttenuation(2.0);
    light->SetLightColour(1);
    story->GetWindow()->GetObjects().Add(light.release());
    // Night keeps the sun out, so the single light expected below is the cone and index 0 is sure
    // to be it.
    TheSettings().Record(RENDER_DEFAULTS).SetByte(RenderField::Night, 1);
    CRenderer renderer(CRenderer::KIND_RAY_TRACE, "r");
    renderer.BuildScene(project);
    // Cleared before the first ASSERT, which leaves the test when it fails and would otherwise
    // keep the current project pointing at a destroyed local.
    SetCurrentProject(nullptr);
    ASSERT_EQ(renderer.Lights().size(), 1u);
    const RENDER_LIGHT& l = *renderer.Lights()[0];
    EXPECT_EQ(l.id, 0);
    EXPECT_EQ(l.kind, RENDER_LIGHT::CONE);
    EXPECT_DOUBLE_EQ(l.position.x, 4.0);
    // Height is measured from the story: elevation 3.0 + height 2.5 = 5.5.
    EXPECT_DOUBLE_EQ(l.position.z, 5.5);
    EXPECT_DOUBLE_EQ(l.nearRange, 10.0);
    EXPECT_DOUBLE_EQ(l.farRange, 18.0);
    // Plan angle 90 and up angle 30 give (cos 30 · cos 90, cos 30 · sin 90, sin 30), about (0,
    // 0.866, 0.5). The tolerance is for cos 90, which does not come out as an exact zero.
    EXPECT_NEAR(l.direction[0], 0.0, 1e-12);
    EXPECT_NEAR(l.direction[1], std::cos(M_PI / 6), 1e-12);
    EXPECT_NEAR(l.direction[2], 0.5, 1e-12);
    // The cone angle goes in whole, not halved: cos 60 = 0.5.
    EXPECT_NEAR(l.coneCosine, 0.5, 1e-12);
    EXPECT_DOUBLE_EQ(l.exponent, 2.0);
    uint8_t r = 0, g = 0, b = 0;
    ColorIndexToRGB(1, r, g, b);
    EXPECT_DOUBLE_EQ(l.colour[0], r / 255.0);
}

TEST_F(LightSourceTest, PrintingLeavesLightsAndCamerasOut)
{
    for (int32_t kind = CLightSource::KIND_POINT; kind <= CLightSource::KIND_CAMERA; ++kind) {
        CLightSource& light = Add(kind);
        device.Clear();
        light.Draw();
        // Lines and circles are added together because the symbol may be made of either, depending
        // on the kind.
        EXPECT_GT(device.Count("DrawSolidLine") + device.Count("DrawSolidCircle"), 0) << kind;
        EXPECT_EQ(device.Count("DrawText"), 1) << kind;
        SetPrinting(true);
        device.Clear();
        light.Draw();
        // Printing is a global switch, so it is turned off right after the draw, before the next
        // kind is drawn for the screen.
        SetPrinting(false);
        EXPECT_TRUE(device.Calls().empty()) << kind;
    }
}

// New objects take the defaults of their kind, and storing an object's values and loading
// them back gives the same values for what the kind keeps.
TEST_F(LightSourceTest, DefaultsPerKind)
{
    const CLightSource point(window.get(), CLightSource::KIND_POINT);
    EXPECT_EQ(point.GetName(), "IŞIK");
    EXPECT_DOUBLE_EQ(point.GetIntensity(), 7.0);
    EXPECT_DOUBLE_EQ(point.GetHeight(), 2.5);
    EXPECT_EQ(point.GetNumber(), 1);
    const CLightSource camera(window.get(), CLightSource::KIND_CAMERA);
    EXPECT_EQ(camera.GetName(), "KAMERA");
    EXPECT_DOUBLE_EQ(camera.GetDirection(), 90.0);

    CLightSource cone(window.get(), CLightSource::KIND_CONE);
    cone.SetConeAngle(20.0);
    cone.SetUpAngle(-10.0);
    cone.SetPlanAngle(30.0);
    cone.SetHeight(4.0);
    cone.StoreDefaults();
    // Made after StoreDefaults, because a light takes its defaults when it is constructed; an
    // existing one would not show the change.
    const CLightSource next(window.get(), CLightSource::KIND_CONE);
    EXPECT_DOUBLE_EQ(next.GetConeAngle(), 20.0);
    EXPECT_DOUBLE_EQ(next.GetUpAngle(), -10.0);
    EXPECT_DOUBLE_EQ(next.GetDirection(), 30.0);
    EXPECT_DOUBLE_EQ(next.GetHeight(), 4.0);
    // Cameras keep their own record.
    EXPECT_DOUBLE_EQ(CLightSource(window.get(), CLightSource::KIND_CAMERA).GetHeight(), 2.5);
}

TEST_F(LightSourceTest, ACameraAndItsPictureWindowLetGoOfEachOther)
{
    // Declared outside both blocks so that it outlives the cameras, whose destructors may still
    // call it.
    CFakeCameraView view;
    {
        CLightSource camera(window.get(), CLightSource::KIND_CAMERA);
        camera.SetPictureWindow(&view);
        camera.Regenerate();
        EXPECT_EQ(view.dropped, 1);
        EXPECT_EQ(camera.Clone()->GetType(), OBJ_LIGHT);
        // A clone starts without the picture window. Otherwise the two temporary clones here would
        // tell the view to forget its camera when they die, and the count of 1 below would be
        // higher.
        EXPECT_EQ(static_cast<CLightSource*>(camera.Clone().get())->GetPictureWindow(), nullptr);
        // Erasing disconnects: the window stays, without its camera.
        camera.Disconnect();
        EXPECT_EQ(view.forgotten, 1);
        EXPECT_EQ(camera.GetPictureWindow(), nullptr);
    }
    // Still 1: Disconnect had cut the tie, so the destructor had no view left to tell.
    EXPECT_EQ(view.forgotten, 1);
    {
        CLightSource camera(window.get(), CLightSource::KIND_CAMERA);
        camera.SetPictureWindow(&view);
    }
    // This camera was never disconnected, so its destructor does the telling and the count goes
    // from 1 to 2.
    EXPECT_EQ(view.forgotten, 2);
}

} // namespace
