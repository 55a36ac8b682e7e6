/*
 * Builds the Czech lines the measuring section shows for a spot's position and for the point under
 * the mouse, with the shown decimals for angles, radii and position angle.
 */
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

QString pointerText(const std::optional<measure::SunInPicture>& sun, const image::PicturePoint& point,
                    const std::optional<measure::SpotPosition>& position, std::optional<int> nearestGroup)
{
    // Order of checks: no Sun gives a reason, no position gives the distance off the disk, then
    // the position, with the nearest group on a second line when given.
    if (!sun)
        return QStringLiteral("Bez času snímku a disku nelze polohy určit.");
    if (!position)
        return QStringLiteral("Pod myší: mimo disk (r/R %1)")
            .arg(czechFixed(image::radiiFromCentre(sun->view, point), shownRadiiDecimals));
    if (nearestGroup)
        return QStringLiteral("Pod myší: %1\nnejbližší skupina %2").arg(positionSummary(*position)).arg(*nearestGroup);
    return QStringLiteral("Pod myší: %1").arg(positionSummary(*position));
}
