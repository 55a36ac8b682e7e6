#pragma once

// A series of ten days of groups for the tests of following groups: six to
// ten groups a day, born and dying, rotated by the sunspot law, measured
// with 0.5 degrees of noise, one of them coming back where a group stood 27
// days before. The tracking tests match it in memory, the log's tests write
// it through the log.

#include "differential_rotation.h"
#include "known_group.h"

#include <cmath>
#include <numbers>
#include <random>

namespace group_series {

// Normal noise of a given deviation from a generator whose output the
// standard fixes (the library's distributions may differ between libraries):
// Box and Muller's transform of two uniform numbers in (0, 1).
class Noise {
public:
    explicit Noise(double deviation) : deviation_(deviation) {}
    double operator()()
    {
        const double u1 = (static_cast<double>(engine_()) + 1.0) / 4294967297.0;
        const double u2 = (static_cast<double>(engine_()) + 1.0) / 4294967297.0;
        return deviation_ * std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
    }

private:
    std::mt19937 engine_{20260410};
    double deviation_;
};

// A group of the series: where it stands at the series' first instant (by
// the sunspot law, also before it is born), and the days it lives. It is
// measured on the days it lives while its CMD is within 80 degrees, as an
// observer reads groups short of the limb.
struct SeriesGroup {
    const char* name;
    double lat;
    double cmdAtStart;
    int born;
    int dies;
};

// Six to ten groups a day over ten days: groups rotate in at the east limb
// and out at the west, are born and die on the disk, at latitudes that
// bring some within 15 degrees of each other's. H is born where group 7,
// last seen 27 days before, stood: a return.
inline const SeriesGroup series[] = {
    {"A", 12.0, -60.0, 0, 9},  {"B", -8.0, -20.0, 0, 5},   {"C", 25.0, 30.0, 0, 3},   {"D", -15.0, 55.0, 0, 2},
    {"E", 18.0, -105.0, 2, 9}, {"F", -22.0, -85.0, 1, 9},  {"G", 5.0, 10.0, 3, 8},    {"H", -30.0, -40.0, 4, 7},
    {"I", 30.0, -130.0, 0, 9}, {"J", -5.0, -150.0, 0, 9},  {"K", 10.0, 70.0, 0, 1},   {"L", -12.0, -100.0, 5, 9},
    {"M", 20.0, -5.0, 6, 9},   {"N", -18.0, -170.0, 0, 9}, {"O", 8.0, -45.0, 0, 4},   {"P", 14.0, -50.0, 3, 9},
    {"Q", -10.0, -27.0, 1, 6},
};
inline constexpr int seriesDays = 10;
inline constexpr int returningGroup = 7;

// The day's instant: 2026 April 10 to 19, at a different hour each day.
inline ephemeris::UtcInstant dayInstant(int day) { return {2026, 4, 10 + day, 7 + (day * 5) % 8, 30, 0.0}; }

inline ephemeris::RotatedFeature truePlace(const SeriesGroup& g, const ephemeris::UtcInstant& at)
{
    return *ephemeris::rotateFeature(ephemeris::sunFrame(dayInstant(0)), g.lat, g.cmdAtStart,
                                     ephemeris::sunFrame(at), ephemeris::RotationLaw::NewtonNunn);
}

// Group 7 of the log, last seen 27 days before H was born, 3 degrees of
// Carrington longitude west of H's birthplace and 1 degree north of it.
inline tracking::KnownGroup returningGroupOf(const SeriesGroup& h)
{
    const ephemeris::UtcInstant born = dayInstant(h.born);
    const ephemeris::RotatedFeature birthplace = truePlace(h, born);
    const ephemeris::UtcInstant before = {2026, 3, born.day + 31 - 27, born.hour, born.minute, 0.0};
    const double cmd =
        std::remainder(birthplace.carringtonDeg + 3.0 - ephemeris::sunFrame(before).l0, 360.0);
    return {returningGroup, {before, h.lat + 1.0, cmd}};
}

} // namespace group_series
