#pragma once

// An observing day's record in the observer's log: when, who, with what and
// in what seeing, the counts of groups and spots by hemisphere, and, when it
// came from a measured picture, the picture and each of its groups.
//
// The totals g and f and the relative number R = 10 g + f are derived from
// the hemispheres' counts and never kept apart, so that they cannot
// disagree with them.

#include "civil_date.h"
#include "sun_orientation.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace logbook {

// The seeing as the observer gives it, in either scale or both, each part
// possibly missing:
//   calm, sharp  the Kiepenheuer scale's "klid" (steadiness) and "ostrost"
//                (sharpness), 1 (excellent) to 5 (very poor)
//   aavso        the AAVSO's letter: E excellent, G good, F fair, P poor
struct Seeing {
    std::optional<int> calm;
    std::optional<int> sharp;
    std::optional<char> aavso;

    bool operator==(const Seeing&) const = default;
};

// Whether a seeing counts as good for comparisons with other series: every
// part given is good or excellent (E or G; 1 or 2). A seeing with no part
// given counts as good.
bool goodSeeing(const Seeing& seeing);

// The groups and spots counted in each hemisphere.
struct HemisphereCounts {
    int gNorth = 0;
    int gSouth = 0;
    int fNorth = 0;
    int fSouth = 0;

    int g() const { return gNorth + gSouth; }
    int f() const { return fNorth + fSouth; }
    int r() const { return 10 * g() + f(); }
    int rNorth() const { return 10 * gNorth + fNorth; }
    int rSouth() const { return 10 * gSouth + fSouth; }

    bool operator==(const HemisphereCounts&) const = default;
};

// One group on one day, as measured on a picture.
//
//   groupId        the group's identity in the log, the same on every day it
//                  is followed; 0 for a group the log does not know yet, to
//                  which writing the observation gives a new identity
//   number         the observer's number of the group, 1 to 9999
//   returnsFrom    the identity of the group this one is the return of after
//                  a rotation, 0 for none; kept with the group
//   latDeg         heliographic latitude, degrees, -90 to 90, positive north
//   cmdDeg         longitude from the central meridian, degrees, -180 to 180,
//                  positive west
//   carringtonDeg  Carrington longitude, degrees, 0 <= value < 360
//   location       as measure::locationText writes it, e.g. N08E14
//   spots          the spots counted in the group, at least 1
//   areaMsh        the group's area in millionths of the solar hemisphere,
//                  0 or more, where measured
//   zurichClass    the group's class (Zurich or McIntosh letters, 1 to 3 of
//                  A-Z and a-z), where classified
struct GroupDay {
    std::int64_t groupId = 0;
    int number = 1;
    std::int64_t returnsFrom = 0;
    double latDeg = 0.0;
    double cmdDeg = 0.0;
    double carringtonDeg = 0.0;
    std::string location;
    int spots = 1;
    std::optional<double> areaMsh;
    std::optional<std::string> zurichClass;

    bool operator==(const GroupDay&) const = default;
};

// Where an observation came from: typed (in the window or by sun-log), or
// the measurement of a picture, whose SHA-256 names it.
enum class Source { typed, picture };

// One observation.
//
//   id             the log's number of it, 0 before it is written
//   utc            the instant, in UTC (ephemeris::UtcInstant's fields)
//   observer       the observer's code, e.g. the AAVSO's HUZR; may be empty
//   instrument     aperture, focal length, method, free text
//   seeing         see Seeing
//   counts         see HemisphereCounts
//   notes          free text
//   source         see Source
//   pictureSha256  for a picture's measurement, the SHA-256 of the picture
//                  file's bytes, 64 lowercase hexadecimal digits; empty
//                  otherwise
//   groups         the groups of a picture's measurement, in the order of
//                  their numbers; none for a count typed by hand
//
// Texts are UTF-8. observation_check.h says what the log accepts.
struct Observation {
    std::int64_t id = 0;
    ephemeris::UtcInstant utc;
    std::string observer;
    std::string instrument;
    Seeing seeing;
    HemisphereCounts counts;
    std::string notes;
    Source source = Source::typed;
    std::string pictureSha256;
    std::vector<GroupDay> groups;
};

// Every field the same, the instant's to the bit.
bool operator==(const Observation& a, const Observation& b);

// The same instant, field by field.
bool sameInstant(const ephemeris::UtcInstant& a, const ephemeris::UtcInstant& b);

// The minutes from 1970-01-01T00:00 UTC to the instant's minute (its
// seconds left out, so a 60th second of a leap second counts in its
// minute). Two observations of one observer in the same minute are one
// observation.
std::int64_t minuteOf(const ephemeris::UtcInstant& utc);

// The instant's day, as daysFromCivil counts it.
long dayOf(const ephemeris::UtcInstant& utc);

// The day of a minute that minuteOf counts (before 1970 too).
long dayOfMinute(std::int64_t minute);

// The UT date of an instant.
CivilDate dateOf(const ephemeris::UtcInstant& utc);

// The name of a source in the log's files, "typed" or "picture", and the
// source of such a name.
std::string sourceName(Source source);
std::optional<Source> sourceNamed(const std::string& name);

} // namespace logbook
