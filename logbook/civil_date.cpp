/*
 * Converts between calendar dates and day counts from 1970-01-01, and reads and writes "YYYY-MM"
 * and "YYYY-MM-DD". Month builds its first and end days on daysFromCivil, and monthOfDay inverts
 * that through civilFromDays.
 */
#include "civil_date.h"

#include <charconv>
#include <cstdio>

namespace logbook {

// Howard Hinnant's algorithms (chrono-Compatible Low-Level Date
// Algorithms): eras of 400 years of 146,097 days, the year counted from
// March so that the leap day ends it.
long daysFromCivil(const CivilDate& date)
{
    // January and February count as months 11 and 12 of the previous year.
    const long y = static_cast<long>(date.year) - (date.month <= 2 ? 1 : 0);
    // Floor division for negative years: y = -1 gives (-400) / 400 = era -1.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yearOfEra = y - era * 400;
    const long m = date.month;
    const long dayOfYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + date.day - 1;
    const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // For 1970-01-01: y 1969, era 4, yearOfEra 369, dayOfYear 306, dayOfEra 135080, and 4 * 146097
    // + 135080 - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

CivilDate civilFromDays(long days)
{
    const long z = days + 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long dayOfEra = z - era * 146097;
    // The subtracted and added terms remove the leap days within the era so that dividing by 365
    // gives the year.
    const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long mp = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return {static_cast<int>(year), month, day};
}

int daysInMonth(int year, int month)
{
    static constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // month must be 1 to 12, since it indexes the table directly.
    return month == 2 && leap ? 29 : lengths[month - 1];
}

bool isDate(const CivilDate& date)
{
    // The month is checked first so that daysInMonth is only called with a valid index.
    return date.month >= 1 && date.month <= 12 && date.day >= 1 && date.day <= daysInMonth(date.year, date.month);
}

Month monthOfDay(long days)
{
    const CivilDate date = civilFromDays(days);
    return {date.year, date.month};
}

std::optional<Month> parseMonth(std::string_view text)
{
    if (text.size() != 7 || text[4] != '-')
        return std::nullopt;
    // Every digit is checked beforehand, so from_chars cannot fail and no sign is accepted.
    for (std::size_t i : {0, 1, 2, 3, 5, 6})
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
    Month month;
    std::from_chars(text.data(), text.data() + 4, month.year);
    std::from_chars(text.data() + 5, text.data() + 7, month.month);
    if (month.month < 1 || month.month > 12)
        return std::nullopt;
    return month;
}

std::string monthText(const Month& month)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d", month.year, month.month);
    return text;
}

std::string dateText(const CivilDate& date)
{
    char text[24];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

} // namespace logbook
