/*
 * Keeps a camera path as a drawing object: its keys, the smooth curve sampled from them, and their
 * drawing, copying and storage. Keys come in through AddKey or from a file. Interpolate computes
 * the curve without storing it, so whoever adds keys must hand the result to SetPathPoints before
 * Draw can show it. SignedAngleDifference serves the animation, which needs the direction of a
 * turn as well as its size.
 */
#include "render/CameraPath.h"

#include "geometry/Curves.h"
#include "geometry/ItemList.h"
#include "geometry/PlanRoutines.h"
#include "model/DrawWnd.h"
#include "model/ObjectFactory.h"
#include "model/OutputDevice.h"
#include "model/TypeCodes.h"
#include "model/ZelFile.h"
#include "platform/ModalDriver.h"
#include "platform/StringTable.h"
#include "utilities/MessageBoxes.h"

#include <cmath>
#include <cstdlib>

namespace {

const bool registered = RegisterObjectClass({OBJ_CAMERA_PATH, "CCameraPath", &CCameraPath::ReadFromFile});

// Six doubles for each key, as Write stores them. With 100 bytes left in the file, a count of 2
// passes the reader's check and 3 does not.
constexpr size_t kKeyBytes = 6 * 8;

BSPLINE_SAMPLE* NewSample(int number, double x, double y, double z)
{
    auto* sample = static_cast<BSPLINE_SAMPLE*>(std::malloc(sizeof(BSPLINE_SAMPLE)));
    if (sample)
        *sample = {number, x, y, z};
    return sample;
}

} // namespace

CCameraPath::CCameraPath(CDrawWnd* window) : CDrawObject(window, 0)
{
    (void)registered;
    SetType(OBJ_CAMERA_PATH);
    SetDrawPriority(2);
    SetName(ResText(IDS_CAMERA_PATH_NAME));
}

// A failure is not thrown but left as the file's error state, with the object only partly filled;
// ReadFromFile checks that state. The order of reads must match Write.
CCameraPath::CCameraPath(ZEL_FILE& file, CDrawWnd* window) : CDrawObject(window, 0)
{
    SetType(OBJ_CAMERA_PATH);
    SetDrawPriority(2);
    if (!ReadBase(file))
        return;
    if (!file.ReadPoint3DArray(m_points))
        return;
    int32_t count = 0;
    if (!file.ReadInt(count))
        return;
    // A count beyond the bytes left is damage, not a reason to reserve memory.
    if (count < 0 || size_t(count) > file.BytesLeft() / kKeyBytes) {
        file.SetDamaged();
        return;
    }
    m_keys.resize(size_t(count));
    for (CAMERA_KEY& key : m_keys) {
        file.ReadCoordinate(key.x);
        file.ReadCoordinate(key.y);
        file.ReadCoordinate(key.z);
        file.ReadDouble(key.upAngle);
        file.ReadDouble(key.tilt);
        file.ReadDouble(key.direction);
        // NaN or infinity would spread through the animation's angle sums, so such a record counts
        // as damaged.
        if (!std::isfinite(key.upAngle) || !std::isfinite(key.tilt) || !std::isfinite(key.direction)) {
            file.SetDamaged();
            return;
        }
    }
}

// The half-read object is destroyed when the file reports an error, so the caller gets either a
// complete path or null.
std::unique_ptr<CDrawObject> CCameraPath::ReadFromFile(ZEL_FILE& file, CDrawWnd* window, int32_t /*typeCode*/)
{
    auto path = std::make_unique<CCameraPath>(file, window);
    if (file.GetError() != ZEL_FILE::ERR_NONE)
        return nullptr;
    return path;
}

// Direction comes before tilt in the parameters but after it in CAMERA_KEY. All are doubles, so
// the compiler would not notice a swap.
void CCameraPath::AddKey(double x, double y, double z, double upAngle, double direction, double tilt)
{
    m_keys.push_back({upAngle, tilt, direction, x, y, z});
}

