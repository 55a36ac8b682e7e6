// Files that cannot be written: the error box names the file and the reason,
// and the old file, the folder, the drawing state and the save folder stay
// as they were. The cases are ones that fail for root too, as the tests may
// run as root; those that need a small disk of their own mount one when the
// tests run as root, and are skipped otherwise.

#include "command/command_error.h"
#include "export/save_file.h"
#include "save_fixture.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <optional>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// While it lives, no file of the process may grow beyond a size: a write
// beyond it fails as on a full disk (with "file too large" rather than "no
// space left"), which root cannot get round either.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &before_);
        // The write fails instead of the process being stopped.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = before_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before_{};
    void (*previousHandler_)(int) = nullptr;
};

// While it lives, nothing can be created in a folder: its write permission is
// taken away, or, for root, who writes whatever the permissions say, the
// folder is made immutable (which needs a file system that keeps the flag).
class UnwritableFolder {
public:
    explicit UnwritableFolder(const QString& path)
        : path_(path)
    {
        if (geteuid() != 0) {
            made_ = QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            return;
        }
        made_ = setImmutable(true);
    }
    ~UnwritableFolder()
    {
        if (!made_)
            return;
        if (geteuid() != 0)
            QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        else
            setImmutable(false);
    }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    bool made() const { return made_; }

private:
    bool setImmutable(bool immutable) const
    {
        const int fd = open(QFile::encodeName(path_).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        close(fd);
        return done;
    }

    QString path_;
    bool made_ = false;
};

// While it lives, a folder is a file system of its own of a size (a tmpfs),
// which fills up as a real disk does. Mounting needs root; made() says
// whether it was mounted.
class SmallDisk {
public:
    SmallDisk(const QString& folder, qint64 bytes)
        : path_(QFile::encodeName(folder))
        , options_(QByteArrayLiteral("size=") + QByteArray::number(bytes))
    {
        made_ = geteuid() == 0 && mount("tmpfs", path_.constData(), "tmpfs", 0, options_.constData()) == 0;
    }
    ~SmallDisk()
    {
        if (made_)
            umount2(path_.constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool made() const { return made_; }

    // The bytes a file may still take.
    qint64 freeBytes() const
    {
        struct statvfs fs {};
        return statvfs(path_.constData(), &fs) == 0 ? qint64(fs.f_bavail) * qint64(fs.f_frsize) : -1;
    }

    bool makeReadOnly() const
    {
        return mount(nullptr, path_.constData(), nullptr, MS_REMOUNT | MS_RDONLY, options_.constData()) == 0;
    }

private:
    QByteArray path_;
    QByteArray options_;
    bool made_ = false;
};

constexpr const char* notMounted =
    "no small disk of the test's own could be mounted: that needs root, on a system that lets it mount a tmpfs";

// The size of the grid's PDF at 250 mm and B 0, where the fault was seen: a
// write buffer's worth (16 KiB) less than it did not reach the disk.
constexpr qsizetype pdfSize = 72223;

// Contents of a size, different for each fill.
QByteArray filled(qsizetype size, char fill) { return QByteArray(size, fill); }

} // namespace

class SaveFailureTest : public SaveTest {
protected:
    void SetUp() override
    {
        SaveTest::SetUp();
        setDiameter(QStringLiteral("100"));
        stateBefore = form.drawingState();
    }

    // Saves under a name, replacing a file if asked, with files limited in
    // size if a limit is given; expects one error box with the message, and
    // everything as it was.
    void expectFailure(const QString& name, const QString& message, std::optional<rlim_t> sizeLimit = {})
    {
        const QStringList before = entries(dir.path());
        SaveSession session;
        {
            std::optional<FileSizeLimit> limit;
            if (sizeLimit)
                limit.emplace(*sizeLimit);
            session = pressSave(saveAs(name));
        }
        EXPECT_EQ(session.dialogs.size(), 1u);
        ASSERT_EQ(session.errorBoxes.size(), 1u);
        EXPECT_EQ(session.errorBoxes.front().title, QStringLiteral("Tarmelová síť"));
        EXPECT_EQ(session.errorBoxes.front().text, message);
        EXPECT_EQ(entries(dir.path()), before) << "no file left behind";
        expectSameState(form.drawingState(), stateBefore);
        EXPECT_EQ(saveFolder(), dir.path());
    }

