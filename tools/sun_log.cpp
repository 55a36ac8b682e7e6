// sun-log: the observer's log from the command line, for scripts and tests:
// adds an observation (with its groups, numbered as the log follows them
// from day to day), lists a month, predicts where the groups of the last
// days are at an instant, writes a month's report for a
// network, compares the log with SILSO's daily sunspot numbers (the k
// factor), plots the log, and imports the log's own CSV. It works on the
// same database as the window "Deník pozorování", through the same code.

#include "command/command_error.h"
#include "export/save_file.h"
#include "logbook/log_plots.h"
#include "logbook/plot_file.h"

#include "day_series.h"
#include "fixed_text.h"
#include "group_numbering.h"
#include "group_prediction.h"
#include "help_and_version.h"
#include "instant_text.h"
#include "k_factor.h"
#include "location_text.h"
#include "logbook_path.h"
#include "logbook_store.h"
#include "month_report.h"
#include "number_text.h"
#include "observation_check.h"
#include "observation_csv.h"
#include "silso_file.h"
#include "utc_text.h"

#include <QGuiApplication>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* usage =
    "Usage: sun-log [--db FILE] add --utc YYYY-MM-DDTHH:MM[:SS] --gn N --gs N --fn N --fs N\n"
    "               [--observer CODE] [--seeing-aavso E|G|F|P] [--calm 1-5] [--sharp 1-5]\n"
    "               [--instrument TEXT] [--notes TEXT] [--group LAT,CMD,SPOTS[,AREA]]...\n"
    "  or:  sun-log [--db FILE] list --month YYYY-MM [--observer CODE]\n"
    "  or:  sun-log [--db FILE] predict --utc YYYY-MM-DDTHH:MM[:SS] [--days N]\n"
    "  or:  sun-log [--db FILE] report --format aavso|baa|csv --month YYYY-MM [--observer CODE] [-o FILE]\n"
    "  or:  sun-log [--db FILE] k --silso FILE [--from YYYY-MM --to YYYY-MM] [--observer CODE]\n"
    "  or:  sun-log [--db FILE] plot --kind r|butterfly|k --from YYYY-MM --to YYYY-MM -o FILE.png|.svg|.pdf\n"
    "               [--silso FILE] [--observer CODE]\n"
    "  or:  sun-log [--db FILE] import --csv FILE\n"
    "  or:  sun-log --help|--version\n"
    "The observer's log of observing days, the same database as the window\n"
    "\"Deník pozorování\": adds observations, lists a month, writes the networks'\n"
    "reports, the personal k factor against SILSO's daily sunspot number, plots,\n"
    "and reads back the log's own CSV. Groups are followed from day to day: an\n"
    "observation's groups keep the numbers of the groups of the last 5 days they\n"
    "continue (rotated by the sunspot law, within 5 degrees). Numbers have a\n"
    "point as the decimal sign, whatever the locale.\n"
    "\n"
    "Output:\n"
    "  ADDED <id>        add: the new observation's number\n"
    "  GROUP <number> LAT <degrees> CMD <degrees> NEW|MATCH <n>|RETURN <n>\n"
    "                    add: a line a --group, in their order: the number it\n"
    "                    got, and whether it is new, continues group n of the\n"
    "                    last 5 days, or may be group n of 20 to 35 days before\n"
    "                    come back after a rotation (a new number)\n"
    "  PREDICTED <number> LAT <degrees> CMD <degrees> LOC <location> FROM <date>\n"
    "            VISIBLE yes|no\n"
    "                    predict: a line a group seen in the days before the\n"
    "                    instant, in the order of their numbers: where it is\n"
    "                    then after the Sun's differential rotation, the date it\n"
    "                    was last seen, and whether it is on the visible\n"
    "                    hemisphere\n"
    "  OBS <id> <utc> <g> <f> <R> <gN> <fN> <gS> <fS> SEEING <aavso> <klid> <ostrost> OBSERVER <code> SOURCE typed|picture\n"
    "                    list: one line an observation ('-' for what is not\n"
    "                    given), then MONTH <YYYY-MM> DAYS <n> MEAN-R <r>\n"
    "  report            the month's report, to stdout or FILE; what it leaves\n"
    "                    out is said on stderr\n"
    "  K <k> R2 <r2> DAYS <n>\n"
    "                    k: the factor over all days, then MONTH <YYYY-MM> K <k>\n"
    "                    R2 <r2> DAYS <n> a month; '-' where the days decide\n"
    "                    nothing\n"
    "  IMPORTED <n> ALREADY <n>\n"
    "                    import: the observations added and those already there\n"
    "\n"
    "Exit status:\n"
    "  0  done\n"
    "  1  the log or a file cannot be used (busy, damaged, newer, unwritable)\n"
    "  2  a bad option, or an observation or file the log refuses\n"
    "\n"
    "Options:\n"
    "  --db FILE         the log (default: denik.sqlite in the program's data\n"
    "                    folder, $XDG_DATA_HOME/tarmelova-sit or\n"
    "                    ~/.local/share/tarmelova-sit)\n"
    "  --utc INSTANT     add: the observation's instant in UTC; predict: the\n"
    "                    instant the groups are predicted for\n"
    "  --gn, --gs, --fn, --fs N\n"
    "                    add: the groups and spots of the northern and southern\n"
    "                    hemisphere; with --group they must add up to the groups\n"
    "                    given (a latitude of 0 is northern)\n"
    "  --group LAT,CMD,SPOTS[,AREA]\n"
    "                    add, repeatable: a group's heliographic latitude (-90 to\n"
    "                    90) and longitude from the central meridian (-180 to\n"
    "                    180, positive west) in degrees, its spots, and its area\n"
    "                    in millionths of the hemisphere\n"
    "  --days N          predict: the groups seen in the N days before (more\n"
    "                    than 0, at most 35; default 5)\n"
    "  --observer CODE   the observer's code; for the other commands, only that\n"
    "                    observer's observations\n"
    "  --seeing-aavso E|G|F|P\n"
    "                    add: the seeing as AAVSO's letter\n"
    "  --calm, --sharp 1-5\n"
    "                    add: the seeing on the Kiepenheuer scale\n"
    "  --instrument TEXT, --notes TEXT\n"
    "                    add: free text\n"
    "  --month YYYY-MM   list, report: the month\n"
    "  --format aavso|baa|csv\n"
    "                    report: the network's form\n"
    "  --silso FILE      k, plot: SILSO's daily sunspot number, SN_d_tot_V2.0.csv\n"
    "  --from, --to YYYY-MM\n"
    "                    k, plot: the first and last month\n"
    "  --kind r|butterfly|k\n"
    "                    plot: the daily R with its monthly mean, the butterfly\n"
    "                    diagram, or the k factor month by month\n"
    "  -o FILE           report, plot: the file to write\n"
    "  --csv FILE        import: the log's own CSV export\n"
    "  --help            print this help and exit\n"
    "  --version         print the version and exit\n";

