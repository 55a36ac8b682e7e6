/*
 * Keeps the grid's style in the observation settings file and reads it back. rememberGridStyle
 * writes all five values and syncs. rememberedGridStyle starts from a default GridStyle and takes
 * each stored value only when it reads and lies in range, so a missing or damaged entry falls back
 * field by field.
 */
#include "image/grid_style.h"

#include "observation/observation_settings.h"

#include <QSettings>

namespace {

const QString spacingKey = QStringLiteral("Sit/rozestup");
const QString longitudesKey = QStringLiteral("Sit/delky");
const QString colourKey = QStringLiteral("Sit/barva");
const QString opacityKey = QStringLiteral("Sit/kryti");
const QString widthKey = QStringLiteral("Sit/sirka");

// Only the carrington word changes the longitudes on reading; any other text keeps the default.
const QString stonyhurst = QStringLiteral("od-centralniho-poledniku");
const QString carrington = QStringLiteral("carringtonovy");

// A value that is not an integer, or lies outside low to high, gives the fallback; a stored
// spacing of 120 is above 90.
int intIn(const QSettings& settings, const QString& key, int low, int high, int fallback)
{
    bool ok = false;
    const int value = settings.value(key).toInt(&ok);
    return ok && value >= low && value <= high ? value : fallback;
}

} // namespace

bool operator==(const GridStyle& a, const GridStyle& b)
{
    return a.lines.spacingDeg == b.lines.spacingDeg && a.lines.longitudes == b.lines.longitudes &&
           a.colour == b.colour && a.opacityPercent == b.opacityPercent && a.lineWidth == b.lineWidth;
}

GridStyle rememberedGridStyle()
{
    const QSettings settings(observationSettingsFile(), QSettings::IniFormat);
    GridStyle style;
    const int spacing = intIn(settings, spacingKey, 1, 90, style.lines.spacingDeg);
    // Within 1 to 90 the spacing must also be one that isLineSpacing accepts.
    if (grid::isLineSpacing(spacing))
        style.lines.spacingDeg = spacing;
    if (settings.value(longitudesKey).toString() == carrington)
        style.lines.longitudes = grid::Longitudes::Carrington;
    // An unreadable colour name leaves the default colour.
    const QColor colour(settings.value(colourKey).toString());
    if (colour.isValid())
        style.colour = colour;
    style.opacityPercent = intIn(settings, opacityKey, minGridOpacity, maxGridOpacity, style.opacityPercent);
    style.lineWidth = intIn(settings, widthKey, minGridLineWidth, maxGridLineWidth, style.lineWidth);
    return style;
}

void rememberGridStyle(const GridStyle& style)
{
    QSettings settings(observationSettingsFile(), QSettings::IniFormat);
    settings.setValue(spacingKey, style.lines.spacingDeg);
    settings.setValue(longitudesKey,
                      style.lines.longitudes == grid::Longitudes::Carrington ? carrington : stonyhurst);
    // Written as #rrggbb, without alpha; opacityPercent is stored apart.
    settings.setValue(colourKey, style.colour.name(QColor::HexRgb));
    settings.setValue(opacityKey, style.opacityPercent);
    settings.setValue(widthKey, style.lineWidth);
    settings.sync();
}
