#include "measure/spot_texts.h"

#include "location_text.h"

QString positionSummary(const measure::SpotPosition& position)
{
    return QStringLiteral("%1 · šířka %2° · CMD %3° · Carr. %4° · r/R %5 · PA %6°")
        .arg(QString::fromStdString(measure::locationText(position.latDeg, position.cmdDeg)),
             czechSigned(position.latDeg, shownAngleDecimals), czechSigned(position.cmdDeg, shownAngleDecimals),
             czechAngle360(position.carringtonDeg, shownAngleDecimals), czechFixed(position.radii, shownRadiiDecimals),
             czechAngle360(position.positionAngleDeg, shownPositionAngleDecimals));
}