std::vector<POINT3D> CCameraPath::Interpolate(int& count) const
{
    const size_t k = m_keys.size();
    if (k < 2) {
        count = 0;
        return {};
    }
    // Phantom points beyond either end make the curve start and end exactly at the keys.
    CItemList* control = CItemList::Create();
    CItemList* samples = CItemList::Create();
    auto at = [this](size_t i) { return POINT3D{m_keys[i].x, m_keys[i].y, m_keys[i].z}; };
    // At a control point a uniform cubic B-spline takes 1/6, 4/6 and 1/6 of the previous, the same
    // and the next point. With the first key at x = 0 and the second at 6, the phantom lies at -6,
    // and (-6 + 0 + 6) / 6 gives 0, the first key itself.
    const POINT3D first = at(0), second = at(1), last = at(k - 1), beforeLast = at(k - 2);
    int number = 0;
    control->AddTail(NewSample(number++, 2 * first.x - second.x, 2 * first.y - second.y, 2 * first.z - second.z));
    for (size_t i = 0; i < k; ++i)
        control->AddTail(NewSample(number++, at(i).x, at(i).y, at(i).z));
    control->AddTail(
        NewSample(number++, 2 * last.x - beforeLast.x, 2 * last.y - beforeLast.y, 2 * last.z - beforeLast.z));
    // By now number counts the keys and both phantoms, 6 for four keys.
    SampleCubicBSpline(number, control, count, samples);
    std::vector<POINT3D> points;
    points.reserve(size_t(samples->GetCount()));
    for (CItemList::Node* node = samples->head; node; node = node->next) {
        const auto* s = static_cast<const BSPLINE_SAMPLE*>(node->data);
        points.push_back({s->x, s->y, s->z});
    }
    // The points have been copied into the vector, so nothing refers to the list items any more.
    DrainList(control, 62);
    DrainList(samples, 62);
    count = int(points.size());
    return points;
}

void CCameraPath::Draw()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device || IsPrinting())
        return;
    device->SetPen(GetColour(), 0, 1);
    for (size_t i = 1; i < m_points.size(); ++i)
        device->DrawSolidLine(m_points[i - 1].x, m_points[i - 1].y, m_points[i].x, m_points[i].y);
    // The radius is two pixels converted to plan units, so the dots keep their size on screen at
    // any zoom.
    const double radius = m_window->PixelsToWorldLength(2);
    for (const CAMERA_KEY& key : m_keys)
        device->DrawSolidCircle(key.x, key.y, radius);
}

void CCameraPath::DrawGrips()
{
    if (!m_window)
        return;
    for (const CAMERA_KEY& key : m_keys)
        m_window->DrawPointMarker(key.x, key.y);
}

// Keys and sampled points are copied by value, so a change to the copy leaves this path alone.
std::unique_ptr<CDrawObject> CCameraPath::Clone() const
{
    auto copy = std::make_unique<CCameraPath>(m_window);
    CopyBaseTo(*copy);
    copy->m_keys = m_keys;
    copy->m_points = m_points;
    return copy;
}

void CCameraPath::Write(ZEL_FILE* file, GPD_FILE* /*text*/) const
{
    // Camera paths have no block in the model file.
    if (!file)
        return;
    WriteBase(*file);
    file->WritePoint3DArray(m_points);
    file->WriteInt(int32_t(m_keys.size()));
    // The position comes first in the file.
    for (const CAMERA_KEY& key : m_keys) {
        file->WriteDouble(key.x);
        file->WriteDouble(key.y);
        file->WriteDouble(key.z);
        file->WriteDouble(key.upAngle);
        file->WriteDouble(key.tilt);
        file->WriteDouble(key.direction);
    }
}

// Tries the turn both ways and keeps the one that lands on a. For a = 350 and b = 10 the size is
// 20: 10 + 20 gives 30, which misses, while 10 - 20 gives -10, normalised to 350, so the result is
// -20.
double SignedAngleDifference(double a, double b)
{
    const double d = AngleDifference(a, b);
    double target = a;
    NormalizeAngle(target);
    // The allowance grows with the angle to cover rounding: about 0.0000091 degrees for a = 90.
    const double tolerance = (std::fabs(a) + 1.0) * 1e-7;
    // Equal after normalising, also across the turn at 360.
    auto reaches = [&](double turn) {
        double reached = b + turn;
        NormalizeAngle(reached);
        const double gap = std::fabs(reached - target);
        return gap <= tolerance || std::fabs(gap - 360.0) <= tolerance;
    };
    // At a half turn both ways fit, and d wins because it is tried first.
    if (reaches(d))
        return d;
    if (reaches(-d))
        return -d;
    MessageBoxText("Angle Error", MB_OK | MB_ICONINFORMATION);
    return 0.0;
}
