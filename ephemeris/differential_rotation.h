#pragma once

// The Sun's differential rotation: where a feature of the surface seen at
// one instant lies at another, seen from the Earth.

#include "sun_orientation.h"

#include <optional>
#include <span>
#include <string_view>

namespace ephemeris {

// The laws of the sidereal rotation rate omega(lat) = A + B sin^2(lat) +
// C sin^4(lat), in degrees a day (laws given in microradians a second are
// converted with a day of 86400 s and 180/pi degrees to the radian):
//   NewtonNunn  sunspots (Newton & Nunn 1951): 14.38, -2.77, 0 degrees a day
//   Howard      small magnetic features (Howard, Harvey & Forgach 1990):
//               2.894, -0.428, -0.370 microradians a second
//   Snodgrass   magnetic features (Snodgrass 1983): 2.851, -0.343, -0.474
//               microradians a second
//   Allen       Allen's Astrophysical Quantities: 14.44, -3.0, 0 degrees a day
//   Rigid       the Carrington rate, 14.1844 degrees a day at every latitude
// NewtonNunn is the law for spot groups.
enum class RotationLaw { NewtonNunn, Howard, Snodgrass, Allen, Rigid };

// The coefficients A, B and C of a law, degrees a day.
struct RotationCoefficients {
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
};

// A law's coefficients.
//
// Given:
//   law  RotationLaw  one of the laws above
//
// Returned (function value):
//   A, B and C in degrees a day (sidereal), those given in microradians a
//   second converted as above
RotationCoefficients rotationCoefficients(RotationLaw law);

// A law's sidereal rotation rate at a latitude.
//
// Given:
//   law     RotationLaw  the law
//   latDeg  double       heliographic latitude, degrees
//
// Returned (function value):
//   omega = A + B sin^2(lat) + C sin^4(lat), degrees a day (sidereal)
double siderealRotationRate(RotationLaw law, double latDeg);

// The laws with their names as the tools take them: newton-nunn, howard,
// snodgrass, allen, rigid.
struct NamedRotationLaw {
    std::string_view name;
    RotationLaw law;
};

// The one table of the laws' names.
//
// Returned (function value):
//   every law with its name, in the order above; the tools' usage and
//   rotationLawNamed read it
std::span<const NamedRotationLaw> rotationLaws();

// The law of a name.
//
// Given:
//   name  text  a name from rotationLaws(), exactly as written (case
//               counts)
//
// Returned (function value):
//   the law; nothing for any other text
std::optional<RotationLaw> rotationLawNamed(std::string_view name);

// A feature of the Sun's surface as the Earth sees it at an instant:
//   latDeg          heliographic latitude, -90 to 90, positive north
//   cmdDeg          longitude from the central meridian (Stonyhurst
//                   longitude), -180 < value <= 180, positive west
//   carringtonDeg   Carrington longitude, L0 + cmdDeg with the L0 of
//                   sunOrientation; 0 <= value < 360
//   visible         on the part of the surface seen from the Earth's centre
//                   at its distance: the angle at the Sun's centre between
//                   the feature and the sub-Earth point is less than
//                   arccos(R/D), a little short of 90 degrees (0.27 degree
//                   at 1 au), so a feature at CMD 89.9 on the equator is
//                   behind the limb
struct RotatedFeature {
    double latDeg = 0.0;
    double cmdDeg = 0.0;
    double carringtonDeg = 0.0;
    bool visible = false;
};

// Rotates a feature of the Sun's surface from one instant to another.
//
// Given:
//   from    SunFrame  the Sun's frame at the instant of the observation, T1
//   latDeg  double    the feature's heliographic latitude at T1, degrees,
//                     -90 to 90
//   cmdDeg  double    its longitude from the central meridian at T1,
//                     degrees, -180 to 180, positive west
//   to      SunFrame  the Sun's frame at the instant wanted, T2 (before or
//                     after T1)
//   law     RotationLaw  the rotation rate (Note 1)
//
// Returned (function value):
//   the feature at T2 (RotatedFeature); nothing when latDeg or cmdDeg is
//   not finite or out of its range.
//
// Notes:
// 1) The feature keeps its latitude. Its longitude in axes fixed in space
//    (SunFrame::earthLongitude's) turns by the law's sidereal rate at its
//    latitude times T2 - T1 in TT, about the Sun's axis; the axis is fixed
//    in space. The feature moves with the Sun's centre; it is not left
//    behind at a point of the solar system's barycentric space.
// 2) The model is that of SunPy's RotatedSunFrame transformed to the
//    Stonyhurst frame at T2 inside transform_with_sun_center(), with the
//    same laws (Newton & Nunn's added): the geometric direction of the
//    Earth's centre at each instant, no light time or aberration for the
//    latitude and CMD. The Carrington longitude uses sunOrientation's L0,
//    which counts the light time from the Sun's surface.
// 3) Accuracy: agrees with SunPy's model to 0.00001 degree over 1 to 14
//    days. How well the laws predict a real group is another matter: groups
//    wander by a few tenths of a degree a day about them.
std::optional<RotatedFeature> rotateFeature(const SunFrame& from, double latDeg, double cmdDeg, const SunFrame& to,
                                            RotationLaw law);

} // namespace ephemeris
