#pragma once

// One observation a day: where a day has several observations (of one
// observer or of several), its first one in UT stands for the day in the
// reports, the month's mean, the plots and the comparison with SILSO, so
// that each of them counts a day once and they all agree on its number.

#include "observation.h"

#include <vector>

namespace logbook {

// From items in the order of their instants, the first of each day: `dayOf`
// gives an item's day.
template <class Item, class DayOf>
std::vector<Item> firstOfEachDay(const std::vector<Item>& items, DayOf dayOf)
{
    std::vector<Item> first;
    for (const Item& item : items)
        if (first.empty() || dayOf(first.back()) != dayOf(item))
            first.push_back(item);
    return first;
}

// The day's observations of observations in the order of their instants.
std::vector<Observation> dayObservations(const std::vector<Observation>& observations);

// A month's summary under its table: the mean R of its observing days (the
// day's observation's R) and how many days have an observation; the mean is
// 0 for a month without any.
struct MonthSummary {
    double meanR = 0.0;
    int days = 0;
};

MonthSummary monthSummary(const std::vector<Observation>& monthObservations);

} // namespace logbook
