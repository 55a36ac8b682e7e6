// The Sun's orientation against published values, against an independent
// low-precision method over 1950 to 2100, and across a leap second and the
// turn of a Carrington rotation.

#include "meeus_sun.h"
#include "sun_orientation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using ephemeris::UtcInstant;

// The difference of two angles in degrees, brought into (-180, 180].
double angleDifference(double a, double b)
{
    const double d = std::remainder(a - b, 360.0);
    return d == -180.0 ? 180.0 : d;
}

struct ReferenceRow {
    const char* source;
    UtcInstant utc;
    double b0;
    double p;
    double l0;
    double tolerance; // degrees, on each of the three
};

// The first five rows are the almanac values at 00:00 UTC given with the
// request for this feature, to four decimals; the model reproduces them to
// 0.00015 degree, so the tolerance of 0.0003 also catches a dropped
// aberration (0.002 in P) or nutation (0.0025 in P), or a light time from
// the Sun's centre instead of its nearest point (0.0004 in L0).
// The last is the worked example 29.a of J. Meeus, Astronomical Algorithms
// (2nd ed., 1998): 1992 October 13 at 0h TD, which is 23:59:00.816 UTC the
// day before (TT - UTC = 59.184 s then). It is given to two decimals and
// uses Carrington's older elements, which differ from the IAU's by up to
// 0.005 degree in 1992.
const ReferenceRow referenceRows[] = {
    {"2026-03-06", {2026, 3, 6, 0, 0, 0.0}, -7.2516, -22.6744, 176.3224, 0.0003},
    {"2026-06-06", {2026, 6, 6, 0, 0, 0.0}, -0.0981, -13.5183, 41.2764, 0.0003},
    {"2026-09-08", {2026, 9, 8, 0, 0, 0.0}, 7.2516, 22.6643, 237.9758, 0.0003},
    {"2026-12-07", {2026, 12, 7, 0, 0, 0.0}, 0.1557, 13.7030, 130.8922, 0.0003},
    {"2027-03-07", {2027, 3, 7, 0, 0, 0.0}, -7.2523, -22.8386, 25.5878, 0.0003},
    {"Meeus 29.a", {1992, 10, 12, 23, 59, 0.816}, 5.99, 26.27, 238.63, 0.01},
};

TEST(SunOrientation, MatchesPublishedValues)
{
    for (const ReferenceRow& row : referenceRows) {
        SCOPED_TRACE(row.source);
        const ephemeris::SunOrientation sun = ephemeris::sunOrientation(row.utc);
        EXPECT_NEAR(sun.b0, row.b0, row.tolerance);
        EXPECT_NEAR(sun.p, row.p, row.tolerance);
        EXPECT_NEAR(angleDifference(sun.l0, row.l0), 0.0, row.tolerance);
    }
}

TEST(SunOrientation, RotationNumberMatchesPublishedValuesAndL0)
{
    const struct {
        UtcInstant utc;
        double rotation; // given to three decimals with the rows above
    } rows[] = {
        {{2026, 3, 6, 0, 0, 0.0}, 2308.510},  {{2026, 6, 6, 0, 0, 0.0}, 2311.885},
        {{2026, 9, 8, 0, 0, 0.0}, 2315.339},  {{2026, 12, 7, 0, 0, 0.0}, 2318.636},
        {{2027, 3, 7, 0, 0, 0.0}, 2321.929},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.rotation);
        const ephemeris::SunOrientation sun = ephemeris::sunOrientation(row.utc);
        EXPECT_NEAR(sun.carringtonRotation, row.rotation, 0.0006);
        EXPECT_NEAR(sun.carringtonRotation - std::floor(sun.carringtonRotation), 1.0 - sun.l0 / 360.0, 1e-9);
    }
}

// Meeus's formulas, on their own elements and a low-precision Sun, agree
// with the model to 0.015 degree in B0 and P; in L0 they drift apart by the
// two rotation rates, 0.14 degree by 2100. The tolerances leave room for
// that and still catch a wrong sign, axis or frame, which costs degrees.
TEST(SunOrientation, DistanceAgreesWithSunPy)
{
    // The Earth's distance from the Sun, in au, as SunPy 4.1 gives it
    // (sunpy.coordinates.sun.earth_distance): near perihelion, aphelion and
    // in between.
    const struct {
        ephemeris::UtcInstant utc;
        double au;
    } rows[] = {
        {{2026, 3, 6, 0, 0, 0.0}, 0.9919493322433702},
        {{2027, 1, 3, 12, 0, 0.0}, 0.9833337920296717},
        {{2026, 7, 6, 0, 0, 0.0}, 1.0166428140893442},
    };
    for (const auto& row : rows)
        EXPECT_NEAR(ephemeris::sunOrientation(row.utc).distanceAu, row.au, 1e-8) << row.utc.year;
}

