/*
 * Keeps one measurement file per picture in a folder, found by the picture's SHA-256, and guards
 * every read against whatever else lies at that path. kindAt looks at the path without opening it,
 * readRegular opens only a regular file, without blocking, and caps the bytes read, and setAside
 * renames an unusable file without replacing anything. MeasurementStore::find combines these into
 * one state, while save and write serialise first and then go through the given writer. Autosave
 * claims a path in a process-wide set, so only the first window on a picture finds with renaming
 * and saves.
 */
#include "measurement_store.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace measure {

namespace {

namespace fs = std::filesystem;

// The suffix that pathFor appends and setAside strips before adding its tag.
constexpr std::string_view extension = ".json";
// The names a file that cannot be used is renamed with.
constexpr std::string_view damagedTag = "poskozeny";
constexpr std::string_view otherPictureTag = "jiny-snimek";

// Paths in messages are wrapped in Czech low and high quotation marks.
std::string quoted(const fs::path& path) { return "„" + path.string() + "“"; }

std::string reason(int error) { return std::strerror(error); }

// What lies at a path, without following a link to it and without opening
// it.
enum class Kind { missing, regular, other };

// lstat tells whether anything, even a dangling link, is there; stat then follows a link, so a
// link to a regular file counts as regular, and one whose stat fails is reported as a link leading
// nowhere. `what` is set only for Kind::other.
Kind kindAt(const fs::path& path, std::string& what)
{
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0)
        return Kind::missing;
    struct stat target {};
    if (::stat(path.c_str(), &target) != 0) {
        what = "odkaz, který nikam nevede";
        return Kind::other;
    }
    if (S_ISREG(target.st_mode))
        return Kind::regular;
    // Whatever is not a regular file, folder, FIFO or socket is named a device.
    what = S_ISDIR(target.st_mode)    ? "složka"
           : S_ISFIFO(target.st_mode) ? "roura (FIFO)"
           : S_ISSOCK(target.st_mode) ? "soket"
                                      : "zařízení";
    return Kind::other;
}

// A regular file's bytes, at most `limit` + 1 of them (one more than allowed
// tells a file that is too large). Opened without blocking, so that a FIFO
// put there after the check never holds the window, and checked again once
// open.
std::string readRegular(const fs::path& path, std::size_t limit)
{
    // O_NONBLOCK keeps open from waiting on a FIFO put there after kindAt, and the fstat below
    // checks what was actually opened.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        throw StoreError("Soubor " + quoted(path) + " nelze otevřít: " + reason(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw StoreError("Na místě souboru " + quoted(path) + " není obyčejný soubor");
    }
    std::string bytes;
    char buffer[65536];
    // The loop ends once more than limit bytes are held, so at most one buffer beyond the limit is
    // read.
    while (bytes.size() <= limit) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal is simply tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // errno is saved before close, which may change it.
            const int error = errno;
            ::close(fd);
            throw StoreError("Soubor " + quoted(path) + " nelze přečíst: " + reason(error));
        }
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // One byte over the limit is enough to show the file is too large; the rest of the last buffer
    // is dropped.
    if (bytes.size() > limit + 1)
        bytes.resize(limit + 1);
    return bytes;
}

// Renames a file that cannot be used to "NAME.TAG.json" beside it (NAME
// being its name less ".json"), or "NAME.TAG-2.json" and on when that is
// taken, never replacing anything there. Returns the new path.
fs::path setAside(const fs::path& path, std::string_view tag)
{
    std::string stem = path.filename().string();
    if (stem.ends_with(extension))
        stem.resize(stem.size() - extension.size());
    // For "abc.json" and tag poskozeny: "abc.poskozeny.json", then "abc.poskozeny-2.json",
    // "abc.poskozeny-3.json" and on.
    for (int n = 1;; ++n) {
        std::string name = stem + '.' + std::string(tag);
        if (n > 1)
            name.append("-").append(std::to_string(n));
        name.append(extension);
        const fs::path target = path.parent_path() / name;
        // RENAME_NOREPLACE fails with EEXIST instead of replacing, in one step, so a file that
        // appears between attempts is never overwritten.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
            return target;
        if (errno == EEXIST)
            continue;
        throw StoreError("Soubor " + quoted(path) + " nelze přejmenovat na " + quoted(target) + ": " + reason(errno));
    }
}

// The claimed measurement files of this process.
std::set<std::string>& claims()
{
    // Shared by every Autosave of the process and not locked.
    static std::set<std::string> claimed;
    return claimed;
}

// Made absolute and lexically normal, so "d/./x.json" and "d/x.json" share one claim; links are
// not resolved.
std::string claimKey(const fs::path& path) { return fs::absolute(path).lexically_normal().string(); }

} // namespace

