// Camera paths as objects: the sampled path through the keys, the record, the plan drawing
// (never printed) and the signed angle steps the animation turns the camera by.

#include "render/CameraPath.h"

#include "model/CommandTestSupport.h"
#include "model/ObjectFactory.h"
#include "model/TypeCodes.h"
#include "model/ZelTestSupport.h"
#include "platform/ModalDriver.h"
#include "platform/ScriptedModalDriver.h"
#include "support/FormatTestSupport.h"

#include <cmath>

namespace {

class CameraPathTest : public CommandTest {
protected:
    // Keys along the x axis at 0, 4, 8 ... (z 1.5, direction 10 * i).
    static std::unique_ptr<CCameraPath> Path(CDrawWnd* window, int keys)
    {
        auto path = std::make_unique<CCameraPath>(window);
        for (int i = 0; i < keys; ++i)
            path->AddKey(4.0 * i, i % 2 ? 1.0 : 0.0, 1.5, 2.0 * i, 10.0 * i, -1.0 * i);
        return path;
    }
};

TEST_F(CameraPathTest, InterpolateStartsAndEndsAtTheKeysWithTheCountsOfTheSampler)
{
    struct Case {
        int keys, asked, points;
    } cases[] = {
        {4, 20, 19},  // what DEFPATH asks: five per key
        {2, 50, 51},
        {3, 50, 51},  // raised to 51, 25 per segment
        {4, 50, 52},  // raised to 52, 17 per segment
        {1, 50, 0},   // a single key makes no path
        {0, 50, 0},
        // The largest flight the settings hold: 100000 frames over three segments.
        {4, 100000, 100000},
    };
    for (const Case& c : cases) {
        auto path = Path(window.get(), c.keys);
        int count = c.asked;
        const std::vector<POINT3D> points = path->Interpolate(count);
        EXPECT_EQ(count, c.points) << c.keys << " keys, " << c.asked << " asked";
        ASSERT_EQ(int(points.size()), c.points) << c.keys << " keys";
        if (points.empty())
            continue;
        const CAMERA_KEY& first = path->Keys().front();
        const CAMERA_KEY& last = path->Keys().back();
        EXPECT_NEAR(points.front().x, first.x, 1e-12) << c.keys;
        EXPECT_NEAR(points.front().y, first.y, 1e-12) << c.keys;
        EXPECT_NEAR(points.back().x, last.x, 1e-12) << c.keys;
        EXPECT_NEAR(points.back().y, last.y, 1e-12) << c.keys;
        EXPECT_NEAR(points.back().z, 1.5, 1e-12) << c.keys;
    }
}

TEST_F(CameraPathTest, RecordHasItsGoldenBytesAndRoundTrips)
{
    auto path = std::make_unique<CCameraPath>(window.get());
    path->AddKey(1.0, 2.0, 1.8, 5.0, 90.0, -3.0);
    path->AddKey(-4.0, 6.5, 2.0, 0.0, 180.0, 0.0);
    path->SetPathPoints({{1.0, 2.0, 1.8}, {-4.0, 6.5, 2.0}});
    EXPECT_EQ(path->GetType(), OBJ_CAMERA_PATH);
    EXPECT_EQ(path->GetDrawPriority(), 2);
    EXPECT_EQ(path->GetColour(), 1);
    EXPECT_EQ(path->GetName(), "Kamera Yolu");
    const auto bytes = WrittenBody([&](ZEL_FILE& f) { path->Write(&f, nullptr); });
    const auto base = WrittenBody([&](ZEL_FILE& f) { path->WriteBase(f); });
    // Path points, then the keys with their position first.
    EXPECT_EQ(bytes, CByteBuilder()
                         .Append(base)
                         .Int(2)
                         .Double(1.0).Double(2.0).Double(1.8)
                         .Double(-4.0).Double(6.5).Double(2.0)
                         .Int(2)
                         .Double(1.0).Double(2.0).Double(1.8).Double(5.0).Double(-3.0).Double(90.0)
                         .Double(-4.0).Double(6.5).Double(2.0).Double(0.0).Double(0.0).Double(180.0)
                         .bytes);
    ZEL_FILE in = ReaderOver(bytes);
    const OBJECT_CLASS_REGISTRATION* registration = FindObjectClass(OBJ_CAMERA_PATH);
    ASSERT_NE(registration, nullptr);
    EXPECT_STREQ(registration->className, "CCameraPath");
    auto back = registration->readFromFile(in, window.get(), OBJ_CAMERA_PATH);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(in.BytesLeft(), 0u);
    const auto& typed = static_cast<const CCameraPath&>(*back);
    ASSERT_EQ(typed.Keys().size(), 2u);
    EXPECT_DOUBLE_EQ(typed.Keys()[0].direction, 90.0);
    EXPECT_DOUBLE_EQ(typed.Keys()[0].tilt, -3.0);
    EXPECT_DOUBLE_EQ(typed.Keys()[1].x, -4.0);
    EXPECT_EQ(WrittenBody([&](ZEL_FILE& f) { back->Write(&f, nullptr); }), bytes);
    EXPECT_EQ(WrittenBody([&](ZEL_FILE& f) { back->Clone()->Write(&f, nullptr); }), bytes);

    // Damaged records: every cut is refused, a key count beyond the bytes left or negative,
    // a key beyond the model limit and an angle that is not a number damage the stream, and
    // no flipped byte crashes the reader.
    auto read = [this](ZEL_FILE& f) { return CCameraPath::ReadFromFile(f, window.get(), OBJ_CAMERA_PATH) != nullptr; };
    EXPECT_EQ(TruncateAtEveryLength(bytes, read), bytes.size());
    const size_t keyCount = base.size() + 4 + 2 * 24;
    struct Damage {
        const char* name;
        size_t offset;
        bool isInt;
        double value;
    } damages[] = {
        {"key count beyond the bytes", keyCount, true, 1e6},
        {"negative key count", keyCount, true, -1},
        {"key beyond the model limit", keyCount + 4, false, 1e12},
        {"angle not a number", keyCount + 4 + 24, false, std::nan("")},
    };
    for (const Damage& d : damages) {
        auto damaged = bytes;
        if (d.isInt)
            PutInt32LE(&damaged[d.offset], int32_t(d.value));
        else
            PutDoubleLE(&damaged[d.offset], d.value);
        ZEL_FILE f = ReaderOver(damaged);
        EXPECT_FALSE(read(f)) << d.name;
    }
    FlipEveryByte(bytes, read);
}

TEST_F(CameraPathTest, DrawsThePathAndADotPerKeyExceptWhenPrinting)
{
    auto path = Path(window.get(), 3);
    int count = 6;
    path->SetPathPoints(path->Interpolate(count));
    ASSERT_EQ(count, 7);
    path->SetColour(3);
    device.Clear();
    path->Draw();
    EXPECT_EQ(device.Count("DrawSolidLine"), 6);
    const auto dots = device.CallsOf("DrawSolidCircle");
    ASSERT_EQ(dots.size(), 3u);
    EXPECT_DOUBLE_EQ(dots[1].args[0], 4.0);
    EXPECT_DOUBLE_EQ(dots[1].args[2], window->PixelsToWorldLength(2));
    EXPECT_EQ(dots[0].penColour, 3);
    SetPrinting(true);
    device.Clear();
    path->Draw();
    SetPrinting(false);
    EXPECT_TRUE(device.Calls().empty());
}

TEST(SignedAngleDifference, TurnsBOntoA)
{
    struct Case {
        double a, b, d;
    } cases[] = {
        {30.0, 10.0, 20.0},
        {10.0, 30.0, -20.0},
        {5.0, 355.0, 10.0},   // across 0 the short way
        {355.0, 5.0, -10.0},
        {90.0, 90.0, 0.0},
        {450.0, 80.0, 10.0},  // a beyond a turn
    };
    CScriptedModalDriver driver;
    const CModalDriverScope scope(driver);
    for (const Case& c : cases)
        EXPECT_NEAR(SignedAngleDifference(c.a, c.b), c.d, 1e-9) << c.a << " from " << c.b;
    EXPECT_TRUE(driver.Boxes().empty());
}

} // namespace
