#include "location_text.h"

#include <cmath>
#include <cstdio>

namespace measure {

namespace {

// A letter and the whole degrees of a magnitude of at most 180.
std::string part(char positive, char negative, double degrees)
{
    char text[24];
    const long whole = std::lround(std::fabs(degrees));
    std::snprintf(text, sizeof text, "%c%02ld", degrees < 0.0 ? negative : positive, whole);
    return text;
}

} // namespace

std::string locationText(double latDeg, double cmdDeg) { return part('N', 'S', latDeg) + part('W', 'E', cmdDeg); }

} // namespace measure
