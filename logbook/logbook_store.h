#pragma once

// The observer's log: one SQLite database file (WAL journal, every change in
// one transaction) that the window "Deník pozorování" and sun-log share.
//
// The file is the user's record of years, so opening it changes nothing
// before it is known to be whole and of a version this program reads: a
// file that is not a database, or that SQLite's quick_check finds damaged,
// is refused as damaged; a file of a later version as newer; a database of
// another kind as foreign; in each case the file is left exactly as it was.
// A file of an earlier version is brought up to this one by the schema's
// migrations, each in a transaction, after a copy of the file as it was has
// been made beside it (backupPath).
//
// Every write checks the observation first (observation_check.h) and is
// one transaction: a process killed at any moment leaves the observation
// whole or absent. When another program holds the log for writing, a write
// waits for it up to the busy timeout and then fails as busy.

#include "civil_date.h"
#include "logbook_error.h"
#include "logbook_schema.h"
#include "observation.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace logbook {

class Connection;

struct OpenOptions {
    // How long a write waits for another program's write to end.
    int busyTimeoutMs = 5000;
    // The layout to bring the file to; tests give made-up ones.
    const Schema* schema = nullptr; // nullptr: logbookSchema()
};

// Whose observations a query takes: everybody's, or one observer's (by the
// code, exactly).
struct Selection {
    std::optional<std::string> observer;
};

// A day's counts for the plots and comparisons: the day's first
// observation (see dayObservations in day_series.h).
struct DayCounts {
    long day = 0; // as daysFromCivil counts it
    HemisphereCounts counts;
    Seeing seeing;
};

// A group on a day, for the butterfly diagram.
struct GroupPoint {
    double day = 0.0; // the observation's instant, in days from 1970-01-01 UTC
    double latDeg = 0.0;
};

// What writing a picture's measurement did.
struct PictureWrite {
    std::int64_t id = 0;
    bool updated = false; // the picture's earlier observation was replaced
};

// What an import did: observations added, and those the log already held
// exactly as the file has them.
struct ImportResult {
    int added = 0;
    int alreadyThere = 0;
};

class Logbook {
public:
    // Opens the log file, creating it (and its folder) when it does not
    // exist, and migrating it when it is of an earlier version. Throws
    // LogbookError (damaged, newer, foreign, busy, failed), leaving a file
    // it cannot use untouched.
    explicit Logbook(const std::string& path, const OpenOptions& options = {});
    Logbook(const Logbook&) = delete;
    Logbook& operator=(const Logbook&) = delete;
    ~Logbook();

    const std::string& path() const { return path_; }

    // Adds an observation (its id is ignored) with its groups, and returns
    // its number. Throws LogbookError: refused (observation_check.h),
    // duplicate (the observer's observation of that minute, or the
    // picture's, is there already), busy, failed.
    std::int64_t add(const Observation& observation);

    // Replaces the observation with observation.id, its groups included.
    // Throws as add does, and missing when there is none of that number.
    void update(const Observation& observation);

    // Removes an observation with its groups, and returns it as it was, so
    // that restore can bring it back. Throws missing, busy, failed.
    Observation remove(std::int64_t id);

    // Writes a removed observation back under its own number, its groups
    // under their own identities. Throws as add does, and duplicate when the
    // number is taken.
    void restore(const Observation& observation);

    // Writes a picture's measurement: updates the observation of the same
    // picture (pictureSha256) when the log has one, keeping its number,
    // else adds it. Throws as add and update do.
    PictureWrite writePicture(const Observation& observation);

    // Adds observations read from a file, all or none, in one transaction.
    // Their groups' groupId and returnsFrom are the file's own keys: rows
    // that share a key share a group, which the log gives an identity of its
    // own. An observation of an observer's minute that the log holds exactly
    // so already is counted and skipped; any other refusal ends the import,
    // its message prefixed with the observation's place in the list (from
    // 1), and nothing is added.
    ImportResult importObservations(const std::vector<Observation>& observations);

    // The observation of a number, with its groups.
    std::optional<Observation> observation(std::int64_t id);

    // The observations from the minute `fromMinute` up to, not including,
    // `toMinute` (minuteOf), in the order of their instants, with their
    // groups when asked.
    std::vector<Observation> observations(std::int64_t fromMinute, std::int64_t toMinute, const Selection& selection,
                                          bool withGroups);

    // A month's observations, with their groups.
    std::vector<Observation> month(const Month& month, const Selection& selection);

    // The observer codes in the log, in their order.
    std::vector<std::string> observers();

    // The counts of each day from day `fromDay` up to, not including,
    // `toDay`: the first observation of each day that has any.
    std::vector<DayCounts> dayCounts(long fromDay, long toDay, const Selection& selection);

    // Every group observed from day `fromDay` up to, not including, `toDay`,
    // a point for each day it was seen.
    std::vector<GroupPoint> groupPoints(long fromDay, long toDay, const Selection& selection);

    // A number that changes when another connection (another program) has
    // changed the file since the last call: SQLite's data_version.
    std::int64_t externalChanges();

    // The name a backup of the file made before the migration from
    // `version` takes, beside it: NAME-verze-V-zaloha.sqlite for NAME.sqlite
    // (or NAME-verze-V-zaloha-2.sqlite and on when that is taken).
    static std::string backupPath(const std::string& path, int version);

private:
    // Refuses a file this program must not write: damaged, newer, foreign.
    void inspect(const Schema& schema, const OpenOptions& options);
    void inspectThrough(const Schema& schema, const OpenOptions& options, int flags);
    void migrate(const Schema& schema);
    std::int64_t insertObservation(const Observation& observation, std::optional<std::int64_t> id,
                           std::vector<std::pair<std::int64_t, std::int64_t>>* keyMap);
    void replaceGroups(std::int64_t observationId, const std::vector<GroupDay>& groups,
                       std::vector<std::pair<std::int64_t, std::int64_t>>* keyMap);
    void removeOrphanGroups(const std::vector<std::int64_t>& groupIds);
    void refuseDuplicate(const Observation& observation, std::int64_t exceptId);
    std::vector<std::int64_t> groupIdsOf(std::int64_t observationId);
    std::vector<GroupDay> groupsOf(std::int64_t observationId);
    void updateInTransaction(const Observation& observation);

    std::string path_;
    std::unique_ptr<Connection> db_;
};

} // namespace logbook
