#pragma once

// The measurement file: everything measured on one picture and what the
// positions were read with, as JSON (the schema is in the README, section
// "Měření skvrn"). The program saves one after every change; a file comes
// back exactly as it was written, and a damaged file, or one measured on
// another picture, is refused with a message saying so, never read in part.

#include "measurement.h"
#include "disk_plane.h"
#include "picture_sources.h"
#include "picture_view.h"
#include "sun_orientation.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace measure {

// The version this program writes and reads; a file of a later version is
// refused as one from a newer program (MeasurementFileError::Fault::newer).
inline constexpr int measurementFileVersion = 1;

// The largest file read, in bytes: far more than any measurement needs (a
// spot takes some 60 bytes), and a bound on what a hostile file costs.
inline constexpr std::size_t maxMeasurementFileBytes = 16 * 1024 * 1024;

// What a measurement file holds.
//
//   pictureName    the picture file's name, without its folder, UTF-8 (for
//                  messages only: the checksum says which picture it is)
//   pictureSha256  the SHA-256 of the picture file's bytes, 64 lowercase
//                  hexadecimal digits
//   time           the picture's instant in UTC (an instant the ephemeris
//                  accepts, year 0 to 9999), and where it came from
//   disk           the disk the positions were read with (radius > 0, all
//                  within maxCoordinate), and where it came from
//   limbPoints     the points the user clicked on the limb, at least 3 when
//                  the disk came from them, none otherwise
//   ellipse        a limb seen as an ellipse (a photo of a screen taken at
//                  an angle), by which the picture was corrected: its
//                  centre (within maxCoordinate), semi-axes a >= b > 0, the
//                  major axis' angle from the x axis in [0, 180) degrees,
//                  and the point that shows the Sun's centre, inside it;
//                  none for a circle. Optional in the file ("disk.ellipse"),
//                  so that files written before it are read as circles.
//   northDeg       where celestial north points in the picture as shown,
//                  degrees counterclockwise from up, -360 to 360
//   mirrored       whether the picture is mirrored
//   measurement    the groups and their spots, with each spot's area and
//                  each group's class where they have one (written only
//                  then, so that a file without them reads as before)
//   writtenBy      the program and version that wrote the file, such as
//                  "tarmelova-sit 1.0.0", as the file says; empty for a file
//                  that does not say. Read only: a file is always written as
//                  this program's.
struct MeasurementRecord {
    std::string pictureName;
    std::string pictureSha256;
    ephemeris::UtcInstant time;
    image::TimeSource timeSource = image::TimeSource::Given;
    image::Disk disk;
    image::DiskSource diskSource = image::DiskSource::Given;
    std::vector<image::PicturePoint> limbPoints;
    std::optional<image::LimbEllipse> ellipse;
    double northDeg = 0.0;
    bool mirrored = false;
    Measurement measurement;
    std::string writtenBy;
};

// The bytes of the file for a record: UTF-8 JSON, naming this program and its
// version as the writer, every double written with the fewest digits that
// read back to the same double. A picture name that is not valid UTF-8 is
// written with U+FFFD for each bad byte. Throws
// std::invalid_argument, naming the field, for a record that breaks the
// rules above, so that no file is written that could not be read back.
std::string measurementFileBytes(const MeasurementRecord& record);

// Why a file was refused.
class MeasurementFileError : public std::runtime_error {
public:
    enum class Fault {
        damaged,      // not a measurement file of a version this program reads, or one that breaks its rules
        newer,        // a measurement file of a later version, written by a newer program
        otherPicture, // a whole file, but measured on a picture with another checksum
    };
    MeasurementFileError(Fault fault, const std::string& czechMessage)
        : std::runtime_error(czechMessage)
        , fault_(fault)
    {
    }
    Fault fault() const { return fault_; }

private:
    Fault fault_;
};

// The record in a file's bytes, for the picture whose SHA-256 is
// `pictureSha256` (64 lowercase hexadecimal digits). Every field is
// checked: the file must be JSON, of this program's kind and version, with
// every field present, of its type and within its range, and nothing else
// (only the writer's name and version may be left out, and they are not
// checked beyond being text); every spot's group must be in the file. A
// file that passes all that but was measured on another picture is refused
// as otherPicture. Throws MeasurementFileError with a Czech message that
// says what is wrong, fit for a message box after the file's name.
MeasurementRecord readMeasurementFile(std::string_view bytes, std::string_view pictureSha256);

} // namespace measure
