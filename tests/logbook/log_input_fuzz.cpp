// log-input-fuzz: the readers of the two files a user gives the log, SILSO's
// daily numbers and the log's own CSV, fed whole, mutated and truncated
// files under AddressSanitizer and UndefinedBehaviorSanitizer. A file that
// is read must also make sense: SILSO's days in order, each number 0 or
// more; the CSV's observations written again and read back to the same.
// Repeatable: the cases follow from the seed.
//
//   log-input-fuzz [CASES [SEED]]
// runs CASES cases of each reader and prints how many were read and
// refused; it exits non-zero (through abort or a sanitizer) at the first
// fault.

#include "instant_text.h"
#include "location_text.h"
#include "observation_check.h"
#include "observation_csv.h"
#include "silso_file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

using Random = std::mt19937_64;

// Takes the generator's 64-bit output modulo n, giving 0 to n - 1; n must be above 0. For example,
// an output of 17 with n of 5 gives 2.
int below(Random& random, int n) { return static_cast<int>(random() % static_cast<std::uint64_t>(n)); }

[[noreturn]] void fault(const char* what)
{
    // Ends the run with abort at the first broken expectation, so the program exits non-zero, as
    // the usage says.
    std::fprintf(stderr, "log-input-fuzz: %s\n", what);
    std::abort();
}

// A SILSO file of some days as SILSO writes them, with the odd missing day.
std::string silsoFile(Random& random)
{
    std::string file;
    // Starts on January 1st of a year from 1818 to 2017, held as a count of days.
    long day = logbook::daysFromCivil({1818 + below(random, 200), 1, 1});
    // From 0 to 39 days, so an empty file is one of the cases.
    const int days = below(random, 40);
    for (int i = 0; i < days; ++i) {
        // Each line moves at least one day forward, so the days stay strictly increasing. One line
        // in ten also skips up to 29 more days, which leaves days missing.
        day += 1 + (below(random, 10) == 0 ? below(random, 30) : 0);
        const logbook::CivilDate d = logbook::civilFromDays(day);
        // One day in eight gets -1. A reader that passes it through as a negative number fails the
        // check in fuzzSilso.
        const int sn = below(random, 8) == 0 ? -1 : below(random, 400);
        char line[96];
        // The second field is year + month / 12, so June 2000 gives 2000.500. The next number is
        // -1.0 when sn is -1 and 0.0 to 29.9 otherwise. One line in five ends with CR LF.
        std::snprintf(line, sizeof line, "%04d;%02d;%02d;%8.3f;%4d;%5.1f;%4d;%d%s", d.year, d.month, d.day,
                      d.year + d.month / 12.0, sn, sn < 0 ? -1.0 : below(random, 300) / 10.0, below(random, 60),
                      below(random, 2), below(random, 5) == 0 ? "\r\n" : "\n");
        file += line;
    }
    return file;
}

// The texts hold separators, quotes and multibyte UTF-8, so the CSV writer's quoting and the
// reader's decoding are both exercised.
const char* const texts[] = {"", "HUZR", "refraktor 80/910, projekce", "„uvozovky“ \"a\" čárka, středník;",
                             "a/b;c", "日本", " mezera "};

logbook::Observation observation(Random& random)
{
    logbook::Observation o;
    o.id = 1 + below(random, 100000);
    // Days run only from 1 to 28, so every month is valid. One time in three the seconds carry a
    // fraction from 0.000 to 59.999.
    o.utc = {1950 + below(random, 75), 1 + below(random, 12), 1 + below(random, 28), below(random, 24),
             below(random, 60), below(random, 3) == 0 ? below(random, 60000) / 1000.0 : 0.0};
    // The observer is drawn only from the first two texts.
    o.observer = texts[below(random, 2)];
    o.instrument = texts[below(random, std::size(texts))];
    o.notes = texts[below(random, std::size(texts))];
    if (below(random, 2))
        o.seeing.calm = 1 + below(random, 5);
    if (below(random, 2))
        o.seeing.sharp = 1 + below(random, 5);
    if (below(random, 2))
        o.seeing.aavso = "EGFP"[below(random, 4)];
    if (below(random, 2)) {
        o.source = logbook::Source::picture;
        // Sixty-four copies of one hex digit, the length of a SHA-256 digest written in hex.
        o.pictureSha256 = std::string(64, "0123456789abcdef"[below(random, 16)]);
    }
    const int groups = below(random, 5);
    for (int i = 1; i <= groups; ++i) {
        logbook::GroupDay g;
        // Group numbers may skip or repeat.
        g.number = i + below(random, 3);
        g.groupId = 1 + below(random, 20);
        g.returnsFrom = below(random, 3) == 0 ? 1 + below(random, 20) : 0;
        g.latDeg = std::uniform_real_distribution<double>(-60, 60)(random);
        g.cmdDeg = std::uniform_real_distribution<double>(-90, 90)(random);
        g.carringtonDeg = std::uniform_real_distribution<double>(0, 360)(random);
        g.location = measure::locationText(g.latDeg, g.cmdDeg);
        g.spots = 1 + below(random, 30);
        if (below(random, 2))
            g.areaMsh = below(random, 2000);
        if (below(random, 2))
            g.zurichClass = "Dkc";
        (g.latDeg >= 0 ? o.counts.gNorth : o.counts.gSouth) += 1;
        (g.latDeg >= 0 ? o.counts.fNorth : o.counts.fSouth) += g.spots;
        o.groups.push_back(g);
    }
    if (groups == 0)
        o.counts = {below(random, 5), 0, 0, 0}, o.counts.fNorth = o.counts.gNorth + below(random, 20);
    return o;
}

