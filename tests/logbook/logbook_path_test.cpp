// Where sun-log finds the log without Qt: the XDG rule for the data folder,
// as Qt applies it (the window's test holds the two side by side).

#include "logbook_path.h"

#include <gtest/gtest.h>

using namespace logbook;

namespace {

TEST(LogbookPathTest, TheDataFolderFollowsTheXdgRule)
{
    const struct {
        const char* name;
        const char* xdgDataHome;
        const char* home;
        std::optional<std::string> path;
    } rows[] = {
        {"XDG_DATA_HOME set", "/data", "/home/a", "/data/tarmelova-sit/denik.sqlite"},
        {"XDG_DATA_HOME with a slash at its end", "/data/", "/home/a", "/data/tarmelova-sit/denik.sqlite"},
        {"XDG_DATA_HOME not set", nullptr, "/home/a", "/home/a/.local/share/tarmelova-sit/denik.sqlite"},
        {"XDG_DATA_HOME empty", "", "/home/a", "/home/a/.local/share/tarmelova-sit/denik.sqlite"},
        {"a relative XDG_DATA_HOME is used as Qt uses it", "data", "/home/a", "data/tarmelova-sit/denik.sqlite"},
        {"neither", nullptr, nullptr, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(logbookPathFor(row.xdgDataHome, row.home), row.path);
    }
}

} // namespace
