// A save killed at any moment leaves the old file whole: a program that saves
// a large file again and again through saveFile is killed with SIGKILL at
// moments spread over a whole save (the write, the sync to the disk, the
// rename), and the file then holds exactly one generation, the one before or
// the one being saved. A killed save leaves its temporary file behind; the
// next save into the folder removes it, while a save still under way keeps
// its own.

#include "command/command_error.h"
#include "export/save_file.h"
#include "generation_contents.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using generation_contents::contents;
using generation_contents::generationOf;

// Large enough that a save takes a while, so that the kills land inside it.
constexpr qsizetype fileSize = 8 * 1024 * 1024;
// How long a child may take to say where it stands; far more than it needs.
constexpr auto deadline = std::chrono::seconds(60);

// save-loop running, its stdout read line by line with a deadline.
class SaveLoop {
public:
    SaveLoop(const QString& file, int firstGeneration)
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe2 failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        const std::string path = QFile::encodeName(file).toStdString();
        const std::string size = std::to_string(fileSize);
        const std::string first = std::to_string(firstGeneration);
        char* argv[] = {const_cast<char*>(SAVE_LOOP_PROGRAM), const_cast<char*>(path.c_str()),
                        const_cast<char*>(size.c_str()), const_cast<char*>(first.c_str()), nullptr};
        const int spawned = posix_spawn(&pid_, SAVE_LOOP_PROGRAM, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        out_ = fds[0];
        if (spawned != 0)
            throw std::runtime_error("cannot start save-loop");
    }
    SaveLoop(const SaveLoop&) = delete;
    SaveLoop& operator=(const SaveLoop&) = delete;
    ~SaveLoop()
    {
        if (pid_ > 0)
            kill();
        close(out_);
    }

    // Reads until the line `expected`; false when the program ends, says
    // something else out of turn, or the deadline passes.
    bool waitFor(const std::string& expected)
    {
        const Clock::time_point until = Clock::now() + deadline;
        for (;;) {
            const std::size_t end = buffer_.find('\n');
            if (end != std::string::npos) {
                const std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                if (line.starts_with("begin "))
                    lastBegun_ = std::stoi(line.substr(6));
                if (line == expected)
                    return true;
                continue; // an earlier line of the same loop
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
            if (left.count() <= 0)
                return false;
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0)
                continue;
            char chunk[256];
            const ssize_t n = read(out_, chunk, sizeof chunk);
            if (n <= 0)
                return false;
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

    // The generation of the last save begun, from what the program said
    // up to its end; nothing when it said nothing more before the deadline.
    std::optional<int> lastBegun()
    {
        const Clock::time_point until = Clock::now() + deadline;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
            pollfd p{out_, POLLIN, 0};
            if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0)
                return std::nullopt;
            char chunk[256];
            const ssize_t n = read(out_, chunk, sizeof chunk);
            if (n <= 0)
                break;
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
        const std::size_t begin = buffer_.rfind("begin ");
        if (begin == std::string::npos)
            return lastBegun_;
        return std::stoi(buffer_.substr(begin + 6));
    }

    // Kills it with SIGKILL and waits for it to end; true when the signal
    // ended it (rather than its own failure before).
    bool kill()
    {
        ::kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string buffer_;
    std::optional<int> lastBegun_;
};

QByteArray contentsOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The temporary files of saves in a folder.
QStringList temporaries(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral(".*.part")}, QDir::Files | QDir::Hidden | QDir::System);
}

