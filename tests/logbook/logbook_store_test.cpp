// The log's database: observations written, read, changed, removed and
// restored with their groups; one observation per observer and minute and
// per picture; files that must not be touched (damaged, newer, foreign);
// migrations with their backups.

#include "logbook_fixture.h"
#include "logbook_store.h"
#include "sqlite_connection.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace logbook;
using namespace logbook_test;

namespace {

// Two different 64-character checksums of the form a picture's observation needs, so that tests
// can tell one picture from another.
const std::string sha1(64, '1');
const std::string sha2(64, '2');

// Runs the action and returns the kind of the LogbookError it throws. When nothing is thrown, the
// test is marked failed and Kind::failed is returned so the caller's comparison still has a value.
// Exceptions of other types are not caught here.
LogbookError::Kind refusalOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const LogbookError& e) {
        return e.kind();
    }
    ADD_FAILURE() << "nothing refused";
    return LogbookError::Kind::failed;
}

// Like refusalOf, but returns the message so a test can search it for a part. When nothing is
// thrown, the placeholder text makes those searches fail instead.
std::string messageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const LogbookError& e) {
        return e.what();
    }
    return "(nothing refused)";
}

// Each test gets its own temporary folder. folder is declared before path, so it exists when path
// is built from it, and it is removed after the test together with every file the log left there.
class LogbookStoreTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::string path = folder.file("denik.sqlite");
};

TEST_F(LogbookStoreTest, AnObservationComesBackAsItWasWritten)
{
    Logbook log(path);
    Observation typedCount = typed(utc(2024, 5, 12, 23, 12), 2, 8, 3, 15);
    // Seeing is {calm 2, sharp 3, letter E}, and the notes hold Czech letters and typographic
    // quotes. The round trip therefore covers the optional fields and non-ASCII text.
    typedCount.seeing = {2, 3, 'E'};
    typedCount.notes = "slabé mraky, „projekce“";
    const std::int64_t first = log.add(typedCount);
    // The picture's time carries 27.25 seconds, which checks that fractional seconds survive
    // storage.
    const std::int64_t second = log.add(fromPicture(utc(2024, 5, 13, 8, 1, 27.25), sha1));
    EXPECT_NE(first, second);

    // The stored observation comes back with its id, so the expected value takes that id before
    // the comparison.
    typedCount.id = first;
    EXPECT_EQ(log.observation(first), typedCount);
    const std::optional<Observation> read = log.observation(second);
    ASSERT_TRUE(read);
    Observation expected = fromPicture(utc(2024, 5, 13, 8, 1, 27.25), sha1);
    expected.id = second;
    ASSERT_EQ(read->groups.size(), 2u);
    // Each group got an identity of its own in the log.
    EXPECT_GT(read->groups[0].groupId, 0);
    EXPECT_NE(read->groups[0].groupId, read->groups[1].groupId);
    // Group ids are given by the log and cannot be known in advance. They are copied from what was
    // read, and every other field must then match exactly.
    for (std::size_t i = 0; i < 2; ++i)
        expected.groups[i].groupId = read->groups[i].groupId;
    EXPECT_EQ(*read, expected);
    // An id the log never gave yields no observation rather than an error.
    EXPECT_EQ(log.observation(second + 100), std::nullopt);
}

TEST_F(LogbookStoreTest, AMonthHoldsItsObservationsInOrderAndNoOther)
{
    Logbook log(path);
    log.add(typed(utc(2024, 5, 31, 23, 59), 1, 1, 0, 0));
    log.add(typed(utc(2024, 5, 1, 0, 0), 1, 2, 0, 0));
    log.add(typed(utc(2024, 6, 1, 0, 0), 1, 3, 0, 0));
    log.add(typed(utc(2024, 4, 30, 23, 59), 1, 4, 0, 0));
    log.add(typed(utc(2024, 5, 15, 12, 0), 1, 5, 0, 0, "ABC"));
    std::vector<int> spots;
    // Results come in time order. 1 May 00:00 (fNorth 2), 15 May 12:00 (5) and 31 May 23:59 (1)
    // give 2, 5, 1. 30 April 23:59 and 1 June 00:00 fall outside the month.
    for (const Observation& o : log.month({2024, 5}, {}))
        spots.push_back(o.counts.fNorth);
    EXPECT_EQ(spots, (std::vector<int>{2, 5, 1}));
    // Only the observation under the code ABC passes the observer filter. observers() lists each
    // distinct code in sorted order.
    EXPECT_EQ(log.month({2024, 5}, {std::string("ABC")}).size(), 1u);
    EXPECT_EQ(log.observers(), (std::vector<std::string>{"ABC", "HUZR"}));
    // Before 1970 the minutes count back from it; the days must too.
    log.add(typed(utc(1969, 12, 31, 23, 59), 1, 6, 0, 0));
    log.add(typed(utc(1969, 12, 31, 0, 1), 1, 7, 0, 0));
    ASSERT_EQ(log.month({1969, 12}, {}).size(), 2u);
    // The range runs from 1 December 1969 up to, but not including, 1 January 1970. Both
    // observations fall on 31 December and yield one day. Its fNorth of 7 is that of the 00:01
    // observation, the earlier of the two.
    const std::vector<DayCounts> days = log.dayCounts(daysFromCivil({1969, 12, 1}), daysFromCivil({1970, 1, 1}), {});
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days[0].day, daysFromCivil({1969, 12, 31}));
    EXPECT_EQ(days[0].counts.fNorth, 7);
}

