#pragma once

// The record of a measurement, as its file keeps it, and the window's state:
// what a record is made of when the window saves, and what it brings back
// into the window when it is read.

#include "image/sun_picture.h"
#include "measurement_file.h"

#include <QString>

#include <optional>
#include <string>

// The record of `measurement` on the picture named `pictureName` whose
// checksum is `pictureSha256`, with the time, disk and orientation its
// positions are read with (`facts`, `choices`); nothing, with the reason in
// `why` (Czech, lower case), when the picture has no time or disk yet.
std::optional<measure::MeasurementRecord> recordFor(const QString& pictureName, const std::string& pictureSha256,
                                                    const SunPictureFacts& facts, const PictureChoices& choices,
                                                    const measure::Measurement& measurement, QString& why);

// What a record brings back into the choices of a window on its picture:
// the orientation (of a picture whose FITS header does not give it, so
// when `orientationFromHeader` is false), the limb points of a disk fitted
// to them, and a time the user typed, exactly as written (a leap second
// stays at the end of its day).
void restoreInto(PictureChoices& choices, const measure::MeasurementRecord& record, bool orientationFromHeader);
