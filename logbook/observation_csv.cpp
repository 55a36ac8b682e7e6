/*
 * Turns observations into the log's CSV rows and reads such a file back into observations. Writing
 * puts the 18-column header first, then one row for each observation, with the totals g, f and R
 * derived from the hemispheres and the groups packed into one field. Reading caps the size,
 * requires UTF-8, splits rows with readCsvRows, drops trailing empty lines and demands the exact
 * header. Each row then becomes an Observation through RowReader, and every fault throws a refused
 * LogbookError naming the line and column.
 */
#include "observation_csv.h"

#include "csv_rows.h"
#include "instant_text.h"
#include "number_text.h"
#include "observation_check.h"

#include <array>
#include <cstdint>

namespace logbook {

namespace {

constexpr std::array<const char*, 18> columns = {
    "id", "utc", "observer", "instrument", "seeing_aavso", "seeing_calm", "seeing_sharp", "g", "f",
    "R", "gn", "gs", "fn", "fs", "source", "picture_sha256", "notes", "groups",
};

// The enumerators index both columns and each row's fields, so their order must match columns
// entry for entry.
enum Column {
    idColumn,
    utcColumn,
    observerColumn,
    instrumentColumn,
    aavsoColumn,
    calmColumn,
    sharpColumn,
    gColumn,
    fColumn,
    rColumn,
    gnColumn,
    gsColumn,
    fnColumn,
    fsColumn,
    sourceColumn,
    shaColumn,
    notesColumn,
    groupsColumn,
};

template <class T>
std::string optionalText(const std::optional<T>& value)
{
    // An absent value writes an empty field, which optionalInteger reads back as absent.
    return value ? integerText(*value) : std::string();
}

std::string groupsText(const std::vector<GroupDay>& groups)
{
    std::string text;
    for (const GroupDay& g : groups) {
        if (!text.empty())
            text += ';';
        // Ten parts joined by '/', and groups joined by ';': number, latitude, CMD, Carrington
        // longitude, location, spots, area, class, group identity, returnsFrom. A missing area or
        // class and a returnsFrom of 0 are written empty, so a group with 5 spots, no area, class
        // Dai, identity 42 and no return ends in "/5//Dai/42/".
        text += integerText(g.number) + '/' + shortestText(g.latDeg) + '/' + shortestText(g.cmdDeg) + '/' +
                shortestText(g.carringtonDeg) + '/' + g.location + '/' + integerText(g.spots) + '/' +
                (g.areaMsh ? shortestText(*g.areaMsh) : std::string()) + '/' + g.zurichClass.value_or("") + '/' +
                integerText(g.groupId) + '/' + (g.returnsFrom != 0 ? integerText(g.returnsFrom) : std::string());
    }
    return text;
}

// Always returns at least one part: "" gives one empty part, and "a;;b" gives three, "a", "" and
// "b".
std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t end = text.find(separator);
        parts.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            return parts;
        text.remove_prefix(end + 1);
    }
}

// Reads the fields of one row, naming the line and the column of a fault.
class RowReader {
public:
    explicit RowReader(const CsvRecord& row)
        : row_(row)
    {
    }

    [[noreturn]] void fail(Column column, const std::string& what) const
    {
        throw LogbookError(LogbookError::Kind::refused, "Řádek " + std::to_string(row_.line) + ", sloupec " +
                                                            columns[column] + ": " + what);
    }

    const std::string& text(Column column) const { return row_.fields[column]; }

    std::int64_t integer(Column column, std::int64_t min, std::int64_t max) const
    {
        const auto value = readInteger(text(column), min, max);
        if (!value)
            fail(column, "„" + quoted(column) + "“ není celé číslo " + integerText(min) + " až " + integerText(max));
        return *value;
    }

    std::optional<int> optionalInteger(Column column, int min, int max) const
    {
        if (text(column).empty())
            return std::nullopt;
        return static_cast<int>(integer(column, min, max));
    }

    std::string quoted(Column column) const { return text(column).substr(0, 40); }

private:
    // Held by reference, so the reader must not outlive the record it reads.
    const CsvRecord& row_;
};

