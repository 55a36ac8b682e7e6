#include "fits_frame.h"

#include "sun_orientation.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

namespace image {

namespace {

constexpr double degree = std::numbers::pi / 180.0;
// The step to either side of the centre by which the directions of the
// axes are taken: small enough that the TAN projection bends nothing,
// large enough that rounding does not matter.
constexpr double axisStepDeg = 1e-4;

std::string upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

enum class AxisKind { None, Helioprojective, SolarXY };

AxisKind axisKind(const std::optional<std::string>& ctype1, const std::optional<std::string>& ctype2)
{
    if (!ctype1 || !ctype2)
        return AxisKind::None;
    const std::string c1 = upper(*ctype1), c2 = upper(*ctype2);
    if (c1 == "HPLN-TAN" && c2 == "HPLT-TAN")
        return AxisKind::Helioprojective;
    if (c1 == "SOLAR-X" && c2 == "SOLAR-Y")
        return AxisKind::SolarXY;
    return AxisKind::None;
}

// Degrees per unit of an axis; 0 for a unit not known.
double unitDeg(const std::optional<std::string>& unit, AxisKind kind)
{
    if (!unit || unit->empty())
        return kind == AxisKind::SolarXY ? 1.0 / 3600.0 : 1.0;
    const std::string u = upper(*unit);
    if (u == "DEG")
        return 1.0;
    if (u == "ARCMIN")
        return 1.0 / 60.0;
    if (u == "ARCSEC" || u == "ARCSECS")
        return 1.0 / 3600.0;
    return 0.0;
}

// The linear transformation from pixel offsets to intermediate world
// coordinates, in degrees: row i gives world axis i.
struct Matrix {
    double m11, m12, m21, m22;
    double det() const { return m11 * m22 - m12 * m21; }
};

std::optional<Matrix> pixelToWorld(const FitsHeader& h, double unit1, double unit2)
{
    Matrix m{};
    if (h.cd1_1 || h.cd1_2 || h.cd2_1 || h.cd2_2) {
        m = {h.cd1_1.value_or(0.0), h.cd1_2.value_or(0.0), h.cd2_1.value_or(0.0), h.cd2_2.value_or(0.0)};
    } else {
        if (!h.cdelt1 || !h.cdelt2)
            return std::nullopt;
        const double c1 = *h.cdelt1, c2 = *h.cdelt2;
        if (h.pc1_1 || h.pc1_2 || h.pc2_1 || h.pc2_2) {
            m = {c1 * h.pc1_1.value_or(1.0), c1 * h.pc1_2.value_or(0.0), c2 * h.pc2_1.value_or(0.0),
                 c2 * h.pc2_2.value_or(1.0)};
        } else {
            // CROTA2 turns the axes as the AIPS convention has it.
            const double rho = h.crota2.value_or(0.0) * degree;
            m = {c1 * std::cos(rho), -c2 * std::sin(rho), c1 * std::sin(rho), c2 * std::cos(rho)};
        }
    }
    m.m11 *= unit1;
    m.m12 *= unit1;
    m.m21 *= unit2;
    m.m22 *= unit2;
    if (!std::isfinite(m.det()) || std::fabs(m.det()) < 1e-30)
        return std::nullopt;
    return m;
}

// The header's mapping of helioprojective longitude and latitude (degrees)
// to shown picture coordinates.
struct Projection {
    Matrix matrix;
    double crpix1, crpix2;
    double crval1, crval2; // degrees
    long naxis2;

