#pragma once

// The layout of the log's database and how a file of an earlier layout is
// brought up to it.
//
// The file says which log it is with SQLite's application_id and its layout
// with user_version: 0 for a new, empty file, then each migration's `to`.
// Version 1:
//   observation    one row an observation (observation.h): the instant as
//                  measure::instantText writes it and its minute from 1970
//                  (the key of an observer's minute, and the order), the
//                  observer, instrument, seeing, the counts of each
//                  hemisphere, notes, the source and a picture's SHA-256
//   sunspot_group  a group's identity across days: its number, and the group
//                  it is the return of after a rotation, if any
//   group_day      a group on one observation's day: latitude, CMD,
//                  Carrington longitude, location, spots, and the area (MSH)
//                  and class where measured

#include <cstdint>
#include <string>
#include <vector>

namespace logbook {

// "TSLG" as a big-endian number: a file whose application_id is another is
// not this program's log.
inline constexpr std::int32_t logbookApplicationId = 0x54534C47;

// One step from a layout to the next, as SQL run in one transaction.
struct Migration {
    int from = 0;
    int to = 1;
    std::string sql;
};

// A layout: its version and the steps that lead to it from every earlier
// version, each step from the version the one before it leads to, starting
// at 0.
struct Schema {
    int version = 0;
    std::vector<Migration> migrations;
};

// The layout this program writes and reads.
const Schema& logbookSchema();

} // namespace logbook
