#include "model/ModelLimitGuard.h"

#include "geometry/Tolerance.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/HostedObjects.h"
#include "model/Node.h"
#include "model/ObjectFactory.h"
#include "model/ZelFile.h"
#include "platform/ModalDriver.h"
#include "utilities/MessageBoxes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

bool Fits(double v)
{
    return std::fabs(v) <= kModelCoordinateLimit;   // false for NaN too
}

bool Inside(const BOX2D& box)
{
    return Fits(box.xmin) && Fits(box.ymin) && Fits(box.xmax) && Fits(box.ymax);
}

// A box that is not finite or a point beyond the limit: a number gone wrong, or a place the
// reader refuses.
bool PointsFit(const CDrawObject& object)
{
    const BOX2D box = object.GetSetBox();
    if (!std::isfinite(box.xmin) || !std::isfinite(box.ymin) || !std::isfinite(box.xmax) ||
        !std::isfinite(box.ymax))
        return false;
    for (int i = 0; i < object.GetVertexCount(); ++i)
        if (!Fits(object.X(i)) || !Fits(object.Y(i)))
            return false;
    return true;
}

// What the reader would refuse of an object found by its box: its points, or, for an object
// drawn past the limit, its record. The drawn box alone is no rule: a text or an axis bubble
// may be drawn past points that lie within it, and the file holds the points.
bool ObjectFits(const CDrawObject& object)
{
    return PointsFit(object) && (Inside(object.GetSetBox()) || CModelLimitGuard::RecordReadsBack(object));
}

// The header of the streams an object's record is written to and read back from.
constexpr const char* kReadBackHeader = "model limit check";

// Reads the next record of the stream (its type code first, as in a list) into an object of
// the window and drops it: true when the object was made with the stream sound and the read
// ended at end, where the record's bytes end.
bool ReadsBackTo(ZEL_FILE& in, CDrawWnd* window, size_t end)
{
    int32_t code = 0;
    if (!in.ReadInt(code))
        return false;
    const OBJECT_CLASS_REGISTRATION* registration = FindObjectClass(code);
    if (!registration || !registration->readFromFile)
        return false;
    const std::unique_ptr<CDrawObject> object = registration->readFromFile(in, window, code);
    return object && in.GetError() == ZEL_FILE::ERR_NONE && in.GetPosition() == end;
}

// Stands for the window's contour among the ids of what lies beyond.
constexpr int32_t kContourId = INT32_MIN;

// The ids of the objects the reader would refuse (and kContourId for the contour), sorted:
// those drawn past the limit, found through the kept boxes, and those the step made or
// changed, whose records are read back whole (a record holds numbers that no box shows,
// such as where a text's typing ended).
std::vector<int32_t> IdsBeyond(const CDrawWnd& window)
{
    std::vector<int32_t> ids;
    for (const CDrawObject* object : CModelLimitGuard::ObjectsBeyond(window, SIZE_MAX))
        ids.push_back(object->GetId());
    std::vector<int32_t> touched = window.StepObjects();
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    std::vector<const CDrawObject*> judged;
    for (int32_t id : touched) {
        if (const CDrawObject* object = window.FindObjectById(id)) {
            if (!PointsFit(*object))
                ids.push_back(id);
            else
                judged.push_back(object);
        }
    }
    for (const CDrawObject* object : CModelLimitGuard::RecordsNotReadingBack(judged))
        ids.push_back(object->GetId());
    if (!CModelLimitGuard::ContourFits(window))
        ids.push_back(kContourId);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

// Set while a refused step is taken back: the giving up of the command opens watches of its
// own, which must neither check nor count.
bool g_closing = false;

}  // namespace

void CModelLimitGuard::Open(CDrawWnd& window)
{
    if (!g_closing)
        window.OpenStep();
}

void CModelLimitGuard::Close(CDrawWnd& window)
{
    if (g_closing)
        return;
    // Only the outermost watch of a step that pushed records looks at the plan.
    if (window.GetStepDepth() != 1 || window.StepRecordCount() == 0) {
        window.CloseStep(false);
        return;
    }
    std::vector<int32_t> beyond = IdsBeyond(window);
    // The objects that stand in others (openings in walls) are held here too: every command
    // that changes a wall, or what a wall is joined to, passes this close, while a check of
    // its own in each command reaches only what that command thought of.
    const std::vector<int32_t> hosted = HostedObjectsReached(window, window.StepObjects());
    const std::vector<int32_t> outside = ObjectsOutsideHosts(window, hosted);
    if (beyond.empty() && outside.empty()) {
        window.CloseStep(false);
        return;
    }
    // The message for an object put outside its host, asked while the object is still here.
    int outsideMessage = 0;
    for (int32_t id : outside)
        if (const CDrawObject* object = window.FindObjectById(id); object && !outsideMessage)
            outsideMessage = object->OutsideHostMessage();
    g_closing = true;
    // The command may hold what the step made: it goes before its objects do.
    window.CancelCommands();
    window.UndoStep();
    // What lay beyond, or outside its host, before the step is not the step's doing.
    const std::vector<int32_t> before = IdsBeyond(window);
    const std::vector<int32_t> outsideBefore = ObjectsOutsideHosts(window, hosted);
    const bool pastLimit = !std::includes(before.begin(), before.end(), beyond.begin(), beyond.end());
    const bool putOutside =
        !std::includes(outsideBefore.begin(), outsideBefore.end(), outside.begin(), outside.end());
    const bool refused = pastLimit || putOutside;
    if (!refused)
        window.RedoStep();
    window.CloseStep(refused);
    // Joints the refused step made stay free after its undo: beyond the limit they would be
    // written out with the next save.
    if (refused)
        window.RemoveFreeNodes();
    g_closing = false;
    window.Invalidate();
    if (pastLimit)
        MessageBoxOutOfRange(-kModelCoordinateLimit, kModelCoordinateLimit);
    else if (putOutside && outsideMessage)
        MessageBoxRes(outsideMessage, MB_OK | MB_ICONINFORMATION);
}