GroupDay groupOf(const RowReader& row, std::string_view item)
{
    const std::vector<std::string_view> parts = split(item, '/');
    const std::string shown(item.substr(0, 60));
    // The count is checked first, so parts[0] to parts[9] exist below.
    if (parts.size() != 10)
        row.fail(groupsColumn, "skupina „" + shown + "“ nemá 10 částí oddělených „/“");
    GroupDay g;
    const auto integer = [&](std::string_view part, std::int64_t min, std::int64_t max) {
        const auto value = readInteger(part, min, max);
        if (!value)
            row.fail(groupsColumn, "skupina „" + shown + "“: „" + std::string(part.substr(0, 20)) +
                                       "“ není celé číslo " + integerText(min) + " až " + integerText(max));
        return *value;
    };
    const auto decimal = [&](std::string_view part) {
        const auto value = readDecimal(part);
        if (!value)
            row.fail(groupsColumn,
                     "skupina „" + shown + "“: „" + std::string(part.substr(0, 20)) + "“ není desetinné číslo");
        return *value;
    };
    // The parts are read in their written order; a bad part stops reading, with a message quoting
    // up to 20 bytes of the part and 60 of the group.
    g.number = static_cast<int>(integer(parts[0], 1, 9999));
    g.latDeg = decimal(parts[1]);
    g.cmdDeg = decimal(parts[2]);
    g.carringtonDeg = decimal(parts[3]);
    g.location = std::string(parts[4]);
    g.spots = static_cast<int>(integer(parts[5], 1, maxSpots));
    if (!parts[6].empty())
        g.areaMsh = decimal(parts[6]);
    if (!parts[7].empty())
        g.zurichClass = std::string(parts[7]);
    // An identity must be 1 or more here; an empty returnsFrom reads as 0, the written form of
    // none.
    g.groupId = integer(parts[8], 1, INT64_MAX);
    if (!parts[9].empty())
        g.returnsFrom = integer(parts[9], 1, INT64_MAX);
    return g;
}

Observation observationOf(const CsvRecord& record)
{
    const RowReader row(record);
    // Checked before any field is indexed by Column, which would otherwise run past the end of a
    // short row.
    if (record.fields.size() != columns.size())
        throw LogbookError(LogbookError::Kind::refused, "Řádek " + std::to_string(record.line) + ": má " +
                                                            std::to_string(record.fields.size()) + " polí místo " +
                                                            std::to_string(columns.size()));
    Observation o;
    row.integer(idColumn, 1, INT64_MAX);
    const auto utc = measure::parseInstantText(row.text(utcColumn));
    if (!utc)
        row.fail(utcColumn, "„" + row.quoted(utcColumn) + "“ není okamžik ve tvaru RRRR-MM-DDTHH:MM:SS");
    o.utc = *utc;
    o.observer = row.text(observerColumn);
    o.instrument = row.text(instrumentColumn);
    const std::string& letter = row.text(aavsoColumn);
    // Only the length is checked: an empty field leaves the letter absent, and a single character
    // is taken as it is.
    if (letter.size() > 1)
        row.fail(aavsoColumn, "„" + row.quoted(aavsoColumn) + "“ není jedno písmeno E, G, F ani P");
    if (letter.size() == 1)
        o.seeing.aavso = letter.front();
    o.seeing.calm = row.optionalInteger(calmColumn, 1, 5);
    o.seeing.sharp = row.optionalInteger(sharpColumn, 1, 5);
    o.counts.gNorth = static_cast<int>(row.integer(gnColumn, 0, maxGroups));
    o.counts.gSouth = static_cast<int>(row.integer(gsColumn, 0, maxGroups));
    o.counts.fNorth = static_cast<int>(row.integer(fnColumn, 0, maxSpots));
    o.counts.fSouth = static_cast<int>(row.integer(fsColumn, 0, maxSpots));
    // The totals are written for the networks' forms; read back, they must
    // agree with the hemispheres.
    const struct {
        Column column;
        int total;
        const char* sum;
    } totals[] = {
        {gColumn, o.counts.g(), "gn + gs"},
        {fColumn, o.counts.f(), "fn + fs"},
        {rColumn, o.counts.r(), "10 g + f"},
    };
    // The bound 10 × (2 × 999) + 2 × 9999 = 39978 is the largest R the hemisphere bounds allow.
    // Example: gn 2, gs 1, fn 7, fs 3 must come with g 3, f 10 and R 40.
    for (const auto& t : totals)
        if (row.integer(t.column, 0, 10 * (2 * maxGroups) + 2 * maxSpots) != t.total)
            row.fail(t.column, row.text(t.column) + " nesouhlasí s polokoulemi: " + t.sum + " = " +
                                   integerText(t.total));
    const auto source = sourceNamed(row.text(sourceColumn));
    if (!source)
        row.fail(sourceColumn, "„" + row.quoted(sourceColumn) + "“ není typed ani picture");
    o.source = *source;
    o.pictureSha256 = row.text(shaColumn);
    o.notes = row.text(notesColumn);
    // Guarded because splitting an empty field would give one empty item, which groupOf would
    // refuse for not having 10 parts.
    if (!row.text(groupsColumn).empty())
        for (const std::string_view item : split(row.text(groupsColumn), ';'))
            o.groups.push_back(groupOf(row, item));
    return o;
}

} // namespace

