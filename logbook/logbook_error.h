#pragma once

// Why the log refused a request or could not be used, with a Czech message
// for the window's error box and sun-log's stderr.

#include <stdexcept>
#include <string>

namespace logbook {

class LogbookError : public std::runtime_error {
public:
    enum class Kind {
        refused,   // the observation breaks a rule of the log (observation_check.h)
        duplicate, // the log holds that observation already (observer and minute)
        missing,   // no observation of that number
        busy,      // another program writes the log and did not finish in time
        damaged,   // the file is not whole (SQLite's quick_check) or not a database
        newer,     // the file is of a later version than this program reads
        foreign,   // a database, but not an observer's log of this program
        failed,    // the file cannot be read or written (permissions, a full disk)
    };

    LogbookError(Kind kind, const std::string& czechMessage)
        : std::runtime_error(czechMessage)
        , kind_(kind)
    {
    }

    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

} // namespace logbook
