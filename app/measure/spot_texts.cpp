#include "measure/spot_texts.h"

#include "fixed_text.h"
#include "location_text.h"

namespace {

QString czech(const std::string& pointText)
{
    QString text = QString::fromStdString(pointText);
    if (text.startsWith(u'-'))
        text.replace(0, 1, QChar(0x2212));
    return text.replace(u'.', u',');
}

} // namespace

QString czechFixed(double value, int decimals) { return czech(measure::fixedText(value, decimals)); }

QString czechAngle360(double value, int decimals) { return czech(measure::fixedAngle360(value, decimals)); }

QString czechSigned(double value, int decimals)
{
    const QString text = czechFixed(value, decimals);
    if (text.startsWith(QChar(0x2212)) || text.count(u'0') + text.count(u',') == text.size())
        return text;
    return u'+' + text;
}

QString positionSummary(const measure::SpotPosition& position)
{
    return QStringLiteral("%1 · šířka %2° · CMD %3° · Carr. %4° · r/R %5 · PA %6°")
        .arg(QString::fromStdString(measure::locationText(position.latDeg, position.cmdDeg)),
             czechSigned(position.latDeg, shownAngleDecimals), czechSigned(position.cmdDeg, shownAngleDecimals),
             czechAngle360(position.carringtonDeg, shownAngleDecimals), czechFixed(position.radii, shownRadiiDecimals),
             czechAngle360(position.positionAngleDeg, shownPositionAngleDecimals));
}
