#include "disk_finder.h"

#include "brightness_levels.h"
#include "circle_fit.h"
#include "circle_search.h"
#include "ellipse_fit.h"
#include "limb_rays.h"
#include "reduced_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace image {

namespace {

// The rough search works on a copy of at most this many samples a side.
constexpr int reducedSide = 512;
// Its statistics read at most this many of the copy's samples.
constexpr std::size_t statisticsSamples = 8192;
// Where a photo's edges are taken in the copy: a quarter of the way from
// the sky's mean brightness to the disk's, below the limb of a disk whose
// limb darkening leaves it at 40 % of its centre's brightness.
constexpr double edgeLevel = 0.25;
// A drawing's lines in the copy: darker than the paper by six times its
// noise, and by at least a 25th of the darkest marks.
constexpr double lineToNoise = 6.0;
constexpr double lineToRange = 0.04;
// A drawing shows far more paper than lines.
constexpr double maxDrawingInk = 0.15;
// How far from a circle in the copy its edge points may lie, in its samples.
constexpr double photoTolerance = 1.0;
constexpr double drawingTolerance = 1.5;
// The circles tried for each kind of picture, best first.
constexpr int candidatesPerKind = 4;
// A disk's limb crosses a level in the copy a few thousand times at most.
constexpr std::size_t maxEdgePoints = 8000;

constexpr double minRadius = 8.0;
// Along each ray the limb is sought this far on either side of the rough
// circle: two samples of the copy, and the room each kind of limb needs
// (times the scale of its edge or line).
constexpr double photoMargin = 10.0;
constexpr double drawingMargin = 14.0;
// The first measurement, from the rough centre, reads one ray for every 3
// pixels of the limb up to 360 rays; the second, from the centre it gives,
// up to 720, only as far from the limb as the first one's scatter and the
// room for the limb need.
constexpr double limbPerRay = 3.0;
constexpr int minRays = 64;
constexpr int maxFirstRays = 360;
constexpr int maxRays = 720;
constexpr double scatterMargin = 4.0;
// A limb that no ray finds as a sharp edge or a thin line is sought again
// as an edge or a line this many times as wide, and again.
constexpr int widerLimb = 2;
constexpr int widestScale = 4;

// What makes a circle the disk.
constexpr int minLimbPoints = 12;
constexpr double minShareInPicture = 0.25;
constexpr double minShareFound = 0.6;
constexpr int coverageSectors = 36;
constexpr int minSectorsCovered = 9;
// The limb points of a disk scatter about its circle by well under a
// pixel (a blurred photo's, a drawing's wobbling line by about one); a
// square's edges, or other shapes near a circle, by several.
constexpr double maxRms = 1.0;
constexpr double maxRmsPerRadius = 0.005;

// Rejecting limb points that stray: beyond three times the robust standard
// deviation of the distances from the circle, but never within a quarter
// pixel of it.
constexpr double clipSigmas = 3.0;
constexpr double minClip = 0.25;
constexpr int maxClipRounds = 20;
constexpr double madToSigma = 1.4826;

// A limb is taken for an ellipse rather than a circle when its axes differ
// by this much, and the ellipse fits its points clearly better than the
// circle; below that the difference moves no position by a hundredth of a
// degree. A circle whose points scatter less than this is not tried as an
// ellipse.
constexpr double minFlattening = 0.001;
constexpr double minAxesApart = 0.5;
constexpr double ellipseBetter = 0.8;
constexpr double roundEnoughRms = 0.3;

bool finite(float v)
{
    return std::isfinite(v);
}

// What the reduced copy's finite samples say about the picture.
struct Survey {
    std::vector<double> sorted; // finite samples, at most statisticsSamples of them, ascending
    std::size_t blanks = 0;     // blank samples among those read for `sorted`
    double darkest = 0.0;       // of all the copy's finite samples
    double brightest = 0.0;     // of all the copy's finite samples
    double median = 0.0;
};

Survey survey(const ReducedPicture& reduced)
{
    Survey s;
    const std::vector<float>& samples = reduced.raster.samples;
    if (reduced.blanks == samples.size())
        return s;
    s.darkest = reduced.darkest;
    s.brightest = reduced.brightest;
    const std::size_t stride = std::max<std::size_t>(1, samples.size() / statisticsSamples);
    for (std::size_t i = 0; i < samples.size(); i += stride) {
        if (finite(samples[i]))
            s.sorted.push_back(samples[i]);
        else
            ++s.blanks;
    }
    if (s.sorted.empty())
        s.sorted.push_back(s.darkest);
    std::sort(s.sorted.begin(), s.sorted.end());
    s.median = quantile(s.sorted, 0.5);
    return s;
}

// A blank sample of a photo stands for no light: 0, or the darkest
// brightness of the picture where it goes below 0 (a sky from which a
// camera's bias was taken). A disk shown on blank samples alone then has a
// limb where its light ends.
double photoBackground(const Survey& s)
{
    return std::min(0.0, s.darkest);
}

// Where the reduced copy crosses a level between neighbouring samples,
// interpolated between their centres, in picture coordinates; every
// `stride`-th of them. Returns how many crossings there are.
std::size_t addCrossings(const ReducedPicture& reduced, double level, double blank, std::size_t stride,
                         std::vector<PicturePoint>* points)
{
    const Raster& r = reduced.raster;
    const auto value = [&](int x, int y) {
        const float v = r.at(x, y);
        return finite(v) ? static_cast<double>(v) : blank;
    };
    std::size_t count = 0;
    const auto add = [&](double x, double y) {
        if (points && count % stride == 0)
            points->push_back(reduced.pictureOf(x, y));
        ++count;
    };
    for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x) {
            const double a = value(x, y);
            if (x + 1 < r.width) {
                const double b = value(x + 1, y);
                if ((a >= level) != (b >= level))
                    add(x + (level - a) / (b - a), y);
            }
            if (y + 1 < r.height) {
                const double b = value(x, y + 1);
                if ((a >= level) != (b >= level))
                    add(x, y + (level - a) / (b - a));
            }
        }
    }
    return count;
}

