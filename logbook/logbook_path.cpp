#include "logbook_path.h"

#include <cstdlib>
#include <string_view>

namespace logbook {

std::optional<std::string> logbookPathFor(const char* xdgDataHome, const char* home)
{
    std::string data;
    // A relative XDG_DATA_HOME, which the XDG rule would pass over, is
    // taken as Qt 6 takes it (relative to the working folder), so that the
    // window and sun-log never open two different logs.
    if (xdgDataHome && xdgDataHome[0] != '\0')
        data = xdgDataHome;
    else if (home && home[0] != '\0')
        data = std::string(home) + (std::string_view(home).ends_with('/') ? "" : "/") + ".local/share";
    else
        return std::nullopt;
    while (data.size() > 1 && data.back() == '/')
        data.pop_back();
    return data + "/tarmelova-sit/" + logbookFileName;
}

std::optional<std::string> defaultLogbookPath()
{
    return logbookPathFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

} // namespace logbook
