// tracking-bench: how long proposing the numbers of one day's groups takes
// against a 60-year log held in memory: the groups of the 35 days before the
// day (the 5 days matched and the 20 to 35 days of returns) taken from the
// log with each group's latest sighting, then tracking::proposeNumbers.
// Beside it, the two parts it is made of: the selection from the log alone,
// and the Sun's frames at the instants the matching needs alone (the
// Earth's ephemeris, the floor of the matching); at the end, the day's time
// as a multiple of the frames', repetition by repetition. And the same
// days proposed as the picture window proposes them: the same 60 years
// written into the observer's log (SQLite), each day's groups matched
// against the log's own query (logbook::proposeGroupNumbers).

#include "group_matching.h"
#include "group_numbering.h"
#include "location_text.h"
#include "qt_bench_main.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <map>
#include <memory>
#include <numbers>
#include <random>
#include <set>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace {

// One group seen on one day, as the log keeps it.
struct Sighting {
    int day = 0; // days from the log's first day
    int number = 0;
    tracking::GroupSighting at;
};

constexpr int logYears = 60;
constexpr int earliestDays = 35; // the return window's far end
const std::chrono::sys_days firstDay = std::chrono::sys_days{std::chrono::year{1966} / 1 / 1};

// The instant of the daily observation of day `day`: the hour and minute
// wander from day to day.
ephemeris::UtcInstant observationInstant(int day)
{
    const std::chrono::year_month_day date{firstDay + std::chrono::days{day}};
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())), 7 + (day * 7) % 8, (day * 13) % 60, 0.0};
}

// The day of an observation's instant.
int dayOf(const ephemeris::UtcInstant& instant)
{
    const std::chrono::year_month_day date{std::chrono::year{instant.year}, std::chrono::month(instant.month),
                                           std::chrono::day(instant.day)};
    return static_cast<int>((std::chrono::sys_days{date} - firstDay).count());
}

// A log of 60 years of daily observations, sorted by day: groups are born
// at a rate that follows an 11-year cycle, at the latitudes of the
// butterfly diagram, live 1 to 20 days and move across the disk at the
// synodic rate of the sunspot law; each is seen every day it is within 80
// degrees of the central meridian. About 150,000 sightings of 30,000
// groups.
std::vector<Sighting> makeLog()
{
    std::mt19937 random(1966);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<Sighting> log;
    const int days = static_cast<int>((std::chrono::sys_days{std::chrono::year{1966 + logYears} / 1 / 1} - firstDay).count());
    int number = 0;
    for (int day = 0; day < days; ++day) {
        const double phase = std::fmod(day / (11.0 * 365.25), 1.0);
        const double meanBirths = 0.25 + 2.0 * std::pow(std::sin(std::numbers::pi * phase), 2);
        const int births = std::poisson_distribution<int>(meanBirths)(random);
        for (int b = 0; b < births; ++b) {
            const double lat = (unit(random) < 0.5 ? -1.0 : 1.0) * (30.0 - 22.0 * phase + 5.0 * (unit(random) - 0.5));
            double cmd = -90.0 + 170.0 * unit(random);
            const int lifetime = 1 + static_cast<int>(20.0 * unit(random));
            const double s = std::sin(lat * std::numbers::pi / 180.0);
            const double synodicRate = 14.38 - 2.77 * s * s - 0.9856;
            ++number;
            for (int d = day; d < day + lifetime && d < days; ++d, cmd += synodicRate)
                if (std::fabs(cmd) <= 80.0)
                    log.push_back({d, number, {observationInstant(d), lat, cmd}});
        }
    }
    std::stable_sort(log.begin(), log.end(), [](const Sighting& a, const Sighting& b) { return a.day < b.day; });
    return log;
}

const std::vector<Sighting>& theLog()
{
    static const std::vector<Sighting> log = makeLog();
    return log;
}

// The days matched, spread over the 60 years, one per iteration in turn.
std::vector<int> daysToMatch()
{
    const std::vector<Sighting>& log = theLog();
    std::vector<int> days;
    for (int i = 0; i < 97; ++i)
        days.push_back(earliestDays + (log.back().day - earliestDays) * i / 97);
    return days;
}

// A day's observation and what the log holds before it: each group seen in
// the 35 days before, with its latest sighting; and the highest number.
struct DayInput {
    tracking::Observation today;
    std::vector<tracking::KnownGroup> earlier;
    int firstFree = 1;
};

