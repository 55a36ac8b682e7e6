/*
 * Makes synthetic Sun pictures with known spots: activeDay draws a picture's layout from a seeded
 * generator, and render turns that layout into float light. Rendering runs in a fixed order: a
 * limb-darkened disk supersampled near the limb, then faculae brightening, then spots darkening by
 * their umbra and penumbra contrasts. After that the sky is added, a Gaussian blur applied, dust
 * rings multiplied in after the blur, and noise added from the picture's own seed. boxOf bounds
 * the pixels a cap on the Sun can touch, so faculae and spots visit only those pixels. rounded
 * then clamps to 8-bit values.
 */
#include "spotted_sun.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace spotted {

namespace {

constexpr double degree = std::numbers::pi / 180.0;

// Random numbers from a generator of their own (splitmix64), the same with
// every standard library.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    // Uniform in [0, 1).
    double uniform() { return static_cast<double>(bits() >> 11) / 9007199254740992.0; }
    double uniform(double from, double to) { return from + (to - from) * uniform(); }
    // Uniform in the logarithm.
    double logUniform(double from, double to) { return std::exp(uniform(std::log(from), std::log(to))); }
    // uniform stays below 1, so the result covers from..to inclusive, each value about equally
    // often: whole(3, 7) gives 3 to 7.
    int whole(int from, int to) { return from + static_cast<int>(uniform() * (to - from + 1)); }
    bool chance(double p) { return uniform() < p; }
    double normal(double sigma)
    {
        // Box–Muller: the added half keeps u1 above zero so the logarithm stays finite, and the
        // result has mean 0 and standard deviation sigma.
        const double u1 = (static_cast<double>(bits() >> 11) + 0.5) / 9007199254740992.0;
        return sigma * std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * uniform());
    }

private:
    std::uint64_t bits()
    {
        state_ += 0x9e3779b97f4a7c15ull;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }

    std::uint64_t state_;
};

struct Vector {
    double x, y, z;
};

Vector unit(const image::Heliographic& h)
{
    // Latitude 0 and longitude 0 map to the z axis, north is +y, and positive longitude leans
    // toward +x.
    return {std::cos(h.latDeg * degree) * std::sin(h.lonDeg * degree), std::sin(h.latDeg * degree),
            std::cos(h.latDeg * degree) * std::cos(h.lonDeg * degree)};
}

