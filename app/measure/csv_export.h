#pragma once

// "Export CSV…" of the window "Snímek Slunce": the positions of the spots
// in a file the user names, the day's counts beside it.

#include "measurement.h"
#include "spot_position.h"
#include "sun_orientation.h"

#include <QString>

// The counts file beside a positions file: "NAME-polohy.csv" and
// "NAME.csv" give "NAME-pocty.csv".
QString countsPathFor(const QString& positionsPath);

// Writes measurement_csv.h's positions to `positionsPath` and counts to
// countsPathFor(positionsPath), each through the atomic save. Throws
// CommandError (Czech) when the two paths are one file or a file cannot be
// saved.
void exportMeasurementCsv(const measure::Measurement& measurement, const measure::SunInPicture& sun,
                          const ephemeris::UtcInstant& utc, const QString& positionsPath);
