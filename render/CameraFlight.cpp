/*
 * Works out where the camera stands and how it is turned for each frame of an animation. The
 * constructor samples the path and measures the straight distances between its keys. Positions are
 * then looked up by frame number, but the angles are running state that Step turns on, so frames
 * have to be taken in order with a Step after each.
 */
#include "render/CameraFlight.h"

#include "model/RawBlock.h"
#include "render/CameraPath.h"
#include "render/LightSource.h"

#include <algorithm>
#include <cmath>

namespace {

// Below this the keys stand at one place: no segment has a share of the frames.
constexpr double kNoLength = 1e-7;

double Distance(const CAMERA_KEY& a, const CAMERA_KEY& b)
{
    return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
}

} // namespace

// The path is kept by reference: it must outlive this object, and its keys must not change
// meanwhile.
CCameraFlight::CCameraFlight(const CCameraPath& path, int frames, int start) : m_path(path)
{
    frames = std::max(frames, 1);
    m_start = std::max(start, 1);
    if (m_start >= frames)
        m_start = frames - 1;
    const std::vector<CAMERA_KEY>& keys = path.Keys();
    // Leaving here keeps m_points empty, which is what IsEmpty reports; TakeSteps below needs a
    // second key.
    if (keys.size() < 2)
        return;
    int count = frames;
    m_points = path.Interpolate(count);
    for (size_t k = 1; k < keys.size(); ++k)
        m_length += Distance(keys[k - 1], keys[k]);
    m_angles[0] = keys[0].upAngle;
    m_angles[1] = keys[0].tilt;
    m_angles[2] = keys[0].direction;
    TakeSteps();
}

void CCameraFlight::TakeSteps()
{
    const CAMERA_KEY& from = m_path.Keys()[size_t(m_segment)];
    const CAMERA_KEY& to = m_path.Keys()[size_t(m_segment) + 1];
    m_steps[0] = SignedAngleDifference(to.upAngle, from.upAngle);
    m_steps[1] = SignedAngleDifference(to.tilt, from.tilt);
    m_steps[2] = SignedAngleDifference(to.direction, from.direction);
}

// With segments of length 3 and 1 and 20 sampled frames, the shares are 15 and 5. The caller must
// rule out a zero m_length first.
double CCameraFlight::SegmentFrames() const
{
    const std::vector<CAMERA_KEY>& keys = m_path.Keys();
    return Distance(keys[size_t(m_segment)], keys[size_t(m_segment) + 1]) / m_length * FrameCount();
}

bool CCameraFlight::Step()
{
    if (IsEmpty() || m_length <= kNoLength)
        return true;
    bool inRange = true;
    if (m_segmentFrame > int(SegmentFrames())) {
        ++m_segment;
        m_segmentFrame = 0;
        const int last = int(m_path.Keys().size()) - 1;
        if (m_segment >= last) {
            // Staying on the last segment keeps m_segment + 1 a valid key index for TakeSteps and
            // SegmentFrames.
            m_segment = last - 1;
            inRange = false;
        }
        TakeSteps();
    }
    ++m_segmentFrame;
    const double share = SegmentFrames();
    // Two keys at the same place give a share of 0, which must not be divided by.
    if (std::fabs(share) > kNoLength)
        for (int a = 0; a < 3; ++a)
            m_angles[a] += m_steps[a] / share;
    return inRange;
}

// The position belongs to the frame passed in, the angles to the last Step made.
void CCameraFlight::StoreFrame(CRawRecord& record, int frame, double elevation) const
{
    const POINT3D& p = Point(frame);
    SetRenderEye(record, {p.x, p.y, p.z + elevation}, UpAngle(), Tilt(), Direction());
}
