// sun-measure: prints what the window "Snímek Slunce" shows for a picture of
// the Sun: the picture's instant and where it came from, the disk, the
// direction of the Sun's north pole in the picture, and B0, P, L0 and the
// Carrington rotation, for scripts and tests. It reads the picture exactly
// as the window does. Given points, it prints the position of each on the
// Sun and writes them as the window's CSV of positions.

#include "command/command_error.h"
#include "export/save_file.h"
#include "image/picture_file.h"
#include "image/sun_picture.h"
#include "measurement.h"
#include "measurement_csv.h"
#include "picture_error.h"
#include "position_line.h"
#include "utc_text.h"

#include <QGuiApplication>
#include <QTimeZone>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* usage =
    "usage: sun-measure --help\n"
    "       sun-measure --image FILE [--utc YYYY-MM-DDTHH:MM[:SS]] [--zone IANA-ZONE]\n"
    "                          [--disk CX,CY,R] [--north DEG] [--mirror] [--at X,Y]...\n"
    "                          [--csv FILE]\n"
    "  --help    print this and exit\n"
    "  --image   a PNG, JPEG, TIFF or FITS picture of the Sun\n"
    "  --utc     the picture's instant in UTC, instead of its own time\n"
    "  --zone    the zone of a camera's clock, for an EXIF time without an offset\n"
    "            (the computer's zone by default)\n"
    "  --disk    the disk's centre and radius in pixels, instead of finding it\n"
    "  --north   where celestial north points, degrees counterclockwise from up\n"
    "  --mirror  the picture is mirrored (a projection, a star diagonal)\n"
    "  --at      a point of the picture in pixels (x right, y down from the centre\n"
    "            of the top-left pixel); repeatable\n"
    "  --csv     write the positions CSV of the --at points, each a group of its\n"
    "            own, as the window \"Snímek Slunce\" exports it\n"
    "prints: TIME <UT> SOURCE given|fits|exif\n"
    "        DISK <cx> <cy> <r> SOURCE given|fits|fit-photo|fit-drawing [RMS <px>]\n"
    "             [ELLIPSE <a> <b> ANGLE <deg>]   (a limb seen as an ellipse: its\n"
    "             semi-axes and the major axis' angle from the x axis towards y;\n"
    "             cx cy r are then its centre and a, the disk seen face on)\n"
    "        AXIS <degrees>\n"
    "        B0 <degrees> P <degrees> L0 <degrees> CR <rotation>\n"
    "        and for each --at point, in their order:\n"
    "        AT <x> <y> LAT <deg> CMD <deg> CARR <deg> RR <r/R> PA <deg> LOC <N08E14>\n"
    "        AT <x> <y> OUTSIDE   (a point off the disk)\n";

int fail(std::string_view what)
{
    std::cerr << "sun-measure: " << what << '\n' << usage;
    return 2;
}

int refuse(std::string_view what)
{
    std::cerr << "sun-measure: " << what << '\n';
    return 2;
}

