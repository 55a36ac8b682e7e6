// The log's rules, checked before anything is written: each refusal names
// its field in Czech, and what the rules allow passes.

#include "logbook_fixture.h"
#include "observation_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace logbook;
using namespace logbook_test;

namespace {

// A fixed present moment, so the future check does not depend on the clock. A moment equal to it
// passes, and one second later is refused.
const ephemeris::UtcInstant now = utc(2024, 6, 1, 12, 0);

TEST(ObservationCheckTest, EachRuleRefusesWithItsFieldAndTheRestPass)
{
    // Counts are {gNorth, gSouth, fNorth, fSouth}. {3, 0, 2, 0} puts two spots on three northern
    // groups, and {1, 0, 1, 4} puts four southern spots on no southern group. fromPicture has a
    // northern group of 3 spots and a southern one of 2. {2, 0, 5, 0} keeps the totals but puts
    // them all in the north, so the hemisphere check fails. N08E15 follows from latitude 8.25 and
    // CMD −14.5, a negative CMD being east. Thirty-two Ř letters take 64 bytes yet pass the 32
    // limit, which counts characters.
    const struct {
        const char* name;
        std::function<void(Observation&)> change;
        // nullptr means the observation is accepted. Otherwise the text only has to occur
        // somewhere in the refusal.
        const char* message; // a part of the message, nullptr when accepted
    } rows[] = {
        {"a typed count as it comes", [](Observation&) {}, nullptr},
        {"a picture's observation with its groups", [](Observation& o) { o = fromPicture(o.utc, std::string(64, 'a')); }, nullptr},
        {"a day without spots", [](Observation& o) { o.counts = {}; }, nullptr},
        {"every seeing given", [](Observation& o) { o.seeing = {1, 5, 'P'}; }, nullptr},
        {"no observer code", [](Observation& o) { o.observer.clear(); }, nullptr},
        {"the first minute of 1950", [](Observation& o) { o.utc = utc(1950, 1, 1, 0, 0); }, nullptr},
        {"the leap second of 2016", [](Observation& o) { o.utc = utc(2016, 12, 31, 23, 59, 60.5); }, nullptr},
        {"this very second", [](Observation& o) { o.utc = now; }, nullptr},
        {"a second after now", [](Observation& o) { o.utc = utc(2024, 6, 1, 12, 0, 1.0); }, "Čas pozorování: 2024-06-01T12:00:01 UT je v budoucnosti"},
        {"1949", [](Observation& o) { o.utc = utc(1949, 12, 31, 23, 59); }, "Čas pozorování: rok 1949 leží mimo roky 1950 až 2100"},
        {"30 February", [](Observation& o) { o.utc = utc(2023, 2, 30); }, "Čas pozorování: okamžik 2023-02-30T09:30:00 neexistuje"},
        {"a leap second on a day without one", [](Observation& o) { o.utc = utc(2023, 5, 1, 23, 59, 60.0); }, "Čas pozorování: okamžik"},
        {"a second that is not a number", [](Observation& o) { o.utc.second = std::nan(""); }, "Čas pozorování: takový okamžik neexistuje"},
        {"klid 6", [](Observation& o) { o.seeing.calm = 6; }, "Klid: 6 leží mimo stupnici 1 až 5"},
        {"ostrost 0", [](Observation& o) { o.seeing.sharp = 0; }, "Ostrost: 0 leží mimo stupnici 1 až 5"},
        {"an AAVSO letter of another scale", [](Observation& o) { o.seeing.aavso = 'X'; }, "Seeing AAVSO: „X“ není E, G, F ani P"},
        {"more spots than ever", [](Observation& o) { o.counts.fSouth = 10000; }, "fS (skvrny na jihu): 10000 leží mimo 0 až 9999"},
        {"negative groups", [](Observation& o) { o.counts.gNorth = -1; }, "gN (skupiny na severu): -1 leží mimo 0 až 999"},
        {"fewer spots than groups", [](Observation& o) { o.counts = {3, 0, 2, 0}; }, "fN (skvrny na severu): 2 skvrn na 3 skupin"},
        {"spots without a group", [](Observation& o) { o.counts = {1, 0, 1, 4}; }, "fS (skvrny na jihu): 4 skvrn bez jediné skupiny"},
        {"an observer code with a blank", [](Observation& o) { o.observer = "HU ZR"; }, "Pozorovatel: kód „HU ZR“ nesmí obsahovat mezery"},
        {"an observer code too long", [](Observation& o) { o.observer = std::string(33, 'A'); }, "Pozorovatel: text je delší než 32 znaků"},
        {"32 Czech letters are 32 characters", [](Observation& o) { o.observer.clear(); for (int i = 0; i < 32; ++i) o.observer += "Ř"; }, nullptr},
        {"a line end in the notes", [](Observation& o) { o.notes = "mraky\nvítr"; }, "Poznámka: text obsahuje řídicí znak"},
        {"bytes that are not UTF-8", [](Observation& o) { o.instrument = "\xC3\x28"; }, "Přístroj: text není platné UTF-8"},
        {"a typed count with a picture's checksum", [](Observation& o) { o.pictureSha256 = std::string(64, 'a'); }, "Snímek: ručně zapsané pozorování nemá snímek"},
        {"a picture without its checksum", [](Observation& o) { o.source = Source::picture; }, "Snímek: kontrolní součet"},
        {"a checksum in capitals", [](Observation& o) { o = fromPicture(o.utc, std::string(64, 'A')); }, "Snímek: kontrolní součet"},
        {"groups that do not add up to the hemisphere", [](Observation& o) { o = fromPicture(o.utc, std::string(64, 'a')); o.counts.fNorth = 4; }, "gN a fN: skupiny severní polokoule mají 1 skupin a 3 skvrn, počty říkají 1 a 4"},
        {"a southern group counted in the north", [](Observation& o) { o = fromPicture(o.utc, std::string(64, 'a')); o.counts = {2, 0, 5, 0}; }, "gN a fN"},
        {"a group twice", [](Observation& o) { o = fromPicture(o.utc, std::string(64, 'a')); o.groups[1].number = 1; }, "Skupina 1 je zapsána dvakrát"},
        {"a location that is not the group's", [](Observation& o) { o = fromPicture(o.utc, std::string(64, 'a')); o.groups[0].location = "N08W15"; }, "Skupina 1: poloha „N08W15“ neodpovídá šířce a CMD (N08E15)"},
        {"a group without spots", [](Observation& o) { o = fromPicture(o.utc, std::string(64, 'a')); o.groups[0].spots = 0; }, "Skupina 1: počet skvrn 0 leží mimo 1 až 9999"},
        {"a negative area", [](Observation& o) { o = fromPicture(o.utc, std::string(64, 'a')); o.groups[1].areaMsh = -1.0; }, "Skupina 2: plocha -1 MSH"},
        {"a class of four letters", [](Observation& o) { o = fromPicture(o.utc, std::string(64, 'a')); o.groups[1].zurichClass = "Dkco"; }, "Skupina 2: třída „Dkco“ nejsou 1 až 3 písmena"},
        {"a latitude past the pole", [](Observation& o) { o = fromPicture(o.utc, std::string(64, 'a')); o.groups[0].latDeg = 91.0; }, "Skupina 1: šířka 91 leží mimo −90 až 90"},
        {"a Carrington longitude of 360", [](Observation& o) { o = fromPicture(o.utc, std::string(64, 'a')); o.groups[0].carringtonDeg = 360.0; }, "Skupina 1: Carringtonova délka 360"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from a typed count of gNorth 2, fNorth 5, gSouth 1, fSouth 3, which
        // passes, and changes one thing. observationProblem returns the refusal's text, or nothing
        // when the observation passes.
        Observation o = typed(utc(2024, 5, 12), 2, 5, 1, 3);
        row.change(o);
        const std::optional<std::string> problem = observationProblem(o, now);
        if (!row.message) {
            EXPECT_EQ(problem, std::nullopt);
            continue;
        }
        // ASSERT stops the row before *problem is read from an empty optional.
        ASSERT_TRUE(problem);
        EXPECT_NE(problem->find(row.message), std::string::npos) << *problem;
    }
}

// Each part that is given must be good, and an unset part does not count against it, so no seeing
// at all is good. Letters E and G pass and F fails. A calm or sharpness of 2 passes, while calm 3
// or sharpness 4 fails.
TEST(ObservationCheckTest, GoodSeeingIsGoodOrExcellentInEveryPartGiven)
{
    const struct {
        const char* name;
        Seeing seeing;
        bool good;
    } rows[] = {
        {"none given", {}, true},
        {"E", {std::nullopt, std::nullopt, 'E'}, true},
        {"G and 2/2", {2, 2, 'G'}, true},
        {"F", {std::nullopt, std::nullopt, 'F'}, false},
        {"G but klid 3", {3, 1, 'G'}, false},
        {"ostrost 4 alone", {std::nullopt, 4, std::nullopt}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(goodSeeing(row.seeing), row.good);
    }
}

} // namespace
