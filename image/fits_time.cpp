#include "fits_time.h"

#include <erfa.h>
#include <erfam.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace image {

namespace {

bool allDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

int number(std::string_view text)
{
    int value = -1;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// "YYYY-MM-DD" into the instant's date.
bool parseDate(std::string_view text, ephemeris::UtcInstant& t)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !allDigits(text.substr(0, 4)) ||
        !allDigits(text.substr(5, 2)) || !allDigits(text.substr(8, 2)))
        return false;
    t.year = number(text.substr(0, 4));
    t.month = number(text.substr(5, 2));
    t.day = number(text.substr(8, 2));
    return t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= 31;
}

// "hh:mm", "hh:mm:ss" or "hh:mm:ss.fff..." into the instant's time of day.
bool parseTimeOfDay(std::string_view text, ephemeris::UtcInstant& t)
{
    if (text.size() < 5 || text[2] != ':' || !allDigits(text.substr(0, 2)) || !allDigits(text.substr(3, 2)))
        return false;
    t.hour = number(text.substr(0, 2));
    t.minute = number(text.substr(3, 2));
    t.second = 0.0;
    if (text.size() > 5) {
        if (text[5] != ':' || text.size() < 8 || !allDigits(text.substr(6, 2)))
            return false;
        const std::string_view fraction = text.substr(8);
        if (!fraction.empty() && (fraction[0] != '.' || (fraction.size() > 1 && !allDigits(fraction.substr(1)))))
            return false;
        t.second = std::strtod(std::string(text.substr(6)).c_str(), nullptr);
    }
    return t.hour <= 23 && t.minute <= 59 && t.second < 61.0;
}

std::optional<ephemeris::UtcInstant> parseObservationTime(const FitsHeader& h)
{
    if (!h.dateObs)
        return std::nullopt;
    std::string_view date = *h.dateObs;
    // A trailing Z (UTC) is allowed by ISO 8601; the scale is TIMESYS's.
    if (!date.empty() && date.back() == 'Z')
        date.remove_suffix(1);
    ephemeris::UtcInstant t;
    if (date.size() > 10 && date[10] == 'T')
        return parseDate(date.substr(0, 10), t) && parseTimeOfDay(date.substr(11), t)
                   ? std::optional(t)
                   : std::nullopt;
    if (!parseDate(date, t) || !h.timeObs || !parseTimeOfDay(*h.timeObs, t))
        return std::nullopt;
    return t;
}

std::string upperTrimmed(std::string_view text)
{
    std::string s;
    for (const char c : text)
        if (c != ' ')
            s += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Calendar fields of scale `scale` ("TAI" or "TT") to UTC, through ERFA.
std::optional<ephemeris::UtcInstant> toUtc(const ephemeris::UtcInstant& t, const char* scale, double shiftSeconds)
{
    double d1 = 0.0, d2 = 0.0;
    if (eraDtf2d(scale, t.year, t.month, t.day, t.hour, t.minute, t.second, &d1, &d2) < 0)
        return std::nullopt;
    d2 += shiftSeconds / ERFA_DAYSEC;
    double tai1 = d1, tai2 = d2;
    if (std::string_view(scale) == "TT" && eraTttai(d1, d2, &tai1, &tai2) != 0)
        return std::nullopt;
    double u1 = 0.0, u2 = 0.0;
    if (eraTaiutc(tai1, tai2, &u1, &u2) < 0)
        return std::nullopt;
    int year = 0, month = 0, day = 0, hmsf[4] = {};
    if (eraD2dtf("UTC", 3, u1, u2, &year, &month, &day, hmsf) < 0)
        return std::nullopt;
    return ephemeris::UtcInstant{year, month, day, hmsf[0], hmsf[1], hmsf[2] + hmsf[3] / 1000.0};
}

} // namespace

FitsTime fitsTime(const FitsHeader& header)
{
    FitsTime result;
    const std::optional<ephemeris::UtcInstant> written = parseObservationTime(header);
    if (!written) {
        if (header.dateObs)
            result.note = "DATE-OBS v hlavičce („" + *header.dateObs + "“) nemá známý tvar";
        return result;
    }
    const std::string scale = header.timesys ? upperTrimmed(*header.timesys) : std::string("UTC");
    if (scale == "UTC" || scale == "UT" || scale.empty()) {
        result.utc = written;
    } else if (scale == "UT1") {
        result.utc = written;
        result.note = "čas UT1 z hlavičky je vzat jako UTC (liší se o méně než 0,9 s)";
    } else if (scale == "TAI") {
        result.utc = toUtc(*written, "TAI", 0.0);
        result.note = "čas TAI z hlavičky je převeden na UTC";
    } else if (scale == "TT" || scale == "TDT" || scale == "ET") {
        result.utc = toUtc(*written, "TT", 0.0);
        result.note = "čas TT z hlavičky je převeden na UTC";
    } else if (scale == "GPS") {
        // GPS time runs 19 s behind TAI.
        result.utc = toUtc(*written, "TAI", 19.0);
        result.note = "čas GPS z hlavičky je převeden na UTC";
    } else {
        result.note = "čas z hlavičky je v soustavě " + scale + ", kterou program nepřevádí; zadejte čas";
        return result;
    }
    if (!result.utc)
        result.note = "čas z hlavičky (" + scale + ") nelze převést na UTC";
    return result;
}

} // namespace image
