// GoogleTest's main for the print tests: libcups is pointed at the test's own
// scheduler folder and home folder before anything asks it for printers, and
// the window runs on the offscreen platform. Listing the tests needs neither.
#include "command/error_box.h"

#include <QApplication>
#include <QDir>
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
    // A home folder of the test's own: libcups reads the user's own client
    // settings, a default printer among them, from ~/.cups whatever the
    // server says, and Qt and fontconfig read theirs from the home folder
    // unless these name other folders.
    QDir().mkpath(QStringLiteral(PRINT_TEST_HOME));
    setenv("HOME", PRINT_TEST_HOME, 1);
    for (const char* folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        unsetenv(folder);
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
