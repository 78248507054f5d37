// Main of every test program: Qt on the offscreen platform, numbers in the C locale,
// the application object, and a scripted modal driver so that no test ever waits on a dialog.

#include "app/DesignerApp.h"
#include "support/TestEnvironment.h"

#include <QApplication>

#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

// In the sanitizer build any report fails the test: undefined behaviour halts, and leaks are
// checked against the repository's list (system libraries only).
extern "C" const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}

extern "C" const char* __lsan_default_options()
{
    return "suppressions=" TESSARO_SOURCE_DIR_DEFAULT "/tools/lsan.supp:print_suppressions=0";
}
#endif

namespace {

// The GL driver of the X display is loaded with the first GL context and unloaded when the
// display closes, before the leak check at exit: the blocks its globals still point to would
// then be reported as leaks of a module without a name. Every library loaded by now stays
// mapped to the end, so that the check sees their globals as it sees the program's.
void KeepLoadedLibrariesMapped()
{
#if defined(__SANITIZE_ADDRESS__)
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* all) {
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::vector<std::string>*>(all)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    for (const std::string& name : names)
        dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    CDesignerApp designerApp;
    CModalDriverScope scope(DefaultTestDriver());
    const int result = RUN_ALL_TESTS();
    KeepLoadedLibrariesMapped();
    return result;
}