    grid::DrawingState stateBefore;
};

TEST_F(SaveFailureTest, AFolderThatIsAFileIsReported)
{
    const QString notAFolder = file(QStringLiteral("poznamky.txt"));
    writeFile(notAFolder, "notes");
    const QString target = notAFolder + QStringLiteral("/sit.pdf");
    expectFailure(target, QStringLiteral("Soubor „%1“ nelze uložit: „%2“ není složka.").arg(target, notAFolder));
    EXPECT_EQ(contentsOf(notAFolder), "notes");
}

// The temporary file's name does not grow with the file's: a name as long as
// the folder takes is saved, over an old file of that name too.
TEST_F(SaveFailureTest, ANameAsLongAsTheFolderTakesIsSaved)
{
    const QString name = QString(251, u'a') + QStringLiteral(".pdf");
    const QString target = file(name);
    writeFile(target, "old");
    const SaveSession session = pressSave(saveAs(name));
    EXPECT_TRUE(session.errorBoxes.empty()) << session.errorBoxes.front().text.toStdString();
    EXPECT_TRUE(contentsOf(target).startsWith("%PDF-"));
    EXPECT_EQ(entries(dir.path()), QStringList{name});
}

TEST_F(SaveFailureTest, AWriteThatFailsHalfwayLeavesTheOldFileWhole)
{
    const QString target = file(QStringLiteral("sit.pdf"));
    writeFile(target, "old");
    expectFailure(QStringLiteral("sit.pdf"),
                  QStringLiteral("Soubor „%1“ nelze uložit: soubor je příliš velký.").arg(target), 4096);
    EXPECT_EQ(contentsOf(target), "old");
}

TEST_F(SaveFailureTest, AFolderWithoutWritePermissionLeavesTheOldFileWhole)
{
    const QString target = file(QStringLiteral("sit.pdf"));
    writeFile(target, "old");
    {
        const UnwritableFolder readOnly(dir.path());
        if (!readOnly.made())
            GTEST_SKIP() << "this file system cannot make a folder unwritable for root";
        expectFailure(QStringLiteral("sit.pdf"),
                      QStringLiteral("Soubor „%1“ nelze uložit: do složky „%2“ nelze zapisovat.").arg(target, dir.path()));
    }
    EXPECT_EQ(contentsOf(target), "old");
}

// "Uložit…" onto a disk a little too small for the file (less than a write
// buffer's worth): the error box says why and nothing is left on the disk.
TEST_F(SaveFailureTest, AFullDiskIsReportedAndLeavesNothing)
{
    const QString measured = file(QStringLiteral("measured.pdf"));
    ASSERT_TRUE(pressSave(saveAs(measured)).errorBoxes.empty());
    const qint64 size = QFileInfo(measured).size();
    ASSERT_GT(size, 4096) << "a tmpfs of size 0 would have no limit";
    ASSERT_TRUE(QFile::remove(measured));

    const QString folder = file(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkdir(folder));
    // A tmpfs holds whole pages of 4 KiB.
    const SmallDisk disk(folder, (size - 1) / 4096 * 4096);
    if (!disk.made())
        GTEST_SKIP() << notMounted;
    ASSERT_LT(disk.freeBytes(), size);
    const QString target = folder + QStringLiteral("/sit.pdf");
    expectFailure(target, QStringLiteral("Soubor „%1“ nelze uložit: na disku není dost místa.").arg(target));
    EXPECT_TRUE(entries(folder).isEmpty());
}

// saveFile itself, on files of the test's own.
class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString file(const QString& name) const { return dir.filePath(name); }

    // Saves and returns the error's message, or nothing on success.
    static std::optional<QString> save(const QString& path, const QByteArray& contents)
    {
        try {
            saveFile(path, contents);
        } catch (const CommandError& e) {
            return e.message();
        }
        return std::nullopt;
    }

    // Nothing but the file, if it exists, is in the folder: no temporary file
    // is left.
    static void expectOnlyFileIn(const QString& folder, const QString& target)
    {
        const QStringList only = QFile::exists(target) ? QStringList{QFileInfo(target).fileName()} : QStringList{};
        EXPECT_EQ(entries(folder), only) << "no temporary file left";
    }

