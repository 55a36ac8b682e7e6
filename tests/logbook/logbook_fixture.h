#pragma once

// What the log's tests share: a folder of their own that is removed at the
// end, and observations made in one line.

#include "observation.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace logbook_test {

// A new folder under the system's temporary folder, removed with all it
// holds when the object goes.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "logbook-test-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

inline std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline ephemeris::UtcInstant utc(int year, int month, int day, int hour = 9, int minute = 30, double second = 0.0)
{
    return {year, month, day, hour, minute, second};
}

// A count typed at the eyepiece.
inline logbook::Observation typed(const ephemeris::UtcInstant& when, int gNorth, int fNorth, int gSouth, int fSouth,
                                  const std::string& observer = "HUZR")
{
    logbook::Observation o;
    o.utc = when;
    o.observer = observer;
    o.instrument = "refraktor 80/910, projekce";
    o.counts = {gNorth, gSouth, fNorth, fSouth};
    return o;
}

// A picture's observation with one group in each hemisphere.
inline logbook::Observation fromPicture(const ephemeris::UtcInstant& when, const std::string& sha256)
{
    logbook::Observation o = typed(when, 1, 3, 1, 2);
    o.source = logbook::Source::picture;
    o.pictureSha256 = sha256;
    o.groups = {
        {0, 1, 0, 8.25, -14.5, 120.75, "N08E15", 3, std::nullopt, std::nullopt},
        {0, 2, 0, -12.0, 30.0, 165.0, "S12W30", 2, 45.0, std::string("Dkc")},
    };
    return o;
}

} // namespace logbook_test
