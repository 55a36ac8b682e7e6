#pragma once

// The time zones every window offers for a time on a zone's clocks, in one
// list with one set of words: "UT (světový čas)", "Místní čas
// (Europe/Prague)" for the desktop's zone, then the places of the zone
// database by name ("America/New_York"). Each choice has a key, which the
// windows pass between them and remember: universalTimeKey, desktopZoneKey,
// or a place's IANA id.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>

class QComboBox;

// Universal Time: "UT".
inline const QByteArray universalTimeKey = QByteArrayLiteral("UT");
// Whichever zone the desktop is in, now and at the next run: empty.
inline const QByteArray desktopZoneKey;

struct ZoneChoice {
    QString label; // as the list shows it
    QByteArray key;
};

// The list: UT, the desktop's zone, then every place of the zone database
// but the desktop's, sorted by id. The fixed offsets and old names of the
// database ("Etc/GMT+1", "CET", "EST5EDT") are left out: the places cover
// them.
QList<ZoneChoice> zoneChoices();

// Adds the list to a combo box, each choice's key as its item's data.
void addZoneChoices(QComboBox& box);

// The zone of a key: UTC for universalTimeKey, the desktop's zone for
// desktopZoneKey, the database's zone of that id otherwise (invalid for an
// id it does not know).
QTimeZone zoneOfKey(const QByteArray& key);

// The key under which the list offers the zone of a valid date and time:
// universalTimeKey for UTC (as Qt::UTC or a zone named UTC), desktopZoneKey
// for the desktop's local time (Qt::LocalTime), the zone's id otherwise.
QByteArray zoneKeyOf(const QDateTime& dateTime);
