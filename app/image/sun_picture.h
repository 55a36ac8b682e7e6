#pragma once

#include "image/picture_file.h"
#include "image/picture_time.h"
#include "picture_disk.h"
#include "sun_in_picture.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>
#include <vector>

// What the user chose for a picture: everything that is not read from it.
struct PictureChoices {
    // A time typed by the user, in UTC; it overrides the picture's.
    std::optional<ephemeris::UtcInstant> givenTime;
    // The zone of a camera's clock, for an EXIF time without an offset.
    QTimeZone cameraZone = QTimeZone::systemTimeZone();
    // A disk given as numbers; it overrides every other.
    std::optional<image::Disk> givenDisk;
    // Points clicked on the limb: from three on, the circle through them
    // overrides the disk found automatically.
    std::vector<image::PicturePoint> limbPoints;
    // Where north points and whether the picture is mirrored, for a picture
    // without helioprojective axes.
    image::SkyOrientation sky;
};

// Everything the window shows beside a picture, and what `sun-measure`
// prints.
struct SunPictureFacts {
    PictureTime time;
    // The helioprojective frame of a FITS picture; with it the orientation
    // comes from the header and the user's sky orientation is not used.
    std::optional<image::FitsFrame> frame;
    std::optional<image::PictureDisk> disk;
    // The Sun seen from the Earth at the time, and in the picture; nothing
    // without a time (or for one the ephemeris refuses, said in `problem`).
    std::optional<ephemeris::SunOrientation> sun;
    std::optional<image::SunInPicture> inPicture;
    QString problem;
    // The points clicked on the limb (a disk needs three).
    std::size_t limbPoints = 0;
    // Whether the zone of the camera's clock is what the picture's time
    // depends on: an EXIF time without an offset, and no time given.
    bool cameraZoneApplies = false;
    // Where a FITS header's CRLN_OBS or CRLT_OBS disagrees with the
    // observer's Stonyhurst position in it (see image::CarringtonMismatch):
    // what was used, in Czech, for the panel's facts about the Sun; empty
    // otherwise.
    QString observerNote;
};

// The facts of a picture whose disk, found automatically, is `automatic`
// (see image::automaticDisk; computed once per picture, as it takes a while).
SunPictureFacts sunPictureFacts(const OpenedPicture& picture, const std::optional<image::PictureDisk>& automatic,
                                const PictureChoices& choices);

// The text of observerNote for a mismatch.
QString observerNoteText(const image::CarringtonMismatch& mismatch);

// The FITS frame of a picture, if it has one.
std::optional<image::FitsFrame> frameOf(const OpenedPicture& picture);

// An instant in UTC as a time entry gives it, with its milliseconds.
ephemeris::UtcInstant instantOfDateTime(const QDateTime& utc);

// An instant as a time entry can show it: to the millisecond, and a leap
// second (23:59:60, which QTime cannot hold) as the last millisecond of its
// day.
QDateTime dateTimeOfInstant(const ephemeris::UtcInstant& instant);
