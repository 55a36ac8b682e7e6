// grid-sheets: writes a set of sheets for sketching the Sun, one page for
// every observing day of a span, each with the grid for that day's instant at
// true size, its legend, a title with the date and hour and room for notes,
// into one PDF. The program's dialog "Sada listů" writes the same sets.

#include "command/command_error.h"
#include "help_and_version.h"
#include "sheets/freed_memory.h"
#include "sheets/sheet_request.h"
#include "sheets/sheet_set_writer.h"

#include <QGuiApplication>
#include <QRegularExpression>

#include <charconv>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Turns the command line into a sheet-set request and hands it to prepareSheetSet and
// writeSheetSet, so that every way of failing ends in exit status 2. main answers --help and
// --version first, then chooses the offscreen platform when none is set and builds a
// QGuiApplication before anything is parsed or drawn. parseArguments fills an Arguments whose time
// zone main has already set to the system zone, so --zone only overrides it. A refused command
// line is reported with the usage; an exception from preparing or writing is reported without it.
constexpr const char* usage =
    "Usage: grid-sheets --from YYYY-MM-DD --to YYYY-MM-DD [--every DAYS] --time HH:MM [--zone IANA-ZONE] --diameter MM [--line-index I] [--mirror] [--paper A4|A3|Letter] -o FILE.pdf\n"
    "  or:  grid-sheets --help|--version\n"
    "Writes a set of sheets for sketching the Sun into one PDF: a page for every\n"
    "observing day of the span, each with the grid for that day's instant at true\n"
    "size, its legend, a title with the date and hour, and room for notes, as the\n"
    "program's dialog \"Sada listů\" writes them. It prints nothing.\n"
    "\n"
    "Exit status:\n"
    "  0  the file was written\n"
    "  2  a bad option or value, a set that cannot be made, or a file that could\n"
    "     not be written; what is wrong on stderr, with the usage for a bad option\n"
    "\n"
    "Options:\n"
    "  --from, --to YYYY-MM-DD\n"
    "                    the first and the last day, both included, 1950 to 2100\n"
    "  --every DAYS      a sheet every DAYS days (default 1)\n"
    "  --time HH:MM      the hour of the observation on the zone's clock\n"
    "  --zone ZONE       an IANA time zone, such as Europe/Prague or UTC\n"
    "                    (default: the computer's)\n"
    "  --diameter MM     the disk's diameter in millimetres, at true size\n"
    "  --line-index I    the line-width box's item, 0 to 9: lines I + 1 wide\n"
    "                    (default 2)\n"
    "  --mirror          a projection (east on the right) instead of the direct\n"
    "                    view\n"
    "  --paper PAPER     A4 (default), A3 or Letter, upright\n"
    "  -o FILE.pdf       the file to write; replaced only once the new one is\n"
    "                    complete\n"
    "  --help            print this help and exit\n"
    "  --version         print the version and exit\n";

// A refused command line or request: what is wrong with it.
struct Refusal {
    // The message alone; fail adds the "grid-sheets: " prefix.
    std::string what;
};

// Returns 2 so that a caller can return its result directly as the exit status.
int fail(std::string_view what, bool withUsage)
{
    std::cerr << "grid-sheets: " << what << '\n';
    if (withUsage)
        std::cerr << usage;
    return 2;
}

// Accepts only a whole decimal int within min to max: from_chars refuses leading spaces and a '+',
// the end check refuses trailing text, and a number beyond int gives an error code. For example,
// "12x" stops at 'x' and is refused, and "0" with min 1 is refused.
std::optional<int> parseInt(std::string_view text, int min, int max)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max)
        return std::nullopt;
    return value;
}

