// sun-measure: prints what the window "Snímek Slunce" shows for a picture of
// the Sun: the picture's instant and where it came from, the disk, the
// direction of the Sun's north pole in the picture, and B0, P, L0 and the
// Carrington rotation, for scripts and tests. It reads the picture exactly
// as the window does. Given points, it prints the position of each on the
// Sun and writes them as the window's CSV of positions. With --detect it
// prints the spots and groups the detector proposes, and their counts.

#include "command/command_error.h"
#include "day_counts.h"
#include "detection_lines.h"
#include "export/save_file.h"
#include "fixed_text.h"
#include "help_and_version.h"
#include "image/picture_file.h"
#include "image/sun_picture.h"
#include "instant_text.h"
#include "measurement.h"
#include "measurement_csv.h"
#include "picture_error.h"
#include "picture_sources.h"
#include "position_line.h"
#include "printable_text.h"
#include "spot_detector.h"
#include "utc_text.h"
#include "white_light.h"

#include <QGuiApplication>
#include <QTimeZone>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Printed by --help and after every option error through fail. Picture problems go through refuse
// without it.
constexpr const char* usage =
    "Usage: sun-measure --image FILE [--utc YYYY-MM-DDTHH:MM[:SS]] [--zone IANA-ZONE] [--disk CX,CY,R] [--north DEG] [--mirror] [--at X,Y]... [--csv FILE] [--detect]\n"
    "  or:  sun-measure --help|--version\n"
    "Prints what the window \"Snímek Slunce\" shows for a picture of the Sun, read\n"
    "as the window reads it: the picture's instant and where it came from, the\n"
    "disk, the direction of the Sun's north pole in the picture, and B0, P, L0 and\n"
    "the Carrington rotation. Given points, it prints the position of each on the\n"
    "Sun and writes them as the window's CSV of positions; asked to, it proposes\n"
    "the spots of a white-light picture, their groups and the day's counts. Numbers have a point as\n"
    "the decimal sign, whatever the locale, in the options and the output; a\n"
    "value that rounds to zero has no minus sign.\n"
    "\n"
    "Output, one line each, in this order:\n"
    "  TIME <UT> SOURCE given|fits|exif\n"
    "                    the picture's instant in UTC, YYYY-MM-DDTHH:MM:SS, with the\n"
    "                    second's decimals where the source wrote them, as given by\n"
    "                    --utc, read from the FITS header or from the photo's EXIF\n"
    "  DISK <cx> <cy> <r> SOURCE given|fits|fit-photo|fit-drawing [RMS <px>]\n"
    "                    the disk's centre and radius in pixels, three decimals, as\n"
    "                    given by --disk, read from the FITS header or fitted to a\n"
    "                    photo's bright disk or a drawing's circle; a fitted disk\n"
    "                    with the root mean square distance of its limb points from\n"
    "                    the circle\n"
    "  AXIS <degrees>    where the north end of the Sun's axis points from the disk's\n"
    "                    centre in the picture as shown, degrees counterclockwise\n"
    "                    from up, four decimals\n"
    "  B0 <degrees> P <degrees> L0 <degrees> CR <rotation>\n"
    "                    the heliographic latitude of the disk's centre, the\n"
    "                    position angle of the Sun's axis, the Carrington longitude\n"
    "                    of the disk's centre and the Carrington rotation number,\n"
    "                    four decimals, as sun-ephemeris prints them; B0 and L0 of\n"
    "                    a FITS header's observer where it gives one\n"
    "  AT <x> <y> LAT <deg> CMD <deg> CARR <deg> RR <r/R> PA <deg> LOC <N08E14>\n"
    "                    for each --at point on the disk, in their order: the point,\n"
    "                    one decimal; its latitude, longitude from the central\n"
    "                    meridian (positive west) and Carrington longitude, four\n"
    "                    decimals; its distance from the centre in disk radii, four\n"
    "                    decimals; its position angle from celestial north through\n"
    "                    east, two decimals; and its location: N or S and the\n"
    "                    latitude's whole degrees, then E or W and the central\n"
    "                    meridian distance's whole degrees\n"
    "  AT <x> <y> OUTSIDE\n"
    "                    an --at point off the disk\n"
    "  SPOT <x> <y> LAT <deg> CMD <deg> CARR <deg> AREA <MSH> UMBRA <MSH> PENUMBRA yes|no GROUP <n>\n"
    "                    with --detect, each spot found: its centre in pixels, its\n"
    "                    position, its area and its umbra's in millionths of the\n"
    "                    hemisphere, corrected for foreshortening, one decimal,\n"
    "                    whether it has a penumbra, and its group\n"
    "  GROUP <n> LOC <N08E14> SPOTS <k> AREA <MSH> EXTENT <deg> CLASS <A|B|C|D|E|F|H|J>\n"
    "                    with --detect, each group: its location, spots, area, its\n"
    "                    extent in longitude and a suggested Zurich class (a\n"
    "                    suggestion: polarity cannot be seen in white light)\n"
    "  COUNTS g <groups> f <spots> R <10 g + f> gN <g> fN <f> gS <g> fS <f>\n"
    "                    with --detect, the counts of the proposals, in all and by\n"
    "                    hemisphere\n"
    "\n"
    "Exit status:\n"
    "  0  the lines were printed (and the CSV file written)\n"
    "  1  the lines or the CSV file could not be written\n"
    "  2  a bad option, with the usage on stderr; a picture that cannot be read,\n"
    "     has no time or shows no disk, or a picture that is no white light given\n"
    "     --detect, with what is wrong on stderr\n"
    "\n"
    "Options:\n"
    "  --image FILE      a PNG, JPEG, TIFF or FITS picture of the Sun\n"
    "  --utc INSTANT     the picture's instant in UTC, instead of its own time\n"
    "  --zone ZONE       the IANA zone of a camera's clock, for an EXIF time without\n"
    "                    an offset (the computer's zone by default)\n"
    "  --disk CX,CY,R    the disk's centre and radius in pixels, instead of finding\n"
    "                    it\n"
    "  --north DEG       where celestial north points, degrees counterclockwise from\n"
    "                    up\n"
    "  --mirror          the picture is mirrored (a projection, a star diagonal)\n"
    "  --at X,Y          a point of the picture in pixels (x right, y down from the\n"
    "                    centre of the top-left pixel); repeatable\n"
    "  --csv FILE        write the positions CSV of the --at points, each a group of\n"
    "                    its own, as the window \"Snímek Slunce\" exports it\n"
    "  --detect          find the spots on the disk of a white-light picture and\n"
    "                    group them\n"
    "  --help            print this help and exit\n"
    "  --version         print the version and exit\n";