TEST_F(LogbookStoreTest, OneObservationPerObserverAndMinute)
{
    Logbook log(path);
    // 9:30:00 and 9:30:59 lie in the same minute, so the second add is a duplicate although the
    // seconds differ. The message names the stored observation's id.
    const std::int64_t id = log.add(typed(utc(2024, 5, 12, 9, 30, 0.0), 1, 1, 0, 0));
    EXPECT_EQ(refusalOf([&] { log.add(typed(utc(2024, 5, 12, 9, 30, 59.0), 2, 2, 0, 0)); }),
              LogbookError::Kind::duplicate);
    EXPECT_NE(messageOf([&] { log.add(typed(utc(2024, 5, 12, 9, 30, 59.0), 2, 2, 0, 0)); })
                  .find("Pozorování z 12. 5. 2024 9:30:59 UT pozorovatele HUZR už v deníku je (č. " +
                        std::to_string(id) + ")"),
              std::string::npos);
    // Another observer, or the next minute, is another observation.
    log.add(typed(utc(2024, 5, 12, 9, 30), 1, 1, 0, 0, "ABC"));
    const std::int64_t next = log.add(typed(utc(2024, 5, 12, 9, 31), 1, 1, 0, 0));
    // Moving one onto the other's minute is refused too, and changes nothing.
    Observation moved = *log.observation(next);
    moved.utc.minute = 30;
    // update keeps the same rule as add, and the refused update leaves the stored minute at 31.
    EXPECT_EQ(refusalOf([&] { log.update(moved); }), LogbookError::Kind::duplicate);
    EXPECT_EQ(log.observation(next)->utc.minute, 31);
}

TEST_F(LogbookStoreTest, ARefusedObservationWritesNothing)
{
    Logbook log(path);
    // typed(..., 2, 1, 0, 0) gives gNorth 2 and fNorth 1: one spot cannot fill two groups. add
    // refuses it, and the month stays empty.
    Observation bad = typed(utc(2024, 5, 12), 2, 1, 0, 0);
    EXPECT_EQ(messageOf([&] { log.add(bad); }), "fN (skvrny na severu): 1 skvrn na 2 skupin; každá skupina má aspoň "
                                                "jednu skvrnu");
    EXPECT_TRUE(log.month({2024, 5}, {}).empty());
    // Id 77 was never given in this log, so both update and remove report the observation as
    // missing.
    EXPECT_EQ(refusalOf([&] {
                  Observation missing = typed(utc(2024, 5, 12), 1, 1, 0, 0);
                  missing.id = 77;
                  log.update(missing);
              }),
              LogbookError::Kind::missing);
    EXPECT_EQ(refusalOf([&] { log.remove(77); }), LogbookError::Kind::missing);
}

