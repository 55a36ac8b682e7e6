// The CSV of observations: every field written, read back the same through
// the log, and files that break its form refused with their line and
// column.

#include "logbook_fixture.h"
#include "logbook_store.h"
#include "observation_csv.h"

#include <gtest/gtest.h>

using namespace logbook;
using namespace logbook_test;

namespace {

// The header ends in CRLF like every written line. Of its 18 columns, g, f and R follow from the
// hemisphere counts and are checked against them on reading.
const char* header = "id,utc,observer,instrument,seeing_aavso,seeing_calm,seeing_sharp,g,f,R,gn,gs,fn,fs,source,"
                     "picture_sha256,notes,groups\r\n";

TEST(ObservationCsvTest, EveryFieldIsWritten)
{
    Observation o = fromPicture(utc(2024, 5, 12, 8, 1, 27.25), std::string(64, 'c'));
    o.id = 17;
    o.seeing = {2, std::nullopt, 'G'};
    o.notes = "mraky, vítr \"10 m/s\"";
    o.groups[0].groupId = 5;
    o.groups[1].groupId = 6;
    o.groups[1].returnsFrom = 2;
    o.groups[0].latDeg = 8.1234567890123;
    // Here g = 1 + 1 = 2, f = 3 + 2 = 5 and R = 25, and the unset sharpness leaves an empty field.
    // Fields with a comma or quote are quoted, with quotes doubled. Groups are joined by ';', each
    // with ten '/'-separated parts: number, latitude, CMD, Carrington longitude, location, spots,
    // area, class, group id, returnsFrom. Absent values stay empty, −12 is written without
    // decimals, and 8.1234567890123 keeps every digit.
    EXPECT_EQ(observationsCsv({o}),
              std::string(header) +
                  "17,2024-05-12T08:01:27.25,HUZR,\"refraktor 80/910, projekce\",G,2,,2,5,25,1,1,3,2,picture," +
                  std::string(64, 'c') +
                  ",\"mraky, vítr \"\"10 m/s\"\"\",1/8.1234567890123/-14.5/120.75/N08E15/3///5/;"
                  "2/-12/30/165/S12W30/2/45/Dkc/6/2\r\n");
}

TEST(ObservationCsvTest, ARoundTripThroughAnotherLogLosesNothing)
{
    TempFolder folder;
    std::vector<Observation> written;
    {
        Logbook log(folder.file("a.sqlite"));
        Observation first = fromPicture(utc(2024, 5, 12, 8, 1, 27.25), std::string(64, 'c'));
        first.seeing = {1, 2, 'E'};
        first.notes = "řádek s „uvozovkami“, čárkou; a středníkem";
        const std::int64_t a = log.add(first);
        // The next day follows the first day's northern group and brings back
        // its southern one.
        Observation second = fromPicture(utc(2024, 5, 13, 8, 0), std::string(64, 'd'));
        const Observation read = *log.observation(a);
        second.groups[0].groupId = read.groups[0].groupId;
        second.groups[1].returnsFrom = read.groups[1].groupId;
        log.add(second);
        // The third observation has no observer code and no spots, so empty fields also make the
        // round trip.
        log.add(typed(utc(2024, 5, 14, 23, 59), 0, 0, 0, 0, ""));
        written = log.month({2024, 5}, {});
    }
    const std::string csv = observationsCsv(written);
    Logbook other(folder.file("b.sqlite"));
    // An unrelated group first, so that the identities differ between the logs.
    other.add(fromPicture(utc(2023, 1, 1), std::string(64, 'e')));
    // The other log already holds an unrelated observation, so the imported observations and
    // groups get different ids there.
    EXPECT_EQ(other.importObservations(readObservationsCsv(csv)).added, 3);
    const std::vector<Observation> read = other.month({2024, 5}, {});
    ASSERT_EQ(read.size(), written.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(i);
        Observation a = written[i];
        Observation b = read[i];
        // Ids and group links differ between the logs, so they are zeroed before every other field
        // is compared. The links are then checked by how they relate.
        a.id = b.id = 0;
        for (std::size_t g = 0; g < a.groups.size() && g < b.groups.size(); ++g)
            a.groups[g].groupId = b.groups[g].groupId = a.groups[g].returnsFrom = b.groups[g].returnsFrom = 0;
        EXPECT_EQ(a, b);
    }
    // The identities come over as identities: the followed group is one,
    // the returning group links to the first day's.
    EXPECT_EQ(read[0].groups[0].groupId, read[1].groups[0].groupId);
    EXPECT_EQ(read[1].groups[1].returnsFrom, read[0].groups[1].groupId);
    EXPECT_NE(read[1].groups[1].groupId, read[0].groups[1].groupId);

    // The same file again adds nothing; a changed observation of the same
    // minute refuses the whole file.
    const ImportResult again = other.importObservations(readObservationsCsv(csv));
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(again.alreadyThere, 3);
    std::vector<Observation> changed = readObservationsCsv(csv);
    // The file gains a new 20 May observation, and its third observation now differs from the
    // stored one of the same minute. The whole import is refused, and the month still holds 3, so
    // the new one was not added either.
    changed.push_back(typed(utc(2024, 5, 20), 1, 1, 0, 0));
    changed[2].notes = "jinak";
    try {
        other.importObservations(changed);
        ADD_FAILURE() << "a changed observation taken";
    } catch (const LogbookError& e) {
        EXPECT_EQ(e.kind(), LogbookError::Kind::duplicate);
        // The message numbers the observation by its place in the list, 3, and says it has no
        // observer code.
        EXPECT_NE(std::string(e.what()).find("Pozorování 3 (14. 5. 2024 23:59 UT bez kódu pozorovatele)"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(other.month({2024, 5}, {}).size(), 3u);
}

TEST(ObservationCsvTest, AFileThatBreaksTheFormIsRefusedWithItsPlace)
{
    // A valid row of 18 fields whose last three are empty. g 1, f 3 and R 13 agree with gn 1 and
    // fn 3, and rows append a group's text to the empty groups field.
    const std::string good = "1,2024-05-12T09:30:00,HUZR,,,,,1,3,13,1,0,3,0,typed,,,";
    // "1,0" is quoted, so it stays one field and fails as an integer instead of shifting the
    // columns. R 14 differs from 10 × 1 + 3 = 13, and g 2 differs from gn + gs = 1.
    const struct {
        const char* name;
        std::string file;
        const char* message;
    } rows[] = {
        {"another header", "id;utc\r\n", "Řádek 1: záhlaví není záhlavím CSV deníku"},
        {"an empty file", "", "Řádek 1: záhlaví"},
        {"a missing column", std::string(header) + "1,2024-05-12T09:30:00\r\n", "Řádek 2: má 2 polí místo 18"},
        {"a total that is not the hemispheres'", std::string(header) + "1,2024-05-12T09:30:00,HUZR,,,,,2,3,13,1,0,3,0,typed,,,\r\n",
         "Řádek 2, sloupec g: 2 nesouhlasí s polokoulemi: gn + gs = 1"},
        {"R that is not 10 g + f", std::string(header) + "1,2024-05-12T09:30:00,HUZR,,,,,1,3,14,1,0,3,0,typed,,,\r\n",
         "Řádek 2, sloupec R: 14 nesouhlasí"},
        {"a time in another form", std::string(header) + "1,12.5.2024 9:30,HUZR,,,,,1,3,13,1,0,3,0,typed,,,\r\n",
         "Řádek 2, sloupec utc: „12.5.2024 9:30“ není okamžik"},
        {"klid 7", std::string(header) + "1,2024-05-12T09:30:00,HUZR,,,7,,1,3,13,1,0,3,0,typed,,,\r\n",
         "Řádek 2, sloupec seeing_calm: „7“ není celé číslo 1 až 5"},
        {"a count with a decimal comma", std::string(header) + "1,2024-05-12T09:30:00,HUZR,,,,,1,3,13,\"1,0\",0,3,0,typed,,,\r\n",
         "Řádek 2, sloupec gn: „1,0“ není celé číslo"},
        {"an unknown source", std::string(header) + "1,2024-05-12T09:30:00,HUZR,,,,,1,3,13,1,0,3,0,scan,,,\r\n",
         "Řádek 2, sloupec source: „scan“ není typed ani picture"},
        {"a group of nine parts", std::string(header) + good + "1/8/-14/120/N08E14/3///5\r\n",
         "Řádek 2, sloupec groups: skupina „1/8/-14/120/N08E14/3///5“ nemá 10 částí"},
        {"a latitude that is not a number", std::string(header) + good + "1/nan/-14/120/N08E14/3///5/\r\n",
         "Řádek 2, sloupec groups: skupina „1/nan/-14/120/N08E14/3///5/“: „nan“ není desetinné číslo"},
        {"a quote inside a field", std::string(header) + "1,2024-05-12T09:30:00,HU\"ZR\r\n",
         "Řádek 2: uvozovka uprostřed pole bez uvozovek"},
        {"a quoted field that does not end", std::string(header) + "1,\"2024-05-12\r\n\r\n",
         "Řádek 2: pole v uvozovkách nekončí"},
        {"bytes that are not UTF-8", std::string(header) + "\xFF\r\n", "Soubor není v kódování UTF-8"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            readObservationsCsv(row.file);
            ADD_FAILURE() << "taken";
        } catch (const LogbookError& e) {
            EXPECT_NE(std::string(e.what()).find(row.message), std::string::npos) << e.what();
        }
    }
    // A file as a spreadsheet saves it: a byte-order mark, LF line ends, no
    // line end at the end.
    const std::vector<Observation> read =
        readObservationsCsv("\xEF\xBB\xBF" + std::string(header).substr(0, std::string(header).size() - 2) + "\n" + good);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].counts.r(), 13);
}

} // namespace
