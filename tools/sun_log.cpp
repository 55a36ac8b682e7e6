// sun-log: the observer's log from the command line, for scripts and tests:
// adds an observation, lists a month, writes a month's report for a
// network, compares the log with SILSO's daily sunspot numbers (the k
// factor), plots the log, and imports the log's own CSV. It works on the
// same database as the window "Deník pozorování", through the same code.

#include "command/command_error.h"
#include "export/save_file.h"
#include "logbook/log_plots.h"
#include "logbook/plot_file.h"

#include "day_series.h"
#include "fixed_text.h"
#include "help_and_version.h"
#include "instant_text.h"
#include "k_factor.h"
#include "logbook_path.h"
#include "logbook_store.h"
#include "month_report.h"
#include "number_text.h"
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

// The text that --help prints through answerHelpOrVersion, and that main writes to stderr after
// every usage error and unknown command; the exit statuses it lists are those that refuse, failure
// and main return.
constexpr const char* usage =
    "Usage: sun-log [--db FILE] add --utc YYYY-MM-DDTHH:MM[:SS] --gn N --gs N --fn N --fs N\n"
    "               [--observer CODE] [--seeing-aavso E|G|F|P] [--calm 1-5] [--sharp 1-5]\n"
    "               [--instrument TEXT] [--notes TEXT]\n"
    "  or:  sun-log [--db FILE] list --month YYYY-MM [--observer CODE]\n"
    "  or:  sun-log [--db FILE] report --format aavso|baa|csv --month YYYY-MM [--observer CODE] [-o FILE]\n"
    "  or:  sun-log [--db FILE] k --silso FILE [--from YYYY-MM --to YYYY-MM] [--observer CODE]\n"
    "  or:  sun-log [--db FILE] plot --kind r|butterfly|k --from YYYY-MM --to YYYY-MM -o FILE.png|.svg|.pdf\n"
    "               [--silso FILE] [--observer CODE]\n"
    "  or:  sun-log [--db FILE] import --csv FILE\n"
    "  or:  sun-log --help|--version\n"
    "The observer's log of observing days, the same database as the window\n"
    "\"Deník pozorování\": adds observations, lists a month, writes the networks'\n"
    "reports, the personal k factor against SILSO's daily sunspot number, plots,\n"
    "and reads back the log's own CSV. Numbers have a point as the decimal sign,\n"
    "whatever the locale.\n"
    "\n"
    "Output:\n"
    "  ADDED <id>        add: the new observation's number\n"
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
    "  --utc INSTANT     add: the observation's instant in UTC\n"
    "  --gn, --gs, --fn, --fs N\n"
    "                    add: the groups and spots of the northern and southern\n"
    "                    hemisphere\n"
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

// Thrown by Options and by the command functions when the command line itself is wrong; main
// catches it, prints the message and the usage, and exits with 2. It is kept apart from
// LogbookError so that a refusal by the log prints no usage.
struct UsageError {
    std::string message;
};

// Exit status 2 without the usage: for observations or files the log refuses (LogbookError kinds
// refused, duplicate, missing) and for a default log path that cannot be found.
int refuse(std::string_view what)
{
    std::cerr << "sun-log: " << what << '\n';
    return 2;
}

// Exit status 1: a file that cannot be written (CommandError from saveFile or savePlot) or a
// LogbookError of any kind that main does not map to refuse.
int failure(std::string_view what)
{
    std::cerr << "sun-log: " << what << '\n';
    return 1;
}

// The options of a command: "--name VALUE" pairs, each at most once, of the
// names the command takes.
class Options {
public:
    // Reads argv from `first` as strict name/value pairs, so no option here is a bare flag. The
    // value is always the next argument, whatever it looks like. Each name must be in `allowed`,
    // and emplace's false second rejects a repeat: "list --month 2024-05 --month 2024-06" throws
    // "--month given twice".
    Options(int argc, char** argv, int first, const std::set<std::string>& allowed)
    {
        for (int i = first; i < argc; ++i) {
            const std::string name = argv[i];
            if (!allowed.contains(name))
                throw UsageError{"unknown option " + name};
            if (i + 1 >= argc)
                throw UsageError{name + " needs a value"};
            if (!values_.emplace(name, argv[++i]).second)
                throw UsageError{name + " given twice"};
        }
    }

