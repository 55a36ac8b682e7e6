// Files that cannot be written: the error box names the file and the reason,
// and the old file, the folder, the drawing state and the save folder stay
// as they were. The cases are ones that fail for root too, as the tests may
// run as root.

#include "save_fixture.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <optional>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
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

// The name itself is allowed, but the temporary file beside it, whose name is
// longer, is not; the old file of that name stays whole.
TEST_F(SaveFailureTest, ANameTooLongForTheTemporaryFileLeavesTheOldFileWhole)
{
    const QString name = QString(250, u'a') + QStringLiteral(".pdf");
    const QString target = file(name);
    writeFile(target, "old");
    expectFailure(name, QStringLiteral("Soubor „%1“ nelze uložit: název souboru je příliš dlouhý.").arg(target));
    EXPECT_EQ(contentsOf(target), "old");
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