MeasurementStore::MeasurementStore(std::filesystem::path folder, Writer write)
    : folder_(std::move(folder))
    , write_(std::move(write))
{
}

std::filesystem::path MeasurementStore::pathFor(std::string_view sha256) const
{
    return folder_ / (std::string(sha256) + std::string(extension));
}

bool MeasurementStore::holds(std::string_view sha256) const
{
    std::string ignored;
    return kindAt(pathFor(sha256), ignored) != Kind::missing;
}

StoredMeasurement MeasurementStore::find(std::string_view sha256, bool moveAside) const
{
    const fs::path path = pathFor(sha256);
    StoredMeasurement found;
    std::string what;
    // The damaged tag unless the reader reports another picture.
    std::string_view tag = damagedTag;
    switch (kindAt(path, what)) {
    case Kind::missing:
        return found;
    case Kind::other:
        found.problem = "Na místě souboru měření je " + what + ", ne soubor.";
        break;
    case Kind::regular:
        try {
            found.record = readMeasurementFile(readRegular(path, maxMeasurementFileBytes), sha256);
            found.state = StoredMeasurement::State::loaded;
            return found;
        } catch (const MeasurementFileError& e) {
            found.problem = e.what();
            // A newer file returns before any renaming and stays in place.
            if (e.fault() == MeasurementFileError::Fault::newer) {
                found.state = StoredMeasurement::State::newer;
                return found;
            }
            if (e.fault() == MeasurementFileError::Fault::otherPicture)
                tag = otherPictureTag;
        } catch (const StoreError& e) {
            // StoreError messages lack their full stop, and `problem` needs one.
            found.problem = std::string(e.what()) + ".";
        }
        break;
    }
    // Set first, so the state stays inTheWay when renaming is not asked for or fails.
    found.state = StoredMeasurement::State::inTheWay;
    if (!moveAside)
        return found;
    try {
        found.aside = setAside(path, tag);
        found.state = StoredMeasurement::State::setAside;
    } catch (const StoreError& e) {
        found.notMoved = e.what();
    }
    return found;
}

void MeasurementStore::save(const MeasurementRecord& record) const
{
    // Serialised before the folder is made, so a record that is refused leaves no new folder
    // behind.
    const std::string bytes = measurementFileBytes(record);
    std::error_code error;
    fs::create_directories(folder_, error);
    if (error)
        throw StoreError("Složku " + quoted(folder_) + " nelze vytvořit: " + error.message());
    write_(pathFor(record.pictureSha256), bytes);
}

void MeasurementStore::write(const std::filesystem::path& path, const MeasurementRecord& record) const
{
    write_(path, measurementFileBytes(record));
}

MeasurementRecord MeasurementStore::read(const std::filesystem::path& path, std::string_view sha256)
{
    std::string what;
    switch (kindAt(path, what)) {
    case Kind::missing:
        throw StoreError("Soubor " + quoted(path) + " neexistuje");
    case Kind::other:
        throw StoreError(quoted(path) + " není soubor, ale " + what);
    case Kind::regular:
        break;
    }
    // Static: the path is the caller's, not one in the folder.
    return readMeasurementFile(readRegular(path, maxMeasurementFileBytes), sha256);
}

Autosave::Autosave(const MeasurementStore& store, std::string sha256)
    : store_(store)
    , sha256_(std::move(sha256))
    , claimed_(claims().insert(claimKey(store_.pathFor(sha256_))).second)
{
    try {
        // Only the claimant renames an unusable file; a read-only one only reports it.
        found_ = store_.find(sha256_, claimed_);
    } catch (...) {
        // The destructor does not run when the constructor throws, so the claim is released here.
        if (claimed_)
            claims().erase(claimKey(store_.pathFor(sha256_)));
        throw;
    }
}

Autosave::~Autosave()
{
    // Only the claimant erases the key, or a read-only one would release another window's claim.
    if (claimed_)
        claims().erase(claimKey(store_.pathFor(sha256_)));
}

bool Autosave::saving() const
{
    using State = StoredMeasurement::State;
    // States none, loaded and setAside allow saving.
    return claimed_ && found_.state != State::inTheWay && found_.state != State::newer;
}

bool Autosave::save(const MeasurementRecord& record)
{
    if (!saving())
        return false;
    // With no groups, a write happens only over something already there, such as a saved file
    // whose last group was removed, so it records the empty measurement.
    if (record.measurement.groups().empty() && !store_.holds(sha256_))
        return false;
    store_.save(record);
    return true;
}

} // namespace measure
