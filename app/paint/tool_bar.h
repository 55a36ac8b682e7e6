#pragma once

// The height of the tool bar along the top of each of the program's windows,
// in pixels: the main window's, which the other windows match.
inline constexpr int toolBarHeight = 53;
