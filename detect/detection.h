#pragma once

// The spots and groups the detector proposes on a picture of the Sun, for
// the observer to accept, change or reject: each spot with its place, its
// area and its outline, each group with its spots, its area, its extent and
// a suggested class. Areas are in millionths of the solar hemisphere (MSH)
// and corrected for foreshortening; angles are in degrees; points are
// picture coordinates (picture_view.h).

#include "measurement.h"
#include "spot_position.h"

#include <vector>

namespace detect {

struct DetectedSpot {
    // Where the observer would click: the centroid of the spot's umbra,
    // each pixel weighed by its darkness (1 - contrast), and its position
    // on the Sun.
    image::PicturePoint centre;
    measure::SpotPosition position;
    // The areas of the whole spot (its umbra and its share of the
    // penumbra) and of its umbra, each pixel's share of the disk divided by
    // mu in the picture's exact perspective.
    double areaMsh = 0.0;
    double umbraMsh = 0.0;
    bool penumbra = false;
    // The boundary of the spot's pixels, clockwise as shown, through the
    // pixels' corners.
    std::vector<image::PicturePoint> outline;
    // The least and greatest longitude from the central meridian that the
    // outline reaches.
    double eastmostDeg = 0.0;
    double westmostDeg = 0.0;
    // The darkest contrast in the spot (brightness over the quiet Sun's).
    double darkest = 1.0;
    // The number of its group (DetectedGroup::number).
    int group = 0;
};

// The Zurich classes that white light can suggest. Polarity cannot be seen
// in white light: the class is read from the spots' arrangement and
// penumbrae alone, a suggestion for the observer to confirm or change.
//   A  one spot, or a compact cluster within 3 degrees, none with penumbra
//   B  spots without penumbra spread over more than 3 degrees (two
//      clusters, as a bipolar group's)
//   C  spread out, with penumbra at one end only
//   D  spread out, with penumbra at both ends, at most 10 degrees long
//   E  the same, 10 to 15 degrees long
//   F  the same, longer than 15 degrees
//   H  compact, with penumbra, its largest spot more than 2.5 degrees across
//   J  the same, the spot at most 2.5 degrees across
// (the length being the group's longitudinal extent; a spot's breadth the
// diameter of a round patch of its area).
inline constexpr char zurichClasses[] = "ABCDEFHJ";

struct DetectedGroup {
    // The observer's number for it, from 1, east to west.
    int number = 0;
    // Its spots (indices into Detection::spots), east to west.
    std::vector<std::size_t> spots;
    // The mean latitude and longitude from the central meridian of its
    // spots, as the window takes a group's position.
    double latDeg = 0.0;
    double cmdDeg = 0.0;
    // The sum of its spots' areas, MSH.
    double areaMsh = 0.0;
    // From the eastmost to the westmost point of its spots' outlines,
    // degrees of longitude.
    double extentDeg = 0.0;
    // The suggested class, one of zurichClasses.
    char zurichClass = 'A';
};

struct Detection {
    // The spots, in the order of their groups and, in a group, east to west.
    std::vector<DetectedSpot> spots;
    // The groups, in the order of their numbers.
    std::vector<DetectedGroup> groups;
    // The quiet Sun's relative scatter (see QuietSun::scatter), and the
    // width of the Gaussian that blurs the spots' edges, pixels (the limb's,
    // see limbBlur, with the smoothing's where the picture was smoothed).
    double scatter = 0.0;
    double blur = 0.0;
    // Whether the detector gave up because more than a quarter of the disk
    // came out dark: not a white-light picture of the Sun, or a disk that
    // is not where the picture's disk is. Nothing is proposed then.
    bool overwhelmed = false;
};

// A proposed group as the measurement holds a group: its spots' centres in
// their order, under `number` (the group's own, or another the observer's
// measurement has free).
measure::Group proposedGroup(const Detection& detection, const DetectedGroup& group, int number);

// The proposals as a measurement: each group with its number and its spots'
// centres in their order, as if the observer had clicked them.
measure::Measurement proposedMeasurement(const Detection& detection);

} // namespace detect