TEST(KilledSaveTest, AKillAtAnyMomentLeavesTheOldFileOrTheNewOneWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("mereni.json"));
    saveFile(file, contents(0, fileSize));

    // Kills spread from the start of a save to a little past its end, in
    // steps of its measured length (each sleep picks a moment to kill; the
    // program's progress itself is waited for through its output).
    constexpr int rounds = 16;
    int generation = 1;
    int keptOld = 0;
    int tookNew = 0;
    int leftTemporary = 0;
    QStringList orphans;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round << ", generation " << generation);
        SaveLoop loop(file, generation);
        const Clock::time_point begun = Clock::now();
        ASSERT_TRUE(loop.waitFor("saved " + std::to_string(generation)));
        const Clock::duration oneSave = Clock::now() - begun;
        // That save removed what the killed one before left behind.
        for (const QString& orphan : orphans)
            EXPECT_FALSE(QFile::exists(dir.filePath(orphan))) << orphan.toStdString() << " left by a killed save";

        ASSERT_TRUE(loop.waitFor("begin " + std::to_string(generation + 1)));
        std::this_thread::sleep_for(oneSave * round / (rounds - 4));
        ASSERT_TRUE(loop.kill()) << "save-loop ended before it was killed";
        const std::optional<int> killedIn = loop.lastBegun();
        ASSERT_TRUE(killedIn);

        // The save under way was either done or not: the file holds its
        // generation or the one before, whole.
        const std::optional<int> found = generationOf(contentsOf(file));
        ASSERT_TRUE(found) << "the file is no whole generation";
        EXPECT_TRUE(*found == *killedIn || *found == *killedIn - 1)
            << "generation " << *found << " after a kill in the save of " << *killedIn;
        (*found == *killedIn ? tookNew : keptOld) += 1;
        orphans = temporaries(dir.path());
        EXPECT_LE(orphans.size(), 1) << orphans.join(u' ').toStdString();
        leftTemporary += static_cast<int>(orphans.size());
        generation = *killedIn + 1;
    }

    // A save in this process, after the last kill, leaves nothing but the
    // file.
    saveFile(file, contents(generation, fileSize));
    EXPECT_EQ(generationOf(contentsOf(file)), generation);
    EXPECT_TRUE(temporaries(dir.path()).isEmpty()) << temporaries(dir.path()).join(u' ').toStdString();
    std::cout << "kills: " << rounds << ", old file kept: " << keptOld << ", new file taken: " << tookNew
              << ", temporary files left by a kill: " << leftTemporary << '\n';
}

// What the next save removes and what it leaves: only temporary files of
// saves that no process holds any more.
TEST(KilledSaveTest, TheNextSaveRemovesOnlyOrphanedTemporaries)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto write = [&](const QString& name) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("part");
    };
    // A save under way, as another process or thread holds it: locked
    // through an open file of its own.
    write(QStringLiteral(".tarmelova-sit-inuse123.part"));
    const int held = open(QFile::encodeName(dir.filePath(QStringLiteral(".tarmelova-sit-inuse123.part"))).constData(),
                          O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    write(QStringLiteral("target.txt"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("target.txt")), dir.filePath(QStringLiteral(".tarmelova-sit-linkto12.part"))));
    ASSERT_EQ(mkfifo(QFile::encodeName(dir.filePath(QStringLiteral(".tarmelova-sit-pipe0000.part"))).constData(), 0600), 0);

    const struct {
        const char* name;
        const char* file;
        bool removed;
    } rows[] = {
        {"a killed save's temporary file", ".tarmelova-sit-k1lled00.part", true},
        {"another killed save's", ".tarmelova-sit-zz99aa00.part", true},
        {"one that a save holds", ".tarmelova-sit-inuse123.part", false},
        {"a name of another length", ".tarmelova-sit-abc.part", false},
        {"a name with other letters", ".tarmelova-sit-ABCDEFGH.part", false},
        {"another program's part file", "download.part", false},
        {"a link of such a name, and what it leads to", ".tarmelova-sit-linkto12.part", false},
        {"the file the link leads to", "target.txt", false},
        {"a pipe of such a name", ".tarmelova-sit-pipe0000.part", false},
    };
    for (const auto& row : rows)
        if (!QFile::exists(dir.filePath(QString::fromLatin1(row.file))))
            write(QString::fromLatin1(row.file));

    saveFile(dir.filePath(QStringLiteral("mereni.json")), "{}");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(QFileInfo::exists(dir.filePath(QString::fromLatin1(row.file))) ||
                      QFileInfo(dir.filePath(QString::fromLatin1(row.file))).isSymLink(),
                  !row.removed);
    }
    close(held);
}

} // namespace
