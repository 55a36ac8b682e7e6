#include "sheets/local_instant.h"

#include <algorithm>
#include <vector>

namespace {

constexpr qint64 secondsPerDay = 86400;

int offsetAt(const QTimeZone& zone, qint64 utcSeconds)
{
    return zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(utcSeconds, QTimeZone::utc()));
}

} // namespace

LocalInstant localInstant(QDate date, QTime time, const QTimeZone& zone)
{
    // The clock reading counted as if it were UTC; the instant is that less
    // the offset in force at the instant.
    const qint64 reading = QDateTime(date, time, QTimeZone::utc()).toSecsSinceEpoch();
    // A change of offset near the time lies between the offsets in force a
    // day before and a day after.
    const int before = offsetAt(zone, reading - secondsPerDay);
    const int after = offsetAt(zone, reading + secondsPerDay);
    std::vector<qint64> instants;
    for (const int offset : {before, after}) {
        const qint64 instant = reading - offset;
        if (offsetAt(zone, instant) == offset && (instants.empty() || instants.front() != instant))
            instants.push_back(instant);
    }
    const auto inZone = [&](qint64 instant) { return QDateTime::fromSecsSinceEpoch(instant, zone); };
    if (instants.empty())
        return {inZone(reading - before), ClockTimeFit::Skipped};
    if (instants.size() == 2)
        return {inZone(std::min(instants[0], instants[1])), ClockTimeFit::Repeated};
    return {inZone(instants.front()), ClockTimeFit::Exact};
}
