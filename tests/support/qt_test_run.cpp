#include "qt_test_run.h"

#include "startup.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

int runQtTests(int argc, char** argv, const char* locale)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    setenv("CUPS_SERVER", QT_TEST_CUPS_SERVER, 1);
    setenv("HOME", QT_TEST_HOME, 1);
    for (const char* underHome : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        unsetenv(underHome);
    unsetenv("PRINTER");
    unsetenv("LPDEST");
    unsetenv("LANGUAGE");
    setenv("LANG", locale, 1);
    setenv("LC_ALL", locale, 1);
    QApplication app(argc, argv);
    prepareApplication(app);
    return RUN_ALL_TESTS();
}
