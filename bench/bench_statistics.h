#pragma once

// The statistics the benchmarks report: quantiles of a sample, linearly
// interpolated between its sorted values.

#include <algorithm>
#include <cstddef>
#include <vector>

// The q-quantile, 0 to 1, of a sample that is not empty: 0 gives its
// smallest value, 0.5 its median, 1 its largest.
inline double quantile(std::vector<double> values, double q)
{
    std::sort(values.begin(), values.end());
    const double position = q * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(position);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (position - static_cast<double>(below));
}

inline double median(const std::vector<double>& values) { return quantile(values, 0.5); }
