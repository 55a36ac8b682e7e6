#pragma once

#include <optional>
#include <span>
#include <string>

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

// Writes `contents` as the file `path`, replacing a file of that name. A
// symbolic link stays and its final target is replaced (a dangling link's
// target is created). A replaced file keeps its permissions; a new one gets
// those of a new file of the process (0666 less the umask).
//
// Returns the failure, or nothing when the file holds the contents. A file
// larger than the process may write (RLIMIT_FSIZE) is refused with EFBIG
// before anything is written, rather than have the system end the process
// with SIGXFSZ halfway through.
std::optional<FileWriteFailure> writeFileAtomically(const std::string& path, std::span<const char> contents);
