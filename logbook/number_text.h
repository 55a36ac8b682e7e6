#pragma once

// Numbers as the log's files and sun-log write and read them, whatever the
// locale: std::to_chars and std::from_chars.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace logbook {

std::string integerText(std::int64_t value);

// The fewest digits that read back to the same double, with a point.
std::string shortestText(double value);

// A whole number written as digits with an optional leading minus sign, the
// whole text and nothing else, within [min, max]; nothing otherwise.
std::optional<std::int64_t> readInteger(std::string_view text, std::int64_t min, std::int64_t max);

// A finite decimal number: digits with an optional point and fraction and
// an optional leading minus sign, or an exponent (1e3), the whole text;
// nothing for anything else ("inf", "nan", blanks, a comma).
std::optional<double> readDecimal(std::string_view text);

// The text without blanks (spaces and tabs) at either end.
std::string_view trimmed(std::string_view text);

} // namespace logbook