    QTemporaryDir dir;
};

// A write that stops short halfway must never count: with the file's size
// limited to each size from a little below to a little above the file's,
// across the write buffer's size, the save leaves either the whole new file
// or the whole old one (or none), and says so.
TEST_F(SaveFileTest, EveryFileSizeLimitLeavesTheWholeNewFileOrTheWholeOldOne)
{
    const QByteArray old = filled(pdfSize, 'o');
    const QByteArray contents = filled(pdfSize, 'n');
    for (const bool replacing : {false, true}) {
        for (rlim_t limit = 60 * 1024; limit <= 80 * 1024; limit += 4 * 1024) {
            SCOPED_TRACE(testing::Message() << (replacing ? "replacing, " : "new file, ") << limit << " bytes");
            const QString target = file(QStringLiteral("sit.pdf"));
            QFile::remove(target);
            if (replacing)
                writeFile(target, old);
            std::optional<QString> message;
            {
                const FileSizeLimit sizeLimit(limit);
                message = save(target, contents);
            }
            if (limit >= rlim_t(pdfSize)) {
                EXPECT_FALSE(message) << message->toStdString();
                EXPECT_TRUE(contentsOf(target) == contents);
            } else {
                EXPECT_EQ(message, QStringLiteral("Soubor „%1“ nelze uložit: soubor je příliš velký").arg(target));
                EXPECT_EQ(QFile::exists(target), replacing);
                EXPECT_TRUE(contentsOf(target) == (replacing ? old : QByteArray()));
            }
            expectOnlyFileIn(dir.path(), target);
        }
    }
}

// On a real disk that fills up: a new file or one that replaces a good one,
// just too large for the free space or just fitting it.
TEST_F(SaveFileTest, AFullDiskLeavesTheOldFileWholeAndSaysWhy)
{
    struct Row {
        const char* name;
        qint64 diskSize;
        qsizetype oldSize;   // 0: no old file
        qsizetype newSize;   // -1: one byte more than the free space; -2: the free space exactly
    };
    const Row rows[] = {
        {"a new file on a 64 KiB disk", 64 * 1024, 0, pdfSize},
        {"over a good file on a 136 KiB disk", 136 * 1024, pdfSize, pdfSize},
        {"a new file one byte too large", 64 * 1024, 0, -1},
        {"over a good file, one byte too large", 136 * 1024, pdfSize, -1},
        {"over a good file, just fitting", 136 * 1024, pdfSize, -2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString folder = file(QString::fromLatin1(row.name));
        ASSERT_TRUE(QDir().mkdir(folder));
        const SmallDisk disk(folder, row.diskSize);
        if (!disk.made())
            GTEST_SKIP() << notMounted;
        const QString target = folder + QStringLiteral("/keep.pdf");
        const QByteArray old = filled(row.oldSize, 'o');
        if (row.oldSize > 0)
            writeFile(target, old);
        const qint64 free = disk.freeBytes();
        const qsizetype size = row.newSize == -1 ? free + 1 : row.newSize == -2 ? free : row.newSize;
        const QByteArray contents = filled(size, 'n');

        const std::optional<QString> message = save(target, contents);
        if (size <= free) {
            EXPECT_FALSE(message) << message->toStdString();
            EXPECT_TRUE(contentsOf(target) == contents);
        } else {
            EXPECT_EQ(message, QStringLiteral("Soubor „%1“ nelze uložit: na disku není dost místa").arg(target));
            EXPECT_EQ(QFile::exists(target), row.oldSize > 0);
            EXPECT_TRUE(contentsOf(target) == old) << "the old file is whole";
        }
        expectOnlyFileIn(folder, target);
    }
}

// A symbolic link stays a link and the file it leads to is replaced; a
// replaced file keeps its permissions, a new one gets those of the umask.
TEST_F(SaveFileTest, ALinkStaysAndTheFileItLeadsToIsReplacedWithItsPermissions)
{
    struct Row {
        const char* name;
        QString link;      // saved to
        QString linkTo;    // where it leads, empty for no link
        QString secondTo;  // where linkTo leads in turn, empty for no second link
        QString file;      // the file written in the end
        bool oldFile;
        mode_t mode; // the file's permissions after the save
    };
    constexpr mode_t ownerOnly = 0600;
    constexpr mode_t groupReads = 0640;
    constexpr mode_t newFile = 0644; // 0666 less the umask 022
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("real")));
    const QString real = file(QStringLiteral("real/sit.pdf"));
    const Row rows[] = {
        {"a file of the owner's alone", real, {}, {}, real, true, ownerOnly},
        {"a new file", real, {}, {}, real, false, newFile},
        {"an absolute link", file(QStringLiteral("link.pdf")), real, {}, real, true, groupReads},
        {"a relative link to a relative link", file(QStringLiteral("link.pdf")), QStringLiteral("real/second.pdf"),
         QStringLiteral("sit.pdf"), real, true, groupReads},
        {"a dangling link into a folder that exists", file(QStringLiteral("link.pdf")), QStringLiteral("real/sit.pdf"),
         {}, real, false, newFile},
    };
    const mode_t umaskBefore = umask(022);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QFile::remove(row.link);
        QFile::remove(file(QStringLiteral("real/second.pdf")));
        QFile::remove(real);
        if (!row.linkTo.isEmpty()) {
            ASSERT_EQ(symlink(QFile::encodeName(row.linkTo).constData(), QFile::encodeName(row.link).constData()), 0);
        }
        if (!row.secondTo.isEmpty()) {
            ASSERT_EQ(symlink(QFile::encodeName(row.secondTo).constData(),
                              QFile::encodeName(file(QStringLiteral("real/second.pdf"))).constData()),
                      0);
        }
        if (row.oldFile) {
            writeFile(row.file, "old");
            ASSERT_EQ(chmod(QFile::encodeName(row.file).constData(), row.mode), 0);
        }