// A photo's edges in the reduced copy: the edges of what is brighter than
// the sky. Where the picture has blank samples, the level between sky and
// disk is taken both with them, as the no-light they stand for, and without
// them: they may be the sky around a disk or corners beyond a sky of its
// own.
std::vector<PicturePoint> photoEdges(const ReducedPicture& reduced, const Survey& s)
{
    std::vector<PicturePoint> points;
    const double blank = photoBackground(s);
    std::vector<double> levels;
    if (const auto classes = otsuClasses(s.sorted))
        levels.push_back(classes->darkMean + edgeLevel * (classes->brightMean - classes->darkMean));
    if (s.blanks > 0) {
        // No light lies at or below every finite sample: still in order.
        std::vector<double> withBlank(s.blanks, blank);
        withBlank.insert(withBlank.end(), s.sorted.begin(), s.sorted.end());
        if (const auto classes = otsuClasses(withBlank))
            levels.push_back(classes->darkMean + edgeLevel * (classes->brightMean - classes->darkMean));
    }
    // A noisy picture crosses a level everywhere: of more crossings than a
    // limb makes in the copy, an even choice.
    for (double level : levels) {
        const std::size_t count = addCrossings(reduced, level, blank, 1, nullptr);
        const std::size_t stride = std::max<std::size_t>(1, count / maxEdgePoints);
        addCrossings(reduced, level, blank, stride, &points);
    }
    return points;
}

// How much darker than the paper a drawing's line is in the reduced copy at
// least; 0 when nothing stands out from the paper.
double lineDepth(const Survey& s)
{
    std::vector<double> deviation;
    deviation.reserve(s.sorted.size());
    for (double v : s.sorted)
        deviation.push_back(std::fabs(v - s.median));
    const auto middle = deviation.begin() + static_cast<std::ptrdiff_t>(deviation.size() / 2);
    std::nth_element(deviation.begin(), middle, deviation.end());
    const double noise = madToSigma * *middle;
    return std::max(lineToNoise * noise, lineToRange * (s.median - quantile(s.sorted, 0.001)));
}

// A drawing's lines in the reduced copy: its samples darker than the paper
// by the line's depth; blank samples are paper.
std::vector<PicturePoint> drawingLines(const ReducedPicture& reduced, double paper, double depth)
{
    std::vector<PicturePoint> points;
    if (!(depth > 0.0))
        return points;
    const Raster& r = reduced.raster;
    for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x) {
            const float v = r.at(x, y);
            if (finite(v) && paper - v > depth)
                points.push_back(reduced.pictureOf(x, y));
        }
    }
    return points;
}

int rayCount(double radius, int most)
{
    return static_cast<int>(std::clamp(std::round(2.0 * std::numbers::pi * radius / limbPerRay),
                                       static_cast<double>(minRays), static_cast<double>(most)));
}

