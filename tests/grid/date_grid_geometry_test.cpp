// The date grid's geometry on the recording canvas, against a projection
// worked out apart from the drawing (sun_reference.h): every vertex, where
// the lines meet the limb, the ticks, the labels and the marks around the
// disk, for the Sun's orientations through the year, direct and mirrored,
// and for every spacing of the lines and Carrington longitudes.

#include "date_grid.h"
#include "date_grid_legend.h"
#include "date_picture.h"
#include "drawing_state.h"
#include "sun_reference.h"
#include "trace_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

using gridtest::DatePicture;
using gridtest::Exact;
using gridtest::Point;

struct View {
    std::string name;
    double b0;
    double p;
    bool mirror;
};

void PrintTo(const View& v, std::ostream* os) { *os << v.name; }

std::string viewName(const View& v) { return v.name; }

constexpr int resolution = 600;
constexpr int fontSize = 8;
const grid::Metrics print600{189, 189, 17, 28};

constexpr double l0 = 123.456;

grid::DateGridOptions optionsFor(const View& v, std::int32_t radius, const gridtest::LineChoice& choice = {})
{
    const grid::GridLines lines{choice.spacing,
                                choice.carrington ? grid::Longitudes::Carrington : grid::Longitudes::FromCentralMeridian};
    return {{v.b0, v.p, l0}, "6. 3. 2026 0:00 UT", radius, resolution, 3, 250, v.mirror, lines};
}

// The label of a number of degrees: a true minus sign before a negative
// one.
std::string labelText(int degrees)
{
    return (degrees < 0 ? "\u2212" : "") + std::to_string(std::abs(degrees));
}

