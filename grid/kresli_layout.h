#pragma once

// Where the main grid puts what stands beyond its points, in its metrics
// (Metrics: tick lengths and label offsets): shared by the drawing and the
// check that all of its coordinates fit 32 bits. Not part of the grid's
// interface.

namespace grid {

// The labels of the meridians east of the central one start this many label
// offsets left of their point, so that their text ends short of it.
inline constexpr int eastLabelOffsets = 3;

// The axis marks reach this many label offsets to either side of the limb.
inline constexpr int axisMarkOffsets = 2;

// The legend stands this many tick lengths below the top of the disk's box.
inline constexpr int legendTicksBelowTop = 10;

} // namespace grid