struct UsageError {
    std::string message;
};

int refuse(std::string_view what)
{
    std::cerr << "sun-log: " << what << '\n';
    return 2;
}

int failure(std::string_view what)
{
    std::cerr << "sun-log: " << what << '\n';
    return 1;
}

// The options that may be given more than once.
const std::set<std::string> repeatable = {"--group"};

// The options of a command: "--name VALUE" pairs, each at most once but the
// repeatable ones, of the names the command takes.
class Options {
public:
    Options(int argc, char** argv, int first, const std::set<std::string>& allowed)
    {
        for (int i = first; i < argc; ++i) {
            const std::string name = argv[i];
            if (!allowed.contains(name))
                throw UsageError{"unknown option " + name};
            if (i + 1 >= argc)
                throw UsageError{name + " needs a value"};
            const std::string value = argv[++i];
            if (repeatable.contains(name))
                repeated_[name].push_back(value);
            else if (!values_.emplace(name, value).second)
                throw UsageError{name + " given twice"};
        }
    }

    // The values of a repeatable option, in their order.
    std::vector<std::string> all(const std::string& name) const
    {
        const auto found = repeated_.find(name);
        return found == repeated_.end() ? std::vector<std::string>{} : found->second;
    }

    std::optional<std::string> get(const std::string& name) const
    {
        const auto found = values_.find(name);
        return found == values_.end() ? std::nullopt : std::optional(found->second);
    }

