/*
 * Gives the test programs one shared modal driver, the path of the source tree and temporary
 * folders that delete themselves.
 */
#include "support/TestEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

CScriptedModalDriver& DefaultTestDriver()
{
    static CScriptedModalDriver driver;
    return driver;
}

std::string SourceDir()
{
    const char* dir = std::getenv("TESSARO_SOURCE_DIR");
    return dir ? dir : TESSARO_SOURCE_DIR_DEFAULT;
}

CTempDir::CTempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tessaro-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    m_path = pattern;
}

CTempDir::~CTempDir()
{
    std::error_code ec;
    // With ec a failed removal is ignored instead of throwing out of the destructor.
    std::filesystem::remove_all(m_path, ec);
}