TEST_F(LogbookStoreTest, WritingAPictureAgainUpdatesItsObservation)
{
    Logbook log(path);
    // The first write of a checksum adds a new observation, so updated is false.
    const PictureWrite first = log.writePicture(fromPicture(utc(2024, 5, 12, 8, 0), sha1));
    EXPECT_FALSE(first.updated);
    Observation again = fromPicture(utc(2024, 5, 12, 8, 0), sha1);
    // The repeat keeps only the northern group. Its counts {1, 0, 3, 0} are one group with three
    // spots in the north, matching that group. Writing the same checksum again replaces the stored
    // observation under the same id.
    again.groups.pop_back();
    again.counts = {1, 0, 3, 0};
    again.notes = "druhé měření";
    const PictureWrite second = log.writePicture(again);
    EXPECT_TRUE(second.updated);
    EXPECT_EQ(second.id, first.id);
    const std::vector<Observation> month = log.month({2024, 5}, {});
    ASSERT_EQ(month.size(), 1u);
    EXPECT_EQ(month[0].notes, "druhé měření");
    EXPECT_EQ(month[0].groups.size(), 1u);
    // The group the new measurement no longer has is gone from the log.
    Connection db(path, SQLITE_OPEN_READONLY);
    // Reading the table directly confirms that the dropped southern group's row is deleted, not
    // merely absent from observation().
    EXPECT_EQ(db.integer("SELECT count(*) FROM sunspot_group"), 1);
    // Another picture of the same minute and observer is another observation
    // only under another observer; adding the same picture is refused.
    EXPECT_EQ(refusalOf([&] { log.writePicture(fromPicture(utc(2024, 5, 12, 8, 0), sha2)); }),
              LogbookError::Kind::duplicate);
    // The same checksum on another day is refused by add as well, so a picture stands behind one
    // observation only.
    EXPECT_EQ(refusalOf([&] { log.add(fromPicture(utc(2024, 5, 13, 8, 0), sha1)); }), LogbookError::Kind::duplicate);
}

TEST_F(LogbookStoreTest, ARemovedObservationIsRestoredUnderItsNumberAndGroups)
{
    Logbook log(path);
    const std::int64_t id = log.add(fromPicture(utc(2024, 5, 12), sha1));
    const Observation before = *log.observation(id);
    // remove hands back the whole observation with its groups, which is what restore takes later.
    const Observation removed = log.remove(id);
    EXPECT_EQ(removed, before);
    EXPECT_EQ(log.observation(id), std::nullopt);
    {
        Connection db(path, SQLITE_OPEN_READONLY);
        // Both group tables are emptied together with the observation.
        EXPECT_EQ(db.integer("SELECT count(*) FROM sunspot_group"), 0);
        EXPECT_EQ(db.integer("SELECT count(*) FROM group_day"), 0);
    }
    // Another program adds an observation with groups meanwhile: it gets
    // numbers of its own, not the removed one's.
    const std::int64_t other = log.add(fromPicture(utc(2024, 5, 14), sha2));
    EXPECT_NE(other, id);
    // restore puts the observation back under its former id and its former group ids. The other
    // observation's newer ids must not collide with them.
    log.restore(removed);
    EXPECT_EQ(log.observation(id), before);
    const Observation added = *log.observation(other);
    for (const GroupDay& g : added.groups)
        for (const GroupDay& restored : before.groups)
            EXPECT_NE(g.groupId, restored.groupId);
    // Restoring the same observation twice is a duplicate, because its id is taken again.
    EXPECT_EQ(refusalOf([&] { log.restore(removed); }), LogbookError::Kind::duplicate);
}

TEST_F(LogbookStoreTest, AGroupKeepsItsIdentityAcrossDays)
{
    Logbook log(path);
    const std::int64_t day1 = log.add(fromPicture(utc(2024, 5, 12), sha1));
    // Putting an existing groupId on a new observation continues that group. returnsFrom instead
    // links a new group to an earlier one.
    const std::int64_t group = log.observation(day1)->groups[0].groupId;
    Observation next = fromPicture(utc(2024, 5, 13), sha2);
    next.groups[0].groupId = group;
    next.groups[1].returnsFrom = group;
    const std::int64_t day2 = log.add(next);
    const Observation read = *log.observation(day2);
    EXPECT_EQ(read.groups[0].groupId, group);
    EXPECT_EQ(read.groups[1].returnsFrom, group);
    // Removing the second day keeps the group, which the first day holds.
    log.remove(day2);
    EXPECT_EQ(log.observation(day1)->groups[0].groupId, group);
}

