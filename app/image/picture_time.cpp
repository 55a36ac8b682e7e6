/*
 * Works out the instant a picture was taken, in order of preference: a time the user typed, then
 * the FITS DATE-OBS converted by fitsTime, then the EXIF camera time. The EXIF time is taken with
 * its own offset, or read as local time in the camera's zone. Each result carries its source, the
 * decimals its second is shown with, and a Czech note on a conversion or on why there is no time.
 * universalTimeText and timeSourceText write these for the window.
 */
#include "image/picture_time.h"

#include "command/czech_number.h"
#include "fits_time.h"
#include "observation/observation_time.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace {

// The offsets from UTC that time zones have: from UTC−12:00 (Baker
// Island) to UTC+14:00 (the Line Islands).
constexpr int westernmostOffsetMinutes = -12 * 60;
constexpr int easternmostOffsetMinutes = 14 * 60;

// A camera's clock set to the local time of `zone`, read by the rule every
// window reads a zone's clocks by (readWallClock): a time the clocks skipped
// is taken by the offset before the jump, a time they showed twice as the
// first of the two, and the note says so.
void readCameraClock(QDate date, QTime time, const QTimeZone& zone, int extraSeconds, PictureTime& result)
{
    // readWallClock settles the local reading in the zone: reading.utc is the instant taken, and
    // for a repeated time secondUtc is the other one.
    const WallClockReading reading = readWallClock(date, time, zone);
    result.cameraLocal = true;
    result.zone = zone;
    // The extra second is added after the zone is settled, so a camera's 23:59:60 lands on the
    // next minute's start in UTC.
    result.utc = utcInstantOf(reading.utc.addSecs(extraSeconds));
    const QString zoneId = QString::fromUtf8(zone.id());
    // wall holds the camera's digits with no offset, so reading.utc.secsTo(wall) is the offset the
    // reading used: local 02:30 read at +1 h gives 01:30 UTC and 3600 s.
    const QDateTime wall(date, time, Qt::UTC);
    switch (reading.kind) {
    case WallClockReading::Kind::Exact:
        result.note = QStringLiteral("EXIF neudává pásmo: čas fotoaparátu je brán jako místní čas pásma %1 (%2)")
                          .arg(zoneId, zoneText(reading.utc.toTimeZone(zone)));
        break;
    case WallClockReading::Kind::Skipped:
        result.note = QStringLiteral("EXIF neudává pásmo a čas fotoaparátu %1 v pásmu %2 neexistuje: hodiny ho "
                                     "přeskočily při posunu vpřed. Je brán jako čas před posunem (%3), tedy %4; "
                                     "ukazoval-li fotoaparát jiný čas, zadejte ho.")
                          .arg(observationTimeText(wall), zoneId, utcOffsetText(reading.utc.secsTo(wall)),
                               universalTimeText(utcInstantOf(reading.utc)));
        break;
    case WallClockReading::Kind::Repeated:
        result.note = QStringLiteral("EXIF neudává pásmo a čas fotoaparátu %1 nastal v pásmu %2 dvakrát (hodiny se "
                                     "posunuly zpět): %3 = %4 a %5 = %6. Použit je první; byl-li to druhý, "
                                     "zadejte čas.")
                          .arg(observationTimeText(wall), zoneId, zoneClockText(reading.utc.toTimeZone(zone)),
                               universalTimeText(utcInstantOf(reading.utc)),
                               zoneClockText(reading.secondUtc.toTimeZone(zone)),
                               universalTimeText(utcInstantOf(reading.secondUtc)));
        break;
    }
}

