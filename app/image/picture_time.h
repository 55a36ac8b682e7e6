#pragma once

#include "image/picture_file.h"
#include "sun_orientation.h"

#include <QString>
#include <QTimeZone>

#include <optional>

// Where the time of a picture came from, in the order it is taken: a time
// the user gave, the FITS header, the photo's EXIF data.
enum class TimeSource { Given, Fits, Exif };

struct PictureTime {
    // The instant in UTC; nothing when the picture gives none and the user
    // gave none.
    std::optional<ephemeris::UtcInstant> utc;
    TimeSource source = TimeSource::Given;
    // An EXIF time without an offset: the camera's local time, taken in the
    // zone `zone`.
    bool cameraLocal = false;
    QTimeZone zone;
    // What was done with the picture's time, or why it gives none (Czech):
    // the conversion of a FITS time scale, the zone applied to a camera's
    // local time, a time that cannot be read. Empty when there is nothing
    // to say.
    QString note;
};

// The picture's time: `given` (an instant in UTC) when there is one, else
// the FITS header's DATE-OBS, else the EXIF DateTimeOriginal, with its
// OffsetTimeOriginal where the camera wrote one and in `cameraZone`
// otherwise, because a camera's clock shows local time.
PictureTime pictureTime(const OpenedPicture& picture, const std::optional<ephemeris::UtcInstant>& given,
                        const QTimeZone& cameraZone);

// The instant as the program writes it: "6. 3. 2015 9:30:00 UT".
QString universalTimeText(const ephemeris::UtcInstant& utc);

// The source as the window names it: "zadaný", "hlavička FITS", "EXIF".
QString timeSourceText(TimeSource source);
