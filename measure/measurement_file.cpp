/*
 * Writes a measurement record as a JSON file and reads one back, enforcing the same rules both
 * ways through shared validators. The writer refuses a record that breaks a rule with
 * std::invalid_argument. It then emits groups and spots as two flat arrays, each spot naming its
 * group's number. The reader first caps the file's size. A SAX pass then refuses duplicate keys
 * and reports syntax errors, and only after that is the text parsed in full. Next come the format
 * and version, then each section through Object, which refuses unknown members and names any
 * missing or mistyped one. Every read failure is a MeasurementFileError; the picture's hash is
 * compared last.
 */
#include "measurement_file.h"

#include "instant_text.h"
#include "program_version.h"
#include "terrestrial_time.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <optional>
#include <set>
#include <utility>

namespace measure {

namespace {

using Json = nlohmann::ordered_json;

// What identifies the file as a measurement of this program, before its
// version.
constexpr std::string_view formatName = "tarmelova-sit-mereni";
// The length of a SHA-256 digest written as hex digits.
constexpr int sha256Digits = 64;
// The fewest limb points a disk whose source is LimbPoints may have; any other source must have
// none.
constexpr int minLimbPoints = 3;
// The largest magnitude north_deg may have, either sign.
constexpr double maxNorthDeg = 360.0;
// How much of a text from the file a message quotes.
constexpr std::size_t quotedBytesMax = 40;

using image::diskSourceNames;
using image::timeSourceNames;

template <typename Source, std::size_t n>
std::string_view nameOf(const std::array<std::pair<Source, std::string_view>, n>& names, Source source)
{
    // Returns an empty name when the source is not in the table.
    for (const auto& [s, name] : names)
        if (s == source)
            return name;
    return {};
}

template <typename Source, std::size_t n>
std::optional<Source> sourceNamed(const std::array<std::pair<Source, std::string_view>, n>& names,
                                  std::string_view name)
{
    // An exact, case-sensitive match; a name not in the table gives nullopt.
    for (const auto& [s, text] : names)
        if (text == name)
            return s;
    return std::nullopt;
}

// The rules a record keeps, shared by the writer and the reader.
bool validSha256(std::string_view text)
{
    const auto lowercaseHex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
    // Uppercase hex digits are refused, so the same digest always has one spelling.
    return text.size() == sha256Digits && std::all_of(text.begin(), text.end(), lowercaseHex);
}

bool validInstant(const ephemeris::UtcInstant& t)
{
    // The range instantText can write with four digits.
    if (t.year < 0 || t.year > 9999)
        return false;
    try {
        // Only whether it throws matters. An instant the ephemeris refuses, such as one with
        // fields that make no date, counts as invalid.
        ephemeris::terrestrialTime(t);
        return true;
    } catch (const ephemeris::EphemerisError&) {
        return false;
    }
}

bool validCoordinate(double value) { return std::isfinite(value) && std::fabs(value) <= maxCoordinate; }

bool validRadius(double value) { return std::isfinite(value) && value > 0.0 && value <= maxCoordinate; }

bool validNorth(double value) { return std::isfinite(value) && std::fabs(value) <= maxNorthDeg; }

// An ellipse the correction can be built from: its centre and the Sun's
// centre as coordinates, its axes as radii, the longer first, the angle of
// the major axis in [0, 180), and the Sun's centre inside it.
bool validEllipse(const image::LimbEllipse& limb)
{
    const image::Ellipse& e = limb.ellipse;
    if (!validCoordinate(e.cx) || !validCoordinate(e.cy) || !validRadius(e.a) || !validRadius(e.b) || e.b > e.a ||
        !std::isfinite(e.angleDeg) || e.angleDeg < 0.0 || e.angleDeg >= 180.0 ||
        !validCoordinate(limb.sunCentre.x) || !validCoordinate(limb.sunCentre.y))
        return false;
    // The offset of the Sun's centre is turned into the ellipse's axes and scaled by them. For an
    // ellipse at the origin with a = 100, b = 50 and angle 0, a centre at (60, 30) gives 0.36 +
    // 0.36 = 0.72 and is inside. One at (90, 30) gives 0.81 + 0.36 = 1.17 and is outside. The test
    // is strict, so a centre on the outline is refused.
    const double angle = e.angleDeg * std::numbers::pi / 180.0;
    const double dx = limb.sunCentre.x - e.cx;
    const double dy = limb.sunCentre.y - e.cy;
    const double u = (dx * std::cos(angle) + dy * std::sin(angle)) / e.a;
    const double v = (-dx * std::sin(angle) + dy * std::cos(angle)) / e.b;
    return u * u + v * v < 1.0;
}

bool validLimbPointCount(image::DiskSource source, std::size_t count)
{
    return source == image::DiskSource::LimbPoints ? count >= minLimbPoints : count == 0;
}

// ---- Writing

void require(bool rule, const char* field)
{
    if (!rule)
        throw std::invalid_argument(std::string("measurement file: ") + field + " out of range");
}

Json pointJson(const image::PicturePoint& p) { return Json{{"x", p.x}, {"y", p.y}}; }

} // namespace

std::string measurementFileBytes(const MeasurementRecord& r)
{
    // These checks match the reader's, so a file this writes always passes them when read back.
    require(validSha256(r.pictureSha256), "picture.sha256");
    require(validInstant(r.time), "time.utc");
    require(validCoordinate(r.disk.cx) && validCoordinate(r.disk.cy), "disk centre");
    require(validRadius(r.disk.radius), "disk.radius");
    require(validLimbPointCount(r.diskSource, r.limbPoints.size()), "disk.limb_points");
    // Checked under the same field name as the count above; a message names the field, not which
    // rule failed.
    require(std::all_of(r.limbPoints.begin(), r.limbPoints.end(), holdablePoint), "disk.limb_points");
    require(!r.ellipse || validEllipse(*r.ellipse), "disk.ellipse");
    require(validNorth(r.northDeg), "orientation.north_deg");

    Json limb = Json::array();
    for (const image::PicturePoint& p : r.limbPoints)
        limb.push_back(pointJson(p));
    Json groups = Json::array();
    Json spots = Json::array();
    // The area and the class only where there are some, so that a file
    // measured by clicks alone reads as it always did.
    for (const Group& g : r.measurement.groups()) {
        Json group{{"number", g.number}};
        if (g.zurichClass)
            group["class"] = std::string(1, *g.zurichClass);
        groups.push_back(std::move(group));
        for (const Spot& p : g.spots) {
            Json spot{{"group", g.number}, {"x", p.x}, {"y", p.y}};
            if (p.areaMsh)
                spot["area_msh"] = *p.areaMsh;
            spots.push_back(std::move(spot));
        }
    }
    Json disk{{"cx", r.disk.cx},
              {"cy", r.disk.cy},
              {"radius", r.disk.radius},
              {"source", nameOf(diskSourceNames, r.diskSource)},
              {"limb_points", limb}};
    if (r.ellipse) {
        const image::Ellipse& e = r.ellipse->ellipse;
        disk["ellipse"] = Json{{"cx", e.cx},           {"cy", e.cy},
                               {"a", e.a},             {"b", e.b},
                               {"angle_deg", e.angleDeg}, {"sun_x", r.ellipse->sunCentre.x},
                               {"sun_y", r.ellipse->sunCentre.y}};
    }
    // An ordered_json, so the keys are written in this order.
    const Json file{
        {"format", formatName},
        {"version", measurementFileVersion},
        {"program", programNameAndVersion},
        {"picture", {{"name", r.pictureName}, {"sha256", r.pictureSha256}}},
        {"time", {{"utc", instantText(r.time)}, {"source", nameOf(timeSourceNames, r.timeSource)}}},
        {"disk", disk},
        {"orientation", {{"north_deg", r.northDeg}, {"mirrored", r.mirrored}}},
        {"groups", groups},
        {"spots", spots},
    };
    // Two-space indent, non-ASCII text written as it is, and invalid UTF-8 in a name replaced
    // rather than thrown on; the file ends with a newline.
    return file.dump(2, ' ', false, Json::error_handler_t::replace) + '\n';
}

namespace {

// ---- Reading

using Fault = MeasurementFileError::Fault;

MeasurementFileError damaged(const std::string& what)
{
    // Every fault of form or content is reported as damaged; newer and otherPicture are raised
    // only in readFormat and readMeasurementFile.
    return MeasurementFileError(Fault::damaged, "Soubor měření je poškozený: " + what);
}

// A text from the file for a message: at most quotedBytesMax bytes, cut
// where a UTF-8 character begins, control characters shown as "?", in Czech
// quotation marks.
std::string inQuotes(std::string_view text)
{
    std::size_t cut = text.size();
    // When the byte at cut is a UTF-8 continuation byte, cut moves back to the lead byte, so no
    // character is split. For a 50-byte text the first 40 bytes or fewer are kept, then an
    // ellipsis.
    if (cut > quotedBytesMax) {
        cut = quotedBytesMax;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
    }
    std::string shown(text.substr(0, cut));
    // Replaces bytes 0 to 31 and 127; bytes above 127 are kept whether char is signed or not, so
    // UTF-8 characters survive.
    std::replace_if(shown.begin(), shown.end(), [](char c) { return (c >= 0 && c < ' ') || c == 0x7F; }, '?');
    return "„" + shown + (cut < text.size() ? "…“" : "“");
}

std::string field(const std::string& path) { return "položka " + inQuotes(path); }

// A pass over the file that refuses a key appearing twice in one object,
// which the parser would keep only once, and notes where the text stops
// being JSON. It builds nothing: nlohmann's parser with a callback scans
// the whole enclosing array at the end of every object, which made a file
// of 200,000 spots take seconds per thousand, so the file is checked here
// and then parsed without one.
class KeyCheck : public nlohmann::json_sax<Json> {
public:
    // Every value callback returns true to continue; only keys and object bounds matter to this
    // pass.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override
    {
        // Each open object gets its own set of keys, so the same key in two nested objects is
        // allowed.
        keysOfOpenObjects_.emplace_back();
        return true;
    }
    bool key(string_t& key) override
    {
        // insert returns false for a key already in the innermost open object, and the first
        // duplicate found stops the pass.
        if (!keysOfOpenObjects_.back().insert(key).second)
            throw damaged("položka " + inQuotes(key) + " je v jednom objektu dvakrát.");
        return true;
    }
    bool end_object() override
    {
        // The stack depth follows the nesting, so back() in key() is always the object that owns
        // the key.
        keysOfOpenObjects_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override
    {
        // Id 406 is a number too large for a double.
        throw damaged(e.id == 406 ? std::string("není to platný JSON (číslo mimo rozsah).")
                                  : "není to platný JSON (chyba u bajtu " + std::to_string(position) + ").");
    }

private:
    // One set per object currently open, innermost last.
    std::vector<std::set<std::string>> keysOfOpenObjects_;
};

Json parsed(std::string_view bytes)
{
    // An empty file gets its own message before the SAX pass, rather than an error at byte 0.
    if (bytes.empty())
        throw damaged("soubor je prázdný.");
    KeyCheck check;
    // A syntax error or duplicate key throws out of this call through the callbacks, so a file
    // that reaches the parse below has passed both checks.
    Json::sax_parse(bytes.begin(), bytes.end(), &check);
    try {
        return Json::parse(bytes.begin(), bytes.end());
    } catch (const Json::exception&) {
        // The check above has refused every text the parser refuses.
        throw damaged("není to platný JSON.");
    }
}

// Members of an object, each looked up by name, with its path for messages.
class Object {
public:
    // The object at `path`; refuses another type, and members other than
    // `keys`.
    Object(const Json& value, std::string path, std::initializer_list<std::string_view> keys)
        : value_(value)
        , path_(std::move(path))
    {
        // Refuses anything but an object, and then any member not in `keys`. Missing members are
        // found only when member() asks for them, so optional keys are listed but looked up with
        // has().
        if (!value_.is_object())
            throw damaged(field(path_) + " není objekt.");
        for (const auto& [key, member] : value_.items())
            if (std::find(keys.begin(), keys.end(), key) == keys.end())
                throw damaged("neznámá " + field(pathOf(key)) + ".");
    }

