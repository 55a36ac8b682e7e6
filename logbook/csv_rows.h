#pragma once

// Reading a CSV file by RFC 4180, the counterpart of measure::csvText:
// fields separated by commas, rows ended by CR LF or LF, a field in double
// quotes holding commas, quotes (doubled) and line ends. The file comes from
// the user, so every malformed byte is refused with its place, never
// guessed at.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace logbook {

struct CsvRecord {
    int line = 0; // the line the row starts on, from 1
    std::vector<std::string> fields;
};

// Why a CSV text was refused: what and where, in Czech.
class CsvError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The rows of a CSV text; a UTF-8 byte-order mark at the start is skipped
// and a last row without its line end taken. Empty lines are rows of one
// empty field. Throws CsvError for a quote inside an unquoted field, text
// after a closing quote other than a comma or a line end, a quoted field
// that does not end, a lone CR, or more than maxFields fields in a row.
std::vector<CsvRecord> readCsvRows(std::string_view text, std::size_t maxFields);

} // namespace logbook
