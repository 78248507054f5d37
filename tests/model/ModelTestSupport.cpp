/*
 * Backs the model tests with a draw object that records how it was drawn, and with helpers for
 * binary records. WrittenBytes and ReaderOver are counterparts: one cuts the header and its
 * closing zero off a written file, the other puts them in front of given bytes, so tests handle
 * the record alone.
 */
#include "ModelTestSupport.h"

#include "model/GpdFile.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

void CTestObject::Draw()
{
    ++draws;
    colourSeenByDraw = m_colour;
    highlightSeenByDraw = m_window && m_window->IsHighlighting();
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (device && GetVertexCount() >= 2)
        device->DrawSolidLine(X(0), Y(0), X(1), Y(1));
}

void CTestObject::Write(ZEL_FILE* file, GPD_FILE* text) const
{
    if (file) {
        // ReadFromFile reads in this same order, base fields first and then the extra number;
        // change both together.
        WriteBase(*file);
        file->WriteInt(extra);
    }
    if (text) {
        text->BeginBlock("TESTOBJECT");
        WriteKeywords(*text);
        text->WriteInt("EXTRA", extra);
        text->EndBlock("TESTOBJECT");
    }
}

std::unique_ptr<CDrawObject> CTestObject::ReadFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                       int32_t code)
{
    auto object = std::make_unique<CTestObject>(window, 0, code);
    object->ReadBase(file);
    file.ReadInt(object->extra);
    return object;
}

Bytes WrittenBytes(const std::function<void(ZEL_FILE&)>& write)
{
    CTempDir dir;
    const std::string path = dir.File("w.bin");
    {
        ZEL_FILE f(path, ZEL_FILE::MODE_WRITE, kTestHeader, false);
        write(f);
        // The file is closed before it is read back, so that its content is complete on disk.
        EXPECT_TRUE(f.Close());
    }
    std::ifstream in(path, std::ios::binary);
    Bytes all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const size_t header = std::strlen(kTestHeader) + 1;
    EXPECT_GE(all.size(), header);
    return Bytes(all.begin() + long(header), all.end());
}

ZEL_FILE ReaderOver(const Bytes& body)
{
    Bytes bytes(kTestHeader, kTestHeader + std::strlen(kTestHeader) + 1);
    bytes.insert(bytes.end(), body.begin(), body.end());
    return ZEL_FILE(bytes, kTestHeader);
}
