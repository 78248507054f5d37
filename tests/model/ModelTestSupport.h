#pragma once
// A small drawing-object class, a recording output device and byte helpers for the tests of
// the object model.

#include "model/DrawObject.h"
#include "model/ObjectFactory.h"
#include "model/Project.h"
#include "model/ZelFile.h"
#include "support/FormatTestSupport.h"
#include "model/DrawWnd.h"
#include "model/OutputDevice.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline constexpr const char* kTestHeader = "MODEL TEST\r\n";

// A two-ended object with one field of its own after the base record.
class CTestObject : public CDrawObject {
public:
    CTestObject(CDrawWnd* window, int vertexCount, int32_t code) : CDrawObject(window, vertexCount)
    {
        SetType(code);
    }
    std::unique_ptr<CDrawObject> Clone() const override
    {
        auto copy = std::make_unique<CTestObject>(m_window, 0, m_type);
        CopyBaseTo(*copy);
        copy->extra = extra;
        return copy;
    }
    void Draw() override;
    void DrawGrips() override { ++gripDraws; }
    bool GetSegment(SEGMENT2D* segment) const override
    {
        if (GetVertexCount() < 2)
            return false;
        segment->Set(X(0), Y(0), X(1), Y(1));
        return true;
    }
    void Write(ZEL_FILE* file, GPD_FILE* text) const override;
    static std::unique_ptr<CDrawObject> ReadFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                     int32_t code);

    int32_t extra = 0;
    OUTLINE_LIST secondOutline;   // walls and strip foundations
    int draws = 0;
    int gripDraws = 0;
    int32_t colourSeenByDraw = -1;
    bool highlightSeenByDraw = false;
};

// Registers the test class for a code for the life of the object, restoring what was
// registered before.
class CScopedRegistration {
public:
    explicit CScopedRegistration(int32_t code, EffectiveTypeFunction effective = nullptr,
                                 JoinAtNodeFunction join = nullptr)
        : m_code(code)
    {
        if (const OBJECT_CLASS_REGISTRATION* old = FindObjectClass(code)) {
            m_previous = *old;
            m_hadPrevious = true;
        }
        RegisterObjectClass({code, "CTestObject", &CTestObject::ReadFromFile, effective, join,
                             nullptr});
    }
    // A registration with further hooks; the test class reads the records.
    explicit CScopedRegistration(OBJECT_CLASS_REGISTRATION registration)
        : CScopedRegistration(registration.typeCode)
    {
        registration.readFromFile = &CTestObject::ReadFromFile;
        RegisterObjectClass(registration);
    }
    ~CScopedRegistration()
    {
        if (m_hadPrevious)
            RegisterObjectClass(m_previous);
        else
            UnregisterObjectClass(m_code);
    }

private:
    int32_t m_code;
    OBJECT_CLASS_REGISTRATION m_previous;
    bool m_hadPrevious = false;
};

// Records what is drawn through it.
class CRecordingDevice : public COutputDevice {
public:
    explicit CRecordingDevice(CDrawWnd* owner) : COutputDevice(owner, DEVICE_SCREEN) {}
    void DrawSolidLine(double x1, double y1, double x2, double y2) override
    {
        calls.push_back("line " + Num(x1) + " " + Num(y1) + " " + Num(x2) + " " + Num(y2));
    }
    void Polyline(const DEVICE_POINT* points, int count) override
    {
        std::string text = "polyline";
        for (int i = 0; i < count; ++i)
            text += " " + std::to_string(points[i].x) + "," + std::to_string(points[i].y);
        calls.push_back(text);
    }
    void MoveTo(int32_t x, int32_t y) override
    {
        calls.push_back("move " + std::to_string(x) + "," + std::to_string(y));
    }
    void LineTo(int32_t x, int32_t y) override
    {
        calls.push_back("to " + std::to_string(x) + "," + std::to_string(y));
    }
    void ApplyPen() override
    {
        calls.push_back("pen " + std::to_string(GetPenColour()) + " " +
                        std::to_string(GetPenStyle()) + " " + std::to_string(GetPenWidth()));
    }
    static std::string Num(double v)
    {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", v);
        return buffer;
    }
    std::vector<std::string> calls;
};

// The bytes that the writes produce after the test header.
Bytes WrittenBytes(const std::function<void(ZEL_FILE&)>& write);
// A read stream over the test header and the body.
ZEL_FILE ReaderOver(const Bytes& body);
inline std::string WrittenText(const std::function<void(GPD_FILE&)>& write)
{
    return WrittenGpdText(write);
}

// A project made current for the life of the object.
class CScopedProject {
public:
    CScopedProject() : m_previous(CurrentProject()) { SetCurrentProject(&project); }
    ~CScopedProject() { SetCurrentProject(m_previous); }
    CProject project;

private:
    CProject* m_previous;
};