    // An option that is absent gives nullopt; one given with an empty value is still present and
    // gives an empty string.
    std::optional<std::string> get(const std::string& name) const
    {
        const auto found = values_.find(name);
        return found == values_.end() ? std::nullopt : std::optional(found->second);
    }

    // Used for the options a command cannot do without; its absence becomes a usage error naming
    // the option.
    std::string required(const std::string& name) const
    {
        if (const auto value = get(name))
            return *value;
        throw UsageError{name + " is missing"};
    }

    // readInteger checks the range, so "--gn 1000001" is refused with the bounds spelled out. min
    // and max are ints, so a value within them fits int unchanged.
    int integer(const std::string& name, int min, int max) const
    {
        const auto value = logbook::readInteger(required(name), min, max);
        if (!value)
            throw UsageError{name + " must be a whole number " + logbook::integerText(min) + " to " +
                             logbook::integerText(max)};
        return static_cast<int>(*value);
    }

    // Absent gives nullopt, but a present value that is malformed or out of range still throws
    // through integer rather than being dropped.
    std::optional<int> optionalInteger(const std::string& name, int min, int max) const
    {
        return get(name) ? std::optional(integer(name, min, max)) : std::nullopt;
    }

    // Any text parseMonth does not take, such as "2024-5" if it wants two digits, becomes a usage
    // error naming the option.
    logbook::Month month(const std::string& name) const
    {
        const auto month = logbook::parseMonth(required(name));
        if (!month)
            throw UsageError{name + " must be YYYY-MM"};
        return *month;
    }

    // The only filter the commands take is --observer; without it the Selection carries nullopt.
    logbook::Selection selection() const { return {get("--observer")}; }

private:
    // One value per name; the constructor relies on emplace failing for a name already here.
    std::map<std::string, std::string> values_;
};

