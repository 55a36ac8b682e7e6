#pragma once

// The observations that logbook-kill-writer writes and the killed-write test
// expects, one for each generation: a picture's measurement of one to four
// groups, every field made from the generation's number, so that what is
// found in the log after a kill can be told whole or not.

#include "location_text.h"
#include "observation.h"

#include <cstdio>
#include <string>

namespace kill_generations {

inline std::string sha(int generation)
{
    char text[65];
    std::snprintf(text, sizeof text, "%064x", generation);
    return text;
}

inline logbook::Observation observation(int generation)
{
    logbook::Observation o;
    const int minutes = generation * 7;
    o.utc = {2020, 1, 1 + minutes / 1440, minutes / 60 % 24, minutes % 60, 0.0};
    o.observer = "KILL";
    o.instrument = "generace " + std::to_string(generation);
    o.source = logbook::Source::picture;
    o.pictureSha256 = sha(generation);
    for (int i = 1; i <= 1 + generation % 4; ++i) {
        logbook::GroupDay g;
        g.number = i;
        g.latDeg = (i % 2 ? 1 : -1) * (5.0 + i + generation % 20);
        g.cmdDeg = i * 11.0 - 30.0;
        g.carringtonDeg = 100.0 + i;
        g.location = measure::locationText(g.latDeg, g.cmdDeg);
        g.spots = 1 + (generation + i) % 5;
        (g.latDeg >= 0 ? o.counts.gNorth : o.counts.gSouth) += 1;
        (g.latDeg >= 0 ? o.counts.fNorth : o.counts.fSouth) += g.spots;
        o.groups.push_back(g);
    }
    return o;
}

// Every third generation also writes the picture of the one before again,
// with this note: an update in place.
inline std::string updateNote(int generation) { return "znovu v generaci " + std::to_string(generation); }

} // namespace kill_generations
