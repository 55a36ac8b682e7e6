/*
 * Converts a QDateTime into the ephemeris's UTC calendar fields, reads a date and time typed on a
 * zone's clocks into one or two UTC instants, and writes instants, zone abbreviations and offsets
 * in the program's Czech form. readWallClock holds the only real logic: it gathers the offsets in
 * force around the typed time and keeps those that agree with the instant they give. The text
 * functions build on one another: zoneText and zoneClockText use zoneAbbreviation, and
 * universalTimeText reuses observationTimeText on the UTC instant.
 */
#include "observation/observation_time.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

ephemeris::UtcInstant utcInstantOf(const QDateTime& dateTime)
{
    const QDateTime utc = dateTime.toUTC();
    const QDate date = utc.date();
    const QTime time = utc.time();
    // Milliseconds become a fraction of the seconds field: 27 s 900 ms gives 27.9.
    return {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second() + time.msec() / 1000.0};
}

WallClockReading readWallClock(QDate date, QTime time, const QTimeZone& zone)
{
    // The clock's fields, as if they were UTC, less an offset give the
    // instant at which the zone's clocks would show them with that offset.
    const QDateTime wall(date, time, Qt::UTC);
    // The offsets a day before, at and a day after the wall time cover one change of the zone's
    // clocks near it; duplicates are dropped so that each offset is tried once.
    const int before = zone.offsetFromUtc(wall.addDays(-1));
    std::vector<int> offsets{before};
    for (const int days : {0, 1}) {
        const int offset = zone.offsetFromUtc(wall.addDays(days));
        if (std::find(offsets.begin(), offsets.end(), offset) == offsets.end())
            offsets.push_back(offset);
    }
    // An offset reads the time truly when it is the one in force at the
    // instant it gives.
    std::vector<QDateTime> readings;
    for (const int offset : offsets) {
        // Example: Prague at 2:30 on the day summer time starts has offsets 3600 and 7200; 2:30
        // less 1 h is 1:30 UT, when 7200 is already in force, and 2:30 less 2 h is 0:30 UT, when
        // 3600 still is, so neither agrees and the time is Skipped.
        const QDateTime utc = wall.addSecs(-offset);
        if (zone.offsetFromUtc(utc) == offset)
            readings.push_back(utc);
    }
    // Sorted so that for a repeated time the earlier instant comes first.
    std::sort(readings.begin(), readings.end());
    if (readings.empty())
        return {WallClockReading::Kind::Skipped, wall.addSecs(-before), {}};
    if (readings.size() > 1)
        return {WallClockReading::Kind::Repeated, readings.front(), readings.back()};
    return {WallClockReading::Kind::Exact, readings.front(), {}};
}

QString zoneAbbreviation(const QDateTime& local)
{
    const QString abbreviation = local.timeZoneAbbreviation();
    if (abbreviation == u"CET")
        return QStringLiteral("SEČ");
    if (abbreviation == u"CEST")
        return QStringLiteral("SELČ");
    return abbreviation;
}

QString utcOffsetText(int offsetSeconds)
{
    // Division truncates toward zero, so the sign stays with the minutes and hours and minutes
    // come from their absolute value: −19800 s gives −330 min, written UTC−05:30.
    const int minutes = offsetSeconds / 60;
    return QStringLiteral("UTC%1%2:%3")
        .arg(minutes < 0 ? QStringLiteral("\u2212") : QStringLiteral("+"))
        .arg(std::abs(minutes) / 60, 2, 10, QLatin1Char('0'))
        .arg(std::abs(minutes) % 60, 2, 10, QLatin1Char('0'));
}

QString zoneText(const QDateTime& local)
{
    return zoneAbbreviation(local) + QStringLiteral(", ") + utcOffsetText(local.offsetFromUtc());
}

QString zoneClockText(const QDateTime& local) { return observationTimeText(local) + u' ' + zoneAbbreviation(local); }

QString observationTimeText(const QDateTime& dateTime)
{
    QString text = dateTime.toString(QLatin1String(observationTimeFormat));
    const QTime time = dateTime.time();
    if (time.second() == 0 && time.msec() == 0)
        return text;
    text += QStringLiteral(":%1").arg(time.second(), 2, 10, QLatin1Char('0'));
    if (const int msec = time.msec(); msec != 0) {
        // The milliseconds without their trailing zeros: ",9", ",25", ",125".
        QString fraction = QStringLiteral("%1").arg(msec, 3, 10, QLatin1Char('0'));
        while (fraction.endsWith(u'0'))
            fraction.chop(1);
        text += u',' + fraction;
    }
    return text;
}

QString universalTimeText(const QDateTime& dateTime)
{
    return observationTimeText(dateTime.toUTC()) + QStringLiteral(" UT");
}