// The circle fitted to the limb points, after rejecting those that stray
// from it; the points kept are left in `points`.
std::optional<CircleFit> clippedFit(std::vector<PicturePoint>& points)
{
    std::vector<double> distance;
    for (int round = 0; round < maxClipRounds; ++round) {
        const auto fit = fitCircle(points);
        if (!fit)
            return std::nullopt;
        distance.clear();
        for (const PicturePoint& p : points) {
            const double dx = p.x - fit->disk.cx, dy = p.y - fit->disk.cy;
            distance.push_back(std::fabs(std::sqrt(dx * dx + dy * dy) - fit->disk.radius));
        }
        std::vector<double> order = distance;
        const auto middle = order.begin() + static_cast<std::ptrdiff_t>(order.size() / 2);
        std::nth_element(order.begin(), middle, order.end());
        const double clip = std::max(minClip, clipSigmas * madToSigma * *middle);
        std::size_t kept = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (distance[i] <= clip)
                points[kept++] = points[i];
        }
        if (kept == points.size())
            return fit;
        points.resize(kept);
    }
    return fitCircle(points);
}

int sectorsCovered(const std::vector<PicturePoint>& points, const Disk& disk)
{
    std::array<bool, coverageSectors> covered{};
    for (const PicturePoint& p : points) {
        const double angle = std::atan2(p.y - disk.cy, p.x - disk.cx) + std::numbers::pi;
        const int sector = std::clamp(static_cast<int>(angle / (2.0 * std::numbers::pi) * coverageSectors), 0,
                                      coverageSectors - 1);
        covered[sector] = true;
    }
    return static_cast<int>(std::count(covered.begin(), covered.end(), true));
}

// The limb measured along rays about a guess, and the circle fitted to it;
// nothing when it does not make a disk.
std::optional<FoundDisk> measureLimb(const PictureBrightness& picture, DiskKind kind, const RayCast& cast)
{
    LimbPoints limb = castRays(picture, kind, cast);
    if (limb.raysInPicture < minShareInPicture * cast.rays)
        return std::nullopt;
    const auto fit = clippedFit(limb.points);
    if (!fit)
        return std::nullopt;
    const int found = static_cast<int>(limb.points.size());
    if (found < minLimbPoints || found < minShareFound * limb.raysInPicture ||
        sectorsCovered(limb.points, fit->disk) < minSectorsCovered ||
        !(fit->rmsPx < maxRms + maxRmsPerRadius * fit->disk.radius) ||
        !(fit->disk.radius >= minRadius) || !(std::fabs(fit->disk.radius - cast.guess.radius) < cast.margin))
        return std::nullopt;
    return FoundDisk{fit->disk, kind, fit->rmsPx, found, std::nullopt};
}

// The disk about a rough circle: measured along rays from the rough centre,
// then again along rays from the centre so found.
std::optional<FoundDisk> refineAt(const PictureBrightness& picture, DiskKind kind, const Disk& rough, RayCast cast)
{
    cast.guess = rough;
    cast.rays = rayCount(rough.radius, maxFirstRays);
    const auto first = measureLimb(picture, kind, cast);
    if (!first)
        return std::nullopt;
    cast.guess = first->disk;
    cast.rays = rayCount(first->disk.radius, maxRays);
    const double room = kind == DiskKind::Photo ? photoMargin : drawingMargin;
    cast.margin = std::min(cast.margin, cast.scale * room + scatterMargin * first->rmsPx);
    return measureLimb(picture, kind, cast);
}

// The disk about a rough circle, its limb taken for a sharp edge or a thin
// line first, then for wider ones. `margin` is how far the limb may lie
// from the rough circle besides the room its kind needs.
std::optional<FoundDisk> refine(const PictureBrightness& picture, DiskKind kind, const Disk& rough, RayCast cast, double margin)
{
    const double room = kind == DiskKind::Photo ? photoMargin : drawingMargin;
    for (int scale = 1; scale <= widestScale; scale *= widerLimb) {
        cast.scale = scale;
        cast.margin = margin + scale * room;
        if (auto disk = refineAt(picture, kind, rough, cast))
            return disk;
    }
    return std::nullopt;
}

