#pragma once

// Observations as CSV, for any network's form and for moving a log: every
// field, UTF-8, commas, a decimal point, a header row, rows ended by CR LF
// (measure::csvText). The columns:
//
//   id              the observation's number in the log it came from
//   utc             the instant, as measure::instantText writes it
//   observer, instrument
//   seeing_aavso    E, G, F, P or empty
//   seeing_calm, seeing_sharp   the Kiepenheuer klid and ostrost, 1 to 5 or
//                               empty
//   g, f, R         the totals, derived from the hemispheres
//   gn, gs, fn, fs  groups and spots of the northern and southern hemisphere
//   source          typed or picture
//   picture_sha256  the picture's SHA-256, or empty
//   notes
//   groups          the groups of the observation, separated by ";", each
//                   as number/lat/cmd/carr/location/spots/area/class/key/
//                   returns: its number, latitude, CMD and Carrington
//                   longitude in degrees (the fewest digits that read back
//                   to the same value), location, spots, area in MSH and
//                   class (empty where not measured), its identity in the
//                   log (rows of one group share it) and the identity of the
//                   group it returns from (empty for none)
//
// Reading it back gives the same observations, apart from the log's
// numbers: a round trip through the file loses nothing.

#include "csv_text.h"
#include "logbook_error.h"
#include "observation.h"

#include <string>
#include <string_view>
#include <vector>

namespace logbook {

// The largest file read, in bytes: some 400,000 observations with groups.
inline constexpr std::size_t maxObservationsCsvBytes = 64 * 1024 * 1024;

std::vector<measure::CsvRow> observationRows(const std::vector<Observation>& observations);
std::string observationsCsv(const std::vector<Observation>& observations);

// The observations of such a file, in its order. Their ids are 0; their
// groups' groupId and returnsFrom are the file's keys (for
// Logbook::importObservations). Only the file's form is checked here (the
// header, each field's form and range, the totals against the hemispheres);
// the log checks the rest when it imports them. Throws LogbookError
// (refused) naming the line and the column, in Czech.
std::vector<Observation> readObservationsCsv(std::string_view bytes);

} // namespace logbook
