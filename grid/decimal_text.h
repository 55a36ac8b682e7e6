#pragma once

// Decimal numbers as text with a point, a fixed count of decimals and no
// minus sign on a value that rounds to zero: the one formatter behind the
// tools' output, the measurement's files and (with a comma put in its
// place) the Czech texts of the windows and the grid's legend. It does not
// follow the C locale, whose decimal sign may be a comma.

#include <string>

namespace grid {

// Given:     value     a finite double
//            decimals  0 to 17
// Returned:  the value rounded to `decimals` decimals, ties to even as the
//            C library prints them ("-7.2500", "12.3"); -0.0001 at four
//            decimals is "0.0000".
// Notes:     a value that is not finite gives "nan".
std::string fixedText(double value, int decimals);

// Given:     value     an angle, 0 <= value < 360 degrees
//            decimals  as for fixedText
// Returned:  the same text, where a value that rounds up to 360 reads as 0
//            (359.99996 at four decimals is "0.0000").
std::string fixedAngle360(double value, int decimals);

} // namespace grid
