#pragma once

// Where a picture's time and its disk came from, and the one name of each
// that the measurement file writes and reads and sun-measure prints.

#include <array>
#include <string_view>
#include <utility>

namespace image {

// Where the picture's instant came from, in the order it is taken.
enum class TimeSource {
    Given, // typed by the user (the window's time field, sun-measure --utc)
    Fits,  // the FITS header's DATE-OBS
    Exif,  // the photo's EXIF DateTimeOriginal
};

// Where the disk came from.
enum class DiskSource {
    Given,      // typed by the user (sun-measure --disk)
    Fits,       // the FITS header's helioprojective coordinates
    FitPhoto,   // found: a bright disk on a dark sky
    FitDrawing, // found: a circle drawn on white paper
    LimbPoints, // fitted to points the user clicked on the limb
};

// The name of each source in files and tool output: lowercase ASCII, one per
// source, never changed once a file holds it.
inline constexpr std::array<std::pair<TimeSource, std::string_view>, 3> timeSourceNames{{
    {TimeSource::Given, "given"},
    {TimeSource::Fits, "fits"},
    {TimeSource::Exif, "exif"},
}};
inline constexpr std::array<std::pair<DiskSource, std::string_view>, 5> diskSourceNames{{
    {DiskSource::Given, "given"},
    {DiskSource::Fits, "fits"},
    {DiskSource::FitPhoto, "fit-photo"},
    {DiskSource::FitDrawing, "fit-drawing"},
    {DiskSource::LimbPoints, "limb"},
}};

// The name of a source.
//
// Given:
//   source   a source
//
// Returned:
//   its name in timeSourceNames or diskSourceNames
//
// Notes:
//   1. Never throws; a value outside the enum (a cast) gives "".
constexpr std::string_view sourceName(TimeSource source)
{
    for (const auto& [s, name] : timeSourceNames)
        if (s == source)
            return name;
    return {};
}

constexpr std::string_view sourceName(DiskSource source)
{
    for (const auto& [s, name] : diskSourceNames)
        if (s == source)
            return name;
    return {};
}

} // namespace image
