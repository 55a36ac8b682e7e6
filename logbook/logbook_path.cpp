#include "logbook_path.h"

#include <cstdlib>
#include <string_view>

namespace logbook {

std::optional<std::string> logbookPathFor(const char* xdgDataHome, const char* home)
{
    std::string data;
    // The XDG rule: a relative XDG_DATA_HOME is not to be used.
    if (xdgDataHome && xdgDataHome[0] == '/')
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