// A file's bytes, at most `limit` of them.
std::string readFile(const std::string& path, std::size_t limit)
{
    // Binary mode keeps the bytes as they are, with no line-end translation, for the CSV readers.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw logbook::LogbookError(logbook::LogbookError::Kind::failed, "soubor „" + path + "“ nelze otevřít");
    // One byte more than the limit is read so that a file of exactly `limit` bytes passes and a
    // larger one is noticed without reading the rest of it.
    std::string bytes(limit + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Reaching the end early sets failbit and eofbit, which is the normal case for a small file;
    // only badbit means the read itself failed.
    if (in.bad())
        throw logbook::LogbookError(logbook::LogbookError::Kind::failed, "soubor „" + path + "“ nelze přečíst");
    // gcount is the number of bytes actually read, so a 10-byte file leaves a 10-byte string.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    // The MiB figure comes from integer division, so a limit below 1048576 bytes would print as 0.
    // A refused kind makes main exit with 2, while the open and read failures above exit with 1.
    if (bytes.size() > limit)
        throw logbook::LogbookError(logbook::LogbookError::Kind::refused,
                                    "soubor „" + path + "“ je větší než " + logbook::integerText(limit / 1048576) +
                                        " MiB");
    return bytes;
}

// Shared by k and plot, so both take SILSO's file under the same size limit and parse it the same
// way.
std::vector<logbook::SilsoDay> silsoDays(const std::string& path)
{
    return logbook::readSilsoDaily(readFile(path, logbook::maxSilsoBytes));
}

// Writes the bytes unchanged through C stdio; each command builds its whole output in one string
// and calls this once.
void writeOut(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
}

// The '-' that list prints for a seeing value the observation does not give.
std::string orDash(const std::optional<int>& value) { return value ? logbook::integerText(*value) : "-"; }

// NaN in k or r2 is printed as '-'; the usage calls this the case where the days decide nothing.
// Otherwise four decimals: k 0.6 over 12 days prints "K 0.6000 R2 … DAYS 12".
std::string fitText(const logbook::KFit& fit)
{
    const auto number = [](double v) { return std::isnan(v) ? std::string("-") : measure::fixedText(v, 4); };
    return "K " + number(fit.k) + " R2 " + number(fit.r2) + " DAYS " + logbook::integerText(fit.days);
}

// Checks --utc first, then the four counts, each required and 0 to 1000000. The text options
// default to empty strings. For --seeing-aavso only the length is checked here. --calm and --sharp
// are accepted from -1000000 to 1000000, so values outside 1 to 5 reach log.add. What the log
// refuses comes back as a LogbookError.
int add(logbook::Logbook& log, const Options& options)
{
    logbook::Observation o;
    const auto utc = ephemeris::parseUtcInstant(options.required("--utc"));
    if (!utc)
        throw UsageError{"--utc must be YYYY-MM-DDTHH:MM or YYYY-MM-DDTHH:MM:SS"};
    o.utc = *utc;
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
    // log.add returns the new observation's number, printed as the ADDED line.
    writeOut("ADDED " + logbook::integerText(log.add(o)) + '\n');
    return 0;
}

int list(logbook::Logbook& log, const Options& options)
{
    // The month and the --observer selection are both passed to log.month, so the OBS lines and
    // the closing MONTH line cover the same observations.
    const logbook::Month month = options.month("--month");
    const std::vector<logbook::Observation> observations = log.month(month, options.selection());
    std::string out;
    for (const logbook::Observation& o : observations) {
        const logbook::HemisphereCounts& c = o.counts;
        out += "OBS " + logbook::integerText(o.id) + ' ' + measure::instantText(o.utc);
        // g, f and r come from HemisphereCounts' own members. After them come the four hemisphere
        // counts, in the order northern groups, northern spots, southern groups, southern spots.
        // This differs from the add options' order --gn --gs --fn --fs.
        for (const int n : {c.g(), c.f(), c.r(), c.gNorth, c.fNorth, c.gSouth, c.fSouth})
            out += ' ' + logbook::integerText(n);
        out += " SEEING " + (o.seeing.aavso ? std::string(1, *o.seeing.aavso) : "-") + ' ' + orDash(o.seeing.calm) +
               ' ' + orDash(o.seeing.sharp) + " OBSERVER " + (o.observer.empty() ? "-" : o.observer) + " SOURCE " +
               logbook::sourceName(o.source) + '\n';
    }
    // Computed from the observations just listed, so DAYS and MEAN-R follow the --observer filter.
    // MEAN-R has one decimal.
    const logbook::MonthSummary summary = logbook::monthSummary(observations);
    out += "MONTH " + logbook::monthText(month) + " DAYS " + logbook::integerText(summary.days) + " MEAN-R " +
           measure::fixedText(summary.meanR, 1) + '\n';
    writeOut(out);
    return 0;
}

int report(logbook::Logbook& log, const Options& options)
{
    // The format is checked before --month, so a bad format is reported even when the month is
    // also missing.
    const auto format = logbook::formatNamed(options.required("--format"));
    if (!format)
        throw UsageError{"--format must be aavso, baa or csv"};
    const logbook::Month month = options.month("--month");
    // The report's lines about what it left out go to stderr before the report is written, so the
    // report text itself stays unmixed on stdout or in the file.
    const logbook::Report report = logbook::monthReport(*format, log.month(month, options.selection()));
    for (const std::string& left : report.leftOut)
        std::cerr << "sun-log: vynecháno: " << left << '\n';
    // With -o, saveFile writes the file and a CommandError from it exits with 1. Without -o, the
    // report goes to stdout.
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
    // SILSO's file is read before --from and --to are checked, so an unreadable or oversized SILSO
    // file is reported first.
    const std::vector<logbook::SilsoDay> silso = silsoDays(options.required("--silso"));
    if (options.get("--from").has_value() != options.get("--to").has_value())
        throw UsageError{"--from and --to go together"};
    // Without --from and --to, the span defaults to the day numbers from 1950-01-01 to 2101-01-01.
    long from = logbook::daysFromCivil({1950, 1, 1});
    long to = logbook::daysFromCivil({2101, 1, 1});
    if (options.get("--from")) {
        // The span runs from the first day of the --from month to endDay of the --to month. The
        // order of the two is not checked here.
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
    // All options are checked before anything is read or drawn: the kind, the span and its order,
    // then -o's extension. A bad -o therefore fails before the SILSO file or the log is touched.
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
    // SILSO's file is read only for the k plot; a --silso given with r or butterfly is accepted
    // and not read.
    if (*kind == PlotKind::k)
        silso = silsoDays(options.required("--silso"));
    // Fonts and painting need Qt's GUI, not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Created only after every option check and before logPlot and savePlot, which paint with Qt's
    // GUI classes.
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
    // The file is read under maxObservationsCsvBytes before it is parsed, so an oversized file is
    // refused without being parsed.
    const std::string bytes = readFile(path, logbook::maxObservationsCsvBytes);
    std::vector<logbook::Observation> observations;
    try {
        observations = logbook::readObservationsCsv(bytes);
    } catch (const logbook::LogbookError& e) {
        // Re-throws with the path in front of the message and the same kind, so main still chooses
        // the same exit status.
        throw logbook::LogbookError(e.kind(), "soubor „" + path + "“: " + e.what());
    }
    // The result counts observations added apart from those the log already had, so importing the
    // same file twice reports the second time's observations under ALREADY.
    const logbook::ImportResult result = log.importObservations(observations);
    writeOut("IMPORTED " + logbook::integerText(result.added) + " ALREADY " +
             logbook::integerText(result.alreadyThere) + '\n');
    return 0;
}

// The keys are the only commands main accepts. Each set is the options that Options lets that
// command take, so "list --format csv" is an unknown option.
const std::map<std::string, std::set<std::string>> commandOptions = {
    {"add",
     {"--utc", "--gn", "--gs", "--fn", "--fs", "--observer", "--seeing-aavso", "--calm", "--sharp", "--instrument",
      "--notes"}},
    {"list", {"--month", "--observer"}},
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
    // --help and --version are answered before anything else is read, and their exit status is
    // returned as it is.
    if (const std::optional<int> answered = answerHelpOrVersion(argc, argv, "sun-log", usage))
        return *answered;
    // --db is recognised only as the very first argument, before the command, and only when a
    // value follows it. A lone trailing "--db" is taken as the command name and fails as an
    // unknown command.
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
        // The options are parsed before the log path is chosen or the log is opened, so a usage
        // error never touches the database.
        const Options options(argc, argv, i + 1, commandOptions.at(command));
        if (!db)
            db = logbook::defaultLogbookPath();
        if (!db)
            return refuse("neither XDG_DATA_HOME nor HOME is set: name the log with --db FILE");
        // Opening the log can itself throw LogbookError, for example for a busy, damaged or newer
        // file, and that is mapped below like the commands' own errors.
        logbook::Logbook log(*db);
        if (command == "add")
            return add(log, options);
        if (command == "list")
            return list(log, options);
        if (command == "report")
            return report(log, options);
        if (command == "k")
            return kFactor(log, options);
        if (command == "plot")
            return plot(log, options, argc, argv);
        // The command is one of the six keys of commandOptions and five were tested above, so this
        // is import.
        return import(log, options);
    } catch (const UsageError& e) {
        std::cerr << "sun-log: " << e.message << '\n' << usage;
        return 2;
    } catch (const logbook::LogbookError& e) {
        using Kind = logbook::LogbookError::Kind;
        const Kind kind = e.kind();
        // refused, duplicate and missing mean the log refused the input: exit 2. Every other kind
        // means the log or a file could not be used: exit 1.
        return kind == Kind::refused || kind == Kind::duplicate || kind == Kind::missing ? refuse(e.what())
                                                                                         : failure(e.what());
    }
}
