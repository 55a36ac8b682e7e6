#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

// A clock time on a given day in a time zone, as an instant. Where the
// zone's clocks are moved on that day, the time may not exist or may come
// twice; the instant chosen then is sound and says so, rather than being
// whatever a library makes of it.

// How the clock time relates to the instant chosen for it.
enum class ClockTimeFit {
    Exact,    // the time exists once that day
    Skipped,  // the clocks jumped over it: the instant is as long after the
              // jump as the time is after its start, read on the clock of
              // before the jump (2:30 on a spring-forward day is 3:30)
    Repeated, // the time comes twice: the first of the two, on the clock of
              // before the change
};

struct LocalInstant {
    QDateTime local; // the instant, in the zone (valid)
    ClockTimeFit fit = ClockTimeFit::Exact;
};

// The instant of `time` (whole minutes) on `date` in `zone`. The date and the
// zone must be valid. Assumes that the zone changes its offset at most once
// within a day either side of the time, as every zone in the IANA database
// does.
LocalInstant localInstant(QDate date, QTime time, const QTimeZone& zone);