// The ellipse fitted to limb points, after rejecting those that stray from
// it; the points kept are left in `points`.
std::optional<EllipseFit> clippedEllipseFit(std::vector<PicturePoint>& points)
{
    std::vector<double> distance;
    for (int round = 0; round < maxClipRounds; ++round) {
        const auto fit = fitEllipse(points);
        if (!fit)
            return std::nullopt;
        distance.clear();
        for (const PicturePoint& p : points)
            distance.push_back(std::fabs(distanceFromEllipse(fit->ellipse, p)));
        std::vector<double> order = distance;
        const auto middle = order.begin() + static_cast<std::ptrdiff_t>(order.size() / 2);
        std::nth_element(order.begin(), middle, order.end());
        const double clip = std::max(minClip, clipSigmas * madToSigma * *middle);
        std::size_t kept = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (distance[i] <= clip)
                points[kept++] = points[i];
        }
        if (kept == points.size())
            return fit;
        points.resize(kept);
    }
    return fitEllipse(points);
}

// A photo's limb measured along rays across an ellipse, and the ellipse
// fitted to it; nothing when it does not make a disk, by a circle's tests
// for its major semi-axis.
std::optional<FoundDisk> measureEllipse(const PictureBrightness& picture, const RayCast& cast)
{
    LimbPoints limb = castRays(picture, DiskKind::Photo, cast);
    if (limb.raysInPicture < minShareInPicture * cast.rays)
        return std::nullopt;
    const auto fit = clippedEllipseFit(limb.points);
    if (!fit)
        return std::nullopt;
    const Ellipse& e = fit->ellipse;
    const Disk disk{e.cx, e.cy, e.a};
    const int found = static_cast<int>(limb.points.size());
    if (found < minLimbPoints || found < minShareFound * limb.raysInPicture ||
        sectorsCovered(limb.points, disk) < minSectorsCovered || !(fit->rmsPx < maxRms + maxRmsPerRadius * e.a) ||
        !(e.b >= minRadius) || !(std::fabs(e.a - cast.shape->a) < cast.margin) ||
        !(std::fabs(e.b - cast.shape->b) < cast.margin))
        return std::nullopt;
    return FoundDisk{disk, DiskKind::Photo, fit->rmsPx, found, e};
}

// The ellipse about a rough one, measured twice as refineAt measures a
// circle.
std::optional<FoundDisk> refineEllipseAt(const PictureBrightness& picture, const Ellipse& rough, RayCast cast)
{
    cast.shape = rough;
    cast.rays = rayCount(rough.a, maxFirstRays);
    const auto first = measureEllipse(picture, cast);
    if (!first)
        return std::nullopt;
    cast.shape = first->ellipse;
    cast.rays = rayCount(first->ellipse->a, maxRays);
    cast.margin = std::min(cast.margin, cast.scale * photoMargin + scatterMargin * first->rmsPx);
    return measureEllipse(picture, cast);
}

std::optional<FoundDisk> refineEllipse(const PictureBrightness& picture, const Ellipse& rough, RayCast cast,
                                       double margin)
{
    for (int scale = 1; scale <= widestScale; scale *= widerLimb) {
        cast.scale = scale;
        cast.margin = margin + scale * photoMargin;
        if (auto disk = refineEllipseAt(picture, rough, cast))
            return disk;
    }
    return std::nullopt;
}

bool clearlyAnEllipse(const FoundDisk& ellipse, double circleRms)
{
    const Ellipse& e = *ellipse.ellipse;
    return e.a - e.b > std::max(minAxesApart, minFlattening * e.a) && ellipse.rmsPx < ellipseBetter * circleRms;
}

// A disk found as a circle whose limb is an ellipse after all (the
// circle's scatter let it pass): the ellipse, measured about the circle.
std::optional<FoundDisk> ellipseInstead(const PictureBrightness& picture, const FoundDisk& circle, RayCast cast)
{
    if (!(circle.rmsPx > roundEnoughRms))
        return std::nullopt;
    const Ellipse round{circle.disk.cx, circle.disk.cy, circle.disk.radius, circle.disk.radius, 0.0};
    const auto ellipse = refineEllipse(picture, round, cast, scatterMargin * circle.rmsPx);
    if (!ellipse || !clearlyAnEllipse(*ellipse, circle.rmsPx))
        return std::nullopt;
    return ellipse;
}

