/*
 * Passes GPD2 text between tests and GPD_FILE by way of files in a temporary directory, one helper
 * for each direction.
 */
#include "support/FormatTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

std::string WrittenGpdText(const std::function<void(GPD_FILE&)>& write)
{
    CTempDir dir;
    const std::string path = dir.File("w.gpd");
    {
        GPD_FILE f(path, GPD_FILE::MODE_WRITE);
        write(f);
        EXPECT_TRUE(f.Close());
    }
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::unique_ptr<GPD_FILE> GpdReaderOver(const CTempDir& dir, const std::string& text)
{
    const std::string path = dir.File("r.gpd");
    {
        // The stream must end with this scope, or the reader below could open the file before the
        // buffered text reaches it.
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    auto file = std::make_unique<GPD_FILE>(path, GPD_FILE::MODE_READ);
    EXPECT_TRUE(file->NextBlock());
    return file;
}
