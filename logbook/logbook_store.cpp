/*
 * Keeps observations in an SQLite file. Opening inspects an existing file through a separate
 * connection, then opens a read-write connection in WAL mode and migrates the layout. Each write
 * runs in a WriteTransaction inside guarded, which turns SqliteFailure into LogbookError. An
 * observation row is written by bindObservation and read by observationOfRow in the column order
 * of observationColumns. Its groups are group_day rows tied to sunspot_group identities;
 * replaceGroups rebuilds them on every write and removeOrphanGroups drops identities left without
 * days. Reads select by half-open ranges of minutes.
 */
#include "logbook_store.h"

#include "day_series.h"
#include "instant_text.h"
#include "observation_check.h"
#include "sqlite_connection.h"
#include "utc_text.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

namespace logbook {

namespace {

namespace fs = std::filesystem;

using KeyMap = std::vector<std::pair<std::int64_t, std::int64_t>>;

// This order fixes the indexes observationOfRow reads: id at 0, seeing at 4 to 6, counts at 7 to
// 10, picture SHA-256 at 13. insertObservation matches these columns to the parameters ?15, ?1, ?3
// … ?14 and appends minute as ?2.
constexpr const char* observationColumns =
    "id, utc, observer, instrument, seeing_calm, seeing_sharp, seeing_aavso, g_north, g_south, f_north, f_south, "
    "notes, source, picture_sha256";

// What a failed SQLite call means to the user of the log at `path`.
LogbookError translated(const SqliteFailure& failure, const std::string& path)
{
    // Only the damaged and generic messages carry SQLite's own text. The busy and full-disk
    // messages are fixed.
    const std::string sqlite = " (SQLite: " + std::string(failure.what()) + ")";
    switch (failure.primary()) {
    // With the busy timeout set on each connection, these codes mean the other program held the
    // lock longer than the timeout.
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return LogbookError(LogbookError::Kind::busy,
                            "Deník právě zapisuje jiný program (okno Deník pozorování nebo sun-log) a nedokončil to "
                            "včas; nic nebylo zapsáno, zkuste to prosím znovu");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return LogbookError(LogbookError::Kind::damaged,
                            "Soubor deníku „" + path + "“ je poškozený nebo to není databáze" + sqlite +
                                "; program do něj nic nezapíše, obnovte ho ze zálohy");
    case SQLITE_FULL:
        return LogbookError(LogbookError::Kind::failed,
                            "Do deníku „" + path + "“ nelze zapisovat: disk je plný; nic nebylo zapsáno");
    default:
        return LogbookError(LogbookError::Kind::failed,
                            "S deníkem „" + path + "“ nelze pracovat" + sqlite + "; nic nebylo zapsáno");
    }
}

// A write transaction that takes the log's write lock at its start
// (BEGIN IMMEDIATE), so that a busy log is known before anything is done,
// and is rolled back unless committed.
class WriteTransaction {
public:
    explicit WriteTransaction(Connection& db)
        : db_(db)
    {
        // Taking the write lock at the start means a busy log throws here, before any statement
        // has changed anything.
        db_.execute("BEGIN IMMEDIATE");
    }
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;
    ~WriteTransaction()
    {
        // The result is ignored because a destructor must not throw. This also runs while an
        // exception from the transaction's body unwinds, undoing its partial writes.
        if (!committed_)
            sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void commit()
    {
        db_.execute("COMMIT");
        // Set only after COMMIT succeeds. If COMMIT throws, the destructor still rolls back.
        committed_ = true;
    }

private:
    Connection& db_;
    bool committed_ = false;
};

// Runs a step of the store, turning SQLite's failures into the log's.
template <class F>
auto guarded(const std::string& path, F&& step)
{
    // Only SqliteFailure is translated. A LogbookError thrown by the step passes through
    // unchanged, keeping its kind.
    try {
        return step();
    } catch (const SqliteFailure& failure) {
        throw translated(failure, path);
    }
}

std::string when(const Observation& o)
{
    // The instant and observer used to name an observation in messages.
    return ephemeris::utcText(o.utc) + (o.observer.empty() ? " bez kódu pozorovatele" : " pozorovatele " + o.observer);
}

// The seeing from three columns: klid, ostrost and the AAVSO letter.
Seeing seeingOfRow(const Statement& row, int first)
{
    Seeing seeing;
    // A NULL column leaves that part of the seeing at its default.
    if (!row.isNull(first))
        seeing.calm = static_cast<int>(row.integer(first));
    if (!row.isNull(first + 1))
        seeing.sharp = static_cast<int>(row.integer(first + 1));
    // Only a text of exactly one character becomes the AAVSO letter. Any other text is ignored.
    if (const auto letter = row.optionalText(first + 2); letter && letter->size() == 1)
        seeing.aavso = letter->front();
    return seeing;
}

Observation observationOfRow(const Statement& row)
{
    Observation o;
    o.id = row.integer(0);
    // An instant text that does not parse leaves utc at its default rather than failing the read.
    if (const auto utc = measure::parseInstantText(row.text(1)))
        o.utc = *utc;
    o.observer = row.text(2);
    o.instrument = row.text(3);
    o.seeing = seeingOfRow(row, 4);
    o.counts.gNorth = static_cast<int>(row.integer(7));
    o.counts.gSouth = static_cast<int>(row.integer(8));
    o.counts.fNorth = static_cast<int>(row.integer(9));
    o.counts.fSouth = static_cast<int>(row.integer(10));
    o.notes = row.text(11);
    // An unknown source name reads as typed.
    o.source = sourceNamed(row.text(12)).value_or(Source::typed);
    o.pictureSha256 = row.optionalText(13).value_or("");
    return o;
}

void bindObservation(Statement& s, const Observation& o)
{
    // The parameter numbers follow the table's columns and are shared by the INSERT and the
    // UPDATE: ?1 utc, ?2 minute, ?3 to ?14 the rest. The minute is derived from the same instant,
    // so the two columns agree.
    s.bind(1, measure::instantText(o.utc));
    s.bind(2, minuteOf(o.utc));
    s.bind(3, o.observer);
    s.bind(4, o.instrument);
    s.bind(5, o.seeing.calm);
    s.bind(6, o.seeing.sharp);
    if (o.seeing.aavso)
        s.bind(7, std::string_view(&*o.seeing.aavso, 1));
    else
        s.bindNull(7);
    s.bind(8, o.counts.gNorth);
    s.bind(9, o.counts.gSouth);
    s.bind(10, o.counts.fNorth);
    s.bind(11, o.counts.fSouth);
    s.bind(12, o.notes);
    s.bind(13, sourceName(o.source));
    // The table's CHECK requires a SHA-256 exactly for a picture, so any other source binds NULL
    // whatever pictureSha256 holds.
    if (o.source == Source::picture)
        s.bind(14, o.pictureSha256);
    else
        s.bindNull(14);
}

std::string selectionClause(const Selection& selection)
{
    // Callers bind the observer as ?3 after the two minute bounds ?1 and ?2.
    return selection.observer ? " AND observer = ?3" : "";
}

// Whether two observations say the same, whatever their numbers in a log.
bool sameObservation(Observation a, Observation b)
{
    // Numbers and group identities are zeroed on both copies, which are taken by value, so only
    // the content is compared. The same observation has other numbers in another log.
    a.id = b.id = 0;
    for (Observation* o : {&a, &b})
        for (GroupDay& g : o->groups)
            g.groupId = g.returnsFrom = 0;
    return a == b;
}

// Copies a whole database through SQLite's backup into a new file. The copy
// is read through a connection of its own, which in WAL mode reads the last
// committed state while the caller holds the write lock (SQLite refuses to
// back up through a connection that is writing).
void backUp(const std::string& path, const std::string& target)
{
    // The source is opened read-only and the copy is created if absent.
    Connection source(path, SQLITE_OPEN_READONLY);
    Connection copy(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3_backup* backup = sqlite3_backup_init(copy.handle(), "main", source.handle(), "main");
    if (!backup)
        copy.check(sqlite3_errcode(copy.handle()));
    // A page count of -1 copies the whole database in one step.
    const int stepped = sqlite3_backup_step(backup, -1);
    // finish is always called so the backup object is released. The step's own error is reported
    // before finish's.
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE)
        throw SqliteFailure(stepped, sqlite3_errstr(stepped));
    copy.check(finished);
}

} // namespace

// Picks a backup file name that is not taken. For /d/denik.sqlite and version 1 this gives
// /d/denik-verze-1-zaloha.sqlite, then /d/denik-verze-1-zaloha-2.sqlite and so on. A path without
// the .sqlite extension keeps its whole file name as the stem.
std::string Logbook::backupPath(const std::string& path, int version)
{
    const fs::path file(path);
    const std::string stem = file.extension() == ".sqlite" ? file.stem().string() : file.filename().string();
    for (int n = 1;; ++n) {
        std::string name = stem + "-verze-" + std::to_string(version) + "-zaloha";
        if (n > 1)
            name += '-' + std::to_string(n);
        name += ".sqlite";
        const fs::path candidate = file.parent_path() / name;
        std::error_code error;
        // symlink_status counts even a dangling link as taken, so an existing link is never
        // overwritten.
        if (!fs::exists(fs::symlink_status(candidate, error)))
            return candidate.string();
    }
}

Logbook::Logbook(const std::string& path, const OpenOptions& options)
    : path_(path)
{
    // A schema in the options replaces the program's own layout.
    const Schema& schema = options.schema ? *options.schema : logbookSchema();
    std::error_code error;
    // An existing file is inspected before a read-write connection touches it. A refused file is
    // then left as it was.
    if (fs::exists(path, error)) {
        // Reading a file in WAL mode makes its empty journal and index beside
        // it; those of a refused file go too.
        const bool walBefore = fs::exists(path_ + "-wal", error);
        const bool shmBefore = fs::exists(path_ + "-shm", error);
        try {
            inspect(schema, options);
        } catch (const LogbookError&) {
            // Only a WAL that appeared during inspection and is empty is removed, and the shm only
            // if it was new too. Journals of a log another program has open stay.
            if (!walBefore && fs::exists(path_ + "-wal", error) && fs::file_size(path_ + "-wal", error) == 0) {
                fs::remove(path_ + "-wal", error);
                if (!shmBefore)
                    fs::remove(path_ + "-shm", error);
            }
            throw;
        }
    } else {
        const fs::path folder = fs::path(path).parent_path();
        // Errors from is_directory are ignored. create_directories failing without an error means
        // the folder already exists, so only a set error throws.
        if (!folder.empty() && !fs::is_directory(folder, error) && !fs::create_directories(folder, error) && error)
            throw LogbookError(LogbookError::Kind::failed,
                               "Složku deníku „" + folder.string() + "“ nelze vytvořit: " + error.message());
    }
    guarded(path_, [&] {
        // The working connection is opened only after inspection has passed, or for a new file.
        db_ = std::make_unique<Connection>(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        sqlite3_busy_timeout(db_->handle(), options.busyTimeoutMs);
        // Foreign keys are enforced per connection in SQLite. The cascade from observation to
        // group_day and the clearing of returns_from rely on this.
        db_->execute("PRAGMA foreign_keys = ON");
        // WAL: readers (the window) and a writer (sun-log) do not block each
        // other, and a commit is one append to the journal, whole or not at
        // all for a program killed at any moment. NORMAL syncs the journal
        // to the disk at each checkpoint rather than at each commit (a sync
        // costs some 10 ms on a virtual disk, twice the time an addition
        // may take): a power cut may take back the last commits before a
        // checkpoint, but never leaves the log damaged.
        if (db_->text("PRAGMA journal_mode = WAL").value_or("") != "wal")
            throw SqliteFailure(SQLITE_ERROR, "the journal cannot be switched to WAL");
        db_->execute("PRAGMA synchronous = NORMAL");
        // Runs for a new file too, which starts at user_version 0 and is built by the migration
        // from 0.
        migrate(schema);
        // guarded returns the step's value, so a step with nothing to return gives a dummy 0.
        return 0;
    });
}

void Logbook::inspect(const Schema& schema, const OpenOptions& options)
{
    // Through a read-only connection, so that nothing is written to a file
    // that turns out damaged, newer or foreign. A file left by a program
    // killed in a write needs its journal rolled back or its WAL index
    // rebuilt before it can be read, which a read-only connection cannot
    // do: that file is looked at through a connection that may write,
    // whose recovery brings back the last whole state, as SQLite's own
    // opening would.
    try {
        // A file that needs recovery cannot be read through a read-only connection; SQLite then
        // reports SQLITE_READONLY.
        inspectThrough(schema, options, SQLITE_OPEN_READONLY);
    } catch (const SqliteFailure& failure) {
        // Any other failure of the read-only look is final.
        if (failure.primary() != SQLITE_READONLY)
            throw translated(failure, path_);
        guarded(path_, [&] {
            inspectThrough(schema, options, SQLITE_OPEN_READWRITE);
            return 0;
        });
    }
}

void Logbook::inspectThrough(const Schema& schema, const OpenOptions& options, int flags)
{
    Connection look(path_, flags);
    sqlite3_busy_timeout(look.handle(), options.busyTimeoutMs);
    // A new, empty file has application_id 0 and no tables and passes. A file with id 0 but
    // tables, or any other id, is foreign.
    const std::int64_t application = look.integer("PRAGMA application_id").value_or(0);
    const std::int64_t version = look.integer("PRAGMA user_version").value_or(0);
    const std::int64_t tables = look.integer("SELECT count(*) FROM sqlite_schema").value_or(0);
    if (application != logbookApplicationId && (application != 0 || tables > 0))
        throw LogbookError(LogbookError::Kind::foreign, "Soubor „" + path_ +
                                                            "“ je databáze, ale ne deník pozorování tohoto "
                                                            "programu; program ho nechává, jak je");
    // Checked before quick_check, so a newer file is reported as newer even if this program would
    // misread it.
    if (version > schema.version)
        throw LogbookError(LogbookError::Kind::newer, "Deník „" + path_ + "“ je ve verzi " + std::to_string(version) +
                                                          " z novějšího programu, tento čte nejvýše verzi " +
                                                          std::to_string(schema.version) + "; deník zůstává, jak je");
    // quick_check(1) stops at the first problem and returns "ok" when there is none.
    const std::string check = look.text("PRAGMA quick_check(1)").value_or("");
    if (check != "ok")
        throw LogbookError(LogbookError::Kind::damaged, "Soubor deníku „" + path_ +
                                                            "“ je poškozený (SQLite quick_check: " + check +
                                                            "); program do něj nic nezapíše, obnovte ho ze zálohy");
}

Logbook::~Logbook() = default;

// Each pass is one transaction doing one step. With version 1 and the single migration 0→1, a new
// file reads 0, runs the layout SQL, sets user_version 1 and commits; the next pass reads 1 and
// returns.
void Logbook::migrate(const Schema& schema)
{
    for (;;) {
        WriteTransaction transaction(*db_);
        // Read again under the write lock: another program may have
        // migrated the file meanwhile.
        const int version = static_cast<int>(db_->integer("PRAGMA user_version").value_or(0));
        // Commits even when there is nothing to do, so the transaction ends normally instead of by
        // rollback.
        if (version >= schema.version) {
            transaction.commit();
            return;
        }
        // The step is found by its from version, so migrations may be listed in any order.
        const auto step = std::find_if(schema.migrations.begin(), schema.migrations.end(),
                                       [&](const Migration& m) { return m.from == version; });
        if (step == schema.migrations.end())
            throw LogbookError(LogbookError::Kind::failed, "Deník „" + path_ + "“ ve verzi " +
                                                               std::to_string(version) + " nelze převést na verzi " +
                                                               std::to_string(schema.version));
        // A new, empty file has nothing to keep.
        if (version > 0) {
            // The backup is named after the version being left. backUp reads it through its own
            // connection while this one holds the write lock.
            const std::string backup = backupPath(path_, version);
            try {
                backUp(path_, backup);
            } catch (const SqliteFailure& failure) {
                std::error_code ignored;
                // A partly written backup is removed before reporting the failure.
                fs::remove(backup, ignored);
                throw LogbookError(LogbookError::Kind::failed, "Zálohu deníku „" + backup +
                                                                   "“ před převodem na novou verzi nelze vytvořit (" +
                                                                   failure.what() + "); deník zůstává, jak byl");
            }
        }
        try {
            // A failing step throws out of the loop, and the transaction's destructor rolls back,
            // leaving the file at the step's from version.
            db_->execute(step->sql);
        } catch (const SqliteFailure& failure) {
            throw LogbookError(LogbookError::Kind::failed,
                               "Deník „" + path_ + "“ nelze převést z verze " + std::to_string(step->from) +
                                   " na verzi " + std::to_string(step->to) + " (SQLite: " + failure.what() +
                                   "); deník zůstává ve verzi " + std::to_string(step->from));
        }
        // The version and the application id are written in the same transaction as the step's
        // SQL, so they commit with it.
        db_->execute("PRAGMA user_version = " + std::to_string(step->to));
        db_->execute("PRAGMA application_id = " + std::to_string(logbookApplicationId));
        transaction.commit();
    }
}

void Logbook::refuseDuplicate(const Observation& o, std::int64_t exceptId)
{
    // The same observer and minute are refused here before the table's UNIQUE constraint is hit,
    // so the message names the existing observation's number. exceptId leaves out the row being
    // updated; it is 0 for one not yet written.
    Statement same(*db_, "SELECT id FROM observation WHERE observer = ?1 AND minute = ?2 AND id <> ?3");
    same.bind(1, o.observer).bind(2, minuteOf(o.utc)).bind(3, exceptId);
    if (same.step())
        throw LogbookError(LogbookError::Kind::duplicate, "Pozorování z " + when(o) + " už v deníku je (č. " +
                                                              std::to_string(same.integer(0)) +
                                                              "); dvě pozorování v téže minutě jsou jedno");
    // The SHA-256 is unique only among pictures; typed observations have none.
    if (o.source == Source::picture) {
        Statement picture(*db_, "SELECT id FROM observation WHERE picture_sha256 = ?1 AND id <> ?2");
        picture.bind(1, o.pictureSha256).bind(2, exceptId);
        if (picture.step())
            throw LogbookError(LogbookError::Kind::duplicate, "Měření tohoto snímku už v deníku je (č. " +
                                                                  std::to_string(picture.integer(0)) + ")");
    }
}

std::int64_t Logbook::insertObservation(const Observation& o, std::optional<std::int64_t> id, KeyMap* keyMap)
{
    Statement insert(*db_, std::string("INSERT INTO observation (") + observationColumns +
                               ", minute) VALUES (?15, ?1, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?2)");
    bindObservation(insert, o);
    // With NULL, AUTOINCREMENT picks a new number. restore passes the number the observation had.
    if (id)
        insert.bind(15, *id);
    else
        insert.bindNull(15);
    insert.run();
    // Read right after the observation's INSERT, before replaceGroups' INSERTs move it.
    const std::int64_t written = db_->lastInsertId();
    replaceGroups(written, o.groups, keyMap);
    return written;
}

std::vector<std::int64_t> Logbook::groupIdsOf(std::int64_t observationId)
{
    std::vector<std::int64_t> ids;
    Statement s(*db_, "SELECT group_id FROM group_day WHERE observation_id = ?1");
    s.bind(1, observationId);
    while (s.step())
        ids.push_back(s.integer(0));
    return ids;
}

void Logbook::replaceGroups(std::int64_t observationId, const std::vector<GroupDay>& groups, KeyMap* keyMap)
{
    // The identities the observation used before are remembered so that those it no longer uses
    // are removed once the rows are rewritten.
    const std::vector<std::int64_t> before = groupIdsOf(observationId);
    Statement clear(*db_, "DELETE FROM group_day WHERE observation_id = ?1");
    clear.bind(1, observationId).run();
    Statement known(*db_, "SELECT 1 FROM sunspot_group WHERE id = ?1");
    Statement newGroup(*db_, "INSERT INTO sunspot_group (id, number, returns_from) VALUES (?1, ?2, ?3)");
    Statement day(*db_, "INSERT INTO group_day (observation_id, group_id, lat, cmd, carrington, location, spots, "
                        "area_msh, zurich_class) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    // Translates a group identity from another log into the one made for it in this import. Called
    // only when keyMap is given.
    const auto mapped = [&](std::int64_t key) -> std::optional<std::int64_t> {
        for (const auto& [from, to] : *keyMap)
            if (from == key)
                return to;
        return std::nullopt;
    };
    const auto exists = [&](std::int64_t id) {
        // The statement is reused for each check, so it is reset before rebinding.
        known.reset();
        known.bind(1, id);
        return known.step();
    };
    for (const GroupDay& g : groups) {
        std::optional<std::int64_t> id;
        // With a keyMap (import), identities come from another log and only an earlier mapping
        // joins a group. Without one, an identity that still exists in this log is kept.
        if (keyMap && g.groupId != 0)
            id = mapped(g.groupId);
        else if (!keyMap && g.groupId != 0 && exists(g.groupId))
            id = g.groupId;
        if (!id) {
            // A group new to the log: under the identity it had (a restored
            // observation's), or a new one.
            std::optional<std::int64_t> returnsFrom;
            if (g.returnsFrom != 0)
                returnsFrom = keyMap ? mapped(g.returnsFrom) : std::optional(g.returnsFrom);
            // A returnsFrom pointing at an identity this log does not hold is dropped rather than
            // written as a broken reference.
            if (returnsFrom && !exists(*returnsFrom))
                returnsFrom.reset();
            newGroup.reset();
            // Outside an import, a nonzero identity missing from the log is recreated under its
            // own number. An observation restored after remove thus gets its groups' identities
            // back.
            if (!keyMap && g.groupId != 0)
                newGroup.bind(1, g.groupId);
            else
                newGroup.bindNull(1);
            newGroup.bind(2, g.number).bind(3, returnsFrom).run();
            id = db_->lastInsertId();
            // Later observations of the same import that carry the same foreign identity join this
            // one. Group 7 in two imported observations becomes, say, identity 42 for both.
            if (keyMap && g.groupId != 0)
                keyMap->emplace_back(g.groupId, *id);
        }
        day.reset();
        day.bind(1, observationId).bind(2, *id).bind(3, g.latDeg).bind(4, g.cmdDeg).bind(5, g.carringtonDeg);
        day.bind(6, g.location).bind(7, g.spots).bind(8, g.areaMsh).bind(9, g.zurichClass).run();
    }
    // Runs after all days are written, so an identity the new groups still use survives.
    removeOrphanGroups(before);
}

void Logbook::removeOrphanGroups(const std::vector<std::int64_t>& groupIds)
{
    // Deletes the identity only when no group_day row refers to it any more.
    Statement orphan(*db_, "DELETE FROM sunspot_group WHERE id = ?1 AND NOT EXISTS "
                           "(SELECT 1 FROM group_day WHERE group_id = ?1)");
    for (const std::int64_t id : groupIds) {
        orphan.reset();
        orphan.bind(1, id).run();
    }
}

std::vector<GroupDay> Logbook::groupsOf(std::int64_t observationId)
{
    std::vector<GroupDay> groups;
    Statement s(*db_, "SELECT d.group_id, g.number, g.returns_from, d.lat, d.cmd, d.carrington, d.location, d.spots, "
                      "d.area_msh, d.zurich_class FROM group_day d JOIN sunspot_group g ON g.id = d.group_id "
                      "WHERE d.observation_id = ?1 ORDER BY g.number, d.group_id");
    s.bind(1, observationId);
    while (s.step()) {
        GroupDay g;
        g.groupId = s.integer(0);
        g.number = static_cast<int>(s.integer(1));
        // NULL in returns_from, whether never set or cleared when its target was deleted, reads as
        // 0.
        g.returnsFrom = s.optionalInteger(2).value_or(0);
        g.latDeg = s.real(3);
        g.cmdDeg = s.real(4);
        g.carringtonDeg = s.real(5);
        g.location = s.text(6);
        g.spots = static_cast<int>(s.integer(7));
        g.areaMsh = s.optionalReal(8);
        g.zurichClass = s.optionalText(9);
        groups.push_back(std::move(g));
    }
    return groups;
}

std::int64_t Logbook::add(const Observation& observation)
{
    // The log's rules are checked before the write lock is taken, so a refused observation costs
    // no lock.
    if (const auto problem = observationProblem(observation))
        throw LogbookError(LogbookError::Kind::refused, *problem);
    return guarded(path_, [&] {
        WriteTransaction transaction(*db_);
        refuseDuplicate(observation, 0);
        const std::int64_t written = insertObservation(observation, std::nullopt, nullptr);
        transaction.commit();
        return written;
    });
}

// The caller holds the write transaction. The row must still exist, since another program may have
// removed it meanwhile.
void Logbook::updateInTransaction(const Observation& o)
{
    Statement there(*db_, "SELECT 1 FROM observation WHERE id = ?1");
    there.bind(1, o.id);
    if (!there.step())
        throw LogbookError(LogbookError::Kind::missing,
                           "Pozorování č. " + std::to_string(o.id) + " v deníku není (smazal ho jiný program?)");
    refuseDuplicate(o, o.id);
    Statement update(*db_, "UPDATE observation SET utc = ?1, minute = ?2, observer = ?3, instrument = ?4, "
                           "seeing_calm = ?5, seeing_sharp = ?6, seeing_aavso = ?7, g_north = ?8, g_south = ?9, "
                           "f_north = ?10, f_south = ?11, notes = ?12, source = ?13, picture_sha256 = ?14 "
                           "WHERE id = ?15");
    bindObservation(update, o);
    update.bind(15, o.id).run();
    // Groups are rewritten; identities that still exist are kept, so an update does not split a
    // group's days.
    replaceGroups(o.id, o.groups, nullptr);
}

void Logbook::update(const Observation& observation)
{
    if (const auto problem = observationProblem(observation))
        throw LogbookError(LogbookError::Kind::refused, *problem);
    guarded(path_, [&] {
        WriteTransaction transaction(*db_);
        updateInTransaction(observation);
        transaction.commit();
        return 0;
    });
}

Observation Logbook::remove(std::int64_t id)
{
    return guarded(path_, [&] {
        WriteTransaction transaction(*db_);
        // Read inside the same transaction, so the returned copy, groups and identities included,
        // is exactly what is deleted and can be given to restore.
        std::optional<Observation> removed = observation(id);
        if (!removed)
            throw LogbookError(LogbookError::Kind::missing,
                               "Pozorování č. " + std::to_string(id) + " v deníku není (smazal ho jiný program?)");
        // Taken before the DELETE, whose cascade removes the group_day rows these ids are read
        // from.
        const std::vector<std::int64_t> groups = groupIdsOf(id);
        Statement erase(*db_, "DELETE FROM observation WHERE id = ?1");
        erase.bind(1, id).run();
        // Identities left without days are deleted. restore recreates them under the same numbers
        // through replaceGroups.
        removeOrphanGroups(groups);
        transaction.commit();
        return *removed;
    });
}

void Logbook::restore(const Observation& observation)
{
    if (const auto problem = observationProblem(observation))
        throw LogbookError(LogbookError::Kind::refused, *problem);
    guarded(path_, [&] {
        WriteTransaction transaction(*db_);
        Statement taken(*db_, "SELECT 1 FROM observation WHERE id = ?1");
        taken.bind(1, observation.id);
        // The number is checked first, since inserting with a taken id would fail in SQLite
        // instead of giving this message.
        if (taken.step())
            throw LogbookError(LogbookError::Kind::duplicate,
                               "Číslo pozorování " + std::to_string(observation.id) + " už v deníku je");
        refuseDuplicate(observation, observation.id);
        insertObservation(observation, observation.id, nullptr);
        transaction.commit();
        return 0;
    });
}

PictureWrite Logbook::writePicture(const Observation& observation)
{
    if (const auto problem = observationProblem(observation))
        throw LogbookError(LogbookError::Kind::refused, *problem);
    return guarded(path_, [&] {
        WriteTransaction transaction(*db_);
        Statement earlier(*db_, "SELECT id FROM observation WHERE picture_sha256 = ?1");
        earlier.bind(1, observation.pictureSha256);
        PictureWrite written;
        // The picture is found by its SHA-256. A picture written before is updated under its old
        // number and reported as replaced; a new one is inserted.
        if (earlier.step()) {
            Observation replacing = observation;
            replacing.id = earlier.integer(0);
            updateInTransaction(replacing);
            written = {replacing.id, true};
        } else {
            refuseDuplicate(observation, 0);
            written = {insertObservation(observation, std::nullopt, nullptr), false};
        }
        transaction.commit();
        return written;
    });
}

ImportResult Logbook::importObservations(const std::vector<Observation>& observations)
{
    const ephemeris::UtcInstant now = currentUtc();
    // All observations are checked against one current instant before anything is written, so one
    // bad observation refuses the whole import.
    for (std::size_t i = 0; i < observations.size(); ++i)
        if (const auto problem = observationProblem(observations[i], now))
            throw LogbookError(LogbookError::Kind::refused,
                               "Pozorování " + std::to_string(i + 1) + " (" + when(observations[i]) + "): " + *problem);
    return guarded(path_, [&] {
        // The whole import is one transaction: any throw below rolls back every observation added
        // before it.
        WriteTransaction transaction(*db_);
        ImportResult result;
        KeyMap keys;
        Statement same(*db_, "SELECT id FROM observation WHERE observer = ?1 AND minute = ?2");
        for (std::size_t i = 0; i < observations.size(); ++i) {
            const Observation& o = observations[i];
            same.reset();
            same.bind(1, o.observer).bind(2, minuteOf(o.utc));
            // An observation already there with equal content is counted and skipped, so importing
            // the same file twice adds nothing. Different content in the same minute refuses the
            // import.
            if (same.step()) {
                const std::int64_t id = same.integer(0);
                // The row was just found under the lock, so the observation is present.
                if (sameObservation(*observation(id), o)) {
                    ++result.alreadyThere;
                    continue;
                }
                throw LogbookError(LogbookError::Kind::duplicate,
                                   "Pozorování " + std::to_string(i + 1) + " (" + when(o) +
                                       "): deník už má jiné pozorování téže minuty (č. " + std::to_string(id) +
                                       "); nic nebylo zapsáno");
            }
            try {
                refuseDuplicate(o, 0);
            } catch (const LogbookError& e) {
                // Rethrown with the observation's place in the list, keeping the kind. This
                // catches a picture whose SHA-256 another observation holds.
                throw LogbookError(e.kind(), "Pozorování " + std::to_string(i + 1) + ": " + e.what() +
                                                 "; nic nebylo zapsáno");
            }
            // One key map serves the whole import, so groups shared by several imported
            // observations keep one identity.
            insertObservation(o, std::nullopt, &keys);
            ++result.added;
        }
        transaction.commit();
        return result;
    });
}

std::optional<Observation> Logbook::observation(std::int64_t id)
{
    return guarded(path_, [&]() -> std::optional<Observation> {
        Statement s(*db_, std::string("SELECT ") + observationColumns + " FROM observation WHERE id = ?1");
        s.bind(1, id);
        if (!s.step())
            return std::nullopt;
        Observation o = observationOfRow(s);
        o.groups = groupsOf(id);
        return o;
    });
}

std::vector<Observation> Logbook::observations(std::int64_t fromMinute, std::int64_t toMinute,
                                               const Selection& selection, bool withGroups)
{
    return guarded(path_, [&] {
        std::vector<Observation> found;
        // Minutes are a half-open range [from, to), ordered by minute and then number.
        Statement s(*db_, std::string("SELECT ") + observationColumns +
                              " FROM observation WHERE minute >= ?1 AND minute < ?2" + selectionClause(selection) +
                              " ORDER BY minute, id");
        s.bind(1, fromMinute).bind(2, toMinute);
        if (selection.observer)
            s.bind(3, *selection.observer);
        while (s.step())
            found.push_back(observationOfRow(s));
        // Groups cost one query per observation, so they are read only on request.
        if (withGroups)
            for (Observation& o : found)
                o.groups = groupsOf(o.id);
        return found;
    });
}

std::vector<Observation> Logbook::month(const Month& month, const Selection& selection)
{
    // Day d starts at minute d × 1440, so the range covers the month's first day up to the end
    // day, excluding the end day.
    return observations(static_cast<std::int64_t>(month.firstDay()) * 1440,
                        static_cast<std::int64_t>(month.endDay()) * 1440, selection, true);
}

std::vector<std::string> Logbook::observers()
{
    return guarded(path_, [&] {
        std::vector<std::string> codes;
        // Each code once, in sorted order.
        Statement s(*db_, "SELECT DISTINCT observer FROM observation ORDER BY observer");
        while (s.step())
            codes.push_back(s.text(0));
        return codes;
    });
}

std::vector<DayCounts> Logbook::dayCounts(long fromDay, long toDay, const Selection& selection)
{
    return guarded(path_, [&] {
        std::vector<DayCounts> days;
        Statement s(*db_, "SELECT minute, g_north, g_south, f_north, f_south, seeing_calm, seeing_sharp, seeing_aavso "
                          "FROM observation WHERE minute >= ?1 AND minute < ?2" +
                              selectionClause(selection) + " ORDER BY minute, id");
        s.bind(1, static_cast<std::int64_t>(fromDay) * 1440).bind(2, static_cast<std::int64_t>(toDay) * 1440);
        if (selection.observer)
            s.bind(3, *selection.observer);
        while (s.step()) {
            DayCounts d;
            d.day = dayOfMinute(s.integer(0));
            d.counts = {static_cast<int>(s.integer(1)), static_cast<int>(s.integer(2)), static_cast<int>(s.integer(3)),
                        static_cast<int>(s.integer(4))};
            d.seeing = seeingOfRow(s, 5);
            days.push_back(d);
        }
        // The first observation of each day, as dayObservations picks it, so these counts agree
        // with the month's summary.
        return firstOfEachDay(days, [](const DayCounts& d) { return d.day; });
    });
}

std::vector<GroupPoint> Logbook::groupPoints(long fromDay, long toDay, const Selection& selection)
{
    return guarded(path_, [&] {
        std::vector<GroupPoint> points;
        Statement s(*db_, "SELECT o.minute, d.lat FROM observation o JOIN group_day d ON d.observation_id = o.id "
                          "WHERE o.minute >= ?1 AND o.minute < ?2" +
                              std::string(selection.observer ? " AND o.observer = ?3" : "") + " ORDER BY o.minute");
        s.bind(1, static_cast<std::int64_t>(fromDay) * 1440).bind(2, static_cast<std::int64_t>(toDay) * 1440);
        if (selection.observer)
            s.bind(3, *selection.observer);
        while (s.step())
            points.push_back({static_cast<double>(s.integer(0)) / 1440.0, s.real(1)});
        return points;
    });
}

std::int64_t Logbook::externalChanges()
{
    // data_version changes when another connection commits. Comparing two calls tells whether the
    // log changed outside this object.
    return guarded(path_, [&] { return db_->integer("PRAGMA data_version").value_or(0); });
}

} // namespace logbook
