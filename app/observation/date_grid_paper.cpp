#include "observation/date_grid_paper.h"

#include "command/command_error.h"
#include "command/diameter_refusal.h"
#include "drawing_state.h"

namespace {

// The labels' size that drawOnPaper starts a drawing with.
constexpr int paperLabelPoints = 8;

std::int32_t checkedRadius(std::int32_t diameterMm, std::int32_t resolution)
{
    if (diameterMm < smallestDateGridDiameterMm)
        throw CommandError(QStringLiteral("Průměr musí být aspoň %1 mm").arg(smallestDateGridDiameterMm));
    const std::int64_t radius = grid::printScaleRadius(diameterMm, resolution);
    if (!grid::dateGridFitsPixelRange(radius, resolution, paperLabelPoints))
        throw diameterOutOfRange(diameterMm);
    return static_cast<std::int32_t>(radius);
}

} // namespace

void checkDateGridDiameter(std::int32_t diameterMm, std::int32_t resolution) { checkedRadius(diameterMm, resolution); }

PaperDrawing dateGridOnPaper(const DateGridSubject& subject, std::int32_t diameterMm, std::int32_t resolution)
{
    const grid::DateGridOptions options{subject.sun,   subject.instantText, checkedRadius(diameterMm, resolution),
                                        resolution,    subject.lineFactor,  diameterMm,
                                        subject.mirror};
    return {diameterMm, [options](grid::Canvas& canvas) { grid::drawDateGrid(canvas, options); }};
}