    std::string required(const std::string& name) const
    {
        if (const auto value = get(name))
            return *value;
        throw UsageError{name + " is missing"};
    }

    int integer(const std::string& name, int min, int max) const
    {
        const auto value = logbook::readInteger(required(name), min, max);
        if (!value)
            throw UsageError{name + " must be a whole number " + logbook::integerText(min) + " to " +
                             logbook::integerText(max)};
        return static_cast<int>(*value);
    }

    std::optional<int> optionalInteger(const std::string& name, int min, int max) const
    {
        return get(name) ? std::optional(integer(name, min, max)) : std::nullopt;
    }

    logbook::Month month(const std::string& name) const
    {
        const auto month = logbook::parseMonth(required(name));
        if (!month)
            throw UsageError{name + " must be YYYY-MM"};
        return *month;
    }

    logbook::Selection selection() const { return {get("--observer")}; }

private:
    std::map<std::string, std::string> values_;
    std::map<std::string, std::vector<std::string>> repeated_;
};

// A file's bytes, at most `limit` of them.
std::string readFile(const std::string& path, std::size_t limit)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw logbook::LogbookError(logbook::LogbookError::Kind::failed, "soubor „" + path + "“ nelze otevřít");
    std::string bytes(limit + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad())
        throw logbook::LogbookError(logbook::LogbookError::Kind::failed, "soubor „" + path + "“ nelze přečíst");
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > limit)
        throw logbook::LogbookError(logbook::LogbookError::Kind::refused,
                                    "soubor „" + path + "“ je větší než " + logbook::integerText(limit / 1048576) +
                                        " MiB");
    return bytes;
}

std::vector<logbook::SilsoDay> silsoDays(const std::string& path)
{
    return logbook::readSilsoDaily(readFile(path, logbook::maxSilsoBytes));
}

void writeOut(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
}

std::string orDash(const std::optional<int>& value) { return value ? logbook::integerText(*value) : "-"; }

std::string fitText(const logbook::KFit& fit)
{
    const auto number = [](double v) { return std::isnan(v) ? std::string("-") : measure::fixedText(v, 4); };
    return "K " + number(fit.k) + " R2 " + number(fit.r2) + " DAYS " + logbook::integerText(fit.days);
}

ephemeris::UtcInstant utcOption(const Options& options)
{
    const auto utc = ephemeris::parseUtcInstant(options.required("--utc"));
    if (!utc)
        throw UsageError{"--utc must be YYYY-MM-DDTHH:MM or YYYY-MM-DDTHH:MM:SS"};
    return *utc;
}

// A group as --group gives it: LAT,CMD,SPOTS[,AREA], numbers with a point.
logbook::GroupDay groupOption(const std::string& text)
{
    std::vector<std::string_view> fields;
    std::string_view rest = text;
    for (std::size_t comma; (comma = rest.find(',')) != std::string_view::npos; rest.remove_prefix(comma + 1))
        fields.push_back(rest.substr(0, comma));
    fields.push_back(rest);
    const UsageError bad{"--group must be LAT,CMD,SPOTS or LAT,CMD,SPOTS,AREA: a latitude of -90 to 90 and a CMD of "
                         "-180 to 180 degrees, 1 to " +
                         logbook::integerText(logbook::maxSpots) + " spots and an area of 0 or more MSH, not " + text};
    if (fields.size() != 3 && fields.size() != 4)
        throw bad;
    const auto lat = logbook::readDecimal(fields[0]);
    const auto cmd = logbook::readDecimal(fields[1]);
    const auto spots = logbook::readInteger(fields[2], 1, logbook::maxSpots);
    if (!lat || !cmd || !spots || std::fabs(*lat) > 90.0 || std::fabs(*cmd) > 180.0)
        throw bad;
    logbook::GroupDay group;
    group.latDeg = *lat;
    group.cmdDeg = *cmd;
    group.spots = static_cast<int>(*spots);
    if (fields.size() == 4) {
        const auto area = logbook::readDecimal(fields[3]);
        if (!area || *area < 0.0 || *area > 1e6)
            throw bad;
        group.areaMsh = *area;
    }
    group.location = measure::locationText(group.latDeg, group.cmdDeg);
    return group;
}

