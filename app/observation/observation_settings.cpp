#include "observation/observation_settings.h"

#include "observation/zone_choices.h"

#include <QSettings>
#include <QStandardPaths>

namespace {

const QString zoneKey = QStringLiteral("PolohaSlunce/zone");

} // namespace

// The file is named here, rather than by QSettings' organisation and
// application names, because QSettings reads the configuration folder once
// per process, while this reads it at each use.
QString observationSettingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/tarmelova-sit/tarmelova-sit.conf");
}

QByteArray rememberedZone()
{
    const QSettings settings(observationSettingsFile(), QSettings::IniFormat);
    return settings.value(zoneKey, desktopZoneKey).toByteArray();
}

void rememberZone(const QByteArray& zone)
{
    QSettings settings(observationSettingsFile(), QSettings::IniFormat);
    settings.setValue(zoneKey, zone);
    settings.sync();
}
