/*
 * Reads SILSO's daily sunspot file strictly. It splits the bytes into lines, splits each non-blank
 * line into exactly eight trimmed semicolon-separated fields, checks each field's form and range,
 * and requires strictly increasing days. Only days with a number are kept. Any breach throws
 * LogbookError (refused) naming the line and the field, so a partial result is never returned.
 */
#include "silso_file.h"

#include "civil_date.h"
#include "number_text.h"

#include <optional>

namespace logbook {

namespace {

// Indexed by field position 0 to 7 in the file's column order; fail uses these Czech names in its
// message.
constexpr const char* fieldNames[8] = {"rok", "měsíc", "den", "desetinný rok", "SN", "směrodatná odchylka",
                                       "počet pozorování", "definitivní"};

[[noreturn]] void fail(int line, int field, const std::string& what)
{
    throw LogbookError(LogbookError::Kind::refused, "SILSO, řádek " + std::to_string(line) + ", pole " +
                                                        fieldNames[field] + ": " + what);
}

// Shows at most 30 bytes of a bad field, so a long field keeps the message short.
std::string shown(std::string_view text) { return "„" + std::string(text.substr(0, 30)) + "“"; }

} // namespace

std::vector<SilsoDay> readSilsoDaily(std::string_view bytes)
{
    if (bytes.size() > maxSilsoBytes)
        throw LogbookError(LogbookError::Kind::refused, "Soubor SILSO je větší než " +
                                                            std::to_string(maxSilsoBytes / (1024 * 1024)) + " MiB");
    std::vector<SilsoDay> days;
    // The day number of the last line with data, so that the next line's day can be checked
    // against it.
    std::optional<long> previous;
    // Blank lines are counted too, so the numbers in messages match the lines of the file.
    int lineNumber = 0;
    while (!bytes.empty()) {
        ++lineNumber;
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        // With no newline left, the rest of the bytes is the last line; otherwise the newline is
        // consumed with the line.
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (trimmed(line).empty())
            continue;
        std::string_view fields[8];
        int count = 0;
        for (;;) {
            const std::size_t semicolon = line.find(';');
            // Reaching this with count 8 means a ninth field exists: "a;b;c;d;e;f;g;h;i" is
            // refused on its ninth field.
            if (count == 8)
                throw LogbookError(LogbookError::Kind::refused,
                                   "SILSO, řádek " + std::to_string(lineNumber) + ": víc než 8 polí");
            fields[count++] = trimmed(line.substr(0, semicolon));
            if (semicolon == std::string_view::npos)
                break;
            line.remove_prefix(semicolon + 1);
        }
        // Too few fields, e.g. seven, are refused here once the last field has been read.
        if (count != 8)
            throw LogbookError(LogbookError::Kind::refused, "SILSO, řádek " + std::to_string(lineNumber) + ": " +
                                                                std::to_string(count) +
                                                                " polí místo 8 (rok;měsíc;den;…;definitivní)");
        const auto integer = [&](int field, std::int64_t min, std::int64_t max) {
            const auto value = readInteger(fields[field], min, max);
            if (!value)
                fail(lineNumber, field,
                     shown(fields[field]) + " není celé číslo " + integerText(min) + " až " + integerText(max));
            return static_cast<int>(*value);
        };
        const auto decimal = [&](int field) {
            const auto value = readDecimal(fields[field]);
            if (!value)
                fail(lineNumber, field, shown(fields[field]) + " není číslo");
            return *value;
        };
        CivilDate date;
        date.year = integer(0, 1, 9999);
        date.month = integer(1, 1, 12);
        date.day = integer(2, 1, 31);
        // The ranges above still let through days such as 2023-02-30; isDate refuses them, and the
        // message names the day field.
        if (!isDate(date))
            fail(lineNumber, 2, dateText(date) + " není den kalendáře");
        // The decimal year is checked for form only; its value is not used.
        decimal(3);
        const double sn = decimal(4);
        // A value of −1 marks a missing day; any other negative value is refused.
        if (sn < 0.0 && sn != -1.0)
            fail(lineNumber, 4, shown(fields[4]) + " není 0 a víc ani −1 (chybějící den)");
        const double deviation = decimal(5);
        if (deviation < 0.0 && deviation != -1.0)
            fail(lineNumber, 5, shown(fields[5]) + " není 0 a víc ani −1");
        // The observation count is checked for range only, and its value is dropped.
        integer(6, -1, 1000000);
        const bool definitive = integer(7, 0, 1) == 1;
        const long day = daysFromCivil(date);
        // An equal or earlier day is refused, so a repeated day fails too; gaps between days are
        // allowed.
        if (previous && day <= *previous)
            fail(lineNumber, 2, dateText(date) + " nenásleduje po předchozím dni souboru");
        previous = day;
        // A missing day still advanced previous above, so its order was checked, but it adds no
        // SilsoDay.
        if (sn >= 0.0)
            days.push_back({day, sn, definitive});
    }
    return days;
}

} // namespace logbook
