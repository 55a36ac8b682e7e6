// Nothing lost: a program killed with SIGKILL at any moment of writing the
// log leaves every observation it had written whole, the one it was writing
// whole or absent, and a database that passes SQLite's integrity_check.
// logbook-kill-writer kills itself just before a chosen write, sync or
// truncation of the log's files, so that the kills fall on every step of a
// write (the journal's frames, their sync, the checkpoint into the
// database, the journal's reset, a new log's creation) without any waiting.

#include "kill_generations.h"
#include "logbook_fixture.h"
#include "logbook_store.h"
#include "sqlite_connection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace logbook_test;

namespace {

// What one run of the writer said and how it ended.
struct WriterRun {
    bool killed = false;
    int lastBegun = 0; // 0: none
    int lastDone = 0;
    long operations = 0;
};

WriterRun runWriter(const std::string& db, int first, int count, long killAt)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe2 failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    const std::string args[] = {KILL_WRITER_PROGRAM, db, std::to_string(first), std::to_string(count),
                                std::to_string(killAt)};
    char* argv[] = {const_cast<char*>(args[0].c_str()), const_cast<char*>(args[1].c_str()),
                    const_cast<char*>(args[2].c_str()), const_cast<char*>(args[3].c_str()),
                    const_cast<char*>(args[4].c_str()), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, KILL_WRITER_PROGRAM, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        throw std::runtime_error("cannot start logbook-kill-writer");
    }
    // Its output to its end, within a deadline far longer than it needs.
    std::string out;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
        pollfd p{fds[0], POLLIN, 0};
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) {
            kill(pid, SIGKILL);
            break;
        }
        char chunk[512];
        const ssize_t n = read(fds[0], chunk, sizeof chunk);
        if (n <= 0)
            break;
        out.append(chunk, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    WriterRun run;
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (!run.killed && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        throw std::runtime_error("logbook-kill-writer failed: " + out);
    std::size_t at = 0;
    while (at < out.size()) {
        const std::size_t end = out.find('\n', at);
        const std::string line = out.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? out.size() : end + 1;
        if (line.starts_with("begin "))
            run.lastBegun = std::stoi(line.substr(6));
        else if (line.starts_with("done "))
            run.lastDone = std::stoi(line.substr(5));
        else if (line.starts_with("operations "))
            run.operations = std::stol(line.substr(11));
    }
    return run;
}

// An observation as it is apart from the log's numbers and its notes.
logbook::Observation essence(logbook::Observation o)
{
    o.id = 0;
    o.notes.clear();
    for (logbook::GroupDay& g : o.groups)
        g.groupId = g.returnsFrom = 0;
    return o;
}

std::string integrity(const std::string& db)
{
    logbook::Connection check(db, SQLITE_OPEN_READONLY);
    return check.text("PRAGMA integrity_check").value_or("");
}

// Checks the log after a run that wrote generations up to `done` whole and
// was killed in `begun` (when it is past `done`), and counts whether the
// interrupted generation's observation was found whole or absent.
void expectWhole(const std::string& db, int done, int begun, int& interruptedWhole, int& interruptedAbsent)
{
    logbook::Logbook log(db);
    std::map<std::string, logbook::Observation> found;
    for (logbook::Observation& o : log.observations(0, INT64_MAX / 2, {std::string("KILL")}, true))
        found.emplace(o.pictureSha256, std::move(o));
    for (int g = 1; g <= std::max(done, begun); ++g) {
        SCOPED_TRACE("generation " + std::to_string(g));
        const auto it = found.find(kill_generations::sha(g));
        const bool interrupted = g > done;
        if (it == found.end()) {
            EXPECT_TRUE(interrupted) << "a written observation is missing";
            ++interruptedAbsent;
            continue;
        }
        EXPECT_EQ(essence(it->second), essence(kill_generations::observation(g)));
        // The note of the update a later generation makes: there once that
        // generation is done, either way while it was being written.
        const int updater = g % 3 == 2 ? g + 1 : 0;
        const std::string note = kill_generations::updateNote(updater);
        if (updater != 0 && updater <= done)
            EXPECT_EQ(it->second.notes, note);
        else if (updater != 0 && updater <= begun)
            EXPECT_TRUE(it->second.notes.empty() || it->second.notes == note) << it->second.notes;
        else
            EXPECT_EQ(it->second.notes, "");
        if (interrupted)
            ++interruptedWhole;
        found.erase(it);
    }
    EXPECT_TRUE(found.empty()) << found.size() << " observations that were never written";
}

// Whether a generation's writes are all in the log: its observation, and
// the update of the one before that every third generation makes.
bool generationComplete(const std::string& db, int generation)
{
    logbook::Logbook log(db);
    std::map<std::string, std::string> notes;
    for (const logbook::Observation& o : log.observations(0, INT64_MAX / 2, {std::string("KILL")}, false))
        notes.emplace(o.pictureSha256, o.notes);
    if (!notes.contains(kill_generations::sha(generation)))
        return false;
    return generation % 3 != 0 ||
           notes[kill_generations::sha(generation - 1)] == kill_generations::updateNote(generation);
}

TEST(KilledWriteTest, AKillAtAnyStepOfAWriteLeavesTheLogWhole)
{
    TempFolder folder;

    // A new log killed while it is made: no file, or a log that opens.
    const std::string fresh = folder.file("novy.sqlite");
    const WriterRun whole = runWriter(fresh, 1, 1, 0);
    ASSERT_GT(whole.operations, 0);
    for (long k = 1; k <= whole.operations; ++k) {
        SCOPED_TRACE("a new log killed before its operation " + std::to_string(k));
        std::filesystem::remove(fresh);
        std::filesystem::remove(fresh + "-wal");
        std::filesystem::remove(fresh + "-shm");
        const WriterRun run = runWriter(fresh, 1, 1, k);
        ASSERT_TRUE(run.killed);
        if (std::filesystem::exists(fresh)) {
            int found = 0, absent = 0;
            expectWhole(fresh, 0, 1, found, absent);
            EXPECT_EQ(integrity(fresh), "ok");
        }
    }

    // A log that grows: each run writes five generations and is killed at
    // a step spread over the steps a whole run takes.
    const std::string db = folder.file("denik.sqlite");
    const WriterRun calibration = runWriter(db, 1, 5, 0);
    ASSERT_EQ(calibration.lastDone, 5);
    const long steps = calibration.operations;
    ASSERT_GT(steps, 10);
    int next = 6;
    int kills = 0;
    int interruptedWhole = 0;
    int interruptedAbsent = 0;
    for (int round = 0; kills < 100 && round < 200; ++round) {
        const long killAt = 1 + (static_cast<long>(round) * 37) % steps;
        SCOPED_TRACE("round " + std::to_string(round) + ", killed before operation " + std::to_string(killAt));
        const WriterRun run = runWriter(db, next, 5, killAt);
        kills += run.killed ? 1 : 0;
        const int done = run.lastDone > 0 ? run.lastDone : next - 1;
        const int begun = std::max(done, run.lastBegun);
        expectWhole(db, done, begun, interruptedWhole, interruptedAbsent);
        if (HasFailure())
            break;
        // An interrupted generation that got all of it written counts as
        // done; else the next run writes it again.
        next = begun > done && generationComplete(db, begun) ? begun + 1 : done + 1;
    }
    EXPECT_EQ(kills, 100);
    EXPECT_EQ(integrity(db), "ok");
    std::cout << "kills: " << kills << " (and " << whole.operations << " while a new log was made), steps of a run: "
              << steps << ", interrupted observations found whole: " << interruptedWhole
              << ", absent: " << interruptedAbsent << '\n';
}

} // namespace