    // For optional members, which are then read through the typed getters.
    bool has(std::string_view key) const { return value_.contains(key); }

    const Json& member(std::string_view key) const
    {
        const auto it = value_.find(key);
        if (it == value_.end())
            throw damaged("chybí " + field(pathOf(key)) + ".");
        // value_ is a reference, so the Object and the members it returns must not outlive the
        // parsed Json.
        return *it;
    }

    std::string pathOf(std::string_view key) const
    {
        // The top object has an empty path, so its members are named bare, as "groups", and nested
        // ones with dots, as "disk.radius".
        return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    }

    double number(std::string_view key) const
    {
        const Json& v = member(key);
        if (!v.is_number())
            throw damaged(field(pathOf(key)) + " není číslo.");
        // Integers are accepted too and converted to double.
        return v.get<double>();
    }

    // A whole number from `min` to `max`.
    int whole(std::string_view key, int min, int max) const
    {
        const Json& v = member(key);
        if (!v.is_number_integer())
            throw damaged(field(pathOf(key)) + " není celé číslo.");
        // The parser holds a non-negative whole number as unsigned, which
        // get<std::int64_t> would wrap above 2^63.
        const bool inRange = v.is_number_unsigned()
                                 ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(max) &&
                                       static_cast<std::int64_t>(v.get<std::uint64_t>()) >= min
                                 : v.get<std::int64_t>() >= min && v.get<std::int64_t>() <= max;
        if (!inRange)
            throw damaged(field(pathOf(key)) + " je mimo rozsah " + std::to_string(min) + " až " + std::to_string(max) +
                          ".");
        // The range check above guarantees the value fits in int.
        return static_cast<int>(v.get<std::int64_t>());
    }

