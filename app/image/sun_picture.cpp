#include "image/sun_picture.h"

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
    if (choices.givenDisk)
        facts.disk = image::PictureDisk{*choices.givenDisk, image::DiskSource::Given, std::nullopt};
    else if (auto fitted = image::diskThroughLimbPoints(choices.limbPoints, picture.raster))
        facts.disk = fitted;
    else
        facts.disk = automatic;
    if (!facts.time.utc)
        return facts;
    try {
        facts.sun = ephemeris::sunOrientation(*facts.time.utc);
    } catch (const ephemeris::EphemerisError& e) {
        facts.problem = QStringLiteral("pro čas snímku nelze spočítat polohu Slunce (%1)").arg(QString::fromUtf8(e.what()));
        return facts;
    }
    if (facts.disk)
        facts.inPicture = image::sunInPicture(facts.disk->disk, facts.frame, choices.sky, *facts.sun,
                                              image::correctionOf(*facts.disk));
    return facts;
}
