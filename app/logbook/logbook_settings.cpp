#include "logbook/logbook_settings.h"

#include "logbook_path.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace {

const QString observerKey = QStringLiteral("Denik/observer");
const QString instrumentKey = QStringLiteral("Denik/instrument");
const QString silsoKey = QStringLiteral("Denik/silso");

// The file is named here, as observation_settings.cpp names it, because
// QSettings reads the configuration folder once per process.
QString settingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/tarmelova-sit/tarmelova-sit.conf");
}

QString remembered(const QString& key)
{
    const QSettings settings(settingsFile(), QSettings::IniFormat);
    return settings.value(key).toString();
}

void remember(const QString& key, const QString& value)
{
    QSettings settings(settingsFile(), QSettings::IniFormat);
    settings.setValue(key, value);
    settings.sync();
}

} // namespace

QString logbookFilePath()
{
    // The program's data folder as the measurements find it (the
    // application's AppDataLocation, named tarmelova-sit), named here by
    // the program's name rather than the running executable's.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("tarmelova-sit/") + QString::fromLatin1(logbook::logbookFileName));
}

QString rememberedObserver() { return remembered(observerKey); }
void rememberObserver(const QString& code) { remember(observerKey, code); }
QString rememberedInstrument() { return remembered(instrumentKey); }
void rememberInstrument(const QString& instrument) { remember(instrumentKey, instrument); }
QString rememberedSilsoFile() { return remembered(silsoKey); }
void rememberSilsoFile(const QString& path) { remember(silsoKey, path); }