    std::string text(std::string_view key) const
    {
        const Json& v = member(key);
        if (!v.is_string())
            throw damaged(field(pathOf(key)) + " není text.");
        return v.get<std::string>();
    }

    bool truth(std::string_view key) const
    {
        const Json& v = member(key);
        if (!v.is_boolean())
            throw damaged(field(pathOf(key)) + " není true ani false.");
        return v.get<bool>();
    }

    const Json& array(std::string_view key) const
    {
        const Json& v = member(key);
        if (!v.is_array())
            throw damaged(field(pathOf(key)) + " není pole.");
        return v;
    }

    template <typename Source, std::size_t n>
    Source source(std::string_view key, const std::array<std::pair<Source, std::string_view>, n>& names) const
    {
        const std::string name = text(key);
        if (const std::optional<Source> s = sourceNamed(names, name))
            return *s;
        // The message lists every known name, separated by commas.
        std::string known;
        for (const auto& entry : names)
            known += (known.empty() ? "" : ", ") + std::string(entry.second);
        throw damaged(field(pathOf(key)) + " má neznámou hodnotu " + inQuotes(name) + " (známé hodnoty: " + known +
                      ").");
    }

private:
    const Json& value_;
    std::string path_;
};

void check(bool rule, const std::string& what)
{
    if (!rule)
        throw damaged(what);
}

std::string beyondCoordinates()
{
    return "mimo rozsah souřadnic (nejvýše " + std::to_string(static_cast<long>(maxCoordinate)) + " pixelů od počátku)";
}

// Names an element of an array as path[index], such as "spots[12]".
std::string indexed(const std::string& path, std::size_t index) { return path + "[" + std::to_string(index) + "]"; }

image::PicturePoint point(const Object& o, const std::string& path)
{
    // A point member must hold exactly "x" and "y"; the caller's Object has already refused other
    // keys.
    const image::PicturePoint p{o.number("x"), o.number("y")};
    if (!holdablePoint(p))
        throw damaged("bod " + inQuotes(path) + " leží " + beyondCoordinates() + ".");
    return p;
}

// A spot's area in MSH: a number from 0 to the whole hemisphere.
double area(const Object& o)
{
    const double msh = o.number("area_msh");
    check(holdableArea(msh), field(o.pathOf("area_msh")) + " je mimo rozsah 0 až " +
                                 std::to_string(static_cast<long>(maxSpotAreaMsh)) + " MSH.");
    return msh;
}

// A group's class: one letter of zurichClassLetters.
char zurichClass(const Object& o)
{
    // The class must be a single character accepted by validZurichClass; a longer text is refused
    // before its first letter is looked at.
    const std::string letter = o.text("class");
    check(letter.size() == 1 && validZurichClass(letter.front()),
          field(o.pathOf("class")) + " není curyšská třída (" + inQuotes(letter) + "; známé třídy: " +
              std::string(zurichClassLetters) + ").");
    return letter.front();
}

// That the file is a measurement of this program, of the version it reads:
// checked before anything else, so that another program's JSON and a newer
// version's file are named as what they are.
void readFormat(const Json& file)
{
    // Checked on the raw Json before any Object is built, so JSON from elsewhere is named as not a
    // measurement rather than failing on an unknown member.
    const auto format = file.is_object() ? file.find("format") : file.end();
    if (!file.is_object() || format == file.end() || !format->is_string() || format->get<std::string>() != formatName)
        throw MeasurementFileError(Fault::damaged, "Nejde o soubor měření tohoto programu: chybí v něm položka "
                                                   "„format“ s hodnotou „" +
                                                       std::string(formatName) + "“.");
    const auto version = file.find("version");
    check(version != file.end(), "chybí " + field("version") + ".");
    check(version->is_number_integer(), field("version") + " není celé číslo.");
    // A negative version is signed, not unsigned, so it skips this branch and fails the check
    // below.
    if (version->is_number_unsigned() && version->get<std::uint64_t>() > measurementFileVersion)
        throw MeasurementFileError(Fault::newer, "Soubor měření je z novější verze programu (verze " +
                                                       std::to_string(version->get<std::uint64_t>()) +
                                                       "); tento program čte verzi " +
                                                       std::to_string(measurementFileVersion) + ".");
    // A version below the current one, or 0, is refused here as invalid; only the exact current
    // version is read.
    check(version->is_number_unsigned() && version->get<std::uint64_t>() == measurementFileVersion,
          field("version") + " není platná verze (tento program čte verzi " + std::to_string(measurementFileVersion) +
              ").");
}

void readPicture(const Object& top, MeasurementRecord& r)
{
    const Object picture(top.member("picture"), "picture", {"name", "sha256"});
    r.pictureName = picture.text("name");
    r.pictureSha256 = picture.text("sha256");
    // The hash is compared with the picture's later, in readMeasurementFile.
    check(validSha256(r.pictureSha256), field("picture.sha256") + " nemá 64 šestnáctkových číslic (0–9, a–f).");
}

void readTime(const Object& top, MeasurementRecord& r)
{
    const Object time(top.member("time"), "time", {"utc", "source"});
    const std::string text = time.text("utc");
    const std::optional<ephemeris::UtcInstant> instant = parseInstantText(text);
    // Form is checked first, then whether the fields make an instant, so each failure has its own
    // message.
    check(instant.has_value(), field("time.utc") + " nemá tvar RRRR-MM-DDTHH:MM:SS.");
    check(validInstant(*instant), "okamžik " + inQuotes(text) + " v položce „time.utc“ neexistuje.");
    r.time = *instant;
    r.timeSource = time.source("source", timeSourceNames);
}

void readDisk(const Object& top, MeasurementRecord& r)
{
    const Object disk(top.member("disk"), "disk", {"cx", "cy", "radius", "source", "limb_points", "ellipse"});
    r.disk = {disk.number("cx"), disk.number("cy"), disk.number("radius")};
    check(validCoordinate(r.disk.cx) && validCoordinate(r.disk.cy),
          "střed disku leží " + beyondCoordinates() + ".");
    check(validRadius(r.disk.radius), field("disk.radius") + " musí být větší než 0 a nejvýše " +
                                          std::to_string(static_cast<long>(maxCoordinate)) + ".");
    r.diskSource = disk.source("source", diskSourceNames);
    const Json& limb = disk.array("limb_points");
    for (std::size_t i = 0; i < limb.size(); ++i) {
        const std::string path = indexed("disk.limb_points", i);
        // Each limb point is an object with exactly x and y.
        r.limbPoints.push_back(point(Object(limb[i], path, {"x", "y"}), path));
    }
    // The count is checked after every point has been read, so a bad point is reported before a
    // wrong count.
    check(validLimbPointCount(r.diskSource, r.limbPoints.size()),
          r.diskSource == image::DiskSource::LimbPoints
              ? "disk je určen body na okraji, ale " + field("disk.limb_points") + " jich má méně než 3."
              : field("disk.limb_points") + " smí mít body jen u disku určeného body na okraji (source „limb“).");
    // Files written before ellipses were measured have none.
    if (top.member("disk").contains("ellipse")) {
        const Object e(disk.member("ellipse"), "disk.ellipse", {"cx", "cy", "a", "b", "angle_deg", "sun_x", "sun_y"});
        // validEllipse requires the longer axis first, so a file whose a is shorter than b is
        // refused rather than swapped.
        const image::LimbEllipse limb{{e.number("cx"), e.number("cy"), e.number("a"), e.number("b"), e.number("angle_deg")},
                                      {e.number("sun_x"), e.number("sun_y")}};
        check(validEllipse(limb), field("disk.ellipse") + " není platná elipsa (poloosy a ≥ b > 0, úhel 0 až 180°, "
                                                          "střed Slunce uvnitř elipsy, vše v rozsahu souřadnic).");
        r.ellipse = limb;
    }
}

void readOrientation(const Object& top, MeasurementRecord& r)
{
    const Object orientation(top.member("orientation"), "orientation", {"north_deg", "mirrored"});
    r.northDeg = orientation.number("north_deg");
    // The same bound the writer requires.
    check(validNorth(r.northDeg), field("orientation.north_deg") + " je mimo rozsah −360 až 360.");
    r.mirrored = orientation.truth("mirrored");
}

void readGroups(const Object& top, MeasurementRecord& r)
{
    const Json& groupList = top.array("groups");
    // Each group's place in `groups` by its number (-1 where there is
    // none), so that a spot finds its group at once: a file of 200,000
    // spots in thousands of groups is read in time proportional to its size.
    std::vector<int> placeOfNumber(maxGroupNumber + 1, -1);
    std::vector<Group> groups;
    for (std::size_t i = 0; i < groupList.size(); ++i) {
        const Object g(groupList[i], indexed("groups", i), {"number", "class"});
        const int number = g.whole("number", 1, maxGroupNumber);
        if (placeOfNumber[static_cast<std::size_t>(number)] >= 0)
            throw damaged("skupina " + std::to_string(number) + " je v souboru dvakrát.");
        placeOfNumber[static_cast<std::size_t>(number)] = static_cast<int>(groups.size());
        // The group starts with no spots; spots attach to it below and may leave it empty.
        groups.push_back(Group{number, {}, g.has("class") ? std::optional(zurichClass(g)) : std::nullopt});
    }
    const Json& spotList = top.array("spots");
    for (std::size_t i = 0; i < spotList.size(); ++i) {
        const std::string path = indexed("spots", i);
        const Object s(spotList[i], path, {"group", "x", "y", "area_msh"});
        const int number = s.whole("group", 1, maxGroupNumber);
        // Spots may come in any order. A spot naming a group the groups array lacks is refused,
        // with its path.
        const int place = placeOfNumber[static_cast<std::size_t>(number)];
        if (place < 0)
            throw damaged("skvrna " + inQuotes(path) + " patří ke skupině " + std::to_string(number) +
                          ", která v souboru není.");
        // Spots are appended in file order, so a spot's number in the group follows that order.
        groups[static_cast<std::size_t>(place)].spots.push_back(
            Spot(point(s, path), s.has("area_msh") ? std::optional(area(s)) : std::nullopt));
    }
    // In the order of their numbers, each one then goes last.
    std::sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.number < b.number; });
    for (Group& g : groups)
        r.measurement.apply(InsertGroup{std::move(g)});
}

} // namespace

