#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include <sys/types.h>

// Writing a file whole or not at all, through the system's own calls
// (POSIX), so that every byte is known to have reached the file before the
// file counts: the contents go into a new temporary file in the file's
// folder, every write, the sync to the disk and the close are checked, and
// only then does the temporary file take the file's name. Whatever fails,
// the temporary file is removed and the old file, if any, stays whole. A
// process killed while it writes leaves its temporary file behind (hidden,
// .tarmelova-sit-XXXXXXXX.part); the next successful save into that folder
// removes it.

// Where a write failed and why.
struct FileWriteFailure {
    enum class Step {
        Target,  // the file to replace: a folder, write-protected, too long a
                 // name, or too many symbolic links on the way to it
        Create,  // creating the temporary file in the folder
        Write,   // writing the contents, syncing them to the disk, closing
        Replace, // giving the temporary file the file's name
    };
    Step step;
    int code;           // the system's error code (errno)
    std::string target; // the file to be written: the name with its symbolic links followed
};

// The system calls that put the contents into the temporary file: write(2),
// fsync(2) and close(2), the last of which flushes what some file systems
// (NFS) keep back and reports their failure. Each sets errno when it fails,
// as the system's own do. The tests give calls that fail as a full or broken
// disk would, to see every failure reported as any user; the program always
// uses systemContentCalls().
struct ContentCalls {
    std::function<ssize_t(int fd, const void* data, std::size_t size)> write;
    std::function<int(int fd)> sync;
    std::function<int(int fd)> close;
};

// The system's own calls.
const ContentCalls& systemContentCalls();

// Writes `contents` as the file `path`, replacing a file of that name. A
// symbolic link stays and its final target is replaced (a dangling link's
// target is created). A replaced file keeps its permissions; a new one gets
// those of a new file of the process (0666 less the umask).
//
// Returns the failure, or nothing when the file holds the contents. A file
// larger than the process may write (RLIMIT_FSIZE) is refused with EFBIG
// before anything is written, rather than have the system end the process
// with SIGXFSZ halfway through.
std::optional<FileWriteFailure> writeFileAtomically(const std::string& path, std::span<const char> contents,
                                                    const ContentCalls& calls = systemContentCalls());
