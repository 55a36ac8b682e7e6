#pragma once

// Where the log lives when no file is named: denik.sqlite in the program's
// data folder, the folder that also holds the measurements ("mereni"). The
// window finds it through Qt (QStandardPaths); sun-log through the rule of
// the XDG base directories as Qt applies it, without Qt.

#include <optional>
#include <string>

namespace logbook {

// The log file's name in the data folder.
inline constexpr const char* logbookFileName = "denik.sqlite";

// The log file for the given values of XDG_DATA_HOME and HOME (nullptr for
// a variable that is not set): XDG_DATA_HOME/tarmelova-sit/denik.sqlite when
// XDG_DATA_HOME is set and not empty (a relative path too, as Qt takes it),
// else HOME/.local/share/tarmelova-sit/denik.sqlite; nothing when neither
// gives a folder.
std::optional<std::string> logbookPathFor(const char* xdgDataHome, const char* home);

// The same for this process's environment.
std::optional<std::string> defaultLogbookPath();

} // namespace logbook