std::vector<measure::CsvRow> observationRows(const std::vector<Observation>& observations)
{
    std::vector<measure::CsvRow> rows;
    // The header row comes first, then the observations in the order given.
    rows.emplace_back(columns.begin(), columns.end());
    for (const Observation& o : observations) {
        const HemisphereCounts& c = o.counts;
        rows.push_back({integerText(o.id), measure::instantText(o.utc), o.observer, o.instrument,
                        o.seeing.aavso ? std::string(1, *o.seeing.aavso) : std::string(), optionalText(o.seeing.calm),
                        optionalText(o.seeing.sharp), integerText(c.g()), integerText(c.f()), integerText(c.r()),
                        integerText(c.gNorth), integerText(c.gSouth), integerText(c.fNorth), integerText(c.fSouth),
                        sourceName(o.source), o.pictureSha256, o.notes, groupsText(o.groups)});
    }
    return rows;
}

std::string observationsCsv(const std::vector<Observation>& observations)
{
    return measure::csvText(observationRows(observations));
}

std::vector<Observation> readObservationsCsv(std::string_view bytes)
{
    // Refused before any parsing; the message gives the cap in whole MiB.
    if (bytes.size() > maxObservationsCsvBytes)
        throw LogbookError(LogbookError::Kind::refused, "Soubor je větší než " +
                                                            std::to_string(maxObservationsCsvBytes / (1024 * 1024)) +
                                                            " MiB, CSV deníku to není");
    if (!validUtf8(std::string(bytes)))
        throw LogbookError(LogbookError::Kind::refused, "Soubor není v kódování UTF-8");
    std::vector<CsvRecord> rows;
    try {
        // A CsvError becomes a refused LogbookError with the same message.
        rows = readCsvRows(bytes, columns.size() + 1);
    } catch (const CsvError& e) {
        throw LogbookError(LogbookError::Kind::refused, e.what());
    }
    // A last empty line is the end of the file, not a row.
    while (!rows.empty() && rows.back().fields.size() == 1 && rows.back().fields.front().empty())
        rows.pop_back();
    // The header must match columns exactly, name for name and in order; a file with no rows left
    // also fails here.
    if (rows.empty() || rows.front().fields != std::vector<std::string>(columns.begin(), columns.end()))
        throw LogbookError(LogbookError::Kind::refused,
                           "Řádek 1: záhlaví není záhlavím CSV deníku (id,utc,observer,…,groups)");
    std::vector<Observation> observations;
    // Data rows start at index 1, after the header; the first faulty row throws, and no
    // observations are returned.
    for (std::size_t i = 1; i < rows.size(); ++i)
        observations.push_back(observationOf(rows[i]));
    return observations;
}

} // namespace logbook
