#pragma once

#include "image/picture_file.h"
#include "picture_sources.h"
#include "sun_orientation.h"

#include <QString>
#include <QTimeZone>

#include <optional>

struct PictureTime {
    // The instant in UTC; nothing when the picture gives none and the user
    // gave none.
    std::optional<ephemeris::UtcInstant> utc;
    // The decimals of `utc`'s second as its source wrote them (a FITS
    // header's "27.90": 2); 0 for whole seconds.
    int secondDecimals = 0;
    image::TimeSource source = image::TimeSource::Given;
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

// The instant as the window writes it, with its seconds at
// `secondDecimals` decimals and a decimal comma: "6. 3. 2015 9:30:00 UT",
// "1. 3. 2014 0:00:27,90 UT".
QString universalTimeText(const ephemeris::UtcInstant& utc, int secondDecimals = 0);

// The source as the window names it: "zadaný", "hlavička FITS", "EXIF".
QString timeSourceText(image::TimeSource source);
