/*
 * Checks an observation against the log's rules and returns the first fault as a Czech message
 * naming the field, or nothing. observationProblem runs the checks in a fixed order: the instant,
 * the observer's code, instrument and notes, the seeing, the hemisphere counts, the source with
 * its SHA-256, then the picture's groups. Each helper returns at its first fault, so only one
 * message comes back. The one-argument overload takes now from currentUtc, which builds a
 * whole-second UTC instant from the system clock.
 */
#include "observation_check.h"

#include "instant_text.h"
#include "location_text.h"
#include "terrestrial_time.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <set>
#include <string_view>
#include <tuple>

namespace logbook {

namespace {

std::string number(long long value) { return std::to_string(value); }

// A double for a message, with the fewest digits that say it.
std::string number(double value)
{
    char text[40];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::string("?");
}

// The number of characters (code points) of valid UTF-8.
std::size_t characters(const std::string& text)
{
    // Counts each byte that is not a continuation byte (10xxxxxx), so "Č", two bytes, counts as
    // one; the count holds only for valid UTF-8, which textProblem checks first.
    std::size_t n = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

bool hasControl(const std::string& text)
{
    // Tab counts as a control character too, as do all bytes below 0x20 and DEL; every byte of a
    // multibyte UTF-8 character is 0x80 or above, so letters such as č pass.
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return true;
    return false;
}

// A free text: valid UTF-8, no control characters, at most `limit`
// characters.
std::optional<std::string> textProblem(const std::string& field, const std::string& text, std::size_t limit)
{
    if (!validUtf8(text))
        return field + ": text není platné UTF-8";
    if (hasControl(text))
        return field + ": text obsahuje řídicí znak (například konec řádku)";
    // The limit is compared with the count of characters, not of bytes.
    if (characters(text) > limit)
        return field + ": text je delší než " + number(static_cast<long long>(limit)) + " znaků";
    return std::nullopt;
}

std::optional<std::string> instantProblem(const ephemeris::UtcInstant& utc, const ephemeris::UtcInstant& now)
{
    const std::string field = "Čas pozorování";
    // Refused before terrestrialTime is called, so that call only sees finite seconds and years 0
    // to 9999.
    if (!std::isfinite(utc.second) || utc.year < 0 || utc.year > 9999)
        return field + ": takový okamžik neexistuje";
    try {
        // The result is discarded: the call only tests the instant, and an EphemerisError means it
        // does not exist.
        ephemeris::terrestrialTime(utc);
    } catch (const ephemeris::EphemerisError&) {
        return field + ": okamžik " + measure::instantText(utc) + " neexistuje";
    }
    if (utc.year < firstYear || utc.year > lastYear)
        return field + ": rok " + number(static_cast<long long>(utc.year)) + " leží mimo roky " +
               number(static_cast<long long>(firstYear)) + " až " + number(static_cast<long long>(lastYear));
    // The tuples compare from year down to second; now has whole seconds, so 10:00:00.5 against a
    // now of 10:00:00 counts as the future.
    const auto key = [](const ephemeris::UtcInstant& t) {
        return std::tuple(t.year, t.month, t.day, t.hour, t.minute, t.second);
    };
    if (key(utc) > key(now))
        return field + ": " + measure::instantText(utc) + " UT je v budoucnosti";
    return std::nullopt;
}

std::optional<std::string> seeingProblem(const Seeing& seeing)
{
    for (const auto& [field, part] : {std::pair{"Klid", seeing.calm}, std::pair{"Ostrost", seeing.sharp}})
        if (part && (*part < 1 || *part > 5))
            return std::string(field) + ": " + number(static_cast<long long>(*part)) + " leží mimo stupnici 1 až 5";
    if (seeing.aavso && std::string_view("EGFP").find(*seeing.aavso) == std::string_view::npos)
        return "Seeing AAVSO: „" + std::string(1, *seeing.aavso) + "“ není E, G, F ani P";
    return std::nullopt;
}

struct Hemisphere {
    const char* groupsField;
    const char* spotsField;
    int groups;
    int spots;
};

std::optional<std::string> countsProblem(const HemisphereCounts& counts)
{
    const Hemisphere hemispheres[] = {
        {"gN (skupiny na severu)", "fN (skvrny na severu)", counts.gNorth, counts.fNorth},
        {"gS (skupiny na jihu)", "fS (skvrny na jihu)", counts.gSouth, counts.fSouth},
    };
    // North is checked in full before south, and within a hemisphere the order of the tests
    // decides the message: gN 2 with fN 1 passes the ranges and the next test and is reported as
    // fewer spots than groups.
    for (const Hemisphere& h : hemispheres) {
        if (h.groups < 0 || h.groups > maxGroups)
            return std::string(h.groupsField) + ": " + number(static_cast<long long>(h.groups)) + " leží mimo 0 až " +
                   number(static_cast<long long>(maxGroups));
        if (h.spots < 0 || h.spots > maxSpots)
            return std::string(h.spotsField) + ": " + number(static_cast<long long>(h.spots)) + " leží mimo 0 až " +
                   number(static_cast<long long>(maxSpots));
        // Needed because the next test only wants at least as many spots as groups, which 0 groups
        // with 3 spots would satisfy.
        if (h.groups == 0 && h.spots > 0)
            return std::string(h.spotsField) + ": " + number(static_cast<long long>(h.spots)) +
                   " skvrn bez jediné skupiny; bez skupin nejsou ani skvrny";
        if (h.spots < h.groups)
            return std::string(h.spotsField) + ": " + number(static_cast<long long>(h.spots)) + " skvrn na " +
                   number(static_cast<long long>(h.groups)) + " skupin; každá skupina má aspoň jednu skvrnu";
    }
    return std::nullopt;
}

bool isSha256(const std::string& text)
{
    if (text.size() != 64)
        return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

bool isClass(const std::string& text)
{
    // One to three ASCII letters of either case; digits, blanks and an empty class are refused.
    if (text.empty() || text.size() > 3)
        return false;
    for (const char c : text)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    return true;
}

std::optional<std::string> groupProblem(const GroupDay& group)
{
    // Built before the number is checked; an out-of-range number gets its own message without this
    // label.
    const std::string field = "Skupina " + number(static_cast<long long>(group.number));
    if (group.number < 1 || group.number > 9999)
        return "Skupina: číslo " + number(static_cast<long long>(group.number)) + " leží mimo 1 až 9999";
    if (group.groupId < 0 || group.returnsFrom < 0)
        return field + ": neplatné označení skupiny v deníku";
    // Written as a negated comparison so that a NaN, for which every comparison is false, is
    // refused too; the CMD, Carrington longitude and area tests work the same way.
    if (!(std::fabs(group.latDeg) <= 90.0))
        return field + ": šířka " + number(group.latDeg) + " leží mimo −90 až 90";
    if (!(std::fabs(group.cmdDeg) <= 180.0))
        return field + ": CMD " + number(group.cmdDeg) + " leží mimo −180 až 180";
    if (!(group.carringtonDeg >= 0.0 && group.carringtonDeg < 360.0))
        return field + ": Carringtonova délka " + number(group.carringtonDeg) + " leží mimo 0 až 360";
    const std::string location = measure::locationText(group.latDeg, group.cmdDeg);
    // The stored location must equal, character for character, what locationText gives for the
    // latitude and CMD.
    if (group.location != location)
        return field + ": poloha „" + group.location + "“ neodpovídá šířce a CMD (" + location + ")";
    if (group.spots < 1 || group.spots > maxSpots)
        return field + ": počet skvrn " + number(static_cast<long long>(group.spots)) + " leží mimo 1 až " +
               number(static_cast<long long>(maxSpots));
    if (group.areaMsh && !(*group.areaMsh >= 0.0 && *group.areaMsh <= 1e6))
        return field + ": plocha " + number(*group.areaMsh) + " MSH leží mimo 0 až 1000000";
    if (group.zurichClass && !isClass(*group.zurichClass))
        return field + ": třída „" + *group.zurichClass + "“ nejsou 1 až 3 písmena";
    return std::nullopt;
}

std::optional<std::string> groupsProblem(const Observation& o)
{
    std::set<int> numbers;
    // Rebuilds the hemisphere counts from the groups: a latitude of 0 or more counts as north, and
    // each group adds one group and its spots.
    HemisphereCounts counted;
    for (const GroupDay& group : o.groups) {
        if (auto problem = groupProblem(group))
            return problem;
        if (!numbers.insert(group.number).second)
            return "Skupina " + number(static_cast<long long>(group.number)) + " je zapsána dvakrát";
        const bool north = group.latDeg >= 0.0;
        (north ? counted.gNorth : counted.gSouth) += 1;
        (north ? counted.fNorth : counted.fSouth) += group.spots;
    }
    // With no groups, as for a typed count, the counts are not compared; otherwise all four must
    // match. Example: groups at latitude 5 with 3 spots and at −2 with 1 spot give gN 1, fN 3, gS
    // 1, fS 1.
    if (o.groups.empty() || counted == o.counts)
        return std::nullopt;
    // When both hemispheres differ, only the north is reported.
    const bool northDiffers = counted.gNorth != o.counts.gNorth || counted.fNorth != o.counts.fNorth;
    const int g = northDiffers ? counted.gNorth : counted.gSouth;
    const int f = northDiffers ? counted.fNorth : counted.fSouth;
    return std::string(northDiffers ? "gN a fN" : "gS a fS") + ": skupiny " +
           (northDiffers ? "severní" : "jižní") + " polokoule mají " + number(static_cast<long long>(g)) +
           " skupin a " + number(static_cast<long long>(f)) + " skvrn, počty říkají " +
           number(static_cast<long long>(northDiffers ? o.counts.gNorth : o.counts.gSouth)) + " a " +
           number(static_cast<long long>(northDiffers ? o.counts.fNorth : o.counts.fSouth)) +
           "; polokoule nesouhlasí se skupinami";
}

} // namespace

// Decodes one sequence at a time: the lead byte gives the number of continuation bytes and the
// lowest code point that length may carry; any other lead byte, such as a stray continuation byte
// or 0xF8 and above, makes the text invalid.
bool validUtf8(const std::string& text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned c = *p;
        int more = 0;
        unsigned point = 0;
        unsigned least = 0;
        if (c < 0x80) {
            ++p;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            more = 1, point = c & 0x1F, least = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2, point = c & 0x0F, least = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3, point = c & 0x07, least = 0x10000;
        } else {
            return false;
        }
        // The lead needs `more` bytes after it: a lone 0xC3 at the end has end − p = 1, which is
        // not more than 1, so it fails.
        if (end - p <= more)
            return false;
        for (int i = 1; i <= more; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            point = (point << 6) | (p[i] & 0x3F);
        }
        // `least` refuses overlong forms (0xC0 0x80 decodes to 0, below 0x80); the upper bound
        // catches the four-byte leads 0xF5 to 0xF7, whose values lie past U+10FFFF.
        if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return false;
        p += more + 1;
    }
    return true;
}

std::optional<std::string> observationProblem(const Observation& o, const ephemeris::UtcInstant& now)
{
    if (auto problem = instantProblem(o.utc, now))
        return problem;
    if (auto problem = textProblem("Pozorovatel", o.observer, maxObserverBytes))
        return problem;
    if (o.observer.find(' ') != std::string::npos)
        return "Pozorovatel: kód „" + o.observer + "“ nesmí obsahovat mezery";
    if (auto problem = textProblem("Přístroj", o.instrument, maxTextBytes))
        return problem;
    if (auto problem = textProblem("Poznámka", o.notes, maxTextBytes))
        return problem;
    if (auto problem = seeingProblem(o.seeing))
        return problem;
    if (auto problem = countsProblem(o.counts))
        return problem;
    if (o.source == Source::picture && !isSha256(o.pictureSha256))
        return "Snímek: kontrolní součet „" + o.pictureSha256 + "“ není 64 malých šestnáctkových číslic SHA-256";
    if (o.source == Source::typed && !o.pictureSha256.empty())
        return "Snímek: ručně zapsané pozorování nemá snímek";
    return groupsProblem(o);
}

std::optional<std::string> observationProblem(const Observation& observation)
{
    return observationProblem(observation, currentUtc());
}

ephemeris::UtcInstant currentUtc()
{
    const auto seconds =
        std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()).time_since_epoch().count();
    // Floor division, as in dayOfMinute, keeps inDay within 0 to 86399; for example 90061 seconds
    // give day 1 and inDay 3661, that is 01:01:01.
    const long days = static_cast<long>(seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400);
    const long inDay = static_cast<long>(seconds - static_cast<long long>(days) * 86400);
    const CivilDate date = civilFromDays(days);
    ephemeris::UtcInstant now;
    now.year = date.year;
    now.month = date.month;
    now.day = date.day;
    now.hour = static_cast<int>(inDay / 3600);
    now.minute = static_cast<int>(inDay / 60 % 60);
    now.second = static_cast<double>(inDay % 60);
    return now;
}

} // namespace logbook
