#include "terrestrial_time.h"

#include <erfa.h>
#include <erfam.h>

#include <charconv>
#include <string>

namespace ephemeris {

namespace {

// What eraDtf2d's negative status says is wrong with the fields.
std::string refusal(int status, const UtcInstant& utc)
{
    // The second as its shortest decimal text, with a point whatever the
    // locale.
    char second[32];
    const auto [end, ec] = std::to_chars(second, second + sizeof second, utc.second);
    const std::string secondText = ec == std::errc() ? std::string(second, end) : std::string("?");
    switch (status) {
    case -1: return "year " + std::to_string(utc.year) + " is outside ERFA's calendar";
    case -2: return "month " + std::to_string(utc.month) + " is not 1 to 12";
    case -3: return "day " + std::to_string(utc.day) + " is not in the month";
    case -4: return "hour " + std::to_string(utc.hour) + " is not 0 to 23";
    case -5: return "minute " + std::to_string(utc.minute) + " is not 0 to 59";
    case -6: return "second " + secondText + " is outside the minute (60 is only the leap second at the end of a day that has one)";
    default: return "ERFA refuses the date (status " + std::to_string(status) + ")";
    }
}

// ERFA's "dubious year" (status 1 of eraDat) for the instant's own date:
// before 1960, when UTC began, or too long after ERFA's leap-second table
// was released. eraDtf2d and eraUtctai also look up the next day, for a leap
// second at the end of the instant's, and warn as for that day: their
// warning for 31 December is the next year's.
bool dubiousDate(const UtcInstant& utc)
{
    double taiMinusUtc = 0.0;
    return eraDat(utc.year, utc.month, utc.day, 0.0, &taiMinusUtc) == 1;
}

} // namespace

TerrestrialTime terrestrialTime(const UtcInstant& utc)
{
    double utc1 = 0.0;
    double utc2 = 0.0;
    const int fields = eraDtf2d("UTC", utc.year, utc.month, utc.day, utc.hour, utc.minute, utc.second, &utc1, &utc2);
    // Besides its negative refusals, eraDtf2d warns with 2 of a second 60 or
    // later on a day without a leap second, and carries it on into the next
    // day; that instant does not exist, so it is refused too.
    constexpr int afterEndOfDay = 2;
    constexpr int badSecond = -6;
    if (fields < 0)
        throw EphemerisError(refusal(fields, utc));
    if (fields & afterEndOfDay)
        throw EphemerisError(refusal(badSecond, utc));
    double tai1 = 0.0;
    double tai2 = 0.0;
    const int scale = eraUtctai(utc1, utc2, &tai1, &tai2);
    if (scale < 0)
        throw EphemerisError(refusal(scale, utc));
    TerrestrialTime tt;
    eraTaitt(tai1, tai2, &tt.whole, &tt.part);
    // The values are computed all the same.
    tt.dubiousYear = dubiousDate(utc);
    return tt;
}

double daysFromJ2000(const TerrestrialTime& tt) { return (tt.whole - ERFA_DJ00) + tt.part; }

} // namespace ephemeris
