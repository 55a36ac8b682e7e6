// Two programs writing the log at once, as the window and sun-log may: each
// write either succeeds or says that the log is busy, and the log holds
// exactly the writes that succeeded.

#include "logbook_fixture.h"
#include "logbook_store.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// The child inherits this process's environment unchanged.
extern char** environ;

using namespace logbook;
using namespace logbook_test;

namespace {

// sun-log adding one observation at a minute of 12 May 2024, its stderr
// into a file; returns its process.
pid_t startAdd(const std::string& db, int minute, const std::string& errors)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Only stderr is kept, since it is checked for the busy message; stdout is discarded.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    char utc[32];
    // Writes the minute of the day as HH:MM. Rounds use minutes round·10 + 0…3, so all 20 tool
    // adds fall at distinct times and none is refused as a duplicate minute of observer TOOL.
    std::snprintf(utc, sizeof utc, "2024-05-12T%02d:%02d", minute / 60, minute % 60);
    const std::string args[] = {SUN_LOG_PROGRAM, "--db", db, "add", "--utc", utc, "--gn", "1", "--gs", "0",
                                "--fn", "2", "--fs", "0", "--observer", "TOOL"};
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, SUN_LOG_PROGRAM, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot start sun-log");
    return pid;
}

TEST(TwoWritersTest, WritersAtOnceEachSucceedOrSayTheLogIsBusy)
{
    TempFolder folder;
    const std::string db = folder.file("denik.sqlite");
    // The window's connection stays open for the whole test while sun-log processes write the same
    // file.
    Logbook window(db);
    int added = 0;
    int busy = 0;
    for (int round = 0; round < 5; ++round) {
        std::vector<std::pair<pid_t, std::string>> tools;
        for (int i = 0; i < 4; ++i) {
            // Minutes 0–3, 10–13, … 40–43 of the day's first hour.
            const int minute = round * 10 + i;
            const std::string errors = folder.file("stderr-" + std::to_string(minute));
            tools.emplace_back(startAdd(db, minute, errors), errors);
        }
        for (int i = 0; i < 5; ++i) {
            try {
                // The window writes at 12:mm, apart from the tools' hour 00. Its five writes race
                // against the four processes already started.
                window.add(typed(utc(2024, 5, 12, 12, round * 10 + i), 1, 1, 0, 0, "WINDOW"));
                ++added;
            } catch (const LogbookError& e) {
                // Busy is the only failure allowed.
                ASSERT_EQ(e.kind(), LogbookError::Kind::busy) << e.what();
                ++busy;
            }
        }
        for (const auto& [pid, errors] : tools) {
            int status = 0;
            waitpid(pid, &status, 0);
            ASSERT_TRUE(WIFEXITED(status));
            if (WEXITSTATUS(status) == 0) {
                ++added;
                continue;
            }
            ++busy;
            // A tool that failed must exit with 1 and say on stderr that another program is
            // writing.
            EXPECT_EQ(WEXITSTATUS(status), 1);
            EXPECT_NE(fileBytes(errors).find("Deník právě zapisuje jiný program"), std::string::npos)
                << fileBytes(errors);
        }
    }
    // The log holds exactly the successful writes, none lost or doubled.
    EXPECT_EQ(static_cast<int>(window.month({2024, 5}, {}).size()), added);
    // Five rounds of four tool adds and five window adds make 45 writes.
    EXPECT_EQ(added + busy, 45);
    // Shows how often each outcome happened, since the split changes from run to run.
    std::cout << "writes: " << added << " succeeded, " << busy << " said the log was busy\n";
}

} // namespace
