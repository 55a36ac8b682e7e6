#pragma once

// A made-up log of many years for the benchmarks and for looking at the
// plots: one observation every day from the first year on, counts that follow 11-year cycles, and each day's groups with
// latitudes that drift towards the equator through a cycle (Spörer's law),
// so that the butterfly diagram shows its wings. The same seed makes the
// same log.

#include "observation.h"

#include <vector>

namespace sample_log {

// `years` years of daily observations from 1 January of `firstYear`, about
// 6.8 groups a day on average, from pictures (so that they carry their
// groups).
std::vector<logbook::Observation> observations(int firstYear, int years, unsigned seed);

} // namespace sample_log