std::string groupLine(const logbook::GroupDay& group, const logbook::GroupNumber& number)
{
    std::string line = "GROUP " + logbook::integerText(group.number) + " LAT " +
                       measure::fixedText(group.latDeg, measure::angleDecimals) + " CMD " +
                       measure::fixedText(group.cmdDeg, measure::angleDecimals);
    switch (number.proposal.kind) {
    case tracking::ProposalKind::New: return line + " NEW\n";
    case tracking::ProposalKind::Match: return line + " MATCH " + logbook::integerText(number.proposal.earlier) + '\n';
    case tracking::ProposalKind::Return: return line + " RETURN " + logbook::integerText(number.proposal.earlier) + '\n';
    }
    return line + '\n';
}

int add(logbook::Logbook& log, const Options& options)
{
    logbook::Observation o;
    o.utc = utcOption(options);
    o.counts.gNorth = options.integer("--gn", 0, 1000000);
    o.counts.gSouth = options.integer("--gs", 0, 1000000);
    o.counts.fNorth = options.integer("--fn", 0, 1000000);
    o.counts.fSouth = options.integer("--fs", 0, 1000000);
    o.observer = options.get("--observer").value_or("");
    o.instrument = options.get("--instrument").value_or("");
    o.notes = options.get("--notes").value_or("");
    if (const auto letter = options.get("--seeing-aavso")) {
        if (letter->size() != 1)
            throw UsageError{"--seeing-aavso must be one of E, G, F, P"};
        o.seeing.aavso = letter->front();
    }
    o.seeing.calm = options.optionalInteger("--calm", -1000000, 1000000);
    o.seeing.sharp = options.optionalInteger("--sharp", -1000000, 1000000);
    const std::vector<std::string> groups = options.all("--group");
    if (groups.empty()) {
        writeOut("ADDED " + logbook::integerText(log.add(o)) + '\n');
        return 0;
    }
    for (const std::string& text : groups)
        o.groups.push_back(groupOption(text));
    // Checked with numbers of their own first, so that an observation the log
    // refuses is refused before any ephemeris is asked for its instant.
    for (std::size_t i = 0; i < o.groups.size(); ++i)
        o.groups[i].number = static_cast<int>(i) + 1;
    if (const auto problem = logbook::observationProblem(o))
        throw logbook::LogbookError(logbook::LogbookError::Kind::refused, *problem);
    const ephemeris::SunFrame frame = ephemeris::sunFrame(o.utc);
    for (logbook::GroupDay& g : o.groups)
        g.carringtonDeg = ephemeris::carringtonLongitude(frame, g.cmdDeg);
    const std::vector<logbook::GroupNumber> numbers = logbook::proposeGroupNumbers(log, o);
    logbook::applyGroupNumbers(o, numbers);
    std::string out = "ADDED " + logbook::integerText(logbook::writeNumberedObservation(log, o).id) + '\n';
    for (std::size_t i = 0; i < o.groups.size(); ++i)
        out += groupLine(o.groups[i], numbers[i]);
    writeOut(out);
    return 0;
}

