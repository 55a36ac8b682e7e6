/*
 * Builds the two CSV exports of a measurement as lists of rows, then as text through csvText.
 * positionRows writes one row per spot in group order. Each row combines the instant, the spot's
 * point, its heliographic position when spotPosition gives one, and the picture's orientation and
 * disk. countRows writes the single row of dayCounts under its header.
 */
#include "measurement_csv.h"

#include "day_counts.h"
#include "fixed_text.h"
#include "instant_text.h"
#include "location_text.h"

#include <optional>

namespace measure {

std::vector<CsvRow> positionRows(const Measurement& measurement, const SunInPicture& sun,
                                 const ephemeris::UtcInstant& instant)
{
    // 18 header columns. Each data row has the same number: 5 for the spot, 6 for its position and
    // 7 for the picture.
    std::vector<CsvRow> rows{{"ut", "group", "spot", "x", "y", "lat", "cmd", "carr", "rr", "pa", "loc", "b0", "p",
                              "l0", "cr", "disk_cx", "disk_cy", "disk_r"}};
    // The instant is formatted once and repeated on every row.
    const std::string ut = instantText(instant);
    const image::PictureView& view = sun.view;
    // The orientation and disk columns are the same for every spot, so they are formatted once and
    // appended to each row.
    const CsvRow picture{fixedText(view.b0Deg, angleDecimals),
                         fixedText(view.pDeg, angleDecimals),
                         fixedAngle360(sun.l0Deg, angleDecimals),
                         fixedText(sun.carringtonRotation, rotationDecimals),
                         fixedText(view.disk.cx, diskDecimals),
                         fixedText(view.disk.cy, diskDecimals),
                         fixedText(view.disk.radius, diskDecimals)};
    for (const Group& group : measurement.groups())
        for (std::size_t i = 0; i < group.spots.size(); ++i) {
            const image::PicturePoint& spot = group.spots[i];
            // The spot number is its place in the group counted from 1, so the first spot is
            // written as 1.
            CsvRow row{ut, std::to_string(group.number), std::to_string(i + 1), fixedText(spot.x, pixelDecimals),
                       fixedText(spot.y, pixelDecimals)};
            // spotPosition gives nothing for a spot off the disk. The six empty fields then keep
            // the picture columns under their headers.
            if (const std::optional<SpotPosition> p = spotPosition(sun, spot))
                row.insert(row.end(), {fixedText(p->latDeg, angleDecimals), fixedText(p->cmdDeg, angleDecimals),
                                       fixedAngle360(p->carringtonDeg, angleDecimals),
                                       fixedText(p->radii, radiiDecimals),
                                       fixedAngle360(p->positionAngleDeg, positionAngleDecimals),
                                       locationText(p->latDeg, p->cmdDeg)});
            else
                row.insert(row.end(), 6, std::string());
            row.insert(row.end(), picture.begin(), picture.end());
            rows.push_back(std::move(row));
        }
    return rows;
}

std::vector<CsvRow> countRows(const Measurement& measurement, const SunInPicture& sun,
                              const ephemeris::UtcInstant& instant)
{
    // The counts come from the measurement and the picture's view; the column order follows the
    // header below.
    const DayCounts c = dayCounts(measurement, sun.view);
    return {{"ut", "g", "f", "R", "gn", "gs", "fn", "fs"},
            {instantText(instant), std::to_string(c.g), std::to_string(c.f), std::to_string(c.r),
             std::to_string(c.gNorth), std::to_string(c.gSouth), std::to_string(c.fNorth), std::to_string(c.fSouth)}};
}

std::string positionsCsv(const Measurement& measurement, const SunInPicture& sun, const ephemeris::UtcInstant& instant)
{
    return csvText(positionRows(measurement, sun, instant));
}

std::string countsCsv(const Measurement& measurement, const SunInPicture& sun, const ephemeris::UtcInstant& instant)
{
    return csvText(countRows(measurement, sun, instant));
}

} // namespace measure
