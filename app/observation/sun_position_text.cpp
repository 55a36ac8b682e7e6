#include "observation/sun_position_text.h"

namespace {

// A number with a fixed count of decimals, a decimal comma, and a true minus
// sign; "-0,00" loses its sign.
QString czechDecimal(double value, int decimals)
{
    QString text = QString::number(value, 'f', decimals);
    if (text.startsWith(u'-')) {
        text.remove(0, 1);
        if (text != QString::number(0.0, 'f', decimals))
            text.prepend(QChar(0x2212));
    }
    return text.replace(u'.', u',');
}

} // namespace

QString signedDegreesText(double degrees)
{
    QString text = czechDecimal(degrees, 2);
    if (degrees > 0.0 && text != u"0,00")
        text.prepend(u'+');
    return text + u'°';
}

QString longitudeText(double degrees)
{
    const QString text = czechDecimal(degrees, 2);
    return (text == u"360,00" ? QStringLiteral("0,00") : text) + u'°';
}

QString rotationText(double rotation) { return czechDecimal(rotation, 3); }
