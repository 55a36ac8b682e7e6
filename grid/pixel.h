#pragma once

namespace grid {

// A point of the canvas in whole device pixels, x to the right and y
// downwards, as the canvas takes it.
struct Pixel {
    int x;
    int y;
};

} // namespace grid
