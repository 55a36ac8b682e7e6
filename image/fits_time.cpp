#include "fits_time.h"

#include <erfa.h>
#include <erfam.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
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

// "hh:mm", "hh:mm:ss" or "hh:mm:ss.fff..." into the instant's time of day,
// and the count of the second's decimals written. The seconds are read
// without the C library, whose decimal sign follows the user's locale.
bool parseTimeOfDay(std::string_view text, ephemeris::UtcInstant& t, int& decimals)
{
    if (text.size() < 5 || text[2] != ':' || !allDigits(text.substr(0, 2)) || !allDigits(text.substr(3, 2)))
        return false;
    t.hour = number(text.substr(0, 2));
    t.minute = number(text.substr(3, 2));
    t.second = 0.0;
    decimals = 0;
    if (text.size() > 5) {
        if (text[5] != ':' || text.size() < 8 || !allDigits(text.substr(6, 2)))
            return false;
        const std::string_view fraction = text.substr(8);
        if (!fraction.empty() && (fraction[0] != '.' || (fraction.size() > 1 && !allDigits(fraction.substr(1)))))
            return false;
        const std::string_view seconds = text.substr(6);
        const auto [end, ec] =
            std::from_chars(seconds.data(), seconds.data() + seconds.size(), t.second, std::chars_format::fixed);
        if (ec != std::errc() || end != seconds.data() + seconds.size())
            return false;
        decimals = fraction.empty() ? 0 : static_cast<int>(fraction.size() - 1);
    }
    return t.hour <= 23 && t.minute <= 59 && t.second < 61.0;
}

// The time as written, and the decimals of its second.
struct WrittenTime {
    ephemeris::UtcInstant fields;
    int decimals = 0;
};

std::optional<WrittenTime> parseObservationTime(const FitsHeader& h)
{
    if (!h.dateObs)
        return std::nullopt;
    std::string_view date = *h.dateObs;
    // A trailing Z (UTC) is allowed by ISO 8601; the scale is TIMESYS's.
    if (!date.empty() && date.back() == 'Z')
        date.remove_suffix(1);
    WrittenTime t;
    if (date.size() > 10 && date[10] == 'T')
        return parseDate(date.substr(0, 10), t.fields) && parseTimeOfDay(date.substr(11), t.fields, t.decimals)
                   ? std::optional(t)
                   : std::nullopt;
    if (!parseDate(date, t.fields) || !h.timeObs || !parseTimeOfDay(*h.timeObs, t.fields, t.decimals))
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

// Calendar fields of scale `scale` ("UTC", "TAI" or "TT"), shifted by
// `shiftSeconds`, to UTC through ERFA, with the second rounded to the
// millisecond or to `decimals` where the source wrote more. `decimals`
// becomes the decimals that show the result's second exactly, at least
// those the source wrote. Nothing for fields that are no instant of the
// scale (30 February, a 60th second on a day without a leap second).
std::optional<ephemeris::UtcInstant> toUtc(const ephemeris::UtcInstant& t, const char* scale, double shiftSeconds,
                                           int& decimals)
{
    // Besides its negative refusals, eraDtf2d warns with 2 of a second past
    // the end of the day (60 or later on a day without a leap second).
    constexpr int afterEndOfDay = 2;
    double d1 = 0.0, d2 = 0.0;
    const int fields = eraDtf2d(scale, t.year, t.month, t.day, t.hour, t.minute, t.second, &d1, &d2);
    if (fields < 0 || (fields & afterEndOfDay))
        return std::nullopt;
    d2 += shiftSeconds / ERFA_DAYSEC;
    double u1 = d1, u2 = d2;
    if (std::string_view(scale) != "UTC") {
        double tai1 = d1, tai2 = d2;
        if (std::string_view(scale) == "TT" && eraTttai(d1, d2, &tai1, &tai2) != 0)
            return std::nullopt;
        if (eraTaiutc(tai1, tai2, &u1, &u2) < 0)
            return std::nullopt;
    }
    const int rounding = std::max(decimals, 3);
    int year = 0, month = 0, day = 0, hmsf[4] = {};
    if (eraD2dtf("UTC", rounding, u1, u2, &year, &month, &day, hmsf) < 0)
        return std::nullopt;
    int significant = rounding;
    for (int units = hmsf[3]; significant > decimals && units % 10 == 0; units /= 10)
        --significant;
    decimals = significant;
    // Whole units of the last decimal over a power of ten: the double
    // nearest to the decimal digits, as reading them would give.
    const double unitsPerSecond = std::pow(10.0, rounding);
    return ephemeris::UtcInstant{year, month, day, hmsf[0], hmsf[1],
                                 (hmsf[2] * unitsPerSecond + hmsf[3]) / unitsPerSecond};
}

} // namespace

FitsTime fitsTime(const FitsHeader& header)
{
    FitsTime result;
    const std::optional<WrittenTime> written = parseObservationTime(header);
    if (!written) {
        if (header.dateObs)
            result.note = "DATE-OBS v hlavičce („" + *header.dateObs + "“) nemá známý tvar";
        return result;
    }
    result.secondDecimals = std::min(written->decimals, maxSecondDecimals);
    const ephemeris::UtcInstant& t = written->fields;
    // Every scale goes through ERFA, which checks that the fields make an
    // instant (a 60th second only where UTC had a leap second).
    const std::string scale = header.timesys ? upperTrimmed(*header.timesys) : std::string("UTC");
    if (scale == "UTC" || scale == "UT" || scale.empty()) {
        result.utc = toUtc(t, "UTC", 0.0, result.secondDecimals);
    } else if (scale == "UT1") {
        result.utc = toUtc(t, "UTC", 0.0, result.secondDecimals);
        result.note = "čas UT1 z hlavičky je vzat jako UTC (liší se o méně než 0,9 s)";
    } else if (scale == "TAI") {
        result.utc = toUtc(t, "TAI", 0.0, result.secondDecimals);
        result.note = "čas TAI z hlavičky je převeden na UTC";
    } else if (scale == "TT" || scale == "TDT" || scale == "ET") {
        result.utc = toUtc(t, "TT", 0.0, result.secondDecimals);
        result.note = "čas TT z hlavičky je převeden na UTC";
    } else if (scale == "GPS") {
        // GPS time runs 19 s behind TAI.
        result.utc = toUtc(t, "TAI", 19.0, result.secondDecimals);
        result.note = "čas GPS z hlavičky je převeden na UTC";
    } else {
        result.note = "čas z hlavičky je v soustavě " + scale + ", kterou program nepřevádí; zadejte čas";
        return result;
    }
    if (!result.utc) {
        const bool timeApart = header.dateObs->size() == 10 && header.timeObs;
        result.note = "čas v hlavičce („" + *header.dateObs + (timeApart ? " " + *header.timeObs : std::string()) +
                      "“) neexistuje: UTC takový den nebo takovou přestupnou sekundu nemá";
    }
    return result;
}

} // namespace image
