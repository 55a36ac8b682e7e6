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
#include "known_group.h"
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

// A group's passage, for the butterfly diagram: the instant of its first
// observation, in days from 1970-01-01 UTC, and its mean latitude over the
// days it was seen.
struct GroupPoint {
    double day = 0.0;
    double latDeg = 0.0;
};

// A group of the log with its latest sighting before an instant:
//   groupId      the group's identity in the log
//   returnsFrom  the identity of the group it is the return of, 0 for none
//   known        its number and latest sighting, as the following of groups
//                takes them (tracking::KnownGroup)
struct LoggedGroup {
    std::int64_t groupId = 0;
    std::int64_t returnsFrom = 0;
    tracking::KnownGroup known;
};

// One day of a group's passage: the observation (its number and instant)
// and the group as it was measured then.
struct PassageDay {
    std::int64_t observationId = 0;
    ephemeris::UtcInstant utc;
    GroupDay group;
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

    // Every group first observed from day `fromDay` up to, not including,
    // `toDay`, once for its passage (a group coming back after a rotation
    // has an identity of its own, so it counts again): a point at its first
    // observation with its mean latitude over its observations. With an
    // observer chosen, only that observer's observations count.
    std::vector<GroupPoint> groupPoints(long fromDay, long toDay, const Selection& selection);

    // The groups seen in the `days` days before an instant (observations
    // from `days` days before its minute up to, not including, its minute;
    // every observer's), each with its latest observation in that span, in
    // the order of their identities. Those groups' places at the instant
    // are what the day's groups are matched against: 1 to 5 days for
    // matching, 35 for the returns after a rotation as well.
    std::vector<LoggedGroup> knownGroupsBefore(const ephemeris::UtcInstant& instant, double days);

    // The number the next new group takes: the one after the number of
    // the group the log gave an identity last, after 9999 again 1 (the
    // networks' numbers go round too); 1 for a log without groups.
    int nextGroupNumber();

    // The days of a group's passage, in the order of their instants.
    std::vector<PassageDay> groupPassage(std::int64_t groupId);

    // The number of the observation of a picture (by its SHA-256), if the
    // log has one.
    std::optional<std::int64_t> pictureObservationId(const std::string& pictureSha256);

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
