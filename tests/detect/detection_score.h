#pragma once

// How a detection compares with the spots a picture was made with.

#include "detection.h"
#include "spotted_sun.h"

#include <vector>

namespace spotted {

struct Score {
    int trueSpots = 0;
    int found = 0;      // true spots with a detection on them
    int detections = 0;
    int falseOnes = 0;  // detections on no true spot, or a second one on the same
    bool groupsRight = false;
    double trueArea = 0.0;  // MSH, all spots
    double foundArea = 0.0; // MSH, all detections
    // For each true spot with penumbra and at least 30 MSH that was found:
    // the detected area over the true one.
    std::vector<double> largeSpotRatios;
    // For each true spot with or without penumbra that was found: whether
    // the detection says the same.
    int penumbraAgreed = 0;
};

// A detection lies on a true spot when its position is within the spot's
// radius on the Sun, plus half a degree for small ones. Groups are right
// when each detected group's spots lie on spots of one true group (a group
// of false detections alone is wrong) and each true group's found spots are
// in one detected group (a group not found at all is wrong): the partition
// the observer would otherwise correct.
Score score(const Picture& made, const detect::Detection& detection);

} // namespace spotted