std::vector<const CDrawObject*> CModelLimitGuard::ObjectsBeyond(const CDrawWnd& window, size_t limit)
{
    std::vector<const CDrawObject*> found;
    const BOX2D bounds{-kModelCoordinateLimit, -kModelCoordinateLimit, kModelCoordinateLimit,
                       kModelCoordinateLimit};
    window.GetObjects().ForEachBeyond(bounds, [&found, limit](void* item) {
        const auto* object = static_cast<const CDrawObject*>(item);
        if (found.size() < limit && !ObjectFits(*object))
            found.push_back(object);
    });
    return found;
}

bool CModelLimitGuard::RecordReadsBack(const CDrawObject& object)
{
    ZEL_FILE out(kReadBackHeader);
    WriteObjectList(out, {&object});
    ZEL_FILE in(out, kReadBackHeader);
    std::vector<std::unique_ptr<CDrawObject>> read;
    return ReadObjectList(in, object.GetWindow(), read) && in.GetError() == ZEL_FILE::ERR_NONE;
}

std::vector<const CDrawObject*> CModelLimitGuard::RecordsNotReadingBack(const std::vector<const CDrawObject*>& objects)
{
    // A step that made thousands of objects (a paste, a copy into a story) would pay for a
    // stream of its own per object. The records of a run of objects share one stream and are
    // read back one after the other, each with its code first as in a list. A record read
    // whole with the stream sound, its read ending where the record ended, is what a list of
    // that one object gives; a run where any record reads otherwise (refused, or a reader
    // that took more or fewer bytes than were written) is judged again object by object.
    constexpr size_t kRun = 256;
    std::vector<const CDrawObject*> refused;
    std::vector<size_t> ends;
    for (size_t first = 0; first < objects.size(); first += kRun) {
        const size_t last = std::min(objects.size(), first + kRun);
        ZEL_FILE out(kReadBackHeader);
        ends.clear();
        for (size_t i = first; i < last; ++i) {
            out.WriteInt(objects[i]->GetType());
            objects[i]->Write(&out, nullptr);
            ends.push_back(out.WrittenSize());
        }
        ZEL_FILE in(out, kReadBackHeader);
        bool sound = in.GetError() == ZEL_FILE::ERR_NONE;
        for (size_t i = first; sound && i < last; ++i)
            sound = ReadsBackTo(in, objects[i]->GetWindow(), ends[i - first]);
        if (sound)
            continue;
        for (size_t i = first; i < last; ++i)
            if (!RecordReadsBack(*objects[i]))
                refused.push_back(objects[i]);
    }
    return refused;
}

const CDrawObject* CModelLimitGuard::ObjectNotReadable(const CDrawWnd& window)
{
    const CDrawObject* found = nullptr;
    const double inner = kModelCoordinateLimit - kReadBackMargin;
    window.GetObjects().ForEachBeyond(BOX2D{-inner, -inner, inner, inner}, [&found](void* item) {
        const auto* object = static_cast<const CDrawObject*>(item);
        if (!found && (!PointsFit(*object) || !CModelLimitGuard::RecordReadsBack(*object)))
            found = object;
    });
    return found;
}

const CNode* CModelLimitGuard::JointBeyond(const CDrawWnd& window)
{
    for (const CNode* node : window.GetNodes())
        if (!Fits(node->GetX()) || !Fits(node->GetY()))
            return node;
    return nullptr;
}

bool CModelLimitGuard::ContourFits(const CDrawWnd& window)
{
    for (const POINT2D& p : window.GetContour())
        if (!Fits(p.x) || !Fits(p.y))
            return false;
    return true;
}

bool CModelLimitGuard::Holds(const CDrawWnd& window)
{
    return ObjectsBeyond(window).empty() && !JointBeyond(window) && ContourFits(window);
}
