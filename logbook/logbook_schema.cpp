#include "logbook_schema.h"

namespace logbook {

namespace {

// Version 1. The checks repeat the log's rules that a row alone can tell,
// so that a program that writes the file by other means cannot break them
// either; observation_check.h says every rule. Numbers are never given
// twice (AUTOINCREMENT): an observation removed and restored (undone) gets
// its own number and its groups their own identities back, even when other
// observations were added meanwhile.
constexpr const char* version1 = R"sql(
CREATE TABLE observation (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    utc TEXT NOT NULL,
    minute INTEGER NOT NULL,
    observer TEXT NOT NULL,
    instrument TEXT NOT NULL,
    seeing_calm INTEGER CHECK (seeing_calm BETWEEN 1 AND 5),
    seeing_sharp INTEGER CHECK (seeing_sharp BETWEEN 1 AND 5),
    seeing_aavso TEXT CHECK (seeing_aavso IN ('E', 'G', 'F', 'P')),
    g_north INTEGER NOT NULL CHECK (g_north >= 0),
    g_south INTEGER NOT NULL CHECK (g_south >= 0),
    f_north INTEGER NOT NULL CHECK (f_north >= g_north AND (g_north > 0 OR f_north = 0)),
    f_south INTEGER NOT NULL CHECK (f_south >= g_south AND (g_south > 0 OR f_south = 0)),
    notes TEXT NOT NULL,
    source TEXT NOT NULL CHECK (source IN ('typed', 'picture')),
    picture_sha256 TEXT UNIQUE,
    CHECK ((source = 'picture') = (picture_sha256 IS NOT NULL)),
    UNIQUE (observer, minute)
);
CREATE INDEX observation_by_minute ON observation (minute);
CREATE TABLE sunspot_group (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    number INTEGER NOT NULL CHECK (number BETWEEN 1 AND 9999),
    returns_from INTEGER REFERENCES sunspot_group (id) ON DELETE SET NULL
);
CREATE TABLE group_day (
    observation_id INTEGER NOT NULL REFERENCES observation (id) ON DELETE CASCADE,
    group_id INTEGER NOT NULL REFERENCES sunspot_group (id),
    lat REAL NOT NULL,
    cmd REAL NOT NULL,
    carrington REAL NOT NULL,
    location TEXT NOT NULL,
    spots INTEGER NOT NULL CHECK (spots >= 1),
    area_msh REAL CHECK (area_msh >= 0),
    zurich_class TEXT,
    PRIMARY KEY (observation_id, group_id)
) WITHOUT ROWID;
CREATE INDEX group_day_by_group ON group_day (group_id);
)sql";

} // namespace

const Schema& logbookSchema()
{
    static const Schema schema{1, {{0, 1, version1}}};
    return schema;
}

} // namespace logbook