// A fixed number of decimals; a value that rounds to zero prints without a
// minus sign.
std::string fixed(double value, int decimals)
{
    if (std::fabs(value) < 0.5 * std::pow(10.0, -decimals))
        value = 0.0;
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::optional<double> number(std::string_view text)
{
    const std::string s(text);
    char* end = nullptr;
    const double value = std::strtod(s.c_str(), &end);
    if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<image::Disk> diskOf(std::string_view text)
{
    const auto first = text.find(',');
    const auto second = first == std::string_view::npos ? first : text.find(',', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    const auto cx = number(text.substr(0, first));
    const auto cy = number(text.substr(first + 1, second - first - 1));
    const auto r = number(text.substr(second + 1));
    if (!cx || !cy || !r || *r <= 0.0)
        return std::nullopt;
    return image::Disk{*cx, *cy, *r};
}

const char* timeSourceName(TimeSource source)
{
    switch (source) {
    case TimeSource::Given:
        return "given";
    case TimeSource::Fits:
        return "fits";
    case TimeSource::Exif:
        return "exif";
    }
    return "";
}

const char* diskSourceName(image::DiskSource source)
{
    switch (source) {
    case image::DiskSource::Given:
        return "given";
    case image::DiskSource::Fits:
        return "fits";
    case image::DiskSource::FitPhoto:
        return "fit-photo";
    case image::DiskSource::FitDrawing:
        return "fit-drawing";
    case image::DiskSource::LimbPoints:
        return "fit-points";
    }
    return "";
}

// "2015-03-06T09:30:00": whole seconds, a fraction left out.
std::string isoText(const ephemeris::UtcInstant& t)
{
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  static_cast<int>(std::floor(t.second)));
    return text;
}

// A point given as "X,Y": two finite numbers that a measurement can hold.
std::optional<image::PicturePoint> pointOf(std::string_view text)
{
    const auto comma = text.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    const auto x = number(text.substr(0, comma));
    const auto y = number(text.substr(comma + 1));
    if (!x || !y || !measure::holdablePoint({*x, *y}))
        return std::nullopt;
    return image::PicturePoint{*x, *y};
}

struct Options {
    std::string image;
    PictureChoices choices;
    std::vector<image::PicturePoint> points;
    std::optional<std::string> csv;
};

// Reads the command line into `options`; an empty text when it is good,
// else what is wrong.
std::string readOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--mirror") {
            options.choices.sky.mirrored = true;
            continue;
        }
        if (option != "--image" && option != "--utc" && option != "--zone" && option != "--disk" &&
            option != "--north" && option != "--at" && option != "--csv")
            return "unknown option " + std::string(option);
        if (i + 1 >= argc)
            return std::string(option) + " needs a value";
        const std::string_view value = argv[++i];
        if (option == "--image") {
            options.image = value;
        } else if (option == "--utc") {
            options.choices.givenTime = ephemeris::parseUtcInstant(value);
            if (!options.choices.givenTime)
                return "not an instant of the form YYYY-MM-DDTHH:MM[:SS]: " + std::string(value);
        } else if (option == "--zone") {
            options.choices.cameraZone = QTimeZone(QByteArray(value.data(), static_cast<qsizetype>(value.size())));
            if (!options.choices.cameraZone.isValid())
                return "not a known IANA time zone: " + std::string(value);
        } else if (option == "--at") {
            const auto point = pointOf(value);
            if (!point)
                return "not a point of the form X,Y (finite pixels, at most 1e6 from the origin): " +
                       std::string(value);
            options.points.push_back(*point);
        } else if (option == "--csv") {
            if (value.empty())
                return "--csv needs a file name";
            options.csv = std::string(value);
        } else if (option == "--disk") {
            options.choices.givenDisk = diskOf(value);
            if (!options.choices.givenDisk)
                return "not a disk of the form CX,CY,R with R > 0: " + std::string(value);
        } else {
            const auto north = number(value);
            if (!north)
                return "not a number of degrees: " + std::string(value);
            options.choices.sky.northDeg = *north;
        }
    }
    if (options.csv && options.points.size() > static_cast<std::size_t>(measure::maxGroupNumber))
        return "--csv takes at most " + std::to_string(measure::maxGroupNumber) + " points, one group each";
    return options.image.empty() ? "--image and its file are needed" : "";
}

measure::SunInPicture measureView(const image::SunInPicture& in)
{
    return {in.view, in.l0Deg, in.carringtonRotation};
}

// The points as the window would hold them, each the first spot of a group
// of its own, numbered in their order from 1.
measure::Measurement groupEach(const std::vector<image::PicturePoint>& points)
{
    measure::Measurement measurement;
    for (const image::PicturePoint& point : points)
        measurement.apply(measure::addGroup(measurement, point));
    return measurement;
}

} // namespace

