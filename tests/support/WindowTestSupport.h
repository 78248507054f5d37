/*
 * Lets tests drive a drawing window with probe objects and then check, as text, what was called.
 * The fixture makes its project current before it creates the window, and Add gives the window
 * objects that share the fixture's one log, so the entries show the order of calls across objects.
 * A CProbeRegistration has to be alive while probe fields are looked up by type code, and the
 * functions it registers cast straight to CProbeObject. The fixture does not install the host or
 * the line device; a test that needs them creates them itself.
 */
#pragma once
// A drawing object that logs the operations the window and the undo records call on it and
// counts its live instances, a host that counts repaint requests, a device that records what
// is drawn, and a window fixture with a current project and a recording status bar.

#include "geometry/Tolerance.h"
#include "model/DrawObject.h"
#include "model/Node.h"
#include "model/ObjectFactory.h"
#include "model/Project.h"
#include "platform/StatusBar.h"
#include "model/DrawWnd.h"
#include "model/OutputDevice.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// A two-ended (or one-point) object whose box is its vertices' box. Operations append
// "<operation> <id>" to the log when there is one.
class CProbeObject : public CDrawObject {
public:
    // The log is borrowed and may be null; it must outlive the object and its clones, which share
    // it.
    CProbeObject(CDrawWnd* window, int32_t code, std::vector<std::string>* log = nullptr)
        : CDrawObject(window, 0), m_log(log)
    {
        SetType(code);
        ++s_live;
    }
    ~CProbeObject() override { --s_live; }

    std::unique_ptr<CDrawObject> Clone() const override
    {
        // Building the copy through the constructor counts it in s_live and hands it the same log.
        // The fields declared in this class are copied by hand below, so a new field must be added
        // there or clones lose it.
        auto copy = std::make_unique<CProbeObject>(m_window, m_type, m_log);
        CopyBaseTo(*copy);
        copy->tag = tag;
        copy->subtype = subtype;
        copy->height = height;
        copy->slabKind = slabKind;
        copy->slabSubKind = slabSubKind;
        copy->wallLike = wallLike;
        copy->deltas[0] = deltas[0];
        copy->deltas[1] = deltas[1];
        return copy;
    }
    // Its vertices as a polyline (a point as a zero-length line).
    void Draw() override
    {
        // Logged before the device check, so a draw without a device still shows in the log.
        Log("draw");
        COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
        if (!device || GetVertexCount() == 0)
            return;
        // The loop below makes no line for a single vertex; three vertices give two lines.
        if (GetVertexCount() == 1)
            device->DrawSolidLine(X(0), Y(0), X(0), Y(0));
        for (int i = 0; i + 1 < GetVertexCount(); ++i)
            device->DrawSolidLine(X(i), Y(i), X(i + 1), Y(i + 1));
    }
    void Disconnect() override
    {
        Log("disconnect");
        // The list of joint ids is left as it is, so ConnectRestored can still compare it with the
        // vertices.
        for (int i = 0; i < GetNodeCount(); ++i)
            if (CNode* node = GetNode(i))
                node->Detach(*this);
    }
    void ConnectRestored() override
    {
        Log("connect-restored");
        // As the plan's objects do: by position, the joints an undo removed made again.
        if (GetNodeCount() == GetVertexCount()) {
            ConnectAtVertices();
            return;
        }
        // When the counts differ, joints cannot be paired with vertices, so the object attaches
        // only to the listed joints that can still be found.
        for (int i = 0; i < GetNodeCount(); ++i)
            if (CNode* node = GetNode(i))
                node->Attach(*this);
    }
    void ConnectToNodes() override
    {
        Log("connect-to-nodes");
        ConnectAtVertices();
    }
    void FollowNodes() override
    {
        Log("follow-nodes");
        // Joint i belongs to vertex i, the order in which ConnectAtVertices stores them. The box
        // is not touched here; FinishGeometry brings it up to date.
        for (int i = 0; i < GetNodeCount() && i < GetVertexCount(); ++i)
            if (CNode* node = GetNode(i))
                SetVertexXY(i, node->GetX(), node->GetY());
    }
    void Regenerate() override { Log("regenerate"); }
    void FollowParents() override { Log("follow-parents"); }
    void FinishGeometry() override
    {
        Log("finish");
        UpdateBox();
    }
    void Reconnect() override { Log("reconnect"); }
    bool GetSegment(SEGMENT2D* segment) const override
    {
        if (GetVertexCount() < 2)
            return false;
        segment->Set(X(0), Y(0), X(1), Y(1));
        return true;
    }
    bool GetLine(LINE2D* line) const override
    {
        if (GetVertexCount() < 2)
            return false;
        // Worked out in a local, so the caller's line stays unchanged when either step fails.
        LINE2D result;
        if (result.FromPoints({X(0), Y(0)}, {X(1), Y(1)}) != GEO_OK || result.Normalize() != GEO_OK)
            return false;
        *line = result;
        return true;
    }

