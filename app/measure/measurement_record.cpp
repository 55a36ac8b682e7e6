/*
 * Builds the record a measurement file keeps from the picture's facts and the window's choices.
 * Reading a record puts the choices the user made back into a window: orientation, limb points and
 * a typed time.
 */
#include "measure/measurement_record.h"

#include <cmath>

std::optional<measure::MeasurementRecord> recordFor(const QString& pictureName, const std::string& pictureSha256,
                                                    const SunPictureFacts& facts, const PictureChoices& choices,
                                                    const measure::Measurement& measurement, QString& why)
{
    // The record needs both a UTC time and a disk. Without either, why is set and no record is
    // made.
    if (!facts.time.utc || !facts.disk) {
        why = QStringLiteral("snímek zatím nemá čas nebo disk");
        return std::nullopt;
    }
    measure::MeasurementRecord r;
    r.pictureName = pictureName.toStdString();
    r.pictureSha256 = pictureSha256;
    r.time = *facts.time.utc;
    r.timeSource = facts.time.source;
    r.disk = facts.disk->disk;
    r.diskSource = facts.disk->source;
    // Limb points are stored only for a disk fitted to them; restoreInto reads them back under the
    // same condition.
    if (r.diskSource == image::DiskSource::LimbPoints)
        r.limbPoints = choices.limbPoints;
    r.ellipse = facts.disk->ellipse;
    // A FITS picture's orientation is its header's; a photo's the user's.
    if (facts.frame && facts.inPicture) {
        // std::remainder brings the header's angle into -180..180: 370 gives 10, and 270 gives
        // -90.
        r.northDeg = std::remainder(facts.inPicture->view.northDeg, 360.0);
        r.mirrored = facts.inPicture->view.mirrored;
    } else {
        r.northDeg = choices.sky.northDeg;
        r.mirrored = choices.sky.mirrored;
    }
    r.measurement = measurement;
    return r;
}

void restoreInto(PictureChoices& choices, const measure::MeasurementRecord& record, bool orientationFromHeader)
{
    if (!orientationFromHeader) {
        choices.sky.northDeg = record.northDeg;
        choices.sky.mirrored = record.mirrored;
    }
    if (record.diskSource == image::DiskSource::LimbPoints)
        choices.limbPoints = record.limbPoints;
    // Only a time of source Given goes back; times from other sources leave givenTime as it was.
    if (record.timeSource == image::TimeSource::Given)
        choices.givenTime = record.time;
}