    // The gnomonic (TAN) projection about the reference point with the
    // native pole's longitude at 180 degrees (the default for a zenithal
    // projection), giving intermediate world coordinates in degrees.
    PicturePoint shown(double lonDeg, double latDeg) const
    {
        const double dLon = (lonDeg - crval1) * degree;
        const double lat = latDeg * degree, lat0 = crval2 * degree;
        const double sinTheta = std::sin(lat) * std::sin(lat0) + std::cos(lat) * std::cos(lat0) * std::cos(dLon);
        const double x = std::cos(lat) * std::sin(dLon) / sinTheta / degree;
        const double y =
            (std::sin(lat) * std::cos(lat0) - std::cos(lat) * std::sin(lat0) * std::cos(dLon)) / sinTheta / degree;
        // Pixel offsets from the reference pixel: the matrix inverted.
        const double det = matrix.det();
        const double p1 = (matrix.m22 * x - matrix.m12 * y) / det;
        const double p2 = (-matrix.m21 * x + matrix.m11 * y) / det;
        return {crpix1 + p1 - 1.0, static_cast<double>(naxis2) - (crpix2 + p2)};
    }
};

double directionDeg(const PicturePoint& from, const PicturePoint& to)
{
    const double a = std::atan2(-(to.x - from.x), -(to.y - from.y)) / degree;
    return a < 0.0 ? a + 360.0 : a;
}

// The Sun's angular radius in degrees.
std::optional<double> angularRadiusDeg(const FitsHeader& h)
{
    if (h.rsunObs && *h.rsunObs > 0.0)
        return *h.rsunObs / 3600.0;
    if (h.rsunRef && h.dsunObs && *h.rsunRef > 0.0 && *h.dsunObs > *h.rsunRef)
        return std::asin(*h.rsunRef / *h.dsunObs) / degree;
    return std::nullopt;
}

std::optional<double> observerDistance(const FitsHeader& h, std::optional<double> radiusDeg)
{
    const double solarRadiusM = h.rsunRef && *h.rsunRef > 0.0 ? *h.rsunRef : ephemeris::solarRadiusKm * 1000.0;
    if (h.dsunObs && *h.dsunObs > solarRadiusM)
        return *h.dsunObs / solarRadiusM;
    if (radiusDeg && *radiusDeg < 90.0)
        return 1.0 / std::sin(*radiusDeg * degree);
    return std::nullopt;
}

std::optional<FitsObserver> observerOf(const FitsHeader& h)
{
    constexpr double solarRadiusM = ephemeris::solarRadiusKm * 1000.0;
    if (h.haexObs && h.haeyObs && h.haezObs && std::hypot(*h.haexObs, *h.haeyObs, *h.haezObs) > solarRadiusM)
        return FitsObserver{std::array<double, 3>{*h.haexObs, *h.haeyObs, *h.haezObs}, std::nullopt};
    if (h.hglnObs && h.hgltObs && h.dsunObs && *h.dsunObs > solarRadiusM && std::fabs(*h.hgltObs) <= 90.0)
        return FitsObserver{std::nullopt, ephemeris::HeliographicPosition{*h.hglnObs, *h.hgltObs,
                                                                          *h.dsunObs / (ephemeris::auKm * 1000.0)}};
    return std::nullopt;
}

} // namespace

std::optional<FitsFrame> fitsFrame(const FitsHeader& h)
{
    const AxisKind kind = axisKind(h.ctype1, h.ctype2);
    if (kind == AxisKind::None)
        return std::nullopt;
    const double unit1 = unitDeg(h.cunit1, kind), unit2 = unitDeg(h.cunit2, kind);
    if (unit1 == 0.0 || unit2 == 0.0)
        return std::nullopt;
    const auto matrix = pixelToWorld(h, unit1, unit2);
    if (!matrix)
        return std::nullopt;
    const Projection projection{*matrix,
                                h.crpix1.value_or(0.0),
                                h.crpix2.value_or(0.0),
                                h.crval1.value_or(0.0) * unit1,
                                h.crval2.value_or(0.0) * unit2,
                                h.naxis2};
    // A reference point that puts the Sun's centre on or behind the
    // projection's horizon: no picture of the Sun.
    if (std::fabs(projection.crval1) >= 90.0 || std::fabs(projection.crval2) >= 90.0)
        return std::nullopt;

    FitsFrame frame;
    frame.centre = projection.shown(0.0, 0.0);
    const PicturePoint south = projection.shown(0.0, -axisStepDeg), north = projection.shown(0.0, axisStepDeg);
    const PicturePoint east = projection.shown(-axisStepDeg, 0.0), west = projection.shown(axisStepDeg, 0.0);
    frame.axisDeg = directionDeg(south, north);
    // Seen directly, west lies clockwise from north: in coordinates with y
    // down, the cross product of north and west is positive.
    const double nx = north.x - south.x, ny = north.y - south.y;
    const double wx = west.x - east.x, wy = west.y - east.y;
    frame.mirrored = nx * wy - ny * wx < 0.0;

    const std::optional<double> radiusDeg = angularRadiusDeg(h);
    if (radiusDeg && *radiusDeg < 90.0)
        frame.radius = std::tan(*radiusDeg * degree) / degree / std::sqrt(std::fabs(matrix->det()));
    frame.observer = observerOf(h);
    frame.b0Deg = h.hgltObs ? h.hgltObs : h.crltObs;
    frame.crltDeg = h.crltObs;
    frame.crlnDeg = h.crlnObs;
    frame.distance = observerDistance(h, radiusDeg);
    if (!std::isfinite(frame.centre.x) || !std::isfinite(frame.centre.y) || !std::isfinite(frame.axisDeg))
        return std::nullopt;
    return frame;
}

} // namespace image