PictureTime exifPictureTime(const image::CameraTime& camera, const QTimeZone& cameraZone)
{
    PictureTime result;
    result.source = image::TimeSource::Exif;
    const QDate date(camera.year, camera.month, camera.day);
    // A 60th second, which cameras do not write, is read as the next
    // minute's start.
    const QTime time(camera.hour, camera.minute, std::min(camera.second, 59));
    // QDate and QTime reject fields such as month 13 or hour 24; the result then has no instant,
    // only the note.
    if (!date.isValid() || !time.isValid()) {
        result.note = QStringLiteral("čas v EXIF není platné datum");
        return result;
    }
    // Example: 2015:06:30 23:59:60 is read as 23:59:59, plus one second, which gives 00:00:00 on 1
    // July.
    const int extra = camera.second > 59 ? 1 : 0;
    // Without an offset, the camera's clock is read as local time in cameraZone, and cameraLocal
    // is set.
    if (!camera.offsetMinutes) {
        readCameraClock(date, time, cameraZone, extra, result);
        return result;
    }
    const int offset = *camera.offsetMinutes;
    // Offsets outside −720 to +840 minutes are refused: the result gets a note and no instant.
    if (offset < westernmostOffsetMinutes || offset > easternmostOffsetMinutes) {
        result.note = QStringLiteral("EXIF udává posun hodin fotoaparátu od UTC %1, jaký žádné časové pásmo nemá "
                                     "(pásma mají od UTC\u221212:00 do UTC+14:00); čas nelze převést na UT, "
                                     "zadejte ho.")
                          .arg(utcOffsetText(offset * 60));
        return result;
    }
    // A fixed-offset zone gives the instant directly: 10:00 with +120 minutes is 08:00 UTC.
    result.utc = utcInstantOf(QDateTime(date, time, QTimeZone(offset * 60)).addSecs(extra));
    return result;
}

// The decimals that show a typed time's second: the time entry keeps it to
// the millisecond, so up to three, without trailing zeros (27.9: 1).
int typedSecondDecimals(double second)
{
    // Keeps the whole milliseconds of the fraction and drops trailing zeros: 27.9 gives 900, then
    // 90, then 9, so decimals go 3, 2, 1. A whole second gives 0.
    int milliseconds = static_cast<int>(std::llround(second * 1000.0)) % 1000;
    int decimals = 3;
    for (; decimals > 0 && milliseconds % 10 == 0; --decimals)
        milliseconds /= 10;
    return decimals;
}

} // namespace

PictureTime pictureTime(const OpenedPicture& picture, const std::optional<ephemeris::UtcInstant>& given,
                        const QTimeZone& cameraZone)
{
    // A typed time wins over anything the picture holds, and it gets no note.
    if (given) {
        PictureTime result;
        result.utc = given;
        result.secondDecimals = typedSecondDecimals(given->second);
        result.source = image::TimeSource::Given;
        return result;
    }
    if (picture.fits) {
        const image::FitsTime fits = image::fitsTime(*picture.fits);
        PictureTime result;
        result.source = image::TimeSource::Fits;
        result.utc = fits.utc;
        result.secondDecimals = fits.secondDecimals;
        // Without DATE-OBS, the note says so in place of fitsTime's note.
        result.note = picture.fits->dateObs ? QString::fromStdString(fits.note)
                                            : QStringLiteral("hlavička FITS neudává DATE-OBS");
        // The FITS result is kept when it has an instant or when there is no EXIF time to fall
        // back on. Otherwise the EXIF result replaces it, note included.
        if (fits.utc || !picture.cameraTime)
            return result;
    }
    if (picture.cameraTime)
        return exifPictureTime(*picture.cameraTime, cameraZone);
    // With no typed, FITS or EXIF time, the result has no instant, source EXIF, and a note saying
    // the picture gives no time.
    PictureTime none;
    none.source = image::TimeSource::Exif;
    none.note = QStringLiteral("snímek neudává čas pořízení");
    return none;
}

QString universalTimeText(const ephemeris::UtcInstant& utc, int secondDecimals)
{
    QString second = czechFixed(utc.second, secondDecimals);
    // A one-digit whole second (a single character, or a comma in second place) is padded: "5"
    // becomes "05" and "5,25" becomes "05,25". Minutes are padded by arg; hours and the date are
    // not.
    if (second.size() == 1 || second.at(1) == u',')
        second.prepend(u'0');
    return QStringLiteral("%1. %2. %3 %4:%5:%6 UT")
        .arg(utc.day)
        .arg(utc.month)
        .arg(utc.year)
        .arg(utc.hour)
        .arg(utc.minute, 2, 10, QLatin1Char('0'))
        .arg(second);
}

QString timeSourceText(image::TimeSource source)
{
    switch (source) {
    case image::TimeSource::Given:
        return QStringLiteral("zadaný");
    case image::TimeSource::Fits:
        return QStringLiteral("hlavička FITS");
    case image::TimeSource::Exif:
        return QStringLiteral("EXIF");
    }
    // Reached only for a value outside the three named sources; it returns an empty string.
    return {};
}
