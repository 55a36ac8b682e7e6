#include "qt_test_run.h"

#include "startup.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace {

// The locale an argument --qt-test-locale=NAME asks for, taken out of the
// arguments; `fallback` without one.
std::string chosenLocale(int& argc, char** argv, const char* fallback)
{
    constexpr std::string_view option = "--qt-test-locale=";
    std::string locale = fallback;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with(option))
            locale = argument.substr(option.size());
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return locale;
}

} // namespace

int runQtTests(int argc, char** argv, const char* defaultLocale)
{
    const std::string locale = chosenLocale(argc, argv, defaultLocale);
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
    setenv("LANG", locale.c_str(), 1);
    setenv("LC_ALL", locale.c_str(), 1);
    QApplication app(argc, argv);
    // QApplication has set the C library's locale from LC_ALL; where that
    // locale is not installed it stays "C", and a test meant for the Czech
    // desktop would pass without having run on one.
    if (const char* active = std::setlocale(LC_NUMERIC, nullptr); !active || locale != active) {
        std::fprintf(stderr, "the locale %s is not installed (scripts/test.sh generates cs_CZ.UTF-8)\n",
                     locale.c_str());
        return 1;
    }
    prepareApplication(app);
    return RUN_ALL_TESTS();
}
