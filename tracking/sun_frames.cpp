#include "sun_frames.h"

#include "terrestrial_time.h"

#include <cmath>

namespace tracking {

SunFrames::Entry& SunFrames::entry(const ephemeris::UtcInstant& instant)
{
    // A second that is not a number would pass ERFA's range checks, and
    // would break the order of the keys.
    if (!std::isfinite(instant.second))
        throw ephemeris::EphemerisError("second is not a number");
    const Key key{instant.year, instant.month, instant.day, instant.hour, instant.minute, instant.second};
    const auto found = entries_.find(key);
    if (found != entries_.end())
        return found->second;
    Entry fresh;
    fresh.ttDays = ephemeris::daysFromJ2000(ephemeris::terrestrialTime(instant));
    return entries_.emplace(key, fresh).first->second;
}

double SunFrames::ttDays(const ephemeris::UtcInstant& instant) { return entry(instant).ttDays; }

const ephemeris::SunFrame& SunFrames::frame(const ephemeris::UtcInstant& instant)
{
    Entry& e = entry(instant);
    if (!e.hasFrame) {
        e.frame = ephemeris::sunFrame(instant);
        e.hasFrame = true;
    }
    return e.frame;
}

} // namespace tracking