// Exit status 2 with the usage, for what readOptions finds wrong on the command line.
int fail(std::string_view what)
{
    std::cerr << "sun-measure: " << what << '\n' << usage;
    return 2;
}

// Exit status 2 without the usage, for a picture that cannot be opened or lacks a time or a disk,
// and for a non-white-light picture given --detect.
int refuse(std::string_view what)
{
    std::cerr << "sun-measure: " << what << '\n';
    return 2;
}

// A number of an option, as scripts write it whatever the locale: an
// optional sign, digits with an optional decimal point, an optional
// exponent ("-12.5", "+35", "1e3"). The C library's strtod would take the
// decimal sign of the locale, which the Qt application has set to the
// user's; a comma there is the separator of the option's numbers.
std::optional<double> number(std::string_view text)
{
    // from_chars does not take a leading '+', so one is dropped: "+35" becomes "35". It is kept
    // before a '-', so "+-3" still fails. A lone "+" is also kept and fails.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // All of the text must be consumed, so "12.5x" fails. Infinities and NaN, which from_chars
    // would parse from "inf" or "nan", are refused by isfinite.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<image::Disk> diskOf(std::string_view text)
{
    // The string is split at its first two commas. The radius takes all that follows, so "1,2,3,4"
    // fails because "3,4" is not a number. If there is no first comma, second is npos too.
    const auto first = text.find(',');
    const auto second = first == std::string_view::npos ? first : text.find(',', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    const auto cx = number(text.substr(0, first));
    const auto cy = number(text.substr(first + 1, second - first - 1));
    const auto r = number(text.substr(second + 1));
    // The centre may be anywhere, even negative, but the radius must be positive: "512,512,480" is
    // a disk, "512,512,0" is not.
    if (!cx || !cy || !r || *r <= 0.0)
        return std::nullopt;
    return image::Disk{*cx, *cy, *r};
}

const char* notWhiteLightName(detect::NotWhiteLight kind)
{
    // Each phrase completes the refusal "says it is …" in main.
    switch (kind) {
    case detect::NotWhiteLight::Magnetogram:
        return "a magnetogram";
    case detect::NotWhiteLight::Dopplergram:
        return "a dopplergram";
    case detect::NotWhiteLight::SynopticChart:
        return "a synoptic chart";
    case detect::NotWhiteLight::Ultraviolet:
        return "in ultraviolet light";
    case detect::NotWhiteLight::ExtremeUltraviolet:
        return "in extreme ultraviolet light";
    case detect::NotWhiteLight::XRays:
        return "in X-rays";
    }
    // Reached only for a value the switch does not list, giving an empty phrase.
    return "";
}

// A point given as "X,Y": two finite numbers that a measurement can hold.
std::optional<image::PicturePoint> pointOf(std::string_view text)
{
    // Only the first comma splits, so "1,2,3" fails because "2,3" is not a number.
    // measure::holdablePoint then decides whether a measurement can hold the point.
    const auto comma = text.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    const auto x = number(text.substr(0, comma));
    const auto y = number(text.substr(comma + 1));
    if (!x || !y || !measure::holdablePoint({*x, *y}))
        return std::nullopt;
    return image::PicturePoint{*x, *y};
}

// What readOptions collects. choices goes unchanged to sunPictureFacts; points keep their
// command-line order for the AT lines and the CSV groups.
struct Options {
    std::string image;
    PictureChoices choices;
    std::vector<image::PicturePoint> points;
    // Set only when --csv names a file; without it no CSV is written.
    std::optional<std::string> csv;
    // Set by --detect, which takes no value.
    bool detect = false;
};

// Reads the command line into `options`; an empty text when it is good,
// else what is wrong.
std::string readOptions(int argc, char** argv, Options& options)
{
    // --mirror and --detect take no value; every other option takes the next argument. A repeated
    // option keeps its last value, except --at, which adds a point each time. "--disk 1,2,3 --disk
    // 4,5,6" uses the second disk.
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--mirror") {
            options.choices.sky.mirrored = true;
            continue;
        }
        if (option == "--detect") {
            options.detect = true;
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
            // A --utc that does not parse leaves givenTime empty, and the check below turns that
            // into a message.
            options.choices.givenTime = ephemeris::parseUtcInstant(value);
            if (!options.choices.givenTime)
                return "not an instant of the form YYYY-MM-DDTHH:MM[:SS]: " + std::string(value);
        } else if (option == "--zone") {
            // The zone is built from the IANA identifier's bytes; QTimeZone::isValid then tells an
            // unknown name.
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
            // An empty file name is refused here, so options.csv, when set, always names
            // something.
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
    // Each --at point becomes a group of its own in the CSV, so more points than
    // measure::maxGroupNumber cannot be numbered. Without --csv any number of points is allowed.
    if (options.csv && options.points.size() > static_cast<std::size_t>(measure::maxGroupNumber))
        return "--csv takes at most " + std::to_string(measure::maxGroupNumber) + " points, one group each";
    // --image is checked last, so any other problem on the command line is reported first.
    return options.image.empty() ? "--image and its file are needed" : "";
}

measure::SunInPicture measureView(const image::SunInPicture& in)
{
    // Keeps only the view, L0 and the Carrington rotation from the picture's facts, which is what
    // positionLine, the detector and the CSV use.
    return {in.view, in.l0Deg, in.carringtonRotation};
}

// The points as the window would hold them, each the first spot of a group
// of its own, numbered in their order from 1.
measure::Measurement groupEach(const std::vector<image::PicturePoint>& points)
{
    // Points are applied one by one through addGroup, so the first point is group 1, the second
    // group 2 and so on. readOptions keeps their number within maxGroupNumber.
    measure::Measurement measurement;
    for (const image::PicturePoint& point : points)
        measurement.apply(measure::addGroup(measurement, point));
    return measurement;
}

} // namespace

int main(int argc, char** argv)
{
    // --help and --version are answered before Qt starts, so they need no platform plugin.
    if (const std::optional<int> answered = answerHelpOrVersion(argc, argv, "sun-measure", usage))
        return *answered;
    // Reading pictures needs Qt's image plugins, not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Created before readOptions and before the picture is opened. The number parser above avoids
    // the locale this application sets.
    QGuiApplication app(argc, argv);

    Options options;
    if (const std::string problem = readOptions(argc, argv, options); !problem.empty())
        return fail(problem);

    OpenedPicture picture;
    try {
        // A PictureError is an unreadable picture; a CommandError here is a module for reading
        // pictures that is missing. Both exit with 2 without the usage.
        picture = openPicture(QString::fromLocal8Bit(options.image.c_str()));
    } catch (const image::PictureError& e) {
        return refuse("cannot open " + image::printableText(options.image) + ": " + e.what());
    } catch (const CommandError& e) {
        // A module that reading pictures needs is missing.
        return refuse(e.what());
    }
    // The white-light check uses only a FITS header's keywords. A PNG, JPEG or TIFF is searched
    // for spots without it.
    if (options.detect && picture.fits)
        if (const std::optional<detect::WhiteLightRefusal> no = detect::whiteLightRefusal(*picture.fits))
            return refuse("no spots are sought on " + options.image + ": its " + no->keyword + " '" + no->value +
                          "' says it is " + notWhiteLightName(no->kind) + ", not a picture in white light");
    std::optional<image::PictureDisk> automatic;
    // The disk is searched for only when --disk is absent; a given disk takes the place of the
    // search.
    if (!options.choices.givenDisk)
        automatic = image::automaticDisk(picture.raster, frameOf(picture));
    const SunPictureFacts facts = sunPictureFacts(picture, automatic, options.choices);

    // The checks run in this order: time, then the facts' own problem, then the disk. A picture
    // lacking both time and disk reports only the time.
    if (!facts.time.utc)
        return refuse("the picture gives no time (" + facts.time.note.toStdString() + "); give --utc");
    if (!facts.problem.isEmpty())
        return refuse(facts.problem.toStdString());
    if (!facts.disk)
        return refuse("no disk of the Sun found in the picture; give --disk CX,CY,R");
    // When the picture carries the Sun's own frame, --north and --mirror are accepted but ignored,
    // and a warning says so.
    if (facts.frame && (options.choices.sky.northDeg != 0.0 || options.choices.sky.mirrored))
        std::cerr << "sun-measure: warning: the picture's axes are the Sun's own; --north and --mirror are not used\n";
    // Warnings and notes go to stderr and leave the exit status at 0.
    if (image::limbScattered(*facts.disk))
        std::cerr << "sun-measure: warning: the limb points scatter about the fitted limb by "
                  << measure::fixedText(*facts.disk->rmsPx, measure::diskDecimals) << " px (RMS), more than 1 % of its radius\n";
    if (facts.time.cameraLocal)
        std::cerr << "sun-measure: note: the EXIF time has no offset and was taken as local time in "
                  << facts.time.zone.id().toStdString() << '\n';
    if (const auto& mismatch = facts.inPicture->mismatch) {
        const auto degrees = [](double value) { return measure::fixedText(value, 4); };
        const std::string used = degrees(mismatch->derivedLonDeg);
        // Each warning names the derived value that is used in place of the header's, for
        // longitude and latitude separately.
        if (mismatch->headerLonDeg)
            std::cerr << "sun-measure: warning: the header's CRLN_OBS " << degrees(*mismatch->headerLonDeg)
                      << " differs from " << used
                      << ", the Carrington longitude of its observer at " << mismatch->positionKeywords << "; " << used
                      << " is used\n";
        if (mismatch->headerLatDeg)
            std::cerr << "sun-measure: warning: the header's CRLT_OBS " << degrees(*mismatch->headerLatDeg)
                      << " differs from " << degrees(mismatch->derivedLatDeg)
                      << ", the latitude of its observer at " << mismatch->positionKeywords << "; "
                      << degrees(mismatch->derivedLatDeg) << " is used\n";
    }
    if (facts.sun->dubiousYear)
        std::cerr << "sun-measure: warning: ERFA cannot vouch for the leap seconds or the Earth ephemeris of this "
                     "date; a missing leap second moves L0 by 0.0002 degree\n";

    const image::PictureDisk& disk = *facts.disk;
    const image::SunInPicture& in = *facts.inPicture;
    using measure::angleDecimals;
    using measure::diskDecimals;
    using measure::fixedText;
    // All output is gathered in one string in the order the usage lists and written once below.
    // Nothing reaches stdout if an earlier check refused the picture.
    std::string out = "TIME " + measure::instantText(*facts.time.utc, facts.time.secondDecimals) + " SOURCE " +
                      std::string(image::sourceName(facts.time.source)) + '\n';
    out += "DISK " + fixedText(disk.disk.cx, diskDecimals) + ' ' + fixedText(disk.disk.cy, diskDecimals) + ' ' +
           fixedText(disk.disk.radius, diskDecimals) + " SOURCE " + std::string(image::sourceName(disk.source));
    if (disk.rmsPx)
        out += " RMS " + fixedText(*disk.rmsPx, diskDecimals);
    if (disk.ellipse) {
        const image::Ellipse& e = disk.ellipse->ellipse;
        const std::string angle = fixedText(e.angleDeg, angleDecimals);
        // An ellipse turned by 180 degrees is the same ellipse, so an angle that prints as
        // 180.0000 is printed as 0.0000.
        out += " ELLIPSE " + fixedText(e.a, diskDecimals) + ' ' + fixedText(e.b, diskDecimals) + " ANGLE " +
               (angle == "180.0000" ? "0.0000" : angle);
    }
    out += '\n';
    out += "AXIS " + fixedText(image::axisDirectionDeg(in.view), angleDecimals) + '\n';
    out += "B0 " + fixedText(in.view.b0Deg, angleDecimals) + " P " + fixedText(facts.sun->p, angleDecimals) +
           " L0 " + fixedText(in.l0Deg, angleDecimals) + " CR " +
           fixedText(in.carringtonRotation, measure::rotationDecimals) + '\n';
    const measure::SunInPicture sun = measureView(in);
    // Each point yields one line, an AT position or an AT … OUTSIDE line, in the order the points
    // were given.
    for (const image::PicturePoint& point : options.points)
        out += measure::positionLine(sun, point) + '\n';
    if (options.detect) {
        // The spots are sought with the same view that positions the --at points.
        const detect::Detection found = detect::detectSpots(picture.raster, sun);
        // When the detector gives up, it still prints a COUNTS line, presumably of zeros since
        // nothing was proposed.
        if (found.overwhelmed)
            std::cerr << "sun-measure: warning: more than a quarter of the disk is dark, or the spots make too many "
                         "groups: no spots proposed (is the disk where the picture's is?)\n";
        for (const detect::DetectedSpot& spot : found.spots)
            out += detect::spotLine(spot) + '\n';
        for (const detect::DetectedGroup& group : found.groups)
            out += detect::groupLine(group) + '\n';
        // The COUNTS line comes from the detector's proposals turned into a measurement and
        // counted by hemisphere with the picture's view.
        out += detect::countsLine(measure::dayCounts(detect::proposedMeasurement(found), sun.view)) + '\n';
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    // If stdout cannot be flushed, the exit status is 1 before the CSV is attempted, so the CSV is
    // not written.
    if (std::fflush(stdout) != 0)
        return 1;

    if (options.csv) {
        // The CSV holds the --at points only, one group each, stamped with the picture's UTC
        // instant. Detected spots are not included.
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