int predict(logbook::Logbook& log, const Options& options)
{
    const ephemeris::UtcInstant at = utcOption(options);
    double days = 5.0;
    if (const auto text = options.get("--days")) {
        const auto value = logbook::readDecimal(*text);
        if (!value || !(*value > 0.0 && *value <= tracking::returnToDays))
            throw UsageError{"--days must be a number more than 0 and at most 35"};
        days = *value;
    }
    if (at.year < logbook::firstYear || at.year > logbook::lastYear)
        throw UsageError{"--utc must lie in " + logbook::integerText(logbook::firstYear) + " to " +
                         logbook::integerText(logbook::lastYear)};
    std::vector<tracking::KnownGroup> known;
    for (const logbook::LoggedGroup& g : log.knownGroupsBefore(at, days))
        known.push_back(g.known);
    std::string out;
    for (const tracking::PredictedGroup& p : tracking::predictGroups(known, at, days)) {
        out += "PREDICTED " + logbook::integerText(p.number) + " LAT " +
               measure::fixedText(p.at.latDeg, measure::angleDecimals) + " CMD " +
               measure::fixedText(p.at.cmdDeg, measure::angleDecimals) + " LOC " +
               measure::locationText(p.at.latDeg, p.at.cmdDeg) + " FROM " +
               logbook::dateText(logbook::dateOf(p.seen)) + " VISIBLE " + (p.at.visible ? "yes" : "no") + '\n';
    }
    writeOut(out);
    return 0;
}

int list(logbook::Logbook& log, const Options& options)
{
    const logbook::Month month = options.month("--month");
    const std::vector<logbook::Observation> observations = log.month(month, options.selection());
    std::string out;
    for (const logbook::Observation& o : observations) {
        const logbook::HemisphereCounts& c = o.counts;
        out += "OBS " + logbook::integerText(o.id) + ' ' + measure::instantText(o.utc);
        for (const int n : {c.g(), c.f(), c.r(), c.gNorth, c.fNorth, c.gSouth, c.fSouth})
            out += ' ' + logbook::integerText(n);
        out += " SEEING " + (o.seeing.aavso ? std::string(1, *o.seeing.aavso) : "-") + ' ' + orDash(o.seeing.calm) +
               ' ' + orDash(o.seeing.sharp) + " OBSERVER " + (o.observer.empty() ? "-" : o.observer) + " SOURCE " +
               logbook::sourceName(o.source) + '\n';
    }
    const logbook::MonthSummary summary = logbook::monthSummary(observations);
    out += "MONTH " + logbook::monthText(month) + " DAYS " + logbook::integerText(summary.days) + " MEAN-R " +
           measure::fixedText(summary.meanR, 1) + '\n';
    writeOut(out);
    return 0;
}

int report(logbook::Logbook& log, const Options& options)
{
    const auto format = logbook::formatNamed(options.required("--format"));
    if (!format)
        throw UsageError{"--format must be aavso, baa or csv"};
    const logbook::Month month = options.month("--month");
    const logbook::Report report = logbook::monthReport(*format, log.month(month, options.selection()));
    for (const std::string& left : report.leftOut)
        std::cerr << "sun-log: vynecháno: " << left << '\n';
    if (const auto file = options.get("-o")) {
        try {
            saveFile(QString::fromLocal8Bit(file->c_str()), QByteArray::fromStdString(report.text));
        } catch (const CommandError& e) {
            return failure(e.what());
        }
    } else {
        writeOut(report.text);
    }
    return 0;
}

int kFactor(logbook::Logbook& log, const Options& options)
{
    const std::vector<logbook::SilsoDay> silso = silsoDays(options.required("--silso"));
    if (options.get("--from").has_value() != options.get("--to").has_value())
        throw UsageError{"--from and --to go together"};
    long from = logbook::daysFromCivil({1950, 1, 1});
    long to = logbook::daysFromCivil({2101, 1, 1});
    if (options.get("--from")) {
        from = options.month("--from").firstDay();
        to = options.month("--to").endDay();
    }
    const logbook::KComparison comparison =
        logbook::compareWithSilso(log.dayCounts(from, to, options.selection()), silso);
    std::string out = fitText(comparison.all) + '\n';
    for (const logbook::MonthFit& m : comparison.months)
        out += "MONTH " + logbook::monthText(m.month) + ' ' + fitText(m.fit) + '\n';
    writeOut(out);
    return 0;
}

