/*
 * Builds a reproducible made-up log: one observation per day from 1 January of `firstYear` up to,
 * but not including, 1 January of `firstYear + years`, every random value drawn from one generator
 * seeded with `seed`. Each day's group count follows an 11-year cycle, and each group adds to the
 * observation's hemisphere counts.
 */
#include "sample_log.h"

#include "location_text.h"
#include "spot_position.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

namespace sample_log {

std::vector<logbook::Observation> observations(int firstYear, int years, unsigned seed)
{
    // Draws happen in a fixed order, so reordering or adding a draw changes the log a given seed
    // makes.
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::normal_distribution<double> scatter(0.0, 4.0);
    const long first = logbook::daysFromCivil({firstYear, 1, 1});
    const long end = logbook::daysFromCivil({firstYear + years, 1, 1});
    constexpr double cycleDays = 11.0 * 365.25;
    std::vector<logbook::Observation> log;
    for (long day = first; day < end; ++day) {
        // The phase runs through [0, 1) and starts the log 0.3 of the way into a cycle: the first
        // day has phase 0.3.
        const double phase = std::fmod(static_cast<double>(day - first) + 0.3 * cycleDays, cycleDays) / cycleDays;
        // Activity rises fast and falls slowly through a cycle.
        const double activity = std::pow(std::sin(M_PI * std::pow(phase, 0.75)), 2.0);
        // The mean number of groups lies between 0.9 and 11.9.
        std::poisson_distribution<int> groupCount(0.9 + 11.0 * activity);
        const int groups = groupCount(random);
        const logbook::CivilDate date = logbook::civilFromDays(day);
        logbook::Observation o;
        o.utc = {date.year, date.month, date.day, 8 + static_cast<int>(uniform(random) * 8),
                 static_cast<int>(uniform(random) * 60), 0.0};
        o.observer = "HUZR";
        o.instrument = "refraktor 80/910, projekce";
        o.seeing.calm = 1 + static_cast<int>(uniform(random) * 4);
        o.seeing.sharp = 1 + static_cast<int>(uniform(random) * 4);
        o.source = logbook::Source::picture;
        char sha[65];
        // Gives each day a distinct 64-digit hex value, the first day's ending in 1.
        std::snprintf(sha, sizeof sha, "%064lx", static_cast<unsigned long>(day - first + 1));
        o.pictureSha256 = sha;
        // Latitude centre moves from 30 degrees at phase 0 to 8 degrees near phase 1.
        const double centre = 30.0 - 22.0 * phase;
        for (int g = 1; g <= groups; ++g) {
            logbook::GroupDay group;
            group.number = g;
            const double hemisphere = uniform(random) < 0.5 ? 1.0 : -1.0;
            group.latDeg = std::clamp(hemisphere * std::fabs(centre + scatter(random)), -89.0, 89.0);
            group.cmdDeg = uniform(random) * 150.0 - 75.0;
            group.carringtonDeg = measure::normalized360(day * -13.2 + group.cmdDeg);
            group.location = measure::locationText(group.latDeg, group.cmdDeg);
            // The product of two uniforms favours small groups, from 1 to 20 spots.
            group.spots = 1 + static_cast<int>(uniform(random) * uniform(random) * 20.0);
            const bool north = group.latDeg >= 0.0;
            (north ? o.counts.gNorth : o.counts.gSouth) += 1;
            (north ? o.counts.fNorth : o.counts.fSouth) += group.spots;
            o.groups.push_back(group);
        }
        log.push_back(o);
    }
    return log;
}

} // namespace sample_log
