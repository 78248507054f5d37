/*
 * Reads written DXF files for the tests, either by cutting out their ENTITIES text and comparing
 * it with a golden file, or by running a Python script on them and collecting its output and
 * status.
 */
#include "support/DxfTestSupport.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

std::string ReadTextFile(const std::string& path)
{
    // Binary mode keeps the "\r\n" line ends, which the search for the section relies on.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string DxfEntitiesSection(const std::string& text)
{
    const size_t start = text.find("ENTITIES\r\n");
    const size_t end = text.find("ENDSEC\r\n", start);
    if (start == std::string::npos || end == std::string::npos)
        return {};
    // The 8 is the length of "ENDSEC\r\n", so the closing line is included.
    return text.substr(start, end + 8 - start);
}

std::string RunDxfReader(const std::string& path, int& status)
{
    return RunDxfScript("read_dxf.py", path, status);
}

std::string RunDxfScript(const std::string& script, const std::string& path, int& status)
{
    const std::string command =
        "/usr/bin/python3 " + SourceDir() + "/tests/view/" + script + " " + path + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    if (!pipe) {
        status = -1;
        return output;
    }
    char buffer[4096];
    // Reads until the script closes its output, so pclose below does not wait for a script blocked
    // on a full pipe.
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    status = pclose(pipe);
    return output;
}

void ExpectDxfEntitiesAsGolden(const std::string& path, const std::string& golden)
{
    const std::string entities = DxfEntitiesSection(ReadTextFile(path));
    // The temporary stream closes at the end of this statement, so the golden file is complete
    // when the next line reads it.
    if (std::getenv("TESSARO_WRITE_GOLDEN"))
        std::ofstream(golden, std::ios::binary) << entities;
    EXPECT_EQ(entities, ReadTextFile(golden));
}

void ReadDxfBack(const std::string& path, std::string* output)
{
    int status = 0;
    *output = RunDxfReader(path, status);
    ASSERT_EQ(status, 0) << *output;
    EXPECT_NE(output->find("errors 0\n"), std::string::npos) << *output;
}
