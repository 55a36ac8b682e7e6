/*
 * Turns a month's observations into report text in one of three formats. monthReport chooses the
 * builder by format. The AAVSO and BAA builders keep only the first observation of each observer's
 * day, write one space-separated line per kept observation, and add every dropped observation to
 * leftOut with a reason built on observationName. CSV passes everything to observationsCsv.
 * formatName and formatNamed map each format to its lowercase name and back.
 */
#include "month_report.h"

#include "number_text.h"
#include "observation_csv.h"
#include "utc_text.h"

#include <cstdio>
#include <set>

namespace logbook {

namespace {

std::string line(std::initializer_list<std::string> fields)
{
    std::string text;
    for (const std::string& field : fields) {
        if (!text.empty())
            text += ' ';
        text += field;
    }
    return text + '\n';
}

// Four zero-padded digits, hour then minute: 9:05 gives "0905".
std::string hhmm(const ephemeris::UtcInstant& utc)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d%02d", utc.hour, utc.minute);
    return text;
}

// The observations that stand for their observer's day: the first of each
// day of each observer; the others named as left out.
std::vector<Observation> firstOfObserversDays(const std::vector<Observation>& observations,
                                              std::vector<std::string>& leftOut)
{
    std::vector<Observation> kept;
    std::set<std::pair<std::string, long>> seen;
    // "First" follows the order of the input list, not the time of day, so callers must pass
    // observations already sorted.
    for (const Observation& o : observations) {
        // insert reports .second true only for an (observer, day) pair not seen before.
        if (seen.insert({o.observer, dayOf(o.utc)}).second) {
            kept.push_back(o);
            continue;
        }
        leftOut.push_back(observationName(o) + ": další pozorování téhož dne, den v hlášení zastupuje první");
    }
    return kept;
}

Report aavso(const std::vector<Observation>& observations)
{
    Report report;
    std::vector<Observation> usable;
    // Observations without AAVSO seeing or without an observer code are dropped before the per-day
    // choice, so a day's first usable observation stands for it.
    for (const Observation& o : observations) {
        if (!o.seeing.aavso)
            report.leftOut.push_back(observationName(o) + ": nemá seeing AAVSO (E, G, F, P), v hlášení AAVSO chybí");
        else if (o.observer.empty())
            report.leftOut.push_back(observationName(o) + ": nemá kód pozorovatele, v hlášení AAVSO chybí");
        else
            usable.push_back(o);
    }
    for (const Observation& o : firstOfObserversDays(usable, report.leftOut)) {
        const HemisphereCounts& c = o.counts;
        // Field order: day of month, seeing letter, time, totals g f r, then north and south
        // groups, then north and south spots, then the observer.
        report.text += line({integerText(o.utc.day), std::string(1, *o.seeing.aavso), hhmm(o.utc), integerText(c.g()),
                             integerText(c.f()), integerText(c.r()), integerText(c.gNorth), integerText(c.gSouth),
                             integerText(c.fNorth), integerText(c.fSouth), o.observer});
    }
    return report;
}

Report baa(const std::vector<Observation>& observations)
{
    std::set<std::string> observers;
    // An empty code counts as "(bez kódu)", so a month that mixes coded and uncoded observations
    // counts as two observers. An empty month passes and gives an empty report.
    for (const Observation& o : observations)
        observers.insert(o.observer.empty() ? "(bez kódu)" : o.observer);
    if (observers.size() > 1) {
        std::string names;
        for (const std::string& name : observers)
            names += (names.empty() ? "" : ", ") + name;
        throw LogbookError(LogbookError::Kind::refused,
                           "Hlášení BAA je za jednoho pozorovatele, v měsíci jsou " + names + ": vyberte jednoho");
    }
    Report report;
    for (const Observation& o : firstOfObserversDays(observations, report.leftOut)) {
        const HemisphereCounts& c = o.counts;
        report.text += line({integerText(o.utc.day), integerText(c.gNorth), integerText(c.gSouth), integerText(c.g()),
                             integerText(c.fNorth), integerText(c.fSouth), integerText(c.f()), integerText(c.r())});
    }
    return report;
}

} // namespace

std::string formatName(ReportFormat format)
{
    switch (format) {
    case ReportFormat::aavso: return "aavso";
    case ReportFormat::baa: return "baa";
    case ReportFormat::csv: return "csv";
    }
    // Reached only for a value outside the three enumerators.
    return {};
}

std::optional<ReportFormat> formatNamed(const std::string& name)
{
    // Matching is exact and case-sensitive, so "AAVSO" gives nullopt.
    for (const ReportFormat format : {ReportFormat::aavso, ReportFormat::baa, ReportFormat::csv})
        if (formatName(format) == name)
            return format;
    return std::nullopt;
}

std::string observationName(const Observation& o)
{
    return ephemeris::utcText(o.utc) + (o.observer.empty() ? "" : " (" + o.observer + ")");
}

Report monthReport(ReportFormat format, const std::vector<Observation>& monthObservations)
{
    switch (format) {
    case ReportFormat::aavso: return aavso(monthObservations);
    case ReportFormat::baa: return baa(monthObservations);
    // CSV leaves nothing out.
    case ReportFormat::csv: return {observationsCsv(monthObservations), {}};
    }
    return {};
}

} // namespace logbook