MeasurementRecord readMeasurementFile(std::string_view bytes, std::string_view pictureSha256)
{
    // The size is checked before parsing, so an oversized file is never parsed.
    if (bytes.size() > maxMeasurementFileBytes)
        throw damaged("soubor je větší než " + std::to_string(maxMeasurementFileBytes / (1024 * 1024)) +
                      " MiB; tak velký soubor měření program nezapisuje.");
    const Json file = parsed(bytes);
    // Format and version come before `top`, whose key list would otherwise refuse a foreign file's
    // members first.
    readFormat(file);
    const Object top(file, "", {"format", "version", "program", "picture", "time", "disk", "orientation", "groups",
                                "spots"});
    MeasurementRecord r;
    // Files written before the program named itself in them lack it.
    if (file.contains("program"))
        r.writtenBy = top.text("program");
    readPicture(top, r);
    readTime(top, r);
    readDisk(top, r);
    readOrientation(top, r);
    // The sections are read in this order, and the first fault found is the one reported.
    readGroups(top, r);
    // Compared only after the whole file has been validated, so a damaged file is reported as
    // damaged even when it belongs to another picture. The message quotes the first 12 digits of
    // the file's hash.
    if (r.pictureSha256 != pictureSha256)
        throw MeasurementFileError(Fault::otherPicture, "Měření patří k jinému snímku: " + inQuotes(r.pictureName) +
                                                            " (SHA-256 " + r.pictureSha256.substr(0, 12) +
                                                            "…), ne k tomuto.");
    return r;
}

} // namespace measure
