// The time of a picture: which source comes first, and a camera's local
// time turned into UT in the zone chosen, with the zone said.

#include "image/picture_time.h"

#include <gtest/gtest.h>

namespace {

using image::TimeSource;

// Builds a camera clock reading at half past the given hour in 2015. The offset is in minutes from
// UTC as EXIF gives it, and nothing means the camera gave none, so pictureTime has to read it in
// the zone passed. For example, camera(3, 6, 10, 60) is 10:30 at UTC+01:00, which is 9:30 UT.
image::CameraTime camera(int month, int day, int hour, std::optional<int> offset = std::nullopt)
{
    image::CameraTime t;
    t.year = 2015;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = 30;
    t.offsetMinutes = offset;
    return t;
}

// A picture that carries only a camera time and no FITS header, so EXIF is its only source unless
// a time is given.
OpenedPicture photoTaken(const image::CameraTime& t)
{
    OpenedPicture p;
    p.cameraTime = t;
    return p;
}

// A picture with a FITS header whose DATE-OBS is dateObs; TIMESYS is set only when one is passed,
// otherwise the header's default stays.
OpenedPicture fitsObserved(const char* dateObs, const char* timesys = nullptr)
{
    OpenedPicture p;
    p.fits = image::FitsHeader{};
    p.fits->dateObs = dateObs;
    if (timesys)
        p.fits->timesys = timesys;
    return p;
}

// Every row's time falls at minute 30, so only the hour is compared. A row's offset beats the
// zone: 4:30 at -300 minutes is 9:30 UT even with Prague chosen. 9:30:35 TAI gives hour 9, since
// TAI ran 35 s ahead of UTC in 2015. The spring gap's 2:30 taken at UTC+01:00 gives 1:30 UT. The
// repeated 2:30 taken first, at UTC+02:00, gives 0:30 UT.
TEST(PictureTimeTest, TheTimeInUtAndWhereItCameFrom)
{
    const QTimeZone prague("Europe/Prague");
    const QTimeZone newYork("America/New_York");
    // A time the user gave, 7:00 UT. Rows with it expect hour 7 and TimeSource::Given whether the
    // picture has EXIF or FITS.
    const ephemeris::UtcInstant typed{2015, 3, 6, 7, 0, 0.0};
    const struct {
        const char* name;
        OpenedPicture picture;
        std::optional<ephemeris::UtcInstant> given;
        QTimeZone zone;
        int hour; // UT
        TimeSource source;
        // True only where the camera gave no offset and the zone had to turn local time into UT.
        bool cameraLocal;
        const char* note; // a part of the note
    } rows[] = {
        {"EXIF with its offset", photoTaken(camera(3, 6, 10, 60)), std::nullopt, newYork, 9, TimeSource::Exif, false,
         ""},
        {"EXIF with a negative offset", photoTaken(camera(3, 6, 4, -300)), std::nullopt, prague, 9, TimeSource::Exif,
         false, ""},
        {"camera time in Prague, winter", photoTaken(camera(3, 6, 10)), std::nullopt, prague, 9, TimeSource::Exif, true,
         "Europe/Prague (SEČ, UTC+01:00)"},
        {"camera time in Prague, summer", photoTaken(camera(7, 6, 10)), std::nullopt, prague, 8, TimeSource::Exif, true,
         "SELČ, UTC+02:00"},
        {"camera time in New York", photoTaken(camera(3, 6, 4)), std::nullopt, newYork, 9, TimeSource::Exif, true,
         "UTC\u221205:00"},
        // 2:30 on 29 March 2015 never showed on Prague's clocks: taken by
        // the offset before the jump, as the time entry and the sheets
        // take it, and said.
        {"camera time in the spring gap", photoTaken(camera(3, 29, 2)), std::nullopt, prague, 1, TimeSource::Exif,
         true, "neexistuje: hodiny ho přeskočily při posunu vpřed. Je brán jako čas před posunem (UTC+01:00), tedy "
               "29. 3. 2015 1:30:00 UT"},
        // 2:30 on 25 October 2015 showed twice: the first, as everywhere.
        {"camera time in the repeated hour", photoTaken(camera(10, 25, 2)), std::nullopt, prague, 0,
         TimeSource::Exif, true, "nastal v pásmu Europe/Prague dvakrát"},
        {"a given time before EXIF", photoTaken(camera(3, 6, 10, 60)), typed, prague, 7, TimeSource::Given, false, ""},
        {"FITS DATE-OBS", fitsObserved("2015-03-06T09:30:00"), std::nullopt, prague, 9, TimeSource::Fits, false, ""},
        {"FITS in TAI", fitsObserved("2015-03-06T09:30:35", "TAI"), std::nullopt, prague, 9, TimeSource::Fits, false,
         "TAI"},
        {"a given time before FITS", fitsObserved("2015-03-06T09:30:00"), typed, prague, 7, TimeSource::Given, false,
         ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const PictureTime t = pictureTime(row.picture, row.given, row.zone);
        // Stops this row at once if no time came out, printing the note that says why.
        ASSERT_TRUE(t.utc) << t.note.toStdString();
        EXPECT_EQ(t.utc->hour, row.hour);
        EXPECT_EQ(t.source, row.source);
        EXPECT_EQ(t.cameraLocal, row.cameraLocal);
        EXPECT_TRUE(t.note.contains(QString::fromUtf8(row.note))) << t.note.toStdString();
    }
}

// Each row must yield no UT and a note naming the reason: no time at all, 30 February, no
// DATE-OBS, a TDB time scale, or an offset of 899 minutes.
TEST(PictureTimeTest, APictureWithoutATimeSaysSo)
{
    const QTimeZone prague("Europe/Prague");
    const struct {
        const char* name;
        OpenedPicture picture;
        const char* note;
    } rows[] = {
        {"a photo without EXIF", OpenedPicture{}, "neudává čas"},
        {"EXIF of a day that does not exist", photoTaken(camera(2, 30, 10)), "platné datum"},
        {"FITS without DATE-OBS", [] {
             OpenedPicture p;
             p.fits = image::FitsHeader{};
             return p;
         }(),
         "DATE-OBS"},
        {"FITS in TDB", fitsObserved("2015-03-06T09:30:00", "TDB"), "TDB"},
        {"an offset no zone has", photoTaken(camera(3, 6, 10, 14 * 60 + 59)), "UTC+14:59, jaký žádné časové pásmo"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // No given time, so only what the picture itself carries can supply a time.
        const PictureTime t = pictureTime(row.picture, std::nullopt, prague);
        EXPECT_FALSE(t.utc);
        EXPECT_TRUE(t.note.contains(QString::fromUtf8(row.note))) << t.note.toStdString();
    }
}

} // namespace
