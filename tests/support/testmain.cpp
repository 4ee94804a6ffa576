/*
 * Runs the Google Test suite under a QApplication, with a ScriptedUI installed as the program's
 * user interface.
 */
#include "scriptedui.h"
#include "testsupport.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display, so it returns before QApplication exists.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testsupport::ScriptedUI ui;
    platform::SetUI(&ui);
    const int rc = RUN_ALL_TESTS();
    platform::SetUI(nullptr);
    return rc;
}