DayInput selectDay(const std::vector<Sighting>& log, int day)
{
    const auto byDay = [](const Sighting& s, int d) { return s.day < d; };
    const auto from = std::lower_bound(log.begin(), log.end(), day - earliestDays, byDay);
    const auto start = std::lower_bound(from, log.end(), day, byDay);
    const auto end = std::lower_bound(start, log.end(), day + 1, byDay);

    DayInput input;
    input.today.instant = observationInstant(day);
    std::unordered_map<int, std::size_t> latest; // number -> place in earlier
    for (auto s = from; s != start; ++s) {
        const auto [place, fresh] = latest.try_emplace(s->number, input.earlier.size());
        if (fresh)
            input.earlier.push_back({s->number, s->at});
        else
            input.earlier[place->second].last = s->at; // in order of days: later wins
        input.firstFree = std::max(input.firstFree, s->number + 1);
    }
    // The numbers go round as the log's do.
    input.firstFree = (input.firstFree - 1) % tracking::maxGroupNumber + 1;
    for (auto s = start; s != end; ++s)
        input.today.groups.push_back({s->at.latDeg, s->at.cmdDeg});
    return input;
}

// Selection and matching of one day.
void BM_MatchDay(benchmark::State& state)
{
    const std::vector<Sighting>& log = theLog();
    const std::vector<int> days = daysToMatch();
    std::size_t i = 0;
    double earlier = 0.0;
    double today = 0.0;
    for (auto _ : state) {
        const DayInput input = selectDay(log, days[i++ % days.size()]);
        const std::vector<tracking::NumberProposal> proposals =
            tracking::proposeNumbers(input.today, input.earlier, input.firstFree);
        benchmark::DoNotOptimize(proposals.data());
        earlier += static_cast<double>(input.earlier.size());
        today += static_cast<double>(input.today.groups.size());
    }
    // Per day: the log's groups of the 35 days before, and the day's groups.
    state.counters["earlier"] = earlier / static_cast<double>(i);
    state.counters["today"] = today / static_cast<double>(i);
    state.counters["log_sightings"] = static_cast<double>(log.size());
    state.counters["log_groups"] = static_cast<double>(log.back().number);
}
BENCHMARK(BM_MatchDay)->Name("BM_MatchDay/60years")->Unit(benchmark::kMillisecond)->UseRealTime();

// The selection alone.
void BM_SelectDay(benchmark::State& state)
{
    const std::vector<Sighting>& log = theLog();
    const std::vector<int> days = daysToMatch();
    std::size_t i = 0;
    for (auto _ : state) {
        const DayInput input = selectDay(log, days[i++ % days.size()]);
        benchmark::DoNotOptimize(input.earlier.data());
    }
}
BENCHMARK(BM_SelectDay)->Name("BM_SelectDay/60years")->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the Sun's frame at today's instant and at each distinct
// instant of the latest sightings that the matching rotates or compares
// (1 to 5 days before, and 20 to 35), each once, as the matching computes
// them.
void BM_SunFramesOfDay(benchmark::State& state)
{
    const std::vector<Sighting>& log = theLog();
    const std::vector<int> days = daysToMatch();
    std::vector<std::vector<ephemeris::UtcInstant>> instants;
    for (int day : days) {
        std::set<int> used = {day};
        for (const tracking::KnownGroup& group : selectDay(log, day).earlier) {
            const int ago = day - dayOf(group.last.instant);
            if (ago <= 5 || ago >= 20)
                used.insert(day - ago);
        }
        std::vector<ephemeris::UtcInstant> of;
        for (int d : used)
            of.push_back(observationInstant(d));
        instants.push_back(of);
    }
    std::size_t i = 0;
    double frames = 0.0;
    for (auto _ : state) {
        const std::vector<ephemeris::UtcInstant>& of = instants[i++ % instants.size()];
        for (const ephemeris::UtcInstant& at : of)
            benchmark::DoNotOptimize(ephemeris::sunFrame(at));
        frames += static_cast<double>(of.size());
    }
    state.counters["frames"] = frames / static_cast<double>(i); // per day
}
BENCHMARK(BM_SunFramesOfDay)->Name("BM_SunFramesOfDay/60years")->Unit(benchmark::kMillisecond)->UseRealTime();