TEST_F(LogbookStoreTest, FilesTheProgramMustNotUseAreRefusedAndLeftAsTheyWere)
{
    // A whole log of this version, to damage.
    {
        Logbook log(path);
        // Twenty-eight days of observations make the file larger than two 4096-byte pages, so the
        // second page exists to be damaged.
        for (int day = 1; day <= 28; ++day)
            log.add(typed(utc(2024, 2, day), 1, 2, 1, 1));
    }
    const std::string whole = fileBytes(path);
    ASSERT_GT(whole.size(), 8192u);
    std::string damagedPage = whole;
    // The second page is the observation table's root: a page type that
    // does not exist.
    damagedPage[4096] = '\x7f';
    std::string newer = whole;
    newer[63] = 9; // user_version, big-endian at bytes 60 to 63

    const struct {
        const char* name;
        std::string bytes;
        LogbookError::Kind kind;
        const char* message;
    } rows[] = {
        {"text that is no database", "year;month;day\n", LogbookError::Kind::damaged, "je poškozený nebo to není databáze"},
        {"a damaged page", damagedPage, LogbookError::Kind::damaged, "je poškozený (SQLite quick_check:"},
        {"a log of a later version", newer, LogbookError::Kind::newer, "je ve verzi 9 z novějšího programu, tento čte nejvýše verzi 1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string file = folder.file(std::string("refused-") + row.name + ".sqlite");
        writeBytes(file, row.bytes);
        // Braces make Logbook{file} a temporary that is built and destroyed at once. With
        // parentheses, the line would declare a variable named file. Only the constructor's throw
        // matters here.
        const std::string message = messageOf([&] { Logbook{file}; });
        EXPECT_NE(message.find(row.message), std::string::npos) << message;
        EXPECT_EQ(refusalOf([&] { Logbook{file}; }), row.kind);
        // A refused file must keep the bytes as written, and no write-ahead log may appear beside
        // it.
        EXPECT_EQ(fileBytes(file), row.bytes);
        EXPECT_FALSE(std::filesystem::exists(file + "-wal"));
    }

    // Another program's database.
    const std::string foreign = folder.file("foreign.sqlite");
    {
        // This is a valid SQLite file that another connection made, holding a table of its own. It
        // is refused as foreign and left byte for byte as it was.
        Connection db(foreign, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        db.execute("CREATE TABLE contacts (name TEXT)");
    }
    const std::string foreignBytes = fileBytes(foreign);
    EXPECT_EQ(refusalOf([&] { Logbook{foreign}; }), LogbookError::Kind::foreign);
    EXPECT_EQ(fileBytes(foreign), foreignBytes);
}

// A made-up history of three versions: 1 is the real one, 2 adds a column
// and 3 fills it.
Schema madeUpSchema(const std::string& thirdStep)
{
    // Starts from the real schema and raises it to version 3, so a file of version 1 needs two
    // steps. thirdStep lets a test choose whether the second step succeeds.
    Schema schema = logbookSchema();
    schema.version = 3;
    schema.migrations.push_back({1, 2, "ALTER TABLE observation ADD COLUMN weather TEXT;"});
    schema.migrations.push_back({2, 3, thirdStep});
    return schema;
}

TEST_F(LogbookStoreTest, AnEarlierVersionIsMigratedAfterABackupOfEachStep)
{
    {
        Logbook log(path);
        // The log is written at the real version before the made-up schema opens it.
        log.add(typed(utc(2024, 5, 12), 1, 4, 0, 0));
    }
    const Schema schema = madeUpSchema("UPDATE observation SET weather = 'jasno';");
    {
        OpenOptions options;
        options.schema = &schema;
        Logbook log(path, options);
        EXPECT_EQ(log.month({2024, 5}, {}).size(), 1u);
    }
    Connection db(path, SQLITE_OPEN_READONLY);
    // After opening, the file is at version 3, and the third step has filled the column the second
    // step added.
    EXPECT_EQ(db.integer("PRAGMA user_version"), 3);
    EXPECT_EQ(db.text("SELECT weather FROM observation"), "jasno");
    // A copy of the file before each step, as it was then.
    Connection before1(folder.file("denik-verze-1-zaloha.sqlite"), SQLITE_OPEN_READONLY);
    EXPECT_EQ(before1.integer("PRAGMA user_version"), 1);
    EXPECT_EQ(before1.integer("SELECT count(*) FROM observation"), 1);
    Connection before2(folder.file("denik-verze-2-zaloha.sqlite"), SQLITE_OPEN_READONLY);
    EXPECT_EQ(before2.integer("PRAGMA user_version"), 2);
    EXPECT_EQ(before2.integer("SELECT count(*) FROM observation WHERE weather IS NULL"), 1);
    // The real program now refuses the file as newer.
    EXPECT_EQ(refusalOf([&] { Logbook{path}; }), LogbookError::Kind::newer);
}

TEST_F(LogbookStoreTest, AFailedMigrationLeavesTheFileAtTheStepBefore)
{
    {
        Logbook log(path);
        log.add(typed(utc(2024, 5, 12), 1, 4, 0, 0));
    }
    // The third step names a column that does not exist, so it fails after step 1 to 2 has already
    // been kept.
    const Schema schema = madeUpSchema("UPDATE observation SET no_such_column = 1;");
    OpenOptions options;
    options.schema = &schema;
    const std::string message = messageOf([&] { Logbook(path, options); });
    EXPECT_NE(message.find("nelze převést z verze 2 na verzi 3"), std::string::npos) << message;
    EXPECT_NE(message.find("deník zůstává ve verzi 2"), std::string::npos) << message;
    Connection db(path, SQLITE_OPEN_READONLY);
    // The file stays at version 2 with its one observation: only the failed step is undone, not
    // the whole migration.
    EXPECT_EQ(db.integer("PRAGMA user_version"), 2);
    EXPECT_EQ(db.integer("SELECT count(*) FROM observation"), 1);
    // A second attempt makes a backup of its own beside the first.
    EXPECT_THROW(Logbook(path, options), LogbookError);
    EXPECT_TRUE(std::filesystem::exists(folder.file("denik-verze-2-zaloha.sqlite")));
    EXPECT_TRUE(std::filesystem::exists(folder.file("denik-verze-2-zaloha-2.sqlite")));
}

TEST_F(LogbookStoreTest, ANewLogIsCreatedWithItsFolderInWalMode)
{
    // The path lies under folders that do not exist yet; opening creates them along with the file.
    const std::string nested = folder.file("data/tarmelova-sit/denik.sqlite");
    { Logbook log(nested); }
    Connection db(nested, SQLITE_OPEN_READONLY);
    // A new file is in WAL mode and stamped with the current schema version and the log's
    // application id.
    EXPECT_EQ(db.text("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(db.integer("PRAGMA user_version"), logbookSchema().version);
    EXPECT_EQ(db.integer("PRAGMA application_id"), logbookApplicationId);
    // A new log has nothing to back up.
    EXPECT_FALSE(std::filesystem::exists(folder.file("data/tarmelova-sit/denik-verze-0-zaloha.sqlite")));
}

TEST_F(LogbookStoreTest, AWriterWaitsForAnotherAndThenSaysTheLogIsBusy)
{
    OpenOptions quick;
    // A 50 ms busy timeout keeps the test quick. The write waits that long for the other
    // connection, then is refused as busy.
    quick.busyTimeoutMs = 50;
    Logbook log(path, quick);
    Connection other(path, SQLITE_OPEN_READWRITE);
    // BEGIN IMMEDIATE takes the write lock at once and holds it until COMMIT without writing
    // anything.
    other.execute("BEGIN IMMEDIATE");
    const std::string message = messageOf([&] { log.add(typed(utc(2024, 5, 12), 1, 1, 0, 0)); });
    EXPECT_NE(message.find("Deník právě zapisuje jiný program"), std::string::npos) << message;
    EXPECT_EQ(refusalOf([&] { log.add(typed(utc(2024, 5, 12), 1, 1, 0, 0)); }), LogbookError::Kind::busy);
    // Reading goes on meanwhile, and the write succeeds once the other ends.
    EXPECT_TRUE(log.month({2024, 5}, {}).empty());
    other.execute("COMMIT");
    log.add(typed(utc(2024, 5, 12), 1, 1, 0, 0));
    EXPECT_EQ(log.month({2024, 5}, {}).size(), 1u);
}

TEST_F(LogbookStoreTest, AnotherProgramsChangeIsNoticed)
{
    Logbook window(path);
    // The value stays the same across this object's own writes and changes once another connection
    // commits. Tests compare values for equality only.
    const std::int64_t before = window.externalChanges();
    window.add(typed(utc(2024, 5, 12), 1, 1, 0, 0));
    EXPECT_EQ(window.externalChanges(), before);
    {
        // The tool's Logbook is closed at the end of its block, after its add has committed.
        Logbook tool(path);
        tool.add(typed(utc(2024, 5, 13), 1, 1, 0, 0));
    }
    EXPECT_NE(window.externalChanges(), before);
}

} // namespace
