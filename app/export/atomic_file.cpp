#include "export/atomic_file.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <random>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Step = FileWriteFailure::Step;

// As many symbolic links as the system itself follows in one name.
constexpr int maxLinks = 40;

// Tries at a free temporary name before giving up on the folder.
constexpr int nameAttempts = 100;

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The name with its symbolic links followed to a name that is no link (or
// does not exist): that file is the one replaced, so the links stay. A
// relative link is read from its own folder.
std::optional<std::string> followLinks(std::string path)
{
    for (int depth = 0; depth <= maxLinks; ++depth) {
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::string link(st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : 4096, '\0');
        const ssize_t n = readlink(path.c_str(), link.data(), link.size());
        if (n < 0 || static_cast<std::size_t>(n) >= link.size())
            return path; // changed meanwhile: the creation below tells what is there
        link.resize(static_cast<std::size_t>(n));
        path = link.front() == '/' ? link : folderOf(path) + '/' + link;
    }
    return std::nullopt;
}

// The temporary files' names: the prefix, randomLetters of `letters`, the
// suffix. Short enough for any folder that takes the file's own name, and
// hidden, so that file managers do not show them while they are written.
constexpr char temporaryPrefix[] = ".tarmelova-sit-";
constexpr char temporarySuffix[] = ".part";
constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t randomLetters = 8;

std::string temporaryName(const std::string& folder)
{
    static thread_local std::mt19937_64 random{std::random_device{}()};
    std::string name = folder + '/' + temporaryPrefix;
    std::uniform_int_distribution<int> pick(0, sizeof letters - 2);
    for (std::size_t k = 0; k < randomLetters; ++k)
        name += letters[pick(random)];
    return name + temporarySuffix;
}

// Whether a name in a folder is one temporaryName makes.
bool isTemporaryName(std::string_view name)
{
    constexpr std::size_t prefix = sizeof temporaryPrefix - 1;
    constexpr std::size_t suffix = sizeof temporarySuffix - 1;
    if (name.size() != prefix + randomLetters + suffix || !name.starts_with(temporaryPrefix) ||
        !name.ends_with(temporarySuffix))
        return false;
    return name.substr(prefix, randomLetters).find_first_not_of(letters) == std::string_view::npos;
}

// The temporary file, removed unless it has taken the file's name. While
// it is written it holds an exclusive flock(2) lock, which the system
// releases when the process ends, however it ends: a temporary file that no
// one holds locked was left by a save that was killed (or by a crash of the
// machine) and may be removed (see removeOrphanedTemporaries).
class TemporaryFile {
public:
    TemporaryFile() = default;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile()
    {
        if (!name_.empty())
            unlink(name_.c_str());
        if (fd_ >= 0)
            close(fd_);
        if (lock_ >= 0)
            close(lock_);
    }

    // Creates it in the folder with the mode (less the umask) and locks it;
    // returns the system's error code, 0 on success.
    int create(const std::string& folder, mode_t mode)
    {
        for (int attempt = 0; attempt < nameAttempts; ++attempt) {
            std::string name = temporaryName(folder);
            const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (fd < 0) {
                if (errno != EEXIST)
                    return errno;
                continue;
            }
            if (holdsItsName(fd)) {
                fd_ = fd;
                lock_ = dup(fd); // -1 leaves it unlocked, as where flock fails
                name_ = std::move(name);
                return 0;
            }
            close(fd);
        }
        return EEXIST;
    }

    int fd() const { return fd_; }
    const std::string& name() const { return name_; }

    // Closes it through `close`; returns the system's error code, 0 on
    // success. Some file systems (NFS) report a failed write only here. The
    // lock stays, on a descriptor of its own, until the file has taken the
    // file's name.
    int finish(const std::function<int(int fd)>& close)
    {
        const int fd = fd_;
        fd_ = -1;
        return close(fd) == 0 ? 0 : errno;
    }

    // It has taken the file's name: nothing to remove.
    void keep() { name_.clear(); }

private:
    // Locks a file just created and tells whether its name is still its
    // own: another save that looked for orphans may have found it before it
    // was locked, and removed it. Where the file system has no flock, it
    // stays unlocked, and no save removes it either.
    static bool holdsItsName(int fd)
    {
        int locked;
        do
            locked = flock(fd, LOCK_EX);
        while (locked != 0 && errno == EINTR);
        struct stat st {};
        return fstat(fd, &st) == 0 && st.st_nlink > 0;
    }

    int fd_ = -1;
    int lock_ = -1; // a duplicate of fd_ holding the lock past finish()
    std::string name_;
};

// Removes the temporary files in a folder that no save holds locked: those
// of saves that were killed, or cut short by a crash of the machine. A
// temporary file is locked from its creation until it has taken the file's
// name, so one that can be locked is no one's. Failures are ignored: what
// cannot be removed now is tried again at the next save.
void removeOrphanedTemporaries(const std::string& folder)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    const int dirFd = dirfd(dir);
    while (const dirent* entry = readdir(dir)) {
        struct stat before {};
        // Only regular files are opened: opening a device or a pipe that
        // happens to bear such a name could do more than look.
        if (!isTemporaryName(entry->d_name) || fstatat(dirFd, entry->d_name, &before, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(before.st_mode))
            continue;
        const int fd = openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened {};
        struct stat named {};
        // Removed only when it is still the file locked here, by its name.
        if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
            fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev &&
            named.st_ino == opened.st_ino)
            unlinkat(dirFd, entry->d_name, 0);
        close(fd);
    }
    closedir(dir);
}

