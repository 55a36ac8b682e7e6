/*
 * Keeps one table of rotation laws, each with its tool name and its coefficients A, B and C in
 * degrees a day. The table gives a law's rate at a latitude and finds a law by name. It also
 * carries a feature from one Sun frame to another. The table is indexed by the enum's value, which
 * a compile-time check keeps in step. rotateFeature advances the feature's longitude in
 * space-fixed axes and then measures it from the second frame's Earth.
 */
#include "differential_rotation.h"

#include <array>
#include <cmath>
#include <numbers>

namespace ephemeris {

namespace {

// Degrees a day of one microradian a second.
constexpr double degreesPerDayOfMicroradianPerSecond = 1e-6 * 86400.0 * 180.0 / std::numbers::pi;

// One microradian a second is about 4.9504 degrees a day, so Howard's A of 2.894 becomes about
// 14.326.
constexpr RotationCoefficients fromMicroradiansPerSecond(double a, double b, double c)
{
    return {a * degreesPerDayOfMicroradianPerSecond, b * degreesPerDayOfMicroradianPerSecond,
            c * degreesPerDayOfMicroradianPerSecond};
}

// Each law's name and coefficients, in the order of RotationLaw.
struct LawEntry {
    NamedRotationLaw named;
    RotationCoefficients coefficients;
};
constexpr std::array<LawEntry, 5> lawTable = {{
    {{"newton-nunn", RotationLaw::NewtonNunn}, {14.38, -2.77, 0.0}},
    {{"howard", RotationLaw::Howard}, fromMicroradiansPerSecond(2.894, -0.428, -0.370)},
    {{"snodgrass", RotationLaw::Snodgrass}, fromMicroradiansPerSecond(2.851, -0.343, -0.474)},
    {{"allen", RotationLaw::Allen}, {14.44, -3.0, 0.0}},
    {{"rigid", RotationLaw::Rigid}, {carringtonRate, 0.0, 0.0}},
}};

constexpr bool inEnumOrder()
{
    for (std::size_t i = 0; i < lawTable.size(); ++i)
        if (static_cast<std::size_t>(lawTable[i].named.law) != i)
            return false;
    return true;
}
// Compilation fails if an entry is out of enum order, which the indexing in rotationCoefficients
// relies on.
static_assert(inEnumOrder());

constexpr std::array<NamedRotationLaw, lawTable.size()> names()
{
    std::array<NamedRotationLaw, lawTable.size()> result{};
    for (std::size_t i = 0; i < lawTable.size(); ++i)
        result[i] = lawTable[i].named;
    return result;
}
// Built at compile time, so rotationLaws can return a span over storage that lives for the whole
// program.
constexpr std::array<NamedRotationLaw, lawTable.size()> lawNames = names();

constexpr double degreesToRadians = std::numbers::pi / 180.0;

// An angle in degrees brought into (-180, 180].
double signedDegrees(double angle)
{
    const double a = std::remainder(angle, 360.0);
    // std::remainder gives [-180, 180]; mapping -180 to 180 makes 540 come out as 180.
    return a == -180.0 ? 180.0 : a;
}

} // namespace

RotationCoefficients rotationCoefficients(RotationLaw law)
{
    // at() throws std::out_of_range for a value outside the enum.
    return lawTable.at(static_cast<std::size_t>(law)).coefficients;
}

double siderealRotationRate(RotationLaw law, double latDeg)
{
    const RotationCoefficients k = rotationCoefficients(law);
    const double s = std::sin(latDeg * degreesToRadians);
    const double s2 = s * s;
    // For Newton–Nunn at latitude 30: sin^2 is 0.25, giving 14.38 - 0.6925 = 13.6875 degrees a
    // day.
    return k.a + k.b * s2 + k.c * s2 * s2;
}

std::span<const NamedRotationLaw> rotationLaws() { return lawNames; }

std::optional<RotationLaw> rotationLawNamed(std::string_view name)
{
    for (const NamedRotationLaw& entry : lawNames)
        if (entry.name == name)
            return entry.law;
    return std::nullopt;
}

std::optional<RotatedFeature> rotateFeature(const SunFrame& from, double latDeg, double cmdDeg, const SunFrame& to,
                                            RotationLaw law)
{
    // These comparisons are false for NaN, so a NaN input is refused as well as one out of range.
    if (!(latDeg >= -90.0 && latDeg <= 90.0) || !(cmdDeg >= -180.0 && cmdDeg <= 180.0))
        return std::nullopt;

    const double days = to.ttDays - from.ttDays;
    // Taking the longitude from the Earth at T1 and measuring it again from the Earth at T2 makes
    // the new CMD include the Earth's own motion round the Sun.
    const double inertialLongitude = from.earthLongitude + cmdDeg + siderealRotationRate(law, latDeg) * days;

    RotatedFeature feature;
    feature.latDeg = latDeg;
    feature.cmdDeg = signedDegrees(inertialLongitude - to.earthLongitude);
    feature.carringtonDeg = carringtonLongitude(to, feature.cmdDeg);

    // The surface seen from a distance D reaches to the angle arccos(R/D)
    // from the sub-Earth point.
    const double lat = latDeg * degreesToRadians;
    const double b0 = to.b0 * degreesToRadians;
    const double cosFromCentre =
        std::sin(b0) * std::sin(lat) + std::cos(b0) * std::cos(lat) * std::cos(feature.cmdDeg * degreesToRadians);
    const double radiusOverDistance = solarRadiusKm / (auKm * to.distanceAu);
    // At 1 au R/D is about 0.00465. The strict comparison puts a feature exactly at arccos(R/D)
    // behind the limb.
    feature.visible = cosFromCentre > radiusOverDistance;
    return feature;
}

} // namespace ephemeris
