#pragma once

// Decimal numbers as every window beside the main one shows and reads them:
// a decimal comma and a true minus sign (U+2212), whatever the locale. The
// digits come from measure::fixedText, the one formatter of the files and
// the tools, so a window and a file never disagree on a rounding.

#include <QString>

#include <optional>

// A value with `decimals` decimals, a decimal comma and a minus sign
// (U+2212); no sign on a value that rounds to zero.
QString czechFixed(double value, int decimals);

// An angle of 0 <= value < 360 in the same form, where a value that rounds
// up to 360 reads 0: Carrington longitudes and position angles.
QString czechAngle360(double value, int decimals);

// The same with a plus sign on a positive value: latitudes and longitudes
// from the central meridian.
QString czechSigned(double value, int decimals);

// A number typed into a field: digits with at most one decimal comma or
// point, an optional sign (+, - or U+2212) in front, blanks around it. Both
// decimal signs are taken whatever the locale, so "35,5" and "35.5" are the
// same value. Anything else ("35,5,1", "1e3", "35 5", an empty field, a
// value that is not finite) is not a number: nothing, never a guess.
std::optional<double> readCzechDecimal(const QString& text);
