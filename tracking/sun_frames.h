#pragma once

// The Sun's frame at the instants of a day's groups and of the groups they
// are compared with: each instant's computed once, since a picture's groups
// share its instant and the Earth's ephemeris is the costly part.

#include "sun_orientation.h"

#include <map>
#include <tuple>

namespace tracking {

class SunFrames {
public:
    // The days from J2000.0 TT to the instant (ephemeris::daysFromJ2000),
    // without the Earth's ephemeris. Throws ephemeris::EphemerisError for
    // an instant that ERFA refuses.
    double ttDays(const ephemeris::UtcInstant& instant);

    // The Sun's frame at the instant; throws as ttDays does.
    const ephemeris::SunFrame& frame(const ephemeris::UtcInstant& instant);

private:
    using Key = std::tuple<int, int, int, int, int, double>;
    struct Entry {
        double ttDays = 0.0;
        bool hasFrame = false;
        ephemeris::SunFrame frame;
    };
    Entry& entry(const ephemeris::UtcInstant& instant);

    std::map<Key, Entry> entries_;
};

} // namespace tracking
