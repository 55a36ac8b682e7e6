/*
 * Writes rows as CSV text: csvText escapes each field with csvField, joins a row's fields with
 * commas and ends every row with CR LF.
 */
#include "csv_text.h"

namespace measure {

std::string csvField(const std::string& text)
{
    // For example, a,b becomes "a,b", and say "hi" becomes "say ""hi""". An empty field stays
    // empty and unquoted.
    const bool quote = text.find_first_of(",\"\r\n") != std::string::npos ||
                       (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quote)
        return text;
    std::string field = "\"";
    for (const char c : text) {
        if (c == '"')
            field += '"';
        field += c;
    }
    return field + '"';
}

std::string csvText(const std::vector<CsvRow>& rows)
{
    std::string text;
    for (const CsvRow& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0)
                text += ',';
            text += csvField(row[i]);
        }
        // A row with no fields still gives a CR LF line.
        text += "\r\n";
    }
    return text;
}

} // namespace measure