        const std::optional<QString> message = save(row.link, "new");
        EXPECT_FALSE(message) << message->toStdString();
        EXPECT_EQ(contentsOf(row.file), "new");
        struct stat saved {};
        ASSERT_EQ(stat(QFile::encodeName(row.file).constData(), &saved), 0);
        EXPECT_EQ(saved.st_mode & 07777, row.mode);
        if (!row.linkTo.isEmpty()) {
            EXPECT_TRUE(QFileInfo(row.link).isSymLink()) << "the link stays";
            EXPECT_EQ(QFileInfo(row.link).canonicalFilePath(), QFileInfo(row.file).canonicalFilePath());
        }
        const QStringList inReal = row.secondTo.isEmpty() ? QStringList{QStringLiteral("sit.pdf")}
                                                          : QStringList{QStringLiteral("second.pdf"), QStringLiteral("sit.pdf")};
        EXPECT_EQ(entries(file(QStringLiteral("real"))), inReal) << "no temporary file left";
    }
    umask(umaskBefore);
}

// The message names what failed: the folder that is missing (also where a
// link leads), a folder in the way, a loop of links, a name too long.
TEST_F(SaveFileTest, TheMessageSaysWhatFailed)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    writeFile(file(QStringLiteral("notes.txt")), "notes");
    ASSERT_EQ(symlink("loop-b.pdf", QFile::encodeName(file(QStringLiteral("loop-a.pdf"))).constData()), 0);
    ASSERT_EQ(symlink("loop-a.pdf", QFile::encodeName(file(QStringLiteral("loop-b.pdf"))).constData()), 0);
    const QString gone = file(QStringLiteral("gone"));
    ASSERT_EQ(symlink(QFile::encodeName(gone + QStringLiteral("/sit.pdf")).constData(),
                      QFile::encodeName(file(QStringLiteral("dangling.pdf"))).constData()),
              0);
    struct Row {
        const char* name;
        QString target;
        QString reason;
    };
    const Row rows[] = {
        {"a dangling link into a folder that is gone", file(QStringLiteral("dangling.pdf")),
         QStringLiteral("odkaz vede do složky „%1“, která neexistuje").arg(gone)},
        {"a folder that is gone", gone + QStringLiteral("/sit.pdf"), QStringLiteral("složka „%1“ neexistuje").arg(gone)},
        {"a file where a folder should be", file(QStringLiteral("notes.txt/sub/sit.pdf")),
         QStringLiteral("„%1“ není složka").arg(file(QStringLiteral("notes.txt")))},
        {"a folder of the name", file(QStringLiteral("folder")), QStringLiteral("je to složka")},
        {"links in a loop", file(QStringLiteral("loop-a.pdf")),
         QStringLiteral("odkazy na soubor vedou v kruhu nebo jich je příliš mnoho")},
        {"a name longer than a folder takes", file(QString(256, u'a')), QStringLiteral("název souboru je příliš dlouhý")},
    };
    const QStringList before = entries(dir.path());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(save(row.target, "new"), QStringLiteral("Soubor „%1“ nelze uložit: %2").arg(row.target, row.reason));
        EXPECT_EQ(entries(dir.path()), before);
    }
    EXPECT_EQ(contentsOf(file(QStringLiteral("notes.txt"))), "notes");
}

// A disk mounted read-only is called so, whether the file exists or not.
TEST_F(SaveFileTest, ADiskMountedReadOnlyIsCalledSo)
{
    const QString folder = file(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const SmallDisk disk(folder, 64 * 1024);
    if (!disk.made())
        GTEST_SKIP() << notMounted;
    const QString existing = folder + QStringLiteral("/sit.pdf");
    writeFile(existing, "old");
    ASSERT_TRUE(disk.makeReadOnly());
    for (const QString& target : {existing, folder + QStringLiteral("/nova.pdf")}) {
        SCOPED_TRACE(target.toStdString());
        EXPECT_EQ(save(target, "new"), QStringLiteral("Soubor „%1“ nelze uložit: disk je jen pro čtení").arg(target));
    }
    EXPECT_EQ(contentsOf(existing), "old");
    EXPECT_EQ(entries(folder), QStringList{QStringLiteral("sit.pdf")});
}