int plot(logbook::Logbook& log, const Options& options, int argc, char** argv)
{
    const auto kind = plotKindNamed(QString::fromStdString(options.required("--kind")));
    if (!kind)
        throw UsageError{"--kind must be r, butterfly or k"};
    const PlotSpan span{options.month("--from"), options.month("--to")};
    if (span.to < span.from)
        throw UsageError{"--to is before --from"};
    const std::string file = options.required("-o");
    if (!plotFormatOf(QString::fromLocal8Bit(file.c_str())))
        throw UsageError{"-o must name a .png, .svg or .pdf file"};
    std::vector<logbook::SilsoDay> silso;
    if (*kind == PlotKind::k)
        silso = silsoDays(options.required("--silso"));
    // Fonts and painting need Qt's GUI, not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const Figure figure = logPlot(log, *kind, span, options.selection(), silso);
    try {
        savePlot(QString::fromLocal8Bit(file.c_str()), figure);
    } catch (const CommandError& e) {
        return failure(e.what());
    }
    return 0;
}

int import(logbook::Logbook& log, const Options& options)
{
    const std::string path = options.required("--csv");
    const std::string bytes = readFile(path, logbook::maxObservationsCsvBytes);
    std::vector<logbook::Observation> observations;
    try {
        observations = logbook::readObservationsCsv(bytes);
    } catch (const logbook::LogbookError& e) {
        throw logbook::LogbookError(e.kind(), "soubor „" + path + "“: " + e.what());
    }
    const logbook::ImportResult result = log.importObservations(observations);
    writeOut("IMPORTED " + logbook::integerText(result.added) + " ALREADY " +
             logbook::integerText(result.alreadyThere) + '\n');
    return 0;
}

const std::map<std::string, std::set<std::string>> commandOptions = {
    {"add",
     {"--utc", "--gn", "--gs", "--fn", "--fs", "--observer", "--seeing-aavso", "--calm", "--sharp", "--instrument",
      "--notes", "--group"}},
    {"list", {"--month", "--observer"}},
    {"predict", {"--utc", "--days"}},
    {"report", {"--format", "--month", "--observer", "-o"}},
    {"k", {"--silso", "--from", "--to", "--observer"}},
    {"plot", {"--kind", "--from", "--to", "-o", "--silso", "--observer"}},
    {"import", {"--csv"}},
};

} // namespace

int main(int argc, char** argv)
{
    int i = 1;
    std::optional<std::string> db;
    if (const std::optional<int> answered = answerHelpOrVersion(argc, argv, "sun-log", usage))
        return *answered;
    if (i + 1 < argc && std::string_view(argv[i]) == "--db") {
        db = argv[i + 1];
        i += 2;
    }
    if (i >= argc || !commandOptions.contains(argv[i])) {
        std::cerr << "sun-log: " << (i >= argc ? "no command" : "unknown command " + std::string(argv[i])) << '\n'
                  << usage;
        return 2;
    }
    const std::string command = argv[i];
    try {
        const Options options(argc, argv, i + 1, commandOptions.at(command));
        if (!db)
            db = logbook::defaultLogbookPath();
        if (!db)
            return refuse("neither XDG_DATA_HOME nor HOME is set: name the log with --db FILE");
        logbook::Logbook log(*db);
        if (command == "add")
            return add(log, options);
        if (command == "list")
            return list(log, options);
        if (command == "predict")
            return predict(log, options);
        if (command == "report")
            return report(log, options);
        if (command == "k")
            return kFactor(log, options);
        if (command == "plot")
            return plot(log, options, argc, argv);
        return import(log, options);
    } catch (const UsageError& e) {
        std::cerr << "sun-log: " << e.message << '\n' << usage;
        return 2;
    } catch (const ephemeris::EphemerisError& e) {
        return refuse(e.what());
    } catch (const logbook::LogbookError& e) {
        using Kind = logbook::LogbookError::Kind;
        const Kind kind = e.kind();
        return kind == Kind::refused || kind == Kind::duplicate || kind == Kind::missing ? refuse(e.what())
                                                                                         : failure(e.what());
    }
}