// The characters of a UTF-8 text.
std::size_t characters(const std::string& text)
{
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

gridtest::SunReference referenceFor(const View& v, std::int32_t radius)
{
    return {v.b0, v.p, v.mirror, static_cast<double>(radius), static_cast<double>(radius + print600.left),
            static_cast<double>(radius + print600.top)};
}

// Draws and reads the drawing, failing the test when its calls are out of order.
#define READ_DATE_PICTURE(pic, options)                                                              \
    grid::TraceCanvas pic##Canvas(fontSize);                                                         \
    grid::drawDateGrid(pic##Canvas, (options));                                                      \
    const gridtest::DateReadResult pic##Read = gridtest::readDatePicture(pic##Canvas.calls());       \
    ASSERT_EQ(pic##Read.error, "");                                                                  \
    const DatePicture& pic = pic##Read.picture

// The Sun's orientations over a year: B0 within 7.25 degrees either way, P
// within 26, seen directly and in projection.
std::vector<View> yearViews()
{
    std::vector<View> views;
    for (const double b0 : {-7.25, 0.0, 7.25})
        for (const double p : {-26.0, -22.7, 0.0, 13.0, 26.0})
            for (const bool mirror : {false, true}) {
                auto part = [](double value) {
                    std::string s = std::to_string(std::fabs(value));
                    s.erase(s.find_last_not_of('0') + 1);
                    if (s.back() == '.')
                        s.pop_back();
                    std::replace(s.begin(), s.end(), '.', '_');
                    return (value < 0 ? "minus_" : "") + s;
                };
                views.push_back({"b0_" + part(b0) + "_p_" + part(p) + (mirror ? "_mirrored" : "_direct"), b0, p,
                                 mirror});
            }
    return views;
}

// ---- every vertex and tick against the reference ---------------------------

class DateGridProjection : public testing::TestWithParam<View> {};

// At the largest radius the program must draw exactly, every vertex lies
// within a pixel of its exact place, the lines' ends lie on the limb, no
// point of the far side is drawn (each line has exactly the visible whole
// degrees), and every tick crosses its line at a right angle.
TEST_P(DateGridProjection, VerticesLieWithinAPixelAtRadius6000AndLinesEndOnTheLimb)
{
    const View& v = GetParam();
    constexpr std::int32_t radius = 6000;
    READ_DATE_PICTURE(pic, optionsFor(v, radius));
    const gridtest::SunReference sun = referenceFor(v, radius);
    const std::vector<gridtest::ExpectedLine> expected = gridtest::expectedLines(sun);

    const gridtest::MatchResult match = gridtest::matchLines(pic.strokes, expected, print600.tick, 1.0);
    ASSERT_EQ(match.error, "");

    const Exact c = sun.centre();
    int limbEnds = 0;
    for (std::size_t l = 0; l < expected.size(); ++l)
        for (std::size_t i = 0; i < expected[l].vertices.size(); ++i) {
            if (!expected[l].vertices[i].onLimb)
                continue;
            const Point p = match.lines[l].vertices[i];
            EXPECT_NEAR(std::hypot(p.x - c.x, p.y - c.y), radius, 1.0) << expected[l].name << " vertex " << i;
            ++limbEnds;
        }
    EXPECT_GT(limbEnds, 0);
}

// Beyond the year's range: at B0 = 35 the parallels at 60 and above are seen
// all round and those at -60 and below not at all, and the central meridian
// meets the limb head on at a whole degree (-55), where its image turns back.
INSTANTIATE_TEST_SUITE_P(
    Year, DateGridProjection, testing::ValuesIn(yearViews()),
    [](const testing::TestParamInfo<View>& info) { return viewName(info.param); });
INSTANTIATE_TEST_SUITE_P(
    Steep, DateGridProjection,
    testing::Values(View{"b0_35_lines_wholly_visible_and_hidden", 35, 10, false},
                    View{"b0_minus_35_mirrored", -35, -10, true}),
    [](const testing::TestParamInfo<View>& info) { return viewName(info.param); });

// Every spacing, and Carrington longitudes with the parallels' vertices and
// ticks at whole Carrington degrees: every vertex within a pixel and every
// tick across its line, as for the grid of every 10 degrees above.
TEST(DateGridLines, EveryChoiceOfLinesDrawsItsLinesWithinAPixel)
{
    const struct {
        const char* name;
        View view;
        gridtest::LineChoice choice;
    } rows[] = {
        // A B0 under 5 degrees: the parallel at 85 meets the limb.
        {"every 5 degrees", {"", 3.0, -10.0, false}, {5, false, l0}},
        {"every 15 degrees", {"", -7.25, -22.7, false}, {15, false, l0}},
        {"every 30 degrees, mirrored", {"", 7.25, 24.0, true}, {30, false, l0}},
        {"Carrington, every 10 degrees", {"", -7.25, -22.7, false}, {10, true, l0}},
        {"Carrington, every 5 degrees, mirrored", {"", 4.0, 12.0, true}, {5, true, 359.75}},
        {"Carrington, every 30 degrees, the central meridian on one", {"", 1.0, 0.0, false}, {30, true, 240.0}},
    };
    constexpr std::int32_t radius = 6000;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        grid::DateGridOptions options = optionsFor(row.view, radius, row.choice);
        options.view.l0Deg = row.choice.l0;
        READ_DATE_PICTURE(pic, options);
        const gridtest::SunReference sun = referenceFor(row.view, radius);
        const gridtest::MatchResult match =
            gridtest::matchLines(pic.strokes, gridtest::expectedLines(sun, row.choice), print600.tick, 1.0);
        EXPECT_EQ(match.error, "");
    }
}

// A sheet to sketch in: with the light grid, the lines every 10 degrees one
// device pixel wide and without ticks, then the axis marks and the letters;
// with the disk alone, no line but the outline and no text but the legend.
TEST(DateGridContent, APlainDiskDrawsALightGridOrNothingInIt)
{
    const View march{"", -7.25, -22.7, false};
    constexpr std::int32_t radius = 2953;
    for (const grid::DateGridContent content : {grid::DateGridContent::LightGrid, grid::DateGridContent::DiskOnly}) {
        const bool light = content == grid::DateGridContent::LightGrid;
        SCOPED_TRACE(light ? "light grid" : "disk alone");
        grid::DateGridOptions options = optionsFor(march, radius, {15, true, l0});
        options.content = content;
        grid::TraceCanvas canvas(fontSize);
        grid::drawDateGrid(canvas, options);
        // The strokes drawn with the hairline pen, and the texts.
        std::vector<gridtest::Stroke> strokes;
        std::size_t texts = 0, strokeCalls = 0;
        bool hairline = false;
        for (std::size_t k = 0; k < canvas.calls().size(); ++k) {
            const std::string& call = canvas.calls()[k];
            if (call.rfind("PenWidth ", 0) == 0)
                hairline = call == "PenWidth 0";
            texts += call.rfind("TextOut ", 0) == 0;
            if (call.rfind("MoveTo ", 0) != 0)
                continue;
            ++strokeCalls;
            if (!hairline)
                continue;
            long long x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            ASSERT_EQ(std::sscanf(call.c_str(), "MoveTo %lld %lld", &x1, &y1), 2);
            ASSERT_EQ(std::sscanf(canvas.calls()[k + 1].c_str(), "LineTo %lld %lld", &x2, &y2), 2);
            strokes.push_back({{x1, y1}, {x2, y2}});
        }
        if (light) {
            // Every 10 degrees whatever the spacing chosen for the grid.
            const gridtest::MatchResult match = gridtest::matchLines(
                strokes, gridtest::expectedLines(referenceFor(march, radius), {10, false, 0.0, false}), print600.tick,
                1.0);
            EXPECT_EQ(match.error, "");
            EXPECT_EQ(strokeCalls, strokes.size() + 2); // and the two axis marks
            EXPECT_EQ(texts, 4u + grid::legendLineCount);
        } else {
            EXPECT_EQ(strokeCalls, 0u);
            EXPECT_EQ(texts, std::size_t{grid::legendLineCount});
        }
    }
}

// ---- the orientation, with numbers worked by hand ---------------------------

struct Orientation {
    std::string name;
    double b0;
    double p;
    bool mirror;
    Point meridianSouth; // the central meridian's ends
    Point meridianNorth;
    Point equatorEast;   // the equator's ends
    Point equatorWest;
};

void PrintTo(const Orientation& o, std::ostream* os) { *os << o.name; }

class DateGridOrientation : public testing::TestWithParam<Orientation> {};

// A disk of radius 1000 centred at (1189, 1189). P turns the axis's north end
// towards east, which is on the left of a direct view; B0 above zero brings
// the north pole in from the limb by 1000 (1 - cos B0) pixels.
TEST_P(DateGridOrientation, AxisAndEquatorEndWhereTheViewPutsThem)
{
    const Orientation& o = GetParam();
    const View v{o.name, o.b0, o.p, o.mirror};
    constexpr std::int32_t radius = 1000;
    READ_DATE_PICTURE(pic, optionsFor(v, radius));
    const std::vector<gridtest::ExpectedLine> expected = gridtest::expectedLines(referenceFor(v, radius));
    const gridtest::MatchResult match = gridtest::matchLines(pic.strokes, expected, print600.tick, 1.0);
    ASSERT_EQ(match.error, "");

    std::map<std::string, std::vector<Point>> lines;
    for (std::size_t l = 0; l < expected.size(); ++l)
        lines[expected[l].name] = match.lines[l].vertices;
    EXPECT_EQ(lines["meridian 0"].front(), o.meridianSouth);
    EXPECT_EQ(lines["meridian 0"].back(), o.meridianNorth);
    EXPECT_EQ(lines["parallel 0"].front(), o.equatorEast);
    EXPECT_EQ(lines["parallel 0"].back(), o.equatorWest);
}

INSTANTIATE_TEST_SUITE_P(
    Views, DateGridOrientation,
    testing::Values(
        Orientation{"upright_direct", 0, 0, false, {1189, 2189}, {1189, 189}, {189, 1189}, {2189, 1189}},
        Orientation{"upright_mirrored", 0, 0, true, {1189, 2189}, {1189, 189}, {2189, 1189}, {189, 1189}},
        // sin 30 = 0.5, cos 30 = 0.866
        Orientation{"p_30_direct", 0, 30, false, {1689, 2055}, {689, 323}, {323, 1689}, {2055, 689}},
        Orientation{"p_30_mirrored", 0, 30, true, {689, 2055}, {1689, 323}, {2055, 1689}, {323, 689}},
        Orientation{"p_minus_30_direct", 0, -30, false, {689, 2055}, {1689, 323}, {323, 689}, {2055, 1689}},
        // cos 12 = 0.978: the pole stands 22 pixels inside the limb.
        Orientation{"b0_12_shows_the_north_pole", 12, 0, false, {1189, 2189}, {1189, 211}, {189, 1189}, {2189, 1189}},
        Orientation{"b0_minus_12_shows_the_south_pole", -12, 0, false, {1189, 2167}, {1189, 189}, {189, 1189},
                    {2189, 1189}}),
    [](const testing::TestParamInfo<Orientation>& info) { return info.param.name; });

// ---- labels -----------------------------------------------------------------

// A text cell no larger than the drawing's font puts it: digits about 0.55 of
// the font's height wide, the cell 1.15 of it high.
struct Cell {
    double x1, y1, x2, y2;
};

Cell cellOf(const gridtest::Label& label)
{
    const double em = fontSize * resolution / 72.0;
    return {static_cast<double>(label.at.x), static_cast<double>(label.at.y),
            label.at.x + 0.55 * em * static_cast<double>(characters(label.text)), label.at.y + 1.15 * em};
}

// How far the cell stays from the line through `at` along `dir`, and on
// which side of it (the sign of the cross product).
double clearance(const Cell& c, Exact at, Exact dir, int& side)
{
    double lo = 1e300;
    double hi = -1e300;
    for (const double x : {c.x1, c.x2})
        for (const double y : {c.y1, c.y2}) {
            const double cross = dir.x * (y - at.y) - dir.y * (x - at.x);
            lo = std::min(lo, cross);
            hi = std::max(hi, cross);
        }
    side = lo > 0 ? 1 : hi < 0 ? -1 : 0;
    return side > 0 ? lo : -hi;
}

int sideOf(Exact dir, Exact d) { return dir.x * d.y - dir.y * d.x > 0 ? 1 : -1; }

Exact unit(Exact a, Exact b)
{
    const double l = std::hypot(b.x - a.x, b.y - a.y);
    return {(b.x - a.x) / l, (b.y - a.y) / l};
}

bool overlap(const Cell& a, const Cell& b) { return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2; }

Exact centreOf(const Cell& c) { return {(c.x1 + c.x2) / 2, (c.y1 + c.y2) / 2}; }

// A label the drawing may carry: its text and the crossing it names.
struct Expected {
    std::string text;
    double lat;
    double lon;
};

// A drawn label and the crossing it was matched to.
struct DrawnLabel {
    Expected names;
    gridtest::Label label;
};

// The drawing's labels matched to the ones it may carry, in the order it
// draws them (latitudes from 80 down beside the central meridian, then
// longitudes from -80 up beside the equator), some left out: each drawn label
// is the next one of its text whose point is within a few font heights of
// its cell. Fails the test when one matches none.
std::vector<Expected> expectedLabels(const gridtest::LineChoice& choice)
{
    std::vector<Expected> expected;
    for (int lat = 90 - choice.spacing; lat > -90; lat -= choice.spacing)
        expected.push_back({labelText(lat), static_cast<double>(lat), 0});
    for (const gridtest::ExpectedMeridian& m : gridtest::expectedMeridians(choice))
        if ((choice.carrington || m.lon != 0) && std::fabs(m.lon) <= 80)
            expected.push_back({labelText(m.label), 0, m.lon});
    return expected;
}

std::vector<DrawnLabel> matchLabels(const DatePicture& pic, const gridtest::SunReference& sun,
                                    const gridtest::LineChoice& choice)
{
    const std::vector<Expected> expected = expectedLabels(choice);
    const double reach = 4 * fontSize * resolution / 72.0;
    std::vector<DrawnLabel> drawn;
    std::size_t next = 0;
    for (const gridtest::Label& label : pic.labels) {
        const Exact centre = centreOf(cellOf(label));
        while (next < expected.size()) {
            const Expected& e = expected[next++];
            const Exact at = sun.canvas(e.lat, e.lon);
            if (e.text == label.text && std::hypot(centre.x - at.x, centre.y - at.y) < reach) {
                drawn.push_back({e, label});
                break;
            }
        }
        if (drawn.empty() || drawn.back().label.at != label.at || drawn.back().label.text != label.text)
            ADD_FAILURE() << "label " << label.text << " at " << label.at << " names no crossing in its turn";
    }
    return drawn;
}

// The labels along one line in order (beside the central meridian from north
// to south, beside the equator from east to west limb in degrees), the
// equator's 0 on both.
std::vector<const DrawnLabel*> alongLine(const std::vector<DrawnLabel>& drawn, bool centralMeridian)
{
    std::vector<const DrawnLabel*> line;
    for (const DrawnLabel& d : drawn)
        if (centralMeridian ? d.names.lon == 0 : d.names.lat == 0)
            line.push_back(&d);
    auto key = [&](const DrawnLabel* d) { return centralMeridian ? -d->names.lat : d->names.lon; };
    std::stable_sort(line.begin(), line.end(), [&](const DrawnLabel* a, const DrawnLabel* b) { return key(a) < key(b); });
    return line;
}

struct LabelCase {
    std::string name;
    View view;
    std::int32_t radius;
    gridtest::LineChoice choice = {};
};

void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.name; }

class DateGridLabels : public testing::TestWithParam<LabelCase> {};

// Latitudes stand beside the central meridian on its west side, longitudes
// beside the equator on its south side, each in a corner between the two
// lines at its point and clear of both by the label offset, so that no line
// runs through a number; no label covers another; and along each of the two
// lines the labels follow each other in the order of their points. Where the
// lines crowd towards the limb a label may be left out, but never one whose
// point lies within 60 degrees of the disk's centre. The equator's 0 keeps
// the corner the main grid gives it, west of the central meridian and south
// of the equator.
TEST_P(DateGridLabels, StandInOrderInACornerClearOfBothLinesAndOfEachOther)
{
    const LabelCase& c = GetParam();
    READ_DATE_PICTURE(pic, optionsFor(c.view, c.radius, c.choice));
    const gridtest::SunReference sun = referenceFor(c.view, c.radius);
    const std::vector<DrawnLabel> drawn = matchLabels(pic, sun, c.choice);
    ASSERT_EQ(drawn.size(), pic.labels.size());

    std::vector<Cell> cells;
    for (const DrawnLabel& d : drawn) {
        const Expected& e = d.names;
        SCOPED_TRACE("label " + e.text + " at latitude " + std::to_string(e.lat));
        const Exact at = sun.canvas(e.lat, e.lon);
        const Exact parallel = unit(sun.canvas(e.lat, e.lon - 0.001), sun.canvas(e.lat, e.lon + 0.001));
        const Exact meridian = unit(sun.canvas(e.lat - 0.001, e.lon), sun.canvas(e.lat + 0.001, e.lon));
        const Cell cell = cellOf(d.label);
        int acrossMeridian = 0;
        int acrossParallel = 0;
        EXPECT_GE(clearance(cell, at, meridian, acrossMeridian), print600.off - 1);
        EXPECT_GE(clearance(cell, at, parallel, acrossParallel), print600.off - 1);
        const int west = sideOf(meridian, unit(at, sun.canvas(e.lat, e.lon + 0.001)));
        const int south = sideOf(parallel, unit(at, sun.canvas(e.lat - 0.001, e.lon)));
        if (e.lon == 0) {
            EXPECT_EQ(acrossMeridian, west) << "west of the central meridian";
        }
        if (e.lat == 0) {
            EXPECT_EQ(acrossParallel, south) << "south of the equator";
        }
        for (const Cell& before : cells)
            EXPECT_FALSE(overlap(cell, before));
        cells.push_back(cell);
    }

    for (const bool centralMeridian : {true, false}) {
        const std::vector<const DrawnLabel*> line = alongLine(drawn, centralMeridian);
        for (std::size_t k = 1; k < line.size(); ++k) {
            const Expected& a = line[k - 1]->names;
            const Expected& b = line[k]->names;
            const Exact from = sun.canvas(a.lat, a.lon);
            const Exact to = sun.canvas(b.lat, b.lon);
            const Exact ca = centreOf(cellOf(line[k - 1]->label));
            const Exact cb = centreOf(cellOf(line[k]->label));
            EXPECT_GT((cb.x - ca.x) * (to.x - from.x) + (cb.y - ca.y) * (to.y - from.y), 0)
                << "labels " << a.text << " and " << b.text << " out of order along the "
                << (centralMeridian ? "central meridian" : "equator");
        }
    }

    const double cos60 = 0.5;
    auto isDrawn = [&](double lat, double lon) {
        return std::any_of(drawn.begin(), drawn.end(),
                           [&](const DrawnLabel& d) { return d.names.lat == lat && d.names.lon == lon; });
    };
    for (const Expected& e : expectedLabels(c.choice))
        if (sun.depth(e.lat, e.lon) >= cos60) {
            EXPECT_TRUE(isDrawn(e.lat, e.lon)) << "label " << e.text << " at " << e.lat << ", " << e.lon << " left out";
        }
}

// Every orientation of the year at 250 and 100 mm (600 dpi), where
// neighbouring corners crowd towards the limb; and the 100 mm disk of
// 6 March 2026, whose labels came out of order once: -70 left of -80 beside
// the equator's east end, 70 north of the equator in the west, and -80 and
// -70 swapped at the south pole.
std::vector<LabelCase> labelCases()
{
    std::vector<LabelCase> cases;
    for (const std::int32_t radius : {2953, 1181})
        for (const View& v : yearViews())
            cases.push_back({v.name + "_radius_" + std::to_string(radius), v, radius});
    cases.push_back({"disk_of_6_march_2026_at_100_mm", {"", -7.2516, -22.6745, false}, 1181});
    // Other spacings and Carrington longitudes, at 250 mm.
    const View march{"", -7.25, -22.7, false};
    const View september{"", 7.25, 24.0, true};
    cases.push_back({"every_15_degrees", march, 2953, {15, false, l0}});
    cases.push_back({"every_30_degrees_mirrored", september, 2953, {30, false, l0}});
    cases.push_back({"carrington_every_10_degrees", march, 2953, {10, true, l0}});
    cases.push_back({"carrington_every_15_degrees_mirrored", september, 2953, {15, true, l0}});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(
    Views, DateGridLabels, testing::ValuesIn(labelCases()),
    [](const testing::TestParamInfo<LabelCase>& info) { return info.param.name; });

// ---- marks around the disk ----------------------------------------------------

class DateGridMarks : public testing::TestWithParam<View> {};

// The axis marks lie along the axis, 4 label offsets long and centred where
// the axis meets the limb; N stands above the disk and S below it, E left of
// it in a direct view and right of it in a projection, all beyond the axis
// marks' reach; the legend's lines start at the disk's left edge below S.
TEST_P(DateGridMarks, AxisEndsAndCompassStandWhereTheViewPutsThem)
{
    const View& v = GetParam();
    constexpr std::int32_t radius = 2953;
    READ_DATE_PICTURE(pic, optionsFor(v, radius));
    const gridtest::SunReference sun = referenceFor(v, radius);
    const Exact c = sun.centre();
    const Exact north = sun.axisNorth();
    const double r = radius;
    const double off = print600.off;

    ASSERT_EQ(pic.axisMarks.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k == 0 ? "north end" : "south end");
        const gridtest::Stroke& s = pic.axisMarks[k];
        const double sign = k == 0 ? 1 : -1;
        const Exact limb{c.x + sign * r * north.x, c.y + sign * r * north.y};
        EXPECT_NEAR((s.from.x + s.to.x) / 2.0, limb.x, 1.0);
        EXPECT_NEAR((s.from.y + s.to.y) / 2.0, limb.y, 1.0);
        EXPECT_NEAR(std::hypot(s.to.x - s.from.x, s.to.y - s.from.y), 4 * off, 1.5);
        const double across = (s.to.x - s.from.x) * north.y - (s.to.y - s.from.y) * north.x;
        EXPECT_LE(std::fabs(across), 1.5);
    }

    std::map<std::string, Point> letters;
    for (const gridtest::Label& l : pic.compass)
        letters[l.text] = l.at;
    ASSERT_EQ(letters.size(), 4u);
    // Each letter's cell, about a font height each way from its corner,
    // straddles the line through the centre that points at it.
    const double reach = r + 2 * off;
    const double em = fontSize * resolution / 72.0;
    const Point left = letters[v.mirror ? "W" : "E"];
    const Point right = letters[v.mirror ? "E" : "W"];
    EXPECT_LT(letters["N"].y, c.y - reach);
    EXPECT_GT(letters["S"].y, c.y + reach);
    EXPECT_LT(left.x, c.x - reach);
    EXPECT_GT(right.x, c.x + reach);
    for (const char* upright : {"N", "S"})
        EXPECT_TRUE(letters[upright].x < c.x && c.x < letters[upright].x + em) << upright;
    for (const Point side : {left, right})
        EXPECT_TRUE(side.y < c.y && c.y < side.y + em) << side;

    ASSERT_FALSE(pic.legend.empty());
    long long y = letters["S"].y;
    for (const gridtest::Label& line : pic.legend) {
        EXPECT_EQ(line.at.x, print600.left) << line.text;
        EXPECT_GT(line.at.y, y) << line.text;
        y = line.at.y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Views, DateGridMarks,
    testing::Values(View{"upright_direct", 0, 0, false}, View{"upright_mirrored", 0, 0, true},
                    View{"b0_minus_7_25_p_minus_22_7_direct", -7.25, -22.7, false},
                    View{"b0_7_25_p_22_7_mirrored", 7.25, 22.7, true}),
    [](const testing::TestParamInfo<View>& info) { return viewName(info.param); });

} // namespace
