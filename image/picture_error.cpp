/*
 * Refuses declared picture dimensions outside the program's limits before anything is allocated,
 * throwing PictureError with a Czech message that states the limit.
 */
#include "picture_error.h"

namespace image {

void checkPictureSize(long long width, long long height)
{
    // Each side is checked first, so that the product cannot overflow.
    if (width > maxPicturePixels || height > maxPicturePixels || width * height > maxPicturePixels)
        throw PictureError("snímek o " + std::to_string(width) + " × " + std::to_string(height) +
                           " pixelech je příliš velký, nejvíce lze otevřít " +
                           std::to_string(maxPicturePixels / 1'000'000) + " milionů pixelů");
    // A zero or negative side passes the size check and is refused here as too small.
    if (width < minPictureSide || height < minPictureSide)
        throw PictureError("snímek má jen " + std::to_string(width) + " × " + std::to_string(height) +
                           " pixelů, nejméně je potřeba " + std::to_string(minPictureSide) + " × " +
                           std::to_string(minPictureSide));
}

} // namespace image