    // Joints at every vertex, found or made, attached.
    void ConnectAtVertices()
    {
        // Cleared first, so that connecting again replaces the ids instead of adding to them. The
        // function needs a window and writes no log entry; its callers log under their own names.
        m_nodeIds.clear();
        for (int i = 0; i < GetVertexCount(); ++i) {
            CNode* node = m_window->FindOrCreateNode(X(i), Y(i));
            m_nodeIds.push_back(node->GetId());
            node->Attach(*this);
        }
    }
    void UpdateBox()
    {
        // Without vertices the old box stays. Otherwise the box starts at the first vertex and
        // grows: (3,1) and (0,4) give xmin 0, ymin 1, xmax 3, ymax 4.
        if (GetVertexCount() == 0)
            return;
        BOX2D box{X(0), Y(0), X(0), Y(0)};
        for (int i = 1; i < GetVertexCount(); ++i) {
            box.xmin = std::min(box.xmin, X(i));
            box.ymin = std::min(box.ymin, Y(i));
            box.xmax = std::max(box.xmax, X(i));
            box.ymax = std::max(box.ymax, Y(i));
        }
        SetBox(box);
    }

    static int Live() { return s_live; }
    int tag = 0;
    // Fields of the member classes, read through ProbeFields().
    int32_t subtype = 0;
    double height = 0.0;
    int32_t slabKind = 0;
    int32_t slabSubKind = 0;
    bool wallLike = false;
    POINT2D deltas[2]{};

private:
    void Log(const char* what)
    {
        // Drawing the object with id 7 adds "draw 7".
        if (m_log)
            m_log->push_back(std::string(what) + " " + std::to_string(m_id));
    }
    std::vector<std::string>* m_log;
    // One count for the whole program, not for each window or test, so probes alive elsewhere are
    // included.
    static inline int s_live = 0;
};

// The member fields of the probe objects, as a class registers them.
inline const OBJECT_FIELDS& ProbeFields()
{
    // Built on the first call and kept until the program ends, because registrations store only
    // its address.
    static const OBJECT_FIELDS fields = [] {
        OBJECT_FIELDS f;
        f.subtype = [](const CDrawObject& o) { return static_cast<const CProbeObject&>(o).subtype; };
        f.height = [](const CDrawObject& o) { return static_cast<const CProbeObject&>(o).height; };
        f.slabKind = [](const CDrawObject& o) { return static_cast<const CProbeObject&>(o).slabKind; };
        f.slabSubKind = [](const CDrawObject& o) {
            return static_cast<const CProbeObject&>(o).slabSubKind;
        };
        f.isWallLike = [](const CDrawObject& o) { return static_cast<const CProbeObject&>(o).wallLike; };
        // Only the lowest bit of end picks the delta: 0 gives the first, 1 the second, 2 the first
        // again, so the index stays inside the array.
        f.getVertexDelta = [](const CDrawObject& o, int end, double* dx, double* dy) {
            const POINT2D& d = static_cast<const CProbeObject&>(o).deltas[end & 1];
            *dx = d.x;
            *dy = d.y;
        };
        f.setVertexDelta = [](CDrawObject& o, int end, double dx, double dy) {
            static_cast<CProbeObject&>(o).deltas[end & 1] = {dx, dy};
        };
        return f;
    }();
    return fields;
}

// Registers the probe class with its fields for the codes, for the life of the object, and
// puts back what was registered before.
class CProbeRegistration {
public:
    CProbeRegistration(std::initializer_list<int32_t> codes, const OBJECT_FIELDS* fields = &ProbeFields())
    {
        for (int32_t code : codes) {
            // Copied by value before RegisterObjectClass takes over the code. A code without an
            // earlier registration is not noted here and ends up unregistered.
            if (const OBJECT_CLASS_REGISTRATION* old = FindObjectClass(code))
                m_previous.push_back(*old);
            m_codes.push_back(code);
            OBJECT_CLASS_REGISTRATION registration;
            registration.typeCode = code;
            registration.className = "CProbeObject";
            registration.fields = fields;
            // The effective type can differ from the registered code: a beam whose subtype is
            // OBJ_PANEL answers OBJ_PANEL, one with another subtype OBJ_BEAM.
            if (code == OBJ_BEAM)
                registration.effectiveType = [](const CDrawObject& o) -> int32_t {
                    return static_cast<const CProbeObject&>(o).subtype == OBJ_PANEL ? OBJ_PANEL
                                                                                     : OBJ_BEAM;
                };
            // A slabKind of 2 answers OBJ_RAFT_SLAB; other values, the default 0 included, answer
            // OBJ_SLAB.
            if (code == OBJ_SLAB)
                registration.effectiveType = [](const CDrawObject& o) -> int32_t {
                    return static_cast<const CProbeObject&>(o).slabKind == 2 ? OBJ_RAFT_SLAB
                                                                             : OBJ_SLAB;
                };
            RegisterObjectClass(registration);
        }
    }
    ~CProbeRegistration()
    {
        // The probe entries go before the old ones return; in the other order, unregistering by
        // code would hit the restored entries.
        for (int32_t code : m_codes)
            UnregisterObjectClass(code);
        for (const OBJECT_CLASS_REGISTRATION& old : m_previous)
            RegisterObjectClass(old);
    }
    // A copy would undo the registrations a second time.
    CProbeRegistration(const CProbeRegistration&) = delete;
    CProbeRegistration& operator=(const CProbeRegistration&) = delete;

private:
    std::vector<int32_t> m_codes;
    std::vector<OBJECT_CLASS_REGISTRATION> m_previous;
};