TEST(SunOrientation, AgreesWithMeeusLowPrecisionFrom1950To2100)
{
    // TT - UTC is 32.184 s to 69.184 s over these years (ERFA assumes no
    // leap seconds before 1960 or after its table); taking 50 s for all
    // moves Meeus's L0 by at most 0.003 degree.
    constexpr double ttMinusUtc = 50.0 / 86400.0;
    for (int year = 1950; year <= 2100; ++year)
        for (int month = 1; month <= 12; ++month)
            for (int day : {1, 11, 21}) {
                const int hour = (year + month * 5 + day) % 24;
                const ephemeris::SunOrientation sun = ephemeris::sunOrientation({year, month, day, hour, 0, 0.0});
                const meeus::SunOrientation low =
                    meeus::sunOrientation(meeus::julianDay(year, month, day + hour / 24.0) + ttMinusUtc);
                SCOPED_TRACE(std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day) + " " +
                             std::to_string(hour) + "h");
                ASSERT_NEAR(sun.b0, low.b0, 0.02);
                ASSERT_NEAR(sun.p, low.p, 0.02);
                ASSERT_NEAR(angleDifference(sun.l0, low.l0), 0.0, 0.15);
            }
}

// The leap second at the end of 2016: 23:59:60 is a second of its own, so
// the three instants 23:59:59, 23:59:60 and 00:00:00 are a second apart in
// TT, and L0 falls by the same step between them: a second of the synodic
// rotation, 360 degrees in 27.2753 days give or take 3 per cent.
TEST(SunOrientation, CountsTheLeapSecondAsASecond)
{
    const double before = ephemeris::sunOrientation({2016, 12, 31, 23, 59, 59.0}).l0;
    const double leap = ephemeris::sunOrientation({2016, 12, 31, 23, 59, 60.0}).l0;
    const double after = ephemeris::sunOrientation({2017, 1, 1, 0, 0, 0.0}).l0;
    const double step = before - leap;
    EXPECT_NEAR(step, 360.0 / (27.2753 * 86400.0), 0.000005);
    EXPECT_NEAR(leap - after, step, 1e-8);
    EXPECT_NEAR(leap - ephemeris::sunOrientation({2016, 12, 31, 23, 59, 60.5}).l0, step / 2.0, 1e-8);
}

// The rotation number rises steadily through the start of rotation 2309,
// when L0 passes from 0 back to 360, on 2026 March 19 or 20.
TEST(SunOrientation, RotationNumberRisesThroughTheTurnOfARotation)
{
    double previous = ephemeris::sunOrientation({2026, 3, 19, 0, 0, 0.0}).carringtonRotation;
    ASSERT_LT(previous, 2309.0);
    int turns = 0;
    for (int minutes = 10; minutes <= 2 * 24 * 60; minutes += 10) {
        const ephemeris::SunOrientation sun =
            ephemeris::sunOrientation({2026, 3, 19 + minutes / 1440, minutes % 1440 / 60, minutes % 60, 0.0});
        SCOPED_TRACE(minutes);
        // Ten minutes are 1/3928 of a mean rotation; the Earth's uneven
        // pace changes that by a few per cent.
        EXPECT_NEAR(sun.carringtonRotation - previous, 10.0 / (27.2753 * 1440.0), 0.00001);
        if (std::floor(sun.carringtonRotation) != std::floor(previous))
            ++turns;
        previous = sun.carringtonRotation;
    }
    EXPECT_EQ(turns, 1);
    EXPECT_GT(previous, 2309.0);
}

TEST(SunOrientation, WarnsOfDatesBeyondErfasLeapSecondTable)
{
    const struct {
        UtcInstant utc;
        bool dubious;
    } rows[] = {
        {{1955, 6, 1, 0, 0, 0.0}, true},  // before UTC began in 1960
        {{1972, 6, 30, 23, 59, 60.0}, false},
        {{2026, 6, 6, 0, 0, 0.0}, false},
        {{2040, 6, 1, 0, 0, 0.0}, true},  // long after the table's release
        {{2101, 1, 1, 0, 0, 0.0}, true},  // also past the Earth ephemeris
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.utc.year);
        const ephemeris::SunOrientation sun = ephemeris::sunOrientation(row.utc);
        EXPECT_EQ(sun.dubiousYear, row.dubious);
        EXPECT_LT(std::fabs(sun.b0), 7.3);
    }
}

TEST(SunOrientation, RefusesInstantsThatDoNotExist)
{
    const struct {
        const char* name;
        UtcInstant utc;
        const char* field; // the word the message starts with
    } rows[] = {
        {"year before ERFA's calendar", {-4800, 1, 1, 0, 0, 0.0}, "year"},
        {"month 13", {2026, 13, 1, 0, 0, 0.0}, "month"},
        {"month 0", {2026, 0, 1, 0, 0, 0.0}, "month"},
        {"30 February", {2026, 2, 30, 0, 0, 0.0}, "day"},
        {"29 February of a common year", {2100, 2, 29, 0, 0, 0.0}, "day"},
        {"hour 24", {2026, 3, 6, 24, 0, 0.0}, "hour"},
        {"minute 60", {2026, 3, 6, 23, 60, 0.0}, "minute"},
        {"negative second", {2026, 3, 6, 0, 0, -0.5}, "second"},
        {"second 60 without a leap second", {2017, 12, 31, 23, 59, 60.0}, "second"},
        {"second 61 on a leap-second day", {2016, 12, 31, 23, 59, 61.0}, "second"},
        {"second 60 before the last minute", {2016, 12, 31, 23, 58, 60.0}, "second"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            ephemeris::sunOrientation(row.utc);
            ADD_FAILURE() << "no error";
        } catch (const ephemeris::EphemerisError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(row.field, 0), 0u) << e.what();
        }
    }
}

} // namespace
