// GoogleTest's main for the print tests: libcups is pointed at the test's own
// scheduler folder before anything asks it for printers, and the window runs
// on the offscreen platform. Listing the tests needs neither.
#include "error_box.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);

    // The scheduler listens on a socket in its folder; its folder also
    // stands in for /etc/cups, so that no client.conf or lpoptions of the
    // machine picks another server or default printer.
    setenv("CUPS_SERVER", PRINT_TEST_CUPS_DIR "/cups.sock", 1);
    setenv("CUPS_SERVERROOT", PRINT_TEST_CUPS_DIR, 1);
    // Either of these would override the scheduler's default printer.
    unsetenv("PRINTER");
    unsetenv("LPDEST");
    setenv("QT_QPA_PLATFORM", "offscreen", 1);

    std::unique_ptr<QApplication> app;
    if (!GTEST_FLAG_GET(list_tests)) {
        app = std::make_unique<QApplication>(argc, argv);
        QApplication::setApplicationDisplayName(applicationTitle());
    }
    return RUN_ALL_TESTS();
}