double dot(const Vector& a, const Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

double arcDeg(const image::Heliographic& a, const image::Heliographic& b)
{
    return std::acos(std::clamp(dot(unit(a), unit(b)), -1.0, 1.0)) / degree;
}

// A cap covering msh millionths of a hemisphere has 1 - cos r equal to msh × 1e-6: 100 MSH gives
// cos r = 0.9999, so r is about 0.81 degrees.
double capRadius(double msh) { return std::acos(1.0 - msh * 1e-6) / degree; }

// The pixels that a cap of angular radius `radiusDeg` about `centre` covers
// in the picture, with a margin: first and last column and row, clamped.
struct Box {
    int x0, y0, x1, y1;
};

std::optional<Box> boxOf(const Picture& p, const image::Heliographic& centre, double radiusDeg, double margin)
{
    const Vector c = unit(centre);
    // Two unit vectors across the centre's.
    const Vector e1 = std::fabs(c.y) < 0.9 ? Vector{c.z, 0.0, -c.x} : Vector{1.0, 0.0, 0.0};
    // {c.z, 0, -c.x} has zero dot product with c and length cos lat, which shrinks toward the
    // poles; there the x axis is taken instead, and either way it is normalised here.
    const double n1 = std::sqrt(dot(e1, e1));
    const Vector u{e1.x / n1, e1.y / n1, e1.z / n1};
    const Vector v{c.y * u.z - c.z * u.y, c.z * u.x - c.x * u.z, c.x * u.y - c.y * u.x};
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    bool any = false;
    // Capped at 89 degrees so the ring of edge points stays within the hemisphere about the
    // centre.
    const double r = std::min(radiusDeg, 89.0) * degree;
    // Points 0 to 63 step around the edge, and point 64 is the centre itself, so a cap too small
    // to span pixels still yields a box.
    for (int k = 0; k <= 64; ++k) {
        const double a = 2.0 * std::numbers::pi * k / 64;
        // The centre itself, then points around the cap's edge.
        const double s = k == 64 ? 0.0 : std::sin(r), cr = k == 64 ? 1.0 : std::cos(r);
        const Vector q{cr * c.x + s * (std::cos(a) * u.x + std::sin(a) * v.x),
                       cr * c.y + s * (std::cos(a) * u.y + std::sin(a) * v.y),
                       cr * c.z + s * (std::cos(a) * u.z + std::sin(a) * v.z)};
        const image::Heliographic h{std::asin(std::clamp(q.y, -1.0, 1.0)) / degree, std::atan2(q.x, q.z) / degree};
        // Points on the far side of the Sun have no picture position and are skipped; if none is
        // seen, the cap has no box.
        if (const auto at = image::pictureOf(p.view, h)) {
            x0 = std::min(x0, at->x);
            y0 = std::min(y0, at->y);
            x1 = std::max(x1, at->x);
            y1 = std::max(y1, at->y);
            any = true;
        }
    }
    if (!any)
        return std::nullopt;
    const Box b{std::max(0, static_cast<int>(std::floor(x0 - margin))), std::max(0, static_cast<int>(std::floor(y0 - margin))),
                std::min(p.width - 1, static_cast<int>(std::ceil(x1 + margin))),
                std::min(p.height - 1, static_cast<int>(std::ceil(y1 + margin)))};
    // A cap lying wholly off the picture leaves an inverted box after clamping.
    if (b.x0 > b.x1 || b.y0 > b.y1)
        return std::nullopt;
    return b;
}

double limbDarkening(const Picture& p, double mu)
{
    // Quadratic in (1 - mu): 1 at the disk centre where mu is 1, and 1 - u1 - u2 at the limb where
    // mu is 0.
    return 1.0 - p.u1 * (1.0 - mu) - p.u2 * (1.0 - mu) * (1.0 - mu);
}

// The disk's light at a point of the picture, without the sky: 0 off the
// disk. mu from the distance to the disk's centre, as for a far observer.
double diskLight(const Picture& p, double x, double y)
{
    // rho2 is the squared distance in disk radii: a point halfway out has rho2 0.25 and mu about
    // 0.866.
    const double rho2 = (std::pow(x - p.view.disk.cx, 2) + std::pow(y - p.view.disk.cy, 2)) /
                        (p.view.disk.radius * p.view.disk.radius);
    if (rho2 >= 1.0)
        return 0.0;
    return p.centre * limbDarkening(p, std::sqrt(1.0 - rho2));
}

void gaussianBlur(std::vector<float>& samples, int width, int height, double sigma)
{
    if (sigma <= 0.0)
        return;
    // Three sigma on each side: sigma 1.6 gives reach 5 and an 11-tap kernel, normalised to sum 1
    // so flat light keeps its level.
    const int reach = static_cast<int>(std::ceil(3.0 * sigma));
    std::vector<double> kernel(2 * reach + 1);
    double sum = 0.0;
    for (int i = -reach; i <= reach; ++i)
        sum += kernel[i + reach] = std::exp(-0.5 * i * i / (sigma * sigma));
    for (double& k : kernel)
        k /= sum;
    std::vector<float> pass(samples.size());
    // Separable: rows go from samples into pass, then columns go back into samples; samples beyond
    // the border repeat the edge pixel.
    const auto blur = [&](const std::vector<float>& from, std::vector<float>& to, bool alongRows) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                double v = 0.0;
                for (int i = -reach; i <= reach; ++i) {
                    const int sx = alongRows ? std::clamp(x + i, 0, width - 1) : x;
                    const int sy = alongRows ? y : std::clamp(y + i, 0, height - 1);
                    v += kernel[i + reach] * from[static_cast<std::size_t>(sy) * width + sx];
                }
                to[static_cast<std::size_t>(y) * width + x] = static_cast<float>(v);
            }
    };
    blur(samples, pass, true);
    blur(pass, samples, false);
}

// A ring's share at a distance from its centre: 1 inside, fading to 0 over
// 2 pixels at either edge.
double ringShare(const DustShadow& d, double r)
{
    // Each term is 0.5 exactly at its edge: with inner 10, r = 9 gives 0, r = 10 gives 0.5 and r =
    // 11 gives 1.
    const double inner = std::clamp((r - d.inner) / 2.0 + 0.5, 0.0, 1.0);
    const double outer = std::clamp((d.outer - r) / 2.0 + 0.5, 0.0, 1.0);
    return std::min(inner, outer);
}

} // namespace

double Spot::radiusDeg() const { return capRadius(areaMsh()); }