// Writes everything through `write` or returns the system's error code. A
// write that stops short is continued; the next one then says what stopped
// it.
int writeAll(int fd, std::span<const char> contents,
             const std::function<ssize_t(int fd, const void* data, std::size_t size)>& write)
{
    std::size_t done = 0;
    while (done < contents.size()) {
        const ssize_t n = write(fd, contents.data() + done, contents.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return EIO;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// Whether the process may write a file of this size (RLIMIT_FSIZE).
bool withinFileSizeLimit(std::size_t size)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return true;
    return static_cast<std::uintmax_t>(size) <= static_cast<std::uintmax_t>(limit.rlim_cur);
}

// Syncs the folder, so that the new name lasts over a crash. The file has
// been replaced by then whatever this gives, so its failure is no failure
// of the write.
void syncFolder(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

} // namespace

const ContentCalls& systemContentCalls()
{
    static const ContentCalls calls{::write, ::fsync, ::close};
    return calls;
}

std::optional<FileWriteFailure> writeFileAtomically(const std::string& path, std::span<const char> contents,
                                                    const ContentCalls& calls)
{
    const std::optional<std::string> followed = followLinks(path);
    if (!followed)
        return FileWriteFailure{Step::Target, ELOOP, path};
    const std::string& target = *followed;
    auto failure = [&](Step step, int code) { return FileWriteFailure{step, code, target}; };

    // A file to replace must be a file the user may write; it keeps its
    // permissions. Where it cannot be looked at, creating the temporary file
    // beside it says why.
    mode_t mode = 0666;
    bool replacing = false;
    struct stat existing {};
    if (stat(target.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode))
            return failure(Step::Target, EISDIR);
        if (access(target.c_str(), W_OK) != 0)
            return failure(Step::Target, errno);
        mode = existing.st_mode & 07777;
        replacing = true;
    } else if (errno == ENAMETOOLONG) {
        return failure(Step::Target, ENAMETOOLONG);
    }

    if (!withinFileSizeLimit(contents.size()))
        return failure(Step::Write, EFBIG);

    const std::string folder = folderOf(target);
    TemporaryFile temporary;
    if (const int code = temporary.create(folder, mode))
        return failure(Step::Create, code);
    // The umask applies to a new file only.
    if (replacing && fchmod(temporary.fd(), mode) != 0)
        return failure(Step::Create, errno);
    if (const int code = writeAll(temporary.fd(), contents, calls.write))
        return failure(Step::Write, code);
    if (calls.sync(temporary.fd()) != 0)
        return failure(Step::Write, errno);
    if (const int code = temporary.finish(calls.close))
        return failure(Step::Write, code);
    if (rename(temporary.name().c_str(), target.c_str()) != 0)
        return failure(Step::Replace, errno);
    temporary.keep();
    syncFolder(folder);
    removeOrphanedTemporaries(folder);
    return std::nullopt;
}
