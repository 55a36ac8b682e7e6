/*
 * Checks a date-grid disk diameter against a print resolution and wraps the grid drawing as paper
 * content. Both public functions go through dateGridRadius, so they refuse exactly the same
 * diameters, and the radius it yields is what the drawing uses.
 */
#include "observation/date_grid_paper.h"

#include "command/command_error.h"
#include "command/diameter_refusal.h"
#include "drawing_state.h"
#include "paint/fonts.h"

namespace {

// The radius in pixels of a disk of this diameter that can be drawn at the
// resolution; throws as checkDateGridDiameter does.
std::int32_t dateGridRadius(std::int32_t diameterMm, std::int32_t resolution)
{
    if (diameterMm < smallestDateGridDiameterMm)
        throw CommandError(QStringLiteral("Průměr musí být aspoň %1 mm").arg(smallestDateGridDiameterMm));
    // The radius is computed in 64 bits, so a large diameter at a high resolution is caught by the
    // range check before it is narrowed to 32 bits.
    const std::int64_t radius = grid::printScaleRadius(diameterMm, resolution);
    if (!grid::dateGridFitsPixelRange(radius, resolution, paperFontPoints))
        throw diameterOutOfRange(diameterMm);
    return static_cast<std::int32_t>(radius);
}

} // namespace

void checkDateGridDiameter(std::int32_t diameterMm, std::int32_t resolution) { dateGridRadius(diameterMm, resolution); }

PaperDrawing dateGridOnPaper(const DateGridSubject& subject, std::int32_t diameterMm, std::int32_t resolution)
{
    const grid::DateGridOptions options{subject.sun,        subject.instantText, dateGridRadius(diameterMm, resolution),
                                        resolution,         subject.lineFactor,  diameterMm,
                                        subject.mirror,     subject.lines,       subject.content};
    // The lambda holds its own copy of the options, so the paper drawing can be painted later and
    // any number of times without the subject.
    return {diameterMm, [options](grid::Canvas& canvas) { grid::drawDateGrid(canvas, options); }};
}
