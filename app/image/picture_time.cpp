#include "image/picture_time.h"

#include "command/czech_number.h"
#include "fits_time.h"
#include "observation/observation_time.h"

#include <QDateTime>

#include <cmath>

namespace {

ephemeris::UtcInstant instantOf(const QDateTime& utc)
{
    const QDate d = utc.date();
    const QTime t = utc.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), static_cast<double>(t.second())};
}

PictureTime exifPictureTime(const image::CameraTime& camera, const QTimeZone& cameraZone)
{
    PictureTime result;
    result.source = image::TimeSource::Exif;
    const QDate date(camera.year, camera.month, camera.day);
    // A 60th second, which cameras do not write, is read as the next
    // minute's start.
    const QTime time(camera.hour, camera.minute, std::min(camera.second, 59));
    if (!date.isValid() || !time.isValid()) {
        result.note = QStringLiteral("čas v EXIF není platné datum");
        return result;
    }
    const int extra = camera.second > 59 ? 1 : 0;
    if (camera.offsetMinutes) {
        const QDateTime taken(date, time, QTimeZone(*camera.offsetMinutes * 60));
        result.utc = instantOf(taken.addSecs(extra).toUTC());
        return result;
    }
    const QDateTime taken(date, time, cameraZone);
    result.cameraLocal = true;
    result.zone = cameraZone;
    result.utc = instantOf(taken.addSecs(extra).toUTC());
    const int offset = taken.offsetFromUtc() / 60;
    result.note = QStringLiteral("EXIF neudává pásmo: čas fotoaparátu je brán jako místní čas pásma %1 (%2, UTC%3%4:%5)")
                      .arg(QString::fromUtf8(cameraZone.id()), zoneAbbreviation(taken),
                           offset < 0 ? QStringLiteral("\u2212") : QStringLiteral("+"))
                      .arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0'))
                      .arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0'));
    return result;
}

} // namespace

PictureTime pictureTime(const OpenedPicture& picture, const std::optional<ephemeris::UtcInstant>& given,
                        const QTimeZone& cameraZone)
{
    if (given) {
        PictureTime result;
        result.utc = given;
        result.source = image::TimeSource::Given;
        return result;
    }
    if (picture.fits) {
        const image::FitsTime fits = image::fitsTime(*picture.fits);
        PictureTime result;
        result.source = image::TimeSource::Fits;
        result.utc = fits.utc;
        result.secondDecimals = fits.secondDecimals;
        result.note = picture.fits->dateObs ? QString::fromStdString(fits.note)
                                            : QStringLiteral("hlavička FITS neudává DATE-OBS");
        if (fits.utc || !picture.cameraTime)
            return result;
    }
    if (picture.cameraTime)
        return exifPictureTime(*picture.cameraTime, cameraZone);
    PictureTime none;
    none.source = image::TimeSource::Exif;
    none.note = QStringLiteral("snímek neudává čas pořízení");
    return none;
}

QString universalTimeText(const ephemeris::UtcInstant& utc, int secondDecimals)
{
    QString second = czechFixed(utc.second, secondDecimals);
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
    return {};
}
