#pragma once

// A spot's position and the day's counts as the window "Snímek Slunce"
// shows them: Czech, with a decimal comma and a true minus sign.

#include "command/czech_number.h"
#include "spot_position.h"

#include <optional>

#include <QString>

// The decimals the window shows: a hundredth of a degree is some 120 km on
// the Sun, below what a picture tells.
inline constexpr int shownAngleDecimals = 2;
inline constexpr int shownRadiiDecimals = 3;
inline constexpr int shownPositionAngleDecimals = 1;

// One line for the point under the mouse: "N12E46 · šířka +12,35° · CMD
// −45,68° · Carr. 130,65° · r/R 0,742 · PA 77,1°".
QString positionSummary(const measure::SpotPosition& position);

// What the section says of the point under the mouse: its position
// (`position`, nothing off the disk), or why there is none; and the group a
// spot there would join, when `nearestGroup` is given.
QString pointerText(const std::optional<measure::SunInPicture>& sun, const image::PicturePoint& point,
                    const std::optional<measure::SpotPosition>& position, std::optional<int> nearestGroup);
