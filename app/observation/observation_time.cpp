#include "observation/observation_time.h"

#include <cstdlib>

ephemeris::UtcInstant utcInstantOf(const QDateTime& dateTime)
{
    const QDateTime utc = dateTime.toUTC();
    const QDate date = utc.date();
    const QTime time = utc.time();
    return {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second() + time.msec() / 1000.0};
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

QString zoneText(const QDateTime& local)
{
    const int offsetMinutes = local.offsetFromUtc() / 60;
    return QStringLiteral("%1, UTC%2%3:%4")
        .arg(zoneAbbreviation(local), offsetMinutes < 0 ? QStringLiteral("\u2212") : QStringLiteral("+"))
        .arg(std::abs(offsetMinutes) / 60, 2, 10, QLatin1Char('0'))
        .arg(std::abs(offsetMinutes) % 60, 2, 10, QLatin1Char('0'));
}

QString universalTimeText(const QDateTime& dateTime)
{
    return dateTime.toUTC().toString(QLatin1String(observationTimeFormat)) + QStringLiteral(" UT");
}