int main(int argc, char** argv)
{
    // Reading pictures needs Qt's image plugins, not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--help") {
            std::cout << usage;
            return 0;
        }

    Options options;
    if (const std::string problem = readOptions(argc, argv, options); !problem.empty())
        return fail(problem);

    OpenedPicture picture;
    try {
        picture = openPicture(QString::fromLocal8Bit(options.image.c_str()));
    } catch (const image::PictureError& e) {
        return refuse("cannot open " + options.image + ": " + e.what());
    }
    std::optional<image::PictureDisk> automatic;
    if (!options.choices.givenDisk)
        automatic = image::automaticDisk(picture.raster, frameOf(picture));
    const SunPictureFacts facts = sunPictureFacts(picture, automatic, options.choices);

    if (!facts.time.utc)
        return refuse("the picture gives no time (" + facts.time.note.toStdString() + "); give --utc");
    if (!facts.problem.isEmpty())
        return refuse(facts.problem.toStdString());
    if (!facts.disk)
        return refuse("no disk of the Sun found in the picture; give --disk CX,CY,R");
    if (facts.frame && (options.choices.sky.northDeg != 0.0 || options.choices.sky.mirrored))
        std::cerr << "sun-measure: warning: the picture's axes are the Sun's own; --north and --mirror are not used\n";
    if (image::limbScattered(*facts.disk))
        std::cerr << "sun-measure: warning: the limb points scatter about the fitted limb by "
                  << fixed(*facts.disk->rmsPx, 3) << " px (RMS), more than 1 % of its radius\n";
    if (facts.time.cameraLocal)
        std::cerr << "sun-measure: note: the EXIF time has no offset and was taken as local time in "
                  << facts.time.zone.id().toStdString() << '\n';
    if (facts.sun->dubiousYear)
        std::cerr << "sun-measure: warning: ERFA cannot vouch for the leap seconds or the Earth ephemeris of this "
                     "date; a missing leap second moves L0 by 0.0002 degree\n";

    const image::PictureDisk& disk = *facts.disk;
    const image::SunInPicture& in = *facts.inPicture;
    std::string out = "TIME " + isoText(*facts.time.utc) + " SOURCE " + timeSourceName(facts.time.source) + '\n';
    out += "DISK " + fixed(disk.disk.cx, 3) + ' ' + fixed(disk.disk.cy, 3) + ' ' + fixed(disk.disk.radius, 3) +
           " SOURCE " + diskSourceName(disk.source);
    if (disk.rmsPx)
        out += " RMS " + fixed(*disk.rmsPx, 3);
    if (disk.ellipse) {
        const image::Ellipse& e = disk.ellipse->ellipse;
        const std::string angle = fixed(e.angleDeg, 4);
        out += " ELLIPSE " + fixed(e.a, 3) + ' ' + fixed(e.b, 3) + " ANGLE " + (angle == "180.0000" ? "0.0000" : angle);
    }
    out += '\n';
    out += "AXIS " + fixed(image::axisDirectionDeg(in.view), 4) + '\n';
    out += "B0 " + fixed(in.view.b0Deg, 4) + " P " + fixed(facts.sun->p, 4) + " L0 " + fixed(in.l0Deg, 4) + " CR " +
           fixed(in.carringtonRotation, 4) + '\n';
    const measure::SunInPicture sun = measureView(in);
    for (const image::PicturePoint& point : options.points)
        out += measure::positionLine(sun, point) + '\n';
    std::fwrite(out.data(), 1, out.size(), stdout);
    if (std::fflush(stdout) != 0)
        return 1;

    if (options.csv) {
        const std::string csv = measure::positionsCsv(groupEach(options.points), sun, *facts.time.utc);
        try {
            saveFile(QString::fromLocal8Bit(options.csv->c_str()), QByteArray::fromStdString(csv));
        } catch (const CommandError& e) {
            std::cerr << "sun-measure: " << e.what() << '\n';
            return 1;
        }
    }
    return 0;
}