// Where a photo's disk roughly lies when no circle is its limb: the
// ellipse of the same centroid and second moments as the samples of the
// reduced copy brighter than the level between sky and disk (a filled
// ellipse of semi-axes a and b has the moments a^2 / 4 and b^2 / 4 along
// them).
std::optional<Ellipse> roughEllipse(const ReducedPicture& reduced, const Survey& s)
{
    const auto classes = otsuClasses(s.sorted);
    if (!classes)
        return std::nullopt;
    const double level = classes->darkMean + edgeLevel * (classes->brightMean - classes->darkMean);
    const Raster& r = reduced.raster;
    double n = 0.0, sx = 0.0, sy = 0.0;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            if (const float v = r.at(x, y); finite(v) && v >= level) {
                n += 1.0;
                sx += x;
                sy += y;
            }
    if (n < 3.0)
        return std::nullopt;
    const double mx = sx / n, my = sy / n;
    double sxx = 0.0, sxy = 0.0, syy = 0.0;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            if (const float v = r.at(x, y); finite(v) && v >= level) {
                sxx += (x - mx) * (x - mx);
                sxy += (x - mx) * (y - my);
                syy += (y - my) * (y - my);
            }
    sxx /= n;
    sxy /= n;
    syy /= n;
    const double mean = 0.5 * (sxx + syy), half = std::sqrt(0.25 * (sxx - syy) * (sxx - syy) + sxy * sxy);
    const double major = mean + half, minor = mean - half;
    if (!(minor > 0.0))
        return std::nullopt;
    const int k = reduced.factor;
    const PicturePoint centre = reduced.pictureOf(mx, my);
    double angle = 0.5 * std::atan2(2.0 * sxy, sxx - syy) * 180.0 / std::numbers::pi;
    if (angle < 0.0)
        angle += 180.0;
    return Ellipse{centre.x, centre.y, 2.0 * std::sqrt(major) * k, 2.0 * std::sqrt(minor) * k, angle};
}

std::optional<FoundDisk> findPhoto(const PictureBrightness& picture, const ReducedPicture& reduced, const Survey& s)
{
    const std::vector<PicturePoint> edges = photoEdges(reduced, s);
    const int k = reduced.factor;
    const CircleSearch search{photoTolerance * k, std::max(minRadius, 4.0 * k),
                              std::hypot(picture.width(), picture.height()), candidatesPerKind};
    RayCast cast;
    cast.background = photoBackground(s);
    for (const Disk& rough : searchCircles(edges, search)) {
        if (const auto disk = refine(picture, DiskKind::Photo, rough, cast, 2.0 * k)) {
            if (auto ellipse = ellipseInstead(picture, *disk, cast))
                return ellipse;
            return disk;
        }
    }
    if (const auto rough = roughEllipse(reduced, s))
        return refineEllipse(picture, *rough, cast, 2.0 * k);
    return std::nullopt;
}

std::optional<FoundDisk> findDrawing(const PictureBrightness& picture, const ReducedPicture& reduced, const Survey& s)
{
    const double depth = lineDepth(s);
    const std::vector<PicturePoint> lines = drawingLines(reduced, s.median, depth);
    const int k = reduced.factor;
    const CircleSearch search{drawingTolerance * k, std::max(minRadius, 4.0 * k),
                              std::hypot(picture.width(), picture.height()), candidatesPerKind};
    RayCast cast;
    cast.background = s.median;
    cast.minLineDepth = depth;
    for (const Disk& rough : searchCircles(lines, search)) {
        if (const auto disk = refine(picture, DiskKind::Drawing, rough, cast, 2.0 * k))
            return disk;
    }
    return std::nullopt;
}

// Whether the picture looks like paper with lines on it: one that is
// bright almost everywhere.
bool looksDrawn(const Survey& s)
{
    const auto classes = otsuClasses(s.sorted);
    return classes && classes->darkShare < maxDrawingInk;
}

} // namespace

std::optional<FoundDisk> findDisk(const Raster& picture)
{
    return findDisk(PictureBrightness::viewOf(picture));
}

std::optional<FoundDisk> findDisk(const PictureBrightness& picture)
{
    if (picture.width() < minRadius || picture.height() < minRadius)
        return std::nullopt;
    const ReducedPicture reduced = reducePicture(picture, reducedSide);
    const Survey s = survey(reduced);
    if (s.sorted.empty() || !(s.brightest > s.darkest))
        return std::nullopt;
    if (looksDrawn(s)) {
        if (auto disk = findDrawing(picture, reduced, s))
            return disk;
        return findPhoto(picture, reduced, s);
    }
    if (auto disk = findPhoto(picture, reduced, s))
        return disk;
    return findDrawing(picture, reduced, s);
}

} // namespace image