std::string csvFile(Random& random)
{
    std::vector<logbook::Observation> observations;
    const int count = below(random, 6);
    for (int i = 0; i < count; ++i)
        observations.push_back(observation(random));
    // The whole file is written by the log's own CSV writer.
    return logbook::observationsCsv(observations);
}

// Bytes that mean something to one of the readers.
const char* const pieces[] = {";", ",", "\"", "\r", "\n", "\r\n", "-1", "-", "0", "9999999999999999999999", "1e308",
                              "nan", "inf", ".", "/", "\xEF\xBB\xBF", "\xC3", "\xFF", " ", "2024-02-30T10:00:00",
                              "23:59:60", "\"\"", "E", "picture", "typed"};

std::string mutated(Random& random, std::string bytes)
{
    const int edits = 1 + below(random, 6);
    for (int e = 0; e < edits; ++e) {
        // The position is drawn afresh for each edit within the current size. An empty text gives
        // 0, where only insertion changes anything.
        const std::size_t at = bytes.empty() ? 0 : static_cast<std::size_t>(below(random, static_cast<int>(bytes.size())));
        // The edits are: flip one bit, erase 1 to 8 bytes (erase stops at the end), insert a
        // piece, replace a byte with a random one, or cut the text off at the position.
        switch (below(random, 5)) {
        case 0:
            if (!bytes.empty())
                bytes[at] = static_cast<char>(bytes[at] ^ (1 << below(random, 8)));
            break;
        case 1:
            if (!bytes.empty())
                bytes.erase(at, 1 + below(random, 8));
            break;
        case 2: bytes.insert(at, pieces[below(random, std::size(pieces))]); break;
        case 3:
            if (!bytes.empty())
                bytes[at] = static_cast<char>(below(random, 256));
            break;
        default:
            bytes.resize(at);
            break;
        }
    }
    return bytes;
}

struct Tally {
    long cases = 0;
    long read = 0;
    long refused = 0;
};

void fuzzSilso(const std::string& bytes, Tally& tally)
{
    ++tally.cases;
    try {
        const std::vector<logbook::SilsoDay> days = logbook::readSilsoDaily(bytes);
        for (std::size_t i = 0; i < days.size(); ++i)
            if (!(days[i].sn >= 0.0) || (i > 0 && days[i].day <= days[i - 1].day))
                fault("SILSO days read out of order or with a negative number");
        ++tally.read;
    } catch (const logbook::LogbookError&) {
        ++tally.refused;
    }
}

void fuzzCsv(const std::string& bytes, Tally& tally)
{
    ++tally.cases;
    std::vector<logbook::Observation> observations;
    try {
        // Refusing the file is an allowed outcome. Only LogbookError is caught, so any other
        // exception escapes and ends the run.
        observations = logbook::readObservationsCsv(bytes);
    } catch (const logbook::LogbookError&) {
        ++tally.refused;
        return;
    }
    ++tally.read;
    // What was read writes and reads back the same, and the log's checks
    // run on it.
    for (logbook::Observation& o : observations) {
        // Every id is set to 1, here and again after the round trip, so ids play no part in the
        // comparison.
        o.id = 1;
        // The answer is ignored; the call only has to run through under the sanitizers.
        logbook::observationProblem(o, {2100, 12, 31, 23, 59, 59.0});
    }
    std::vector<logbook::Observation> again;
    try {
        again = logbook::readObservationsCsv(logbook::observationsCsv(observations));
    } catch (const logbook::LogbookError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        fault("the CSV written from what was read is refused");
    }
    for (logbook::Observation& o : again)
        o.id = 1;
    // Any difference in what is read back after writing aborts the run.
    if (again != observations)
        fault("the CSV written from what was read reads back otherwise");
}

} // namespace

int main(int argc, char** argv)
{
    // The defaults are 10000 cases and seed 25. Because every draw comes from this one generator,
    // the same arguments repeat the same cases.
    const long cases = argc > 1 ? std::atol(argv[1]) : 10000;
    Random random(argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 25);
    Tally silso;
    Tally csv;
    for (long i = 0; i < cases; ++i) {
        const std::string silsoWhole = silsoFile(random);
        // Every eighth case feeds the unmutated file, so well-formed input is read too.
        fuzzSilso(i % 8 == 0 ? silsoWhole : mutated(random, silsoWhole), silso);
        const std::string csvWhole = csvFile(random);
        fuzzCsv(i % 8 == 0 ? csvWhole : mutated(random, csvWhole), csv);
    }
    std::printf("log input fuzz: %ld SILSO cases (%ld read, %ld refused), %ld CSV cases (%ld read, %ld refused)\n",
                silso.cases, silso.read, silso.refused, csv.cases, csv.read, csv.refused);
    return 0;
}
