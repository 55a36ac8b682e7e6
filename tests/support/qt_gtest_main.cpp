// GoogleTest's main for tests that need a QApplication. Listing the tests
// needs no display, so the application is made only when tests run.
#include "error_box.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <memory>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<QApplication> app;
    if (!GTEST_FLAG_GET(list_tests)) {
        app = std::make_unique<QApplication>(argc, argv);
        QApplication::setApplicationDisplayName(applicationTitle());
    }
    return RUN_ALL_TESTS();
}