image::Raster render(const Picture& p)
{
    const std::size_t count = static_cast<std::size_t>(p.width) * p.height;
    std::vector<float> light(count);
    constexpr int sub = 4;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double d = std::hypot(x - p.view.disk.cx, y - p.view.disk.cy);
            double v = 0.0;
            // Pixels within 1.5 of the limb are averaged over 4 × 4 subsamples so the disk's edge
            // is antialiased; all others take the light at their centre.
            if (std::fabs(d - p.view.disk.radius) > 1.5) {
                v = diskLight(p, x, y);
            } else {
                for (int j = 0; j < sub; ++j)
                    for (int i = 0; i < sub; ++i)
                        v += diskLight(p, x - 0.5 + (i + 0.5) / sub, y - 0.5 + (j + 0.5) / sub);
                v /= sub * sub;
            }
            light[static_cast<std::size_t>(y) * p.width + x] = static_cast<float>(v);
        }

    for (const Facula& f : p.faculae) {
        // Three radii bounds the Gaussian brightening, and its tail outside the box is dropped.
        const auto box = boxOf(p, f.centre, 3.0 * f.radiusDeg, 2.0);
        if (!box)
            continue;
        const Vector c = unit(f.centre);
        // Towards the observer, who is far: mu is the cosine from there.
        const Vector observer = unit({p.view.b0Deg, 0.0});
        for (int y = box->y0; y <= box->y1; ++y)
            for (int x = box->x0; x <= box->x1; ++x) {
                const auto h = image::heliographicAt(p.view, {static_cast<double>(x), static_cast<double>(y)});
                if (!h)
                    continue;
                const Vector s = unit(*h);
                const double theta = std::acos(std::clamp(dot(s, c), -1.0, 1.0)) / degree;
                const double mu = std::max(0.0, dot(s, observer));
                light[static_cast<std::size_t>(y) * p.width + x] *= static_cast<float>(
                    1.0 + f.brightening * (1.0 - mu) * std::exp(-0.5 * theta * theta / (f.radiusDeg * f.radiusDeg)));
            }
    }

    for (const Spot& spot : p.spots) {
        const auto box = boxOf(p, spot.centre, spot.radiusDeg(), 2.0);
        if (!box)
            continue;
        const Vector c = unit(spot.centre);
        const double cosUmbra = std::cos(capRadius(spot.umbraMsh) * degree);
        const double cosSpot = std::cos(spot.radiusDeg() * degree);
        for (int y = box->y0; y <= box->y1; ++y)
            for (int x = box->x0; x <= box->x1; ++x) {
                // Each of the 16 subsamples takes the umbra contrast inside the umbra's cap, the
                // penumbra contrast inside the whole spot's cap and 1 outside; a pixel half in an
                // umbra of contrast 0.3 and half outside gets 0.65.
                double f = 0.0;
                for (int j = 0; j < sub; ++j)
                    for (int i = 0; i < sub; ++i) {
                        const auto h =
                            image::heliographicAt(p.view, {x - 0.5 + (i + 0.5) / sub, y - 0.5 + (j + 0.5) / sub});
                        // A subsample off the disk counts as cosine -1, outside every spot, and
                        // leaves the light unchanged.
                        const double cosine = h ? dot(unit(*h), c) : -1.0;
                        f += cosine >= cosUmbra ? spot.umbraContrast
                             : cosine >= cosSpot ? spot.penumbraContrast
                                                 : 1.0;
                    }
                light[static_cast<std::size_t>(y) * p.width + x] *= static_cast<float>(f / (sub * sub));
            }
    }

    // Sky is added before the blur, so the blur spreads disk light over it at the limb; dust
    // multiplies the blurred light, so its rings stay sharp.
    for (float& v : light)
        v += static_cast<float>(p.sky);
    gaussianBlur(light, p.width, p.height, p.blur);
    for (const DustShadow& d : p.dust) {
        // The box reaches 2 pixels past the outer radius, enough to cover ringShare's fade to 0.
        const int x0 = std::max(0, static_cast<int>(d.centre.x - d.outer - 2)),
                  x1 = std::min(p.width - 1, static_cast<int>(d.centre.x + d.outer + 2));
        const int y0 = std::max(0, static_cast<int>(d.centre.y - d.outer - 2)),
                  y1 = std::min(p.height - 1, static_cast<int>(d.centre.y + d.outer + 2));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                light[static_cast<std::size_t>(y) * p.width + x] *=
                    static_cast<float>(1.0 - d.depth * ringShare(d, std::hypot(x - d.centre.x, y - d.centre.y)));
    }
    if (p.noise > 0.0) {
        // Noise draws from its own generator seeded by p.seed, apart from the layout's, so the
        // same picture always gets the same noise.
        Random random(p.seed);
        for (float& v : light)
            v = static_cast<float>(v + random.normal(p.noise));
    }
    return {p.width, p.height, std::move(light)};
}

