/*
 * Builds the zone list that the time entries offer and maps between its keys and zones:
 * addZoneChoices stores each key as a combo item's data, zoneOfKey turns a key back into a
 * QTimeZone, and zoneKeyOf finds the key for a date time's zone.
 */
#include "observation/zone_choices.h"

#include <QComboBox>

#include <algorithm>

QList<ZoneChoice> zoneChoices()
{
    const QByteArray desktop = QTimeZone::systemTimeZoneId();
    QList<ZoneChoice> choices{
        {QStringLiteral("UT (světový čas)"), universalTimeKey},
        {QStringLiteral("Místní čas (%1)").arg(QString::fromUtf8(desktop)), desktopZoneKey},
    };
    QList<QByteArray> places;
    for (const QByteArray& id : QTimeZone::availableTimeZoneIds())
        if (id.contains('/') && !id.startsWith("Etc/") && id != desktop)
            places.append(id);
    std::sort(places.begin(), places.end());
    for (const QByteArray& id : places)
        choices.append({QString::fromUtf8(id), id});
    return choices;
}

void addZoneChoices(QComboBox& box)
{
    for (const ZoneChoice& choice : zoneChoices())
        box.addItem(choice.label, choice.key);
}

QTimeZone zoneOfKey(const QByteArray& key)
{
    if (key == universalTimeKey)
        return QTimeZone::utc();
    if (key == desktopZoneKey)
        return QTimeZone::systemTimeZone();
    return QTimeZone(key);
}

QByteArray zoneKeyOf(const QDateTime& dateTime)
{
    switch (dateTime.timeSpec()) {
    case Qt::UTC:
        return universalTimeKey;
    case Qt::LocalTime:
        return desktopZoneKey;
    case Qt::OffsetFromUTC:
    case Qt::TimeZone:
        break;
    }
    const QByteArray id = dateTime.timeZone().id();
    // A zone named UTC becomes the UT key, the entry the list has for it.
    return id == "UTC" ? universalTimeKey : id;
}
