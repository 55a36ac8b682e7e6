/*
 * Small helpers over observations: the seeing test, day and minute arithmetic on UTC instants,
 * whole-observation equality and the names of sources.
 */
#include "observation.h"

namespace logbook {

bool goodSeeing(const Seeing& seeing)
{
    // A missing part never makes the seeing bad; a Kiepenheuer part counts as good at 1 or 2.
    const auto good = [](const std::optional<int>& part) { return !part || *part <= 2; };
    return good(seeing.calm) && good(seeing.sharp) && (!seeing.aavso || *seeing.aavso == 'E' || *seeing.aavso == 'G');
}

long dayOf(const ephemeris::UtcInstant& utc) { return daysFromCivil({utc.year, utc.month, utc.day}); }

CivilDate dateOf(const ephemeris::UtcInstant& utc) { return {utc.year, utc.month, utc.day}; }

bool sameInstant(const ephemeris::UtcInstant& a, const ephemeris::UtcInstant& b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
           a.second == b.second;
}

bool operator==(const Observation& a, const Observation& b)
{
    return a.id == b.id && sameInstant(a.utc, b.utc) && a.observer == b.observer && a.instrument == b.instrument &&
           a.seeing == b.seeing && a.counts == b.counts && a.notes == b.notes && a.source == b.source &&
           a.pictureSha256 == b.pictureSha256 && a.groups == b.groups;
}

long dayOfMinute(std::int64_t minute)
{
    // Division rounded toward minus infinity, so minutes before 1970 fall on the earlier day: -1
    // gives (-1 - 1439) / 1440 = -1, and -1441 gives -2880 / 1440 = -2.
    return static_cast<long>(minute >= 0 ? minute / 1440 : (minute - 1439) / 1440);
}

std::int64_t minuteOf(const ephemeris::UtcInstant& utc)
{
    return static_cast<std::int64_t>(dayOf(utc)) * 1440 + utc.hour * 60 + utc.minute;
}

std::string sourceName(Source source) { return source == Source::picture ? "picture" : "typed"; }

std::optional<Source> sourceNamed(const std::string& name)
{
    // The match is case-sensitive: "Typed" or "PICTURE" gives nothing.
    if (name == "typed")
        return Source::typed;
    if (name == "picture")
        return Source::picture;
    return std::nullopt;
}

} // namespace logbook
