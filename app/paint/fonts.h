#pragma once

#include <QFont>

// The program's font: "MS Sans Serif" where the machine has it, otherwise the
// desktop's sans-serif font, at a character height in pixels.
QFont uiFont(int pixelHeight);

// The size, in points, of the labels of a drawing on paper.
inline constexpr int paperFontPoints = 8;

// The font a drawing on paper starts with: the program's font at 8 points,
// turned into pixels by the device's vertical resolution, so that labels
// print at the same size at every resolution. It is named by the family the
// machine draws it in ("DejaVu Sans" where "MS Sans Serif" is missing), so
// that a saved file names the font its glyphs come from.
QFont paperFont(int dpiY);