image::Raster rounded(const image::Raster& raster)
{
    image::Raster out = raster;
    for (float& v : out.samples)
        v = static_cast<float>(std::clamp(std::round(v), 0.0f, 255.0f));
    return out;
}

Picture activeDay(std::uint64_t seed)
{
    Random random(seed);
    Picture p;
    p.width = p.height = 1700;
    // The centre lies within 40 pixels of the middle and the radius is at most 800, so the disk
    // stays inside the 1700-pixel square: 850 + 40 + 800 = 1690.
    p.view.disk = {850.0 + random.uniform(-40.0, 40.0), 850.0 + random.uniform(-40.0, 40.0),
                   random.uniform(650.0, 800.0)};
    p.view.b0Deg = random.uniform(-7.25, 7.25);
    p.view.pDeg = random.uniform(-26.0, 26.0);
    p.view.northDeg = random.uniform(0.0, 360.0);
    p.view.mirrored = random.chance(0.3);
    p.blur = random.uniform(0.7, 1.6);
    p.noise = random.uniform(1.0, 4.0);
    p.seed = seed * 7919 + 1;

    const int groups = random.whole(3, 7);
    for (int g = 0; g < groups; ++g) {
        // Up to 200 tries per group; a group that never fits is dropped, so a picture can have
        // fewer groups than were drawn.
        for (int attempt = 0; attempt < 200; ++attempt) {
            const int n = random.whole(1, 8);
            const double lat = (random.chance(0.5) ? 1.0 : -1.0) * random.uniform(3.0, 35.0);
            double lon = random.uniform(-65.0, 60.0);
            std::vector<Spot> spots;
            for (int k = 0; k < n; ++k) {
                Spot s;
                // In groups of two or more, the first and last spots get at least 20 MSH of umbra.
                const bool end = n >= 2 && (k == 0 || k == n - 1);
                s.umbraMsh = end ? random.logUniform(20.0, 100.0) : random.logUniform(5.0, 100.0);
                // Umbrae of 20 MSH or more get a penumbra 85 % of the time and smaller ones 25 %,
                // with the penumbra 4 to 6 times the umbra.
                if (random.chance(s.umbraMsh >= 20.0 ? 0.85 : 0.25))
                    s.penumbraMsh = s.umbraMsh * random.uniform(4.0, 6.0);
                s.umbraContrast = random.uniform(0.15, 0.5);
                s.penumbraContrast = random.uniform(0.75, 0.85);
                s.group = g;
                if (k > 0) {
                    // Spots step to higher longitude, edge to edge plus a 0.4 to 2.5 degree gap;
                    // dividing by cos lat turns that arc along the latitude circle into longitude,
                    // so 2 degrees at latitude 30 is about 2.31 degrees of longitude.
                    const double gap = spots.back().radiusDeg() + s.radiusDeg() + random.uniform(0.4, 2.5);
                    lon += gap / std::cos(lat * degree);
                }
                s.centre = {lat + random.uniform(-1.0, 1.0), lon};
                spots.push_back(s);
            }
            bool fits = true;
            // A group fits when each of its spots is within 65 degrees of longitude and at least
            // 10 degrees edge to edge from every spot already placed; spots of the same group are
            // not checked against each other.
            for (const Spot& s : spots) {
                if (std::fabs(s.centre.lonDeg) > 65.0)
                    fits = false;
                for (const Spot& other : p.spots)
                    if (arcDeg(s.centre, other.centre) - s.radiusDeg() - other.radiusDeg() < 10.0)
                        fits = false;
            }
            if (!fits)
                continue;
            // Half the groups get one or two faculae within 3 degrees of their middle spot.
            if (random.chance(0.5)) {
                const Spot& middle = spots[spots.size() / 2];
                for (int f = random.whole(1, 2); f > 0; --f)
                    p.faculae.push_back({{middle.centre.latDeg + random.uniform(-3.0, 3.0),
                                          middle.centre.lonDeg + random.uniform(-3.0, 3.0)},
                                         random.uniform(2.0, 4.0), random.uniform(0.1, 0.2)});
            }
            p.spots.insert(p.spots.end(), spots.begin(), spots.end());
            break;
        }
    }
    // Zero to four dust rings placed anywhere in the picture, each 2 to 5 % deep.
    for (int d = random.whole(0, 4); d > 0; --d) {
        DustShadow shadow;
        shadow.centre = {random.uniform(0.0, p.width), random.uniform(0.0, p.height)};
        shadow.inner = random.uniform(8.0, 20.0);
        shadow.outer = shadow.inner + random.uniform(8.0, 25.0);
        shadow.depth = random.uniform(0.02, 0.05);
        p.dust.push_back(shadow);
    }
    return p;
}

} // namespace spotted
