// The atomic save when the system's calls fail midway, as on a full disk, a
// broken one or a network file system that reports a failed write only when
// the file is closed: the failure is reported with the system's reason, the
// old file stays whole and no temporary file is left. The failures are
// injected, so that they are seen as any user (a full disk of their own
// needs root; see save_failure_test.cpp).

#include "export/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

#include <unistd.h>

namespace {

using Step = FileWriteFailure::Step;

const QByteArray oldContents = "the old generation\n";

// 1 MiB, more than one write may take at once.
QByteArray newContents() { return QByteArray(1 << 20, 'n'); }

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A call that fails with an error code; 0 lets the system's own call run.
ssize_t failingWrite(int fd, const void* data, std::size_t size, int code)
{
    if (code == 0)
        return ::write(fd, data, size);
    errno = code;
    return -1;
}

} // namespace

TEST(AtomicFile, AFailedWriteSyncOrCloseIsReportedAndLeavesTheOldFileWhole)
{
    struct Row {
        const char* name;
        ContentCalls calls;
        std::optional<int> code; // the failure's, or nothing for a save that succeeds
    };
    const ContentCalls system = systemContentCalls();
    // Each row's calls count what they were asked.
    int writes = 0;
    const Row rows[] = {
        {"the first write fails: the disk is full",
         {[&](int fd, const void* data, std::size_t size) { return failingWrite(fd, data, size, ENOSPC); },
          system.sync, system.close},
         ENOSPC},
        {"a short write, then the quota is reached",
         {[&](int fd, const void* data, std::size_t size) {
              return ++writes == 1 ? ::write(fd, data, size / 3) : failingWrite(fd, data, size, EDQUOT);
          },
          system.sync, system.close},
         EDQUOT},
        {"a write that writes nothing", {[](int, const void*, std::size_t) -> ssize_t { return 0; }, system.sync,
                                         system.close},
         EIO},
        {"an interrupted write is made again",
         {[&](int fd, const void* data, std::size_t size) {
              return ++writes == 1 ? failingWrite(fd, data, size, EINTR) : ::write(fd, data, size);
          },
          system.sync, system.close},
         std::nullopt},
        {"the sync to the disk fails", {system.write, [](int) { errno = EIO; return -1; }, system.close}, EIO},
        {"closing reports the failed write",
         {system.write, system.sync,
          [](int fd) {
              ::close(fd);
              errno = EDQUOT;
              return -1;
          }},
         EDQUOT},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        writes = 0;
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("grid.pdf"));
        {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write(oldContents);
        }
        const QByteArray contents = newContents();

        const std::optional<FileWriteFailure> failure =
            writeFileAtomically(path.toStdString(), {contents.constData(), static_cast<std::size_t>(contents.size())},
                                row.calls);

        if (!row.code) {
            EXPECT_FALSE(failure);
            EXPECT_EQ(contentsOf(path), contents);
        } else {
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->step, Step::Write);
            EXPECT_EQ(failure->code, *row.code);
            EXPECT_EQ(contentsOf(path), oldContents);
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("grid.pdf")})
            << "only the file is left";
    }
}
