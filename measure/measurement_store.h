#pragma once

// Where the measurement of each picture is kept: one measurement file per
// picture in one folder, named by the SHA-256 of the picture's bytes, so
// that the picture opened again under any name finds it. This is the one
// place that knows that folder's layout and the file's format; the window
// measuring a picture, and whatever else reads or writes a picture's
// measurement, go through it.
//
// Nothing here blocks on what lies in the folder: a FIFO, a device or a
// folder where a measurement file should be is never opened, only set
// aside. A file that cannot be used is never read in part nor written over.

#include "measurement_file.h"

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace measure {

// What the store could not do with the file system: a file that could not be
// read or moved, a folder that could not be made. what() is a Czech
// sentence without its full stop, naming the file.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What was found where a picture's measurement is kept.
//
//   state     none      no file: nothing was measured on the picture yet
//             loaded    the file's record is in `record`
//             setAside  a file that could not be used was renamed to
//                       `aside`; why in `problem`
//             inTheWay  such a file could not be renamed (why in
//                       `notMoved`): it must never be written over
//             newer     a file of a newer version of the program: left in
//                       place, and never written over
//   problem   why the file could not be used, a Czech sentence with its
//             full stop (setAside, inTheWay, newer)
struct StoredMeasurement {
    enum class State { none, loaded, setAside, inTheWay, newer };
    State state = State::none;
    MeasurementRecord record;
    std::string problem;
    std::filesystem::path aside;
    std::string notMoved;
};

class MeasurementStore {
public:
    // Writes a whole file or nothing (the program's atomic save): a
    // half-written file must never be left. Throws an exception derived
    // from std::exception whose what() says, in Czech and UTF-8, why not.
    using Writer = std::function<void(const std::filesystem::path& path, const std::string& bytes)>;

    // The store in `folder` (made at the first save), writing through
    // `write`.
    MeasurementStore(std::filesystem::path folder, Writer write);

    const std::filesystem::path& folder() const { return folder_; }

    // Given:
    //   sha256   the picture's SHA-256, 64 lowercase hexadecimal digits,
    //            of the very bytes that were decoded
    // Returned:
    //   the path of its measurement file, "SHA256.json" in the folder
    std::filesystem::path pathFor(std::string_view sha256) const;

    // Whether anything (a file, a link, a folder) lies at the picture's
    // path.
    bool holds(std::string_view sha256) const;

    // Finds and reads the picture's stored measurement.
    //
    // Given:
    //   sha256     as for pathFor
    //   moveAside  whether a file that cannot be used is renamed (false:
    //              it is only reported, as state inTheWay with an empty
    //              `notMoved`)
    // Returned:
    //   what was found (see StoredMeasurement)
    // Notes:
    //   A file that is not a regular one (a FIFO, a device, a folder, a
    //   dangling link), that is damaged or larger than
    //   maxMeasurementFileBytes, or that belongs to another picture is
    //   renamed to "SHA256.poskozeny.json" ("SHA256.jiny-snimek.json" for
    //   another picture's), or "…-2.json" and on when that is taken. A file
    //   of a newer version stays where it is. Nothing is opened that stat()
    //   does not call a regular file, and the file is opened without
    //   blocking and checked again once open.
    StoredMeasurement find(std::string_view sha256, bool moveAside = true) const;

    // Writes a record to its picture's path (record.pictureSha256), making
    // the folder when it is missing. Throws std::invalid_argument for a
    // record that measurementFileBytes refuses, StoreError when the folder
    // cannot be made, and what the writer throws.
    void save(const MeasurementRecord& record) const;

    // A measurement file anywhere, chosen by the user: written through the
    // writer as save() does, and read as find() reads (only a regular file,
    // without blocking, at most maxMeasurementFileBytes). read() throws
    // StoreError when the file cannot be read, and MeasurementFileError
    // when it is not a measurement of the picture `sha256`.
    void write(const std::filesystem::path& path, const MeasurementRecord& record) const;
    static MeasurementRecord read(const std::filesystem::path& path, std::string_view sha256);

private:
    std::filesystem::path folder_;
    Writer write_;
};

// The measurement of one picture as one window keeps it: what the store
// found when the window opened, and the saves after every change.
//
// One picture is measured by one window of a process at a time: the first
// Autosave on a picture's file claims it until it is destroyed, and a
// later one on the same file, while the claim stands, is read-only (it
// shows what was stored and saves nothing), as two windows would write over
// each other's measurement. Claims are kept for the process; use from one
// thread.
class Autosave {
public:
    // Claims the picture's file when no other Autosave holds it, and finds
    // what is stored (MeasurementStore::find; a read-only one only reads,
    // and sets nothing aside). The store must outlive it.
    Autosave(const MeasurementStore& store, std::string sha256);
    ~Autosave();
    Autosave(const Autosave&) = delete;
    Autosave& operator=(const Autosave&) = delete;

    const StoredMeasurement& found() const { return found_; }
    const std::string& sha256() const { return sha256_; }
    std::filesystem::path path() const { return store_.pathFor(sha256_); }
    bool readOnly() const { return !claimed_; }
    // Whether save() writes: the file is claimed, and was missing, read or
    // set aside (never over a file in the way or of a newer version).
    bool saving() const;

    // Saves a record of the picture (its pictureSha256 must be this one's)
    // when saving() allows; a measurement without groups is not saved while
    // no file exists, so that a picture only looked at leaves none.
    // Returns whether the file was written; throws as MeasurementStore::save.
    bool save(const MeasurementRecord& record);

private:
    const MeasurementStore& store_;
    std::string sha256_;
    bool claimed_ = false;
    StoredMeasurement found_;
};

} // namespace measure
