#pragma once

// Rows of text fields as a CSV file by RFC 4180: fields separated by
// commas, each row ended by CR LF, and a field that holds a comma, a double
// quote, a CR or an LF (or begins or ends with a space, which some readers
// would drop) written in double quotes, with each double quote in it
// doubled.

#include <string>
#include <vector>

namespace measure {

using CsvRow = std::vector<std::string>;

// One field as it stands in the file.
std::string csvField(const std::string& text);

// The whole file, UTF-8 as the fields are, with no byte-order mark.
std::string csvText(const std::vector<CsvRow>& rows);

} // namespace measure
