// Main of every test program: Qt on the offscreen platform, numbers in the C locale,
// the application object, and a scripted modal driver so that no test ever waits on a dialog.

#include "app/DesignerApp.h"
#include "support/TestEnvironment.h"

#include <QApplication>

#include <clocale>
#include <cstdlib>

#include <gtest/gtest.h>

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
