/*
 * Splits a CSV text into rows of fields in one forward pass, with an index into the text and a
 * line counter that also counts line ends inside quoted fields, so each row keeps the line it
 * starts on. Every refusal is a CsvError whose message starts with the line from at().
 */
#include "csv_rows.h"

namespace logbook {

namespace {

// Builds the message prefix naming a line. Every CsvError in this file starts with it.
std::string at(int line) { return "Řádek " + std::to_string(line) + ": "; }

} // namespace

std::vector<CsvRecord> readCsvRows(std::string_view text, std::size_t maxFields)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::vector<CsvRecord> rows;
    std::size_t i = 0;
    int line = 1;
    while (i < text.size()) {
        CsvRecord row;
        row.line = line;
        for (;;) {
            std::string field;
            if (i < text.size() && text[i] == '"') {
                // The opening line is kept so that an unterminated quoted field is reported where
                // it began, not at the end of the text.
                const int opened = line;
                ++i;
                for (;;) {
                    if (i >= text.size())
                        throw CsvError(at(opened) + "pole v uvozovkách nekončí");
                    const char c = text[i++];
                    if (c == '"') {
                        // Inside quotes a doubled quote stands for one quote: "a""b" gives the
                        // field a"b, while a single quote ends the field.
                        if (i < text.size() && text[i] == '"') {
                            field += '"';
                            ++i;
                            continue;
                        }
                        break;
                    }
                    // A line end inside quotes is kept in the field and counted, so the rows after
                    // it keep their true line numbers.
                    if (c == '\n')
                        ++line;
                    field += c;
                }
                if (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n')
                    throw CsvError(at(line) + "za uzavírací uvozovkou pole smí být jen čárka nebo konec řádku");
            } else {
                while (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
                    if (text[i] == '"')
                        throw CsvError(at(line) + "uvozovka uprostřed pole bez uvozovek");
                    field += text[i++];
                }
            }
            row.fields.push_back(std::move(field));
            // Checked after each field, so a row is refused as soon as it passes the limit: with
            // maxFields 3, the fourth field throws.
            if (row.fields.size() > maxFields)
                throw CsvError(at(row.line) + "řádek má víc než " + std::to_string(maxFields) + " polí");
            // The text may end without a line end. After a trailing comma the loop runs once more
            // and pushes an empty last field, so "a," gives two fields.
            if (i >= text.size())
                break;
            const char end = text[i++];
            if (end == ',')
                continue;
            if (end == '\r') {
                if (i >= text.size() || text[i] != '\n')
                    throw CsvError(at(line) + "znak CR bez následujícího LF");
                ++i;
            }
            // A lone LF and a CR LF both end the row here and advance the line once.
            ++line;
            break;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace logbook