// YYYY-MM-DD with exactly those digits, and a day that exists.
std::optional<QDate> parseDate(const QString& text)
{
    // Built once and reused. The pattern fixes the width of each field; isValid then refuses a day
    // that does not exist, such as 2023-02-30.
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// HH:MM, 00:00 to 23:59.
std::optional<QTime> parseTime(const QString& text)
{
    // "24:00" matches the pattern but gives an invalid QTime, so it is refused.
    static const QRegularExpression form(QStringLiteral("^\\d{2}:\\d{2}$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    const QTime time = QTime::fromString(text, QStringLiteral("HH:mm"));
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

// An empty output means -o was not given, or was given an empty value; both are refused at the end
// of parsing.
struct Arguments {
    SheetSetRequest request;
    QString output;
};

// Walks argv once. --mirror is the only option without a value, and every other known option
// consumes the next argument. A repeated option overrides the earlier one. Returns nothing on
// success, with args filled in.
std::optional<Refusal> parseArguments(int argc, char** argv, Arguments& args)
{
    SheetSetRequest& r = args.request;
    // Records which required options were seen, since a request field cannot tell a given value
    // from its default.
    bool from = false, to = false, time = false, diameter = false;
    for (int a = 1; a < argc; ++a) {
        const std::string_view opt = argv[a];
        if (opt == "--mirror") {
            r.mirror = true;
            continue;
        }
        // The name is checked before the value, so an unknown option at the very end is reported
        // as unknown, not as missing its value.
        if (opt != "--from" && opt != "--to" && opt != "--every" && opt != "--time" && opt != "--zone" &&
            opt != "--diameter" && opt != "--line-index" && opt != "--paper" && opt != "-o")
            return Refusal{"unknown option " + std::string(opt)};
        if (a + 1 == argc)
            return Refusal{"missing value for " + std::string(opt)};
        // The raw bytes are used for the numbers and the zone name; text is the locally decoded
        // form that the Qt parsers and the output path need.
        const std::string_view value = argv[++a];
        const QString text = QString::fromLocal8Bit(argv[a]);
        const auto bad = [&] { return Refusal{"bad value for " + std::string(opt) + ": " + std::string(value)}; };
        if (opt == "--from" || opt == "--to") {
            const std::optional<QDate> date = parseDate(text);
            if (!date)
                return bad();
            (opt == "--from" ? r.from : r.to) = *date;
            (opt == "--from" ? from : to) = true;
        } else if (opt == "--every") {
            // 2147483647 is the largest int, so any positive interval is accepted.
            const std::optional<int> days = parseInt(value, 1, 2147483647);
            if (!days)
                return bad();
            r.everyDays = *days;
        } else if (opt == "--time") {
            const std::optional<QTime> t = parseTime(text);
            if (!t)
                return bad();
            r.time = *t;
            time = true;
        } else if (opt == "--zone") {
            // The zone is looked up from the raw bytes of its IANA name; an unknown name gets its
            // own message rather than the generic one.
            r.zone = QTimeZone(QByteArray(value.data(), static_cast<qsizetype>(value.size())));
            if (!r.zone.isValid())
                return Refusal{"unknown time zone " + std::string(value)};
        } else if (opt == "--diameter") {
            const std::optional<int> mm = parseInt(value, 1, 2147483647);
            if (!mm)
                return bad();
            r.diameterMm = *mm;
            diameter = true;
        } else if (opt == "--line-index") {
            // lineIndexCount - 1 is the highest item of the line-width box.
            const std::optional<int> index = parseInt(value, 0, lineIndexCount - 1);
            if (!index)
                return bad();
            r.lineIndex = *index;
        } else if (opt == "--paper") {
            // Any name that paperNamed does not return a paper for is refused.
            const std::optional<SheetPaper> paper = paperNamed(text);
            if (!paper)
                return bad();
            r.paper = *paper;
        } else {
            // Only -o reaches this branch, since every other name was refused at the check above.
            args.output = text;
        }
    }
    // All five are checked only after the whole line has been read, so options can come in any
    // order.
    if (!from || !to || !time || !diameter || args.output.isEmpty())
        return Refusal{"--from, --to, --time, --diameter and -o are needed"};
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    // Answered before any Qt object exists, so help and version need no platform.
    if (const std::optional<int> answered = answerHelpOrVersion(argc, argv, "grid-sheets", usage))
        return *answered;
    // Fonts need a Qt application; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform variable has to be set before this line, because the application picks its
    // platform when it is constructed; a value the user has set is left alone.
    QGuiApplication app(argc, argv);
    // The tool writes one large document and ends.
    keepFreedMemory();

    Arguments args;
    // Set before parsing so that a --zone option replaces it.
    args.request.zone = QTimeZone::systemTimeZone();
    if (const std::optional<Refusal> refusal = parseArguments(argc, argv, args))
        return fail(refusal->what, true);
    try {
        // Preparing the set can throw for a request that cannot be made; writing can throw when
        // the file cannot be written. Either way the message is reported with status 2.
        writeSheetSet(prepareSheetSet(args.request), args.output);
    } catch (const CommandError& e) {
        // Reported without the usage, since the command line itself was well formed.
        return fail(e.what(), false);
    } catch (const std::exception& e) {
        return fail(e.what(), false);
    }
    // Reached only when writeSheetSet returned without throwing.
    return 0;
}
