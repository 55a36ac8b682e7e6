#include "measure/measurement_record.h"

#include <cmath>

namespace {

measure::TimeSource fileTimeSource(TimeSource source)
{
    switch (source) {
    case TimeSource::Given:
        return measure::TimeSource::given;
    case TimeSource::Fits:
        return measure::TimeSource::fits;
    case TimeSource::Exif:
        return measure::TimeSource::exif;
    }
    return measure::TimeSource::given;
}

measure::DiskSource fileDiskSource(image::DiskSource source)
{
    switch (source) {
    case image::DiskSource::Given:
        return measure::DiskSource::given;
    case image::DiskSource::Fits:
        return measure::DiskSource::fits;
    case image::DiskSource::FitPhoto:
        return measure::DiskSource::fitPhoto;
    case image::DiskSource::FitDrawing:
        return measure::DiskSource::fitDrawing;
    case image::DiskSource::LimbPoints:
        return measure::DiskSource::limb;
    }
    return measure::DiskSource::given;
}

} // namespace

std::optional<measure::MeasurementRecord> recordFor(const QString& pictureName, const std::string& pictureSha256,
                                                    const SunPictureFacts& facts, const PictureChoices& choices,
                                                    const measure::Measurement& measurement, QString& why)
{
    if (!facts.time.utc || !facts.disk) {
        why = QStringLiteral("snímek zatím nemá čas nebo disk");
        return std::nullopt;
    }
    measure::MeasurementRecord r;
    r.pictureName = pictureName.toStdString();
    r.pictureSha256 = pictureSha256;
    r.time = *facts.time.utc;
    r.timeSource = fileTimeSource(facts.time.source);
    r.disk = facts.disk->disk;
    r.diskSource = fileDiskSource(facts.disk->source);
    if (r.diskSource == measure::DiskSource::limb)
        r.limbPoints = choices.limbPoints;
    // A FITS picture's orientation is its header's; a photo's the user's.
    if (facts.frame && facts.inPicture) {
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
    if (record.diskSource == measure::DiskSource::limb)
        choices.limbPoints = record.limbPoints;
    if (record.timeSource == measure::TimeSource::given)
        choices.givenTime = record.time;
}