// Takes the window's notifications without acting on them: repaints and layer changes are counted,
// titles kept in order, and only the last cursor position is held.
class CCountingHost : public CDrawWndHost {
public:
    void Invalidate() override { ++invalidations; }
    void TitleChanged(const std::string& title) override { titles.push_back(title); }
    void MoveCursor(int32_t px, int32_t py) override
    {
        cursorX = px;
        cursorY = py;
    }
    void LayerTableChanged() override { ++layerRefills; }
    int invalidations = 0;
    int layerRefills = 0;
    // Both coordinates stay -1 until the first MoveCursor.
    int32_t cursorX = -1;
    int32_t cursorY = -1;
    std::vector<std::string> titles;
};

class CLineRecordingDevice : public COutputDevice {
public:
    explicit CLineRecordingDevice(CDrawWnd* owner) : COutputDevice(owner, DEVICE_SCREEN) {}
    void DrawSolidLine(double x1, double y1, double x2, double y2) override
    {
        char text[128];
        // %g keeps six significant digits: 1234567 is written 1.23457e+06, and finer differences
        // do not show.
        std::snprintf(text, sizeof text, "line %g %g %g %g", x1, y1, x2, y2);
        calls.emplace_back(text);
    }
    void MoveTo(int32_t x, int32_t y) override
    {
        calls.push_back("move " + std::to_string(x) + "," + std::to_string(y));
    }
    void LineTo(int32_t x, int32_t y) override
    {
        calls.push_back("to " + std::to_string(x) + "," + std::to_string(y));
    }
    void Begin() override { calls.emplace_back("begin"); }
    void End() override { calls.emplace_back("end"); }
    std::vector<std::string> calls;
};

// A story-plan window (a dummy story pointer: the window only tests it for null) with a
// current project and a recording status bar.
class WindowTest : public ::testing::Test {
protected:
    WindowTest() : m_previousProject(CurrentProject()), m_statusScope(status)
    {
        // The previous project was read in the initializer list, before this call replaces it. The
        // window is made afterwards, so that it starts with this project current.
        SetCurrentProject(&project);
        window = std::make_unique<CDrawWnd>(StoryTag(), 1002, "ZEMİN KAT");
    }
    ~WindowTest() override
    {
        // Destroyed by hand while the fixture's project is still current; left to member
        // destruction, the window would go only after the previous project is back.
        window.reset();
        SetCurrentProject(m_previousProject);
    }
    static CStory* StoryTag() { return reinterpret_cast<CStory*>(&s_storyTag); }

    // A new object with the project's next id and the given vertices, added to the window.
    CProbeObject* Add(int32_t code, std::vector<POINT2D> points, bool connect = false)
    {
        // The id is assigned before anything can be logged, since entries carry it, and the box is
        // computed before the window receives the object.
        auto object = std::make_unique<CProbeObject>(window.get(), code, &log);
        object->AssignNewId();
        for (const POINT2D& p : points)
            object->AppendVertex(p.x, p.y, 0.0);
        object->UpdateBox();
        CProbeObject* result = object.get();
        // The unique_ptr gives up ownership here, so the returned pointer is good only while the
        // window keeps the object.
        window->GetObjects().Add(object.release());
        if (connect)
            result->ConnectAtVertices();
        return result;
    }

    CProject project;
    CRecordingStatusSink status;
    std::vector<std::string> log;
    std::unique_ptr<CDrawWnd> window;

private:
    CProject* m_previousProject;
    // Declared after status, so it is destroyed before the sink it was given.
    CStatusSinkScope m_statusScope;
    static inline int s_storyTag = 0;
};
