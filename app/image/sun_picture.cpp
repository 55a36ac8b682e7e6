/*
 * Gathers what the window shows about a Sun picture: its time, its FITS frame, its disk, the Sun's
 * orientation at that instant and where the Sun lies in the picture. sunPictureFacts picks the
 * disk by priority and stops early when there is no time or the ephemeris fails. It turns a
 * Carrington mismatch from the header into a Czech note. The last two functions move instants
 * between ephemeris::UtcInstant and QDateTime in UTC.
 */
#include "image/sun_picture.h"

#include <algorithm>
#include <cmath>

#include "command/czech_number.h"

namespace {

// Degrees with the four decimals of the panel's B0 and L0.
QString degreesText(double value) { return czechFixed(value, 4) + QStringLiteral("°"); }

} // namespace

QString observerNoteText(const image::CarringtonMismatch& mismatch)
{
    const QString position = QString::fromLatin1(mismatch.positionKeywords);
    QStringList parts;
    // Only the coordinates the header gave are listed; when both are given, the two parts are
    // joined by a semicolon.
    if (mismatch.headerLonDeg)
        parts << QStringLiteral("Carringtonovu délku pozorovatele CRLN_OBS %1, z jeho polohy vychází %2")
                     .arg(degreesText(*mismatch.headerLonDeg), degreesText(mismatch.derivedLonDeg));
    if (mismatch.headerLatDeg)
        parts << QStringLiteral("Carringtonovu šířku pozorovatele CRLT_OBS %1, z jeho polohy vychází %2")
                     .arg(degreesText(*mismatch.headerLatDeg), degreesText(mismatch.derivedLatDeg));
    return QStringLiteral("Hlavička FITS udává %1; platí hodnoty vypočtené z polohy pozorovatele (%2).")
        .arg(parts.join(QStringLiteral("; ")), position);
}

std::optional<image::FitsFrame> frameOf(const OpenedPicture& picture)
{
    return picture.fits ? image::fitsFrame(*picture.fits) : std::nullopt;
}

SunPictureFacts sunPictureFacts(const OpenedPicture& picture, const std::optional<image::PictureDisk>& automatic,
                                const PictureChoices& choices)
{
    SunPictureFacts facts;
    facts.time = pictureTime(picture, choices.givenTime, choices.cameraZone);
    facts.frame = frameOf(picture);
    facts.limbPoints = choices.limbPoints.size();
    // The camera zone matters when the EXIF reading used it. It also matters when no time was
    // typed and the EXIF time has no offset, even though the FITS header supplied the instant.
    facts.cameraZoneApplies = facts.time.cameraLocal || (!choices.givenTime && picture.cameraTime &&
                                                         !picture.cameraTime->offsetMinutes);
    // A typed disk wins. Next comes a fit through the limb points, when diskThroughLimbPoints
    // gives one. Last comes the automatic disk, which may be empty.
    if (choices.givenDisk)
        facts.disk = image::PictureDisk{*choices.givenDisk, image::DiskSource::Given, std::nullopt};
    else if (auto fitted = image::diskThroughLimbPoints(choices.limbPoints, picture.raster))
        facts.disk = fitted;
    else
        facts.disk = automatic;
    // Without an instant there is no orientation, so sun, inPicture and problem stay empty.
    if (!facts.time.utc)
        return facts;
    // An ephemeris failure is returned as the facts' problem instead of being thrown; inPicture
    // then stays empty.
    try {
        facts.sun = ephemeris::sunOrientation(*facts.time.utc);
    } catch (const ephemeris::EphemerisError& e) {
        facts.problem = QStringLiteral("pro čas snímku nelze spočítat polohu Slunce (%1)").arg(QString::fromUtf8(e.what()));
        return facts;
    }
    // The position in the picture needs a disk, and correctionOf is taken from whichever disk was
    // chosen.
    if (facts.disk)
        facts.inPicture =
            image::sunInPicture(facts.disk->disk, facts.frame, choices.sky, *facts.time.utc, *facts.sun,
                                image::correctionOf(*facts.disk));
    if (facts.inPicture && facts.inPicture->mismatch)
        facts.observerNote = observerNoteText(*facts.inPicture->mismatch);
    return facts;
}

ephemeris::UtcInstant instantOfDateTime(const QDateTime& utc)
{
    const QDateTime u = utc.toUTC();
    // Milliseconds become the fraction of the second: 9:30:27.900 gives second 27.9.
    return {u.date().year(),   u.date().month(),  u.date().day(),
            u.time().hour(),   u.time().minute(), u.time().second() + u.time().msec() / 1000.0};
}

QDateTime dateTimeOfInstant(const ephemeris::UtcInstant& t)
{
    // A second of 59.999 or more, a leap second's 60.5 included, is held within the minute as 59 s
    // 999 ms.
    const double second = std::min(t.second, 59.999);
    const int whole = static_cast<int>(std::floor(second));
    // The cap at 999 keeps a fraction that rounds up to 1000 ms from making an invalid QTime:
    // 12.9996 s gives 12 s 999 ms.
    const int milliseconds = std::min(999, static_cast<int>(std::lround((second - whole) * 1000.0)));
    return {QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, whole, milliseconds), Qt::UTC};
}
