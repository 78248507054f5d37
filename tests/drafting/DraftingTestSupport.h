#pragma once
// Shared set-up of the drafting-object tests: a project and a drawing window whose output
// device records what objects draw, the primitive defaults put back after each test, and the
// GPD2 text helpers.

#include "model/GpdFile.h"
#include "model/LineType.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/ZelTestSupport.h"
#include "support/RecordingOutputDevice.h"
#include "view/DrawWnd.h"
#include "view/OutputDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

// A project, a plain 2D window with a recording device, and the drafting defaults of the
// program's settings kept and put back.
class DraftingTest : public ::testing::Test {
protected:
    DraftingTest() : window(nullptr, 0, "plan"), device(&window)
    {
        m_previousProject = CurrentProject();
        SetCurrentProject(&project);
        window.SetOutputDevice(&device);
        // A thousand pixels a unit, so that grip squares give back their world points.
        window.SetTransform(1000.0, 1000.0, 0.0, 0.0);
        const CRawRecord record = TheSettings().Record(DRAFTING_DEFAULTS);
        m_savedDefaults.assign(record.Data(), record.Data() + record.Size());
    }
    ~DraftingTest() override
    {
        CRawRecord record = TheSettings().Record(DRAFTING_DEFAULTS);
        std::copy(m_savedDefaults.begin(), m_savedDefaults.end(), record.Data());
        window.SetOutputDevice(nullptr);
        SetCurrentProject(m_previousProject);
    }

    // The grip squares drawn, as world points (the centre of each MoveTo/LineTo square).
    std::vector<POINT2D> GripCentres() const;

    CProject project;
    CDrawWnd window;
    CRecordingOutputDevice device;

private:
    CProject* m_previousProject = nullptr;
    std::vector<uint8_t> m_savedDefaults;
};

// Little-endian bytes of the values, in order.
class CBytes {
public:
    CBytes& Int(int32_t v) { return Raw(&v, 4); }
    CBytes& Double(double v) { return Raw(&v, 8); }
    CBytes& Float(float v) { return Raw(&v, 4); }
    // A stream string: flag 0, the length with the NUL, the bytes and the NUL.
    CBytes& String(const std::string& cp1254)
    {
        bytes.push_back(0);
        Int(int32_t(cp1254.size() + 1));
        bytes.insert(bytes.end(), cp1254.begin(), cp1254.end());
        bytes.push_back(0);
        return *this;
    }
    CBytes& Append(const std::vector<uint8_t>& more)
    {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
    std::vector<uint8_t> bytes;

private:
    CBytes& Raw(const void* p, size_t n)
    {
        const auto* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
        return *this;
    }
};

// The text that the writes produce in a GPD2 file.
std::string WrittenGpdText(const std::function<void(GPD_FILE&)>& write);
// A GPD2 reader over the text, positioned on its first block. The directory keeps the file.
std::unique_ptr<GPD_FILE> GpdReaderOver(const CTempDir& dir, const std::string& text);

// Doubles equal within 1e-9, for points computed by trigonometry.
#define EXPECT_NEAR_POINT(p, ex, ey)         \
    do {                                      \
        EXPECT_NEAR((p).x, (ex), 1e-9);       \
        EXPECT_NEAR((p).y, (ey), 1e-9);       \
    } while (0)
