#pragma once

// Calendar days as whole numbers, for keys, ranges and plots: days counted
// from 1970-01-01 in the proleptic Gregorian calendar (the civil calendar's
// rules carried back), and months as a year and a month.

#include <optional>
#include <string>
#include <string_view>

namespace logbook {

struct CivilDate {
    int year = 1970;
    int month = 1; // 1 to 12
    int day = 1;   // 1 to the month's length

    auto operator<=>(const CivilDate&) const = default;
};

// The days from 1970-01-01 to a date (negative before it). Any year of
// +-5,000,000 is exact.
long daysFromCivil(const CivilDate& date);

// The date of a day count: the inverse of daysFromCivil.
CivilDate civilFromDays(long days);

// The number of days in a month of a year: 28 to 31.
int daysInMonth(int year, int month);

// Whether the fields are a date that exists.
bool isDate(const CivilDate& date);

// A calendar month.
struct Month {
    int year = 1970;
    int month = 1; // 1 to 12

    auto operator<=>(const Month&) const = default;

    long firstDay() const { return daysFromCivil({year, month, 1}); }
    // The first day of the month after.
    long endDay() const { return firstDay() + daysInMonth(year, month); }
    Month next() const { return month == 12 ? Month{year + 1, 1} : Month{year, month + 1}; }
    Month previous() const { return month == 1 ? Month{year - 1, 12} : Month{year, month - 1}; }
};

// The month of a day count.
Month monthOfDay(long days);

// "YYYY-MM", four digits and two, the month 01 to 12; nothing for any other
// text.
std::optional<Month> parseMonth(std::string_view text);

// "YYYY-MM" of a month of year 0 to 9999.
std::string monthText(const Month& month);

// "YYYY-MM-DD" of a date of year 0 to 9999.
std::string dateText(const CivilDate& date);

} // namespace logbook
