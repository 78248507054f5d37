// Main of every test program: Qt on the offscreen platform, numbers in the C locale,
// the application object, and a scripted modal driver so that no test ever waits on a dialog.

#include "app/DesignerApp.h"
#include "support/TestEnvironment.h"

#include <QApplication>

#include <clocale>
#include <cstdlib>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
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

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    CDesignerApp designerApp;
    CModalDriverScope scope(DefaultTestDriver());
    return RUN_ALL_TESTS();
}