// The 60-year log as the observer's log holds it: an observation a day (a
// picture's, the groups' hemispheres adding up to its counts), each group
// under one identity over its days, its number going round after 9999.
// Written once, in one import, into a temporary folder.
struct LogFile {
    QTemporaryDir dir;
    std::unique_ptr<logbook::Logbook> log;

    LogFile()
    {
        std::map<int, logbook::Observation> days;
        for (const Sighting& s : theLog()) {
            logbook::Observation& o = days[s.day];
            if (o.pictureSha256.empty()) {
                o.utc = s.at.instant;
                o.observer = "BENCH";
                o.source = logbook::Source::picture;
                char sha[65];
                std::snprintf(sha, sizeof sha, "%064x", s.day + 1);
                o.pictureSha256 = sha;
            }
            logbook::GroupDay g;
            g.groupId = s.number; // the import's key: one identity for the group's days
            g.number = (s.number - 1) % tracking::maxGroupNumber + 1;
            g.latDeg = s.at.latDeg;
            g.cmdDeg = s.at.cmdDeg;
            g.carringtonDeg = ephemeris::carringtonLongitude(ephemeris::sunFrame(s.at.instant), s.at.cmdDeg);
            g.location = measure::locationText(g.latDeg, g.cmdDeg);
            g.spots = 1 + s.number % 7;
            const bool north = g.latDeg >= 0.0;
            (north ? o.counts.gNorth : o.counts.gSouth) += 1;
            (north ? o.counts.fNorth : o.counts.fSouth) += g.spots;
            o.groups.push_back(g);
        }
        std::vector<logbook::Observation> observations;
        for (auto& [day, o] : days)
            observations.push_back(std::move(o));
        log = std::make_unique<logbook::Logbook>(dir.filePath(QStringLiteral("denik.sqlite")).toStdString());
        log->importObservations(observations);
    }
};

LogFile& theLogFile()
{
    static LogFile file;
    return file;
}

// A day proposed as the picture window proposes it before writing: the
// log's groups of the 35 days before read from the log, then matched, the
// picture looked for in the log (a new one), the next free number read.
void BM_MatchDayFromLog(benchmark::State& state)
{
    logbook::Logbook& log = *theLogFile().log;
    std::vector<logbook::Observation> pictures;
    for (int day : daysToMatch()) {
        logbook::Observation o;
        o.utc = observationInstant(day);
        o.source = logbook::Source::picture;
        o.pictureSha256 = std::string(64, 'f');
        for (const tracking::GroupPosition& g : selectDay(theLog(), day).today.groups) {
            logbook::GroupDay group;
            group.latDeg = g.latDeg;
            group.cmdDeg = g.cmdDeg;
            o.groups.push_back(group);
        }
        pictures.push_back(o);
    }
    std::size_t i = 0;
    for (auto _ : state) {
        const std::vector<logbook::GroupNumber> numbers =
            logbook::proposeGroupNumbers(log, pictures[i++ % pictures.size()]);
        benchmark::DoNotOptimize(numbers.data());
    }
}
BENCHMARK(BM_MatchDayFromLog)->Name("BM_MatchDayFromLog/60years")->Unit(benchmark::kMillisecond)->UseRealTime();

// The log's query alone: the groups of the 35 days before the day.
void BM_LogQueryOfDay(benchmark::State& state)
{
    logbook::Logbook& log = *theLogFile().log;
    const std::vector<int> days = daysToMatch();
    std::size_t i = 0;
    double groups = 0.0;
    for (auto _ : state) {
        const std::vector<logbook::LoggedGroup> known =
            log.knownGroupsBefore(observationInstant(days[i++ % days.size()]), tracking::returnToDays);
        benchmark::DoNotOptimize(known.data());
        groups += static_cast<double>(known.size());
    }
    state.counters["earlier"] = groups / static_cast<double>(i);
}
BENCHMARK(BM_LogQueryOfDay)->Name("BM_LogQueryOfDay/60years")->Unit(benchmark::kMillisecond)->UseRealTime();

// The day beside its floor, by the names the library reports for
// benchmarks timed by the wall clock.
const Comparison comparisons[] = {
    {"BM_MatchDay/60years/real_time", "BM_SunFramesOfDay/60years/real_time"},
    {"BM_MatchDayFromLog/60years/real_time", "BM_MatchDay/60years/real_time"},
};

} // namespace

int main(int argc, char** argv) { return runQtBenchmarks(argc, argv, comparisons); }
