// The measurement file: records read back bit for bit, every kind of damage
// refused with a message that names it, a file of another picture told
// apart, and no file written that could not be read back.

#include "measurement_file.h"
#include "program_version.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>

using namespace measure;
using image::DiskSource;
using image::PicturePoint;
using image::TimeSource;
using Json = nlohmann::ordered_json;
using Fault = MeasurementFileError::Fault;

namespace {

// Builds measurement records by hand, writes each with measurementFileBytes and reads it back with
// readMeasurementFile against the checksum sha, comparing every double by its bit pattern. Damaged
// files are made by parsing a good file into an ordered JSON tree, changing one node and dumping
// it again, or by splicing in raw text that JSON cannot hold. Each damaged file must throw
// MeasurementFileError, and the test checks both its fault kind and a fragment of its message. The
// writer is also given records it must reject, and it must throw std::invalid_argument before any
// bytes exist. Every record claims sha, while otherSha is a second well-formed lowercase value, so
// a read against it gets past the form check and reaches the picture comparison.
const std::string sha = "3f79bb7b435b05321651daefd374cdc681dc06faa65e374e38337b88ca046dea";
const std::string otherSha = "0000000000000000000000000000000000000000000000000000000000000001";

// A typical record: EXIF time, a disk fitted on the photo, a mirrored picture and three groups.
// The last group has no spots, so an empty spot list must survive the round trip too.
MeasurementRecord photoRecord()
{
    MeasurementRecord r;
    r.pictureName = "Slunce 6. března, projekce.jpg";
    r.pictureSha256 = sha;
    r.time = {2015, 3, 6, 9, 30, 0.0};
    r.timeSource = TimeSource::Exif;
    r.disk = {1023.412, 1019.877, 987.21};
    r.diskSource = DiskSource::FitPhoto;
    r.northDeg = 12.5;
    r.mirrored = true;
    r.measurement.apply(InsertGroup{Group{1, {{1234.5, 987.0}, {1240.25, 990.125}}}});
    r.measurement.apply(InsertGroup{Group{4, {{600.1, 700.2}}}});
    r.measurement.apply(InsertGroup{Group{7, {}}});
    return r;
}

// Doubles whose shortest decimal form is long, or at the edges of what the
// file holds.
MeasurementRecord awkwardRecord()
{
    MeasurementRecord r;
    // The name is empty on purpose, and it must still be written and read back unchanged.
    r.pictureName = "";
    r.pictureSha256 = sha;
    // A second of 60 with nine fractional digits. The reader refuses 23:59:60 on a day without a
    // leap second, so this value also tests that the instant itself is accepted.
    r.time = {2016, 12, 31, 23, 59, 60.123456789};
    r.timeSource = TimeSource::Given;
    // 0.1 + 0.2 gives 0.30000000000000004, which needs 17 digits. The other two values are the
    // negative and positive coordinate limits the file holds.
    r.disk = {0.1 + 0.2, -maxCoordinate, maxCoordinate};
    r.diskSource = DiskSource::LimbPoints;
    // A repeating fraction, negative zero, the smallest subnormal and the double just below 1000.
    // A writer that rounds its text would lose any of them.
    r.limbPoints = {{1.0 / 3.0, 2.0 / 3.0}, {-0.0, 5e-324}, {std::nextafter(1000.0, 0.0), 1e-300}};
    // -360 must come back exactly as written and not be wrapped to 0. Only values beyond a full
    // turn, like 400, are refused.
    r.northDeg = -360.0;
    // maxGroupNumber is the top of the group range the reader allows. The spot (-0.0, 0.0) checks
    // that the two zeros stay distinct through the file.
    r.measurement.apply(InsertGroup{Group{maxGroupNumber, {{-0.0, 0.0}, {std::numbers::pi, -std::numbers::e}}}});
    return r;
}

// A photo of a projection screen taken at an angle: its limb an ellipse,
// the Sun's centre off the ellipse's as perspective puts it.
MeasurementRecord tiltedRecord()
{
    // Starts from photoRecord, so only the name, the disk and the ellipse differ.
    MeasurementRecord r = photoRecord();
    r.pictureName = "stínítko z boku.jpg";
    r.disk = {540.25, 498.5, 410.75};
    // The fields are cx, cy, a, b and angleDeg, then the Sun's centre. Here a exceeds b and the
    // angle stays below 180, the two rules the refusal rows break. The Sun's centre lies inside
    // the ellipse but not on its centre.
    r.ellipse = image::LimbEllipse{{540.25, 498.5, 410.75, 355.625, 61.5}, {541.125, 497.0}};
    return r;
}

// Compares the raw 64-bit patterns, so -0.0 and 0.0 differ where == would call them equal.
bool sameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// Compares element by element with sameBits; lists of different lengths never match.
bool samePoints(const std::vector<PicturePoint>& a, const std::vector<PicturePoint>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!sameBits(a[i].x, b[i].x) || !sameBits(a[i].y, b[i].y))
            return false;
    return true;
}

// Spots match when x and y match bit for bit and either both lack an area or both have equal area
// bits. The two-range std::equal also returns false when the lengths differ.
bool sameSpots(const std::vector<Spot>& a, const std::vector<Spot>& b)
{
    const auto sameSpot = [](const Spot& p, const Spot& q) {
        return sameBits(p.x, q.x) && sameBits(p.y, q.y) && p.areaMsh.has_value() == q.areaMsh.has_value() &&
               (!p.areaMsh || sameBits(*p.areaMsh, *q.areaMsh));
    };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameSpot);
}

// Every field, the doubles bit for bit (so that 0.0 and -0.0 differ).
void expectSame(const MeasurementRecord& a, const MeasurementRecord& b)
{
    EXPECT_EQ(a.pictureName, b.pictureName);
    EXPECT_EQ(a.pictureSha256, b.pictureSha256);
    EXPECT_EQ(a.time.year, b.time.year);
    EXPECT_EQ(a.time.month, b.time.month);
    EXPECT_EQ(a.time.day, b.time.day);
    EXPECT_EQ(a.time.hour, b.time.hour);
    EXPECT_EQ(a.time.minute, b.time.minute);
    EXPECT_TRUE(sameBits(a.time.second, b.time.second)) << a.time.second << " " << b.time.second;
    EXPECT_EQ(a.timeSource, b.timeSource);
    EXPECT_TRUE(sameBits(a.disk.cx, b.disk.cx) && sameBits(a.disk.cy, b.disk.cy) &&
                sameBits(a.disk.radius, b.disk.radius));
    EXPECT_EQ(a.diskSource, b.diskSource);
    EXPECT_TRUE(samePoints(a.limbPoints, b.limbPoints));
    // ASSERT stops here when only one record has an ellipse, because the dereferences below would
    // then be invalid.
    ASSERT_EQ(a.ellipse.has_value(), b.ellipse.has_value());
    if (a.ellipse) {
        const image::Ellipse& e = a.ellipse->ellipse;
        const image::Ellipse& f = b.ellipse->ellipse;
        EXPECT_TRUE(sameBits(e.cx, f.cx) && sameBits(e.cy, f.cy) && sameBits(e.a, f.a) && sameBits(e.b, f.b) &&
                    sameBits(e.angleDeg, f.angleDeg));
        // The Sun's centres are wrapped in one-element vectors so that samePoints can compare
        // them.
        EXPECT_TRUE(samePoints({a.ellipse->sunCentre}, {b.ellipse->sunCentre}));
    }
    EXPECT_TRUE(sameBits(a.northDeg, b.northDeg));
    EXPECT_EQ(a.mirrored, b.mirrored);
    // The group counts are asserted first so the indexed loop never runs past the shorter list.
    // Groups are compared by position, so the reader must also keep their order.
    ASSERT_EQ(a.measurement.groups().size(), b.measurement.groups().size());
    for (std::size_t i = 0; i < a.measurement.groups().size(); ++i) {
        EXPECT_EQ(a.measurement.groups()[i].number, b.measurement.groups()[i].number);
        EXPECT_EQ(a.measurement.groups()[i].zurichClass, b.measurement.groups()[i].zurichClass);
        EXPECT_TRUE(sameSpots(a.measurement.groups()[i].spots, b.measurement.groups()[i].spots));
    }
}

// The smallest fraction of a second, whose shortest decimal form has over
// 300 digits.
MeasurementRecord tinySecondRecord()
{
    MeasurementRecord r = photoRecord();
    r.time.second = 5e-324;
    return r;
}

// Each record must read back equal field by field. Writing what was read must then give the very
// same bytes, so a write after a read changes nothing.
TEST(MeasurementFileTest, ARecordReadsBackExactly)
{
    for (const MeasurementRecord& record : {photoRecord(), awkwardRecord(), tinySecondRecord(), tiltedRecord()}) {
        SCOPED_TRACE(record.pictureName);
        const std::string bytes = measurementFileBytes(record);
        // All four records claim sha, so one checksum serves every read.
        const MeasurementRecord back = readMeasurementFile(bytes, sha);
        expectSame(back, record);
        EXPECT_EQ(measurementFileBytes(back), bytes);
    }
}

TEST(MeasurementFileTest, AnyDoubleOfAPointReadsBackBitForBit)
{
    // Doubles drawn from their bit patterns: every exponent and mantissa the
    // range allows, not only the short decimals that a click makes.
    std::mt19937_64 random(20260306);
    MeasurementRecord r = photoRecord();
    Group g{2, {}};
    // Random bit patterns include NaNs, infinities and huge values. Only points that holdablePoint
    // accepts are kept, and the loop runs until 2000 of them are found.
    while (g.spots.size() < 2000) {
        const double x = std::bit_cast<double>(random());
        const double y = std::bit_cast<double>(random());
        if (holdablePoint({x, y}))
            g.spots.push_back({x, y});
    }
    // All 2000 spots go into a new group 2, beside photoRecord's groups 1, 4 and 7.
    r.measurement.apply(InsertGroup{g});
    expectSame(readMeasurementFile(measurementFileBytes(r), sha), r);
}

// Each row pairs a source value with the text the file must hold for it. The written JSON is
// parsed to check that text, and the file is read back to check that the enum values survive.
TEST(MeasurementFileTest, TheSourcesAreWrittenByTheirNames)
{
    const struct {
        TimeSource time;
        DiskSource disk;
        const char* timeName;
        const char* diskName;
    } rows[] = {
        {TimeSource::Given, DiskSource::Given, "given", "given"},
        {TimeSource::Fits, DiskSource::Fits, "fits", "fits"},
        {TimeSource::Exif, DiskSource::FitPhoto, "exif", "fit-photo"},
        {TimeSource::Exif, DiskSource::FitDrawing, "exif", "fit-drawing"},
    };
    for (const auto& row : rows) {
        MeasurementRecord r = photoRecord();
        r.timeSource = row.time;
        r.diskSource = row.disk;
        const std::string bytes = measurementFileBytes(r);
        // Json is ordered_json, so each node is compared with a C string as a JSON string.
        const Json json = Json::parse(bytes);
        EXPECT_EQ(json["time"]["source"], row.timeName);
        EXPECT_EQ(json["disk"]["source"], row.diskName);
        const MeasurementRecord back = readMeasurementFile(bytes, sha);
        EXPECT_EQ(back.timeSource, row.time);
        EXPECT_EQ(back.diskSource, row.disk);
    }
}

// The refusal of a file, or a failure when it is read.
MeasurementFileError refusal(const std::string& bytes, const std::string& pictureSha = sha)
{
    // Returns the caught error. If the read succeeds, the test is marked failed and a dummy
    // otherPicture error is returned, so the caller can go on without a throw.
    try {
        readMeasurementFile(bytes, pictureSha);
    } catch (const MeasurementFileError& e) {
        return e;
    }
    ADD_FAILURE() << "read without complaint";
    return MeasurementFileError(Fault::otherPicture, "");
}

std::string edited(const std::function<void(Json&)>& edit)
{
    // Every edit starts from a freshly written photoRecord file, so each damaged case differs from
    // a valid file by one change. ordered_json keeps the key order, and dump(2) indents by two
    // spaces.
    Json json = Json::parse(measurementFileBytes(photoRecord()));
    edit(json);
    return json.dump(2);
}

// The file of tiltedRecord with its ellipse edited.
std::string ellipseEdited(const std::function<void(Json&)>& edit)
{
    Json json = Json::parse(measurementFileBytes(tiltedRecord()));
    // The callback gets only the disk.ellipse object, so its edits cannot reach any other field.
    edit(json["disk"]["ellipse"]);
    return json.dump(2);
}

// A whole file with the value of one field written as `text`, which JSON
// itself could not hold.
std::string withText(const char* part, const char* field, const std::string& text)
{
    // A placeholder string is written first. Its quoted form is three characters long, and replace
    // swaps those three for the raw text, such as 1e999 or an invalid UTF-8 pair. find relies on
    // that quoted placeholder appearing nowhere else in the file.
    std::string bytes = edited([&](Json& j) { j[part][field] = "@"; });
    return bytes.replace(bytes.find("\"@\""), 3, text);
}

// Spots found on the picture keep their areas and groups their classes; a
// measurement without them is written without them, as before they were
// known, so that such files read and write as they always did.
TEST(MeasurementFileTest, AreasAndClassesReadBackAndAreWrittenOnlyWhereThere)
{
    MeasurementRecord r = photoRecord();
    // Group 2 comes with two spots that carry areas, and its class is D.
    r.measurement.apply(InsertGroup{Group{2, {Spot({300.5, 400.25}, 37.25), Spot({310.0, 402.0}, 1.0 / 3.0)}, 'D'}});
    // Adds to group 1 a spot whose area is exactly 0.0. That area counts as present and must be
    // written.
    r.measurement.apply(InsertSpot{1, 2, Spot({1250.0, 995.0}, 0.0)});
    r.measurement.apply(SetGroupClass{7, 'G'});
    const std::string bytes = measurementFileBytes(r);
    expectSame(readMeasurementFile(bytes, sha), r);
    const Json file = Json::parse(bytes);
    // groups[1] is group 2 because the groups come out ordered by number: 1, 2, 4, 7.
    EXPECT_EQ(file["groups"][1], (Json{{"number", 2}, {"class", "D"}}));
    // Spots form one flat list, and each spot names its group by number. This first spot has no
    // area, so it has no area_msh key.
    EXPECT_EQ(file["spots"][0], (Json{{"group", 1}, {"x", 1234.5}, {"y", 987.0}}));

    const std::string plain = measurementFileBytes(photoRecord());
    // The plain file is searched as raw text, so neither key may appear anywhere in it.
    EXPECT_EQ(plain.find("area_msh"), std::string::npos);
    EXPECT_EQ(plain.find("class"), std::string::npos);
}

TEST(MeasurementFileTest, ADamagedFileIsRefusedSayingWhatIsWrong)
{
    // A valid file, used only for the truncated case.
    const std::string whole = measurementFileBytes(photoRecord());
    const struct {
        const char* name;
        std::string bytes;
        const char* message; // a part of the message
    } rows[] = {
        {"an empty file", "", "soubor je prázdný"},
        {"a file cut short", whole.substr(0, whole.size() / 2), "není to platný JSON (chyba u bajtu"},
        {"bytes that are not UTF-8", withText("picture", "name", "\"\xC3\x28\""), "není to platný JSON"},
        {"a number beyond a double", withText("disk", "cx", "1e999"), "číslo mimo rozsah"},
        {"JSON that is not an object", "[1, 2, 3]", "Nejde o soubor měření tohoto programu"},
        {"another program's JSON", R"({"name": "x", "version": 1})", "Nejde o soubor měření tohoto programu"},
        {"another format", edited([](Json& j) { j["format"] = "tarmelova-sit-sit"; }),
         "Nejde o soubor měření tohoto programu"},
        {"version 0", edited([](Json& j) { j["version"] = 0; }), "„version“ není platná verze"},
        {"a version as text", edited([](Json& j) { j["version"] = "1"; }), "„version“ není celé číslo"},
        {"a version with a fraction", edited([](Json& j) { j["version"] = 1.5; }), "„version“ není celé číslo"},
        {"no version", edited([](Json& j) { j.erase("version"); }), "chybí položka „version“"},
        {"a missing field", edited([](Json& j) { j["disk"].erase("radius"); }), "chybí položka „disk.radius“"},
        {"a missing part", edited([](Json& j) { j.erase("orientation"); }), "chybí položka „orientation“"},
        {"a number as text", edited([](Json& j) { j["disk"]["radius"] = "987.21"; }), "„disk.radius“ není číslo"},
        {"a part that is not an object", edited([](Json& j) { j["time"] = "2015-03-06T09:30:00"; }),
         "„time“ není objekt"},
        {"a truth as a number", edited([](Json& j) { j["orientation"]["mirrored"] = 1; }),
         "„orientation.mirrored“ není true ani false"},
        {"a list that is not a list", edited([](Json& j) { j["spots"] = Json::object(); }), "„spots“ není pole"},
        {"an unknown field", edited([](Json& j) { j["disk"]["colour"] = "red"; }), "neznámá položka „disk.colour“"},
        {"the writing program as a number", edited([](Json& j) { j["program"] = 1; }), "„program“ není text"},
        {"a field twice", R"({"format": "tarmelova-sit-mereni", "format": "tarmelova-sit-mereni"})",
         "položka „format“ je v jednom objektu dvakrát"},
        {"a negative area", edited([](Json& j) { j["spots"][0]["area_msh"] = -1.0; }),
         "„spots[0].area_msh“ je mimo rozsah 0 až 1000000 MSH"},
        {"an area beyond the hemisphere", edited([](Json& j) { j["spots"][0]["area_msh"] = 1.5e6; }),
         "„spots[0].area_msh“ je mimo rozsah"},
        {"an area as text", edited([](Json& j) { j["spots"][0]["area_msh"] = "12"; }),
         "„spots[0].area_msh“ není číslo"},
        {"a class that Zurich has not", edited([](Json& j) { j["groups"][0]["class"] = "I"; }),
         "„groups[0].class“ není curyšská třída"},
        {"a class of two letters", edited([](Json& j) { j["groups"][0]["class"] = "DK"; }),
         "„groups[0].class“ není curyšská třída"},
        {"a class in lower case", edited([](Json& j) { j["groups"][0]["class"] = "d"; }),
         "„groups[0].class“ není curyšská třída"},
        {"radius 0", edited([](Json& j) { j["disk"]["radius"] = 0.0; }), "„disk.radius“ musí být větší než 0"},
        {"a centre beyond any picture", edited([](Json& j) { j["disk"]["cy"] = -2e6; }),
         "střed disku leží mimo rozsah"},
        {"north beyond a turn", edited([](Json& j) { j["orientation"]["north_deg"] = 400.0; }),
         "„orientation.north_deg“ je mimo rozsah"},
        {"a time of another form", edited([](Json& j) { j["time"]["utc"] = "2015-03-06 09:30"; }),
         "„time.utc“ nemá tvar"},
        {"a day that does not exist", edited([](Json& j) { j["time"]["utc"] = "2015-02-29T09:30:00"; }),
         "okamžik „2015-02-29T09:30:00“ v položce „time.utc“ neexistuje"},
        {"a leap second on a day without one", edited([](Json& j) { j["time"]["utc"] = "2015-03-06T23:59:60"; }),
         "neexistuje"},
        {"an unknown time source", edited([](Json& j) { j["time"]["source"] = "gps"; }),
         "„time.source“ má neznámou hodnotu „gps“ (známé hodnoty: given, fits, exif)"},
        {"an unknown disk source", edited([](Json& j) { j["disk"]["source"] = "fit"; }),
         "„disk.source“ má neznámou hodnotu „fit“"},
        {"a disk from two limb points",
         edited([](Json& j) {
             // A limb-point disk needs at least three points. Only two are given, so the count
             // check fails.
             j["disk"]["source"] = "limb";
             j["disk"]["limb_points"] = Json::array({Json{{"x", 1.0}, {"y", 2.0}}, Json{{"x", 3.0}, {"y", 4.0}}});
         }),
         "jich má méně než 3"},
        {"limb points of a fitted disk",
         edited([](Json& j) {
             // Three valid points, but the source is still a fitted one, which may not carry
             // points.
             j["disk"]["limb_points"] = Json::array({Json{{"x", 1.0}, {"y", 2.0}}, Json{{"x", 3.0}, {"y", 4.0}},
                                                     Json{{"x", 5.0}, {"y", 7.0}}});
         }),
         "smí mít body jen u disku určeného body na okraji"},
        {"a limb point beyond any picture",
         edited([](Json& j) {
             j["disk"]["source"] = "limb";
             // The count and the source are valid here; only the third point's y of 1e7 lies
             // outside the coordinate range.
             j["disk"]["limb_points"] = Json::array({Json{{"x", 1.0}, {"y", 2.0}}, Json{{"x", 3.0}, {"y", 4.0}},
                                                     Json{{"x", 5.0}, {"y", 1e7}}});
         }),
         "bod „disk.limb_points[2]“ leží mimo rozsah souřadnic"},
        {"a checksum in capitals",
         edited([](Json& j) {
             // The same digits as sha in upper case: only lowercase hex is accepted.
             j["picture"]["sha256"] = "3F79BB7B435B05321651DAEFD374CDC681DC06FAA65E374E38337B88CA046DEA";
         }),
         "„picture.sha256“ nemá 64 šestnáctkových číslic"},
        {"a checksum cut short", edited([](Json& j) { j["picture"]["sha256"] = "3f79bb7b"; }),
         "„picture.sha256“ nemá 64"},
        {"group number 0", edited([](Json& j) { j["groups"][0]["number"] = 0; }),
         "„groups[0].number“ je mimo rozsah 1 až 9999"},
        {"a negative group number", edited([](Json& j) { j["groups"][1]["number"] = -4; }),
         "„groups[1].number“ je mimo rozsah"},
        {"a group number past 2^63", edited([](Json& j) { j["groups"][0]["number"] = std::uint64_t(1) << 63; }),
         "„groups[0].number“ je mimo rozsah"},
        {"a group twice", edited([](Json& j) { j["groups"][2]["number"] = 4; }), "skupina 4 je v souboru dvakrát"},
        {"a spot in a group that is not there", edited([](Json& j) { j["spots"][2]["group"] = 3; }),
         "skvrna „spots[2]“ patří ke skupině 3, která v souboru není"},
        {"a spot without y", edited([](Json& j) { j["spots"][1].erase("y"); }), "chybí položka „spots[1].y“"},
        {"a spot beyond any picture", edited([](Json& j) { j["spots"][0]["x"] = 1e300; }),
         "bod „spots[0]“ leží mimo rozsah souřadnic"},
        {"a spot that is not an object", edited([](Json& j) { j["spots"][0] = Json::array({1.0, 2.0}); }),
         "„spots[0]“ není objekt"},
        {"a file larger than any measurement", std::string(maxMeasurementFileBytes + 1, ' '), "je větší než 16 MiB"},
        {"an ellipse without its angle", ellipseEdited([](Json& e) { e.erase("angle_deg"); }),
         "chybí položka „disk.ellipse.angle_deg“"},
        {"an ellipse with a field of another kind", ellipseEdited([](Json& e) { e["tilt"] = 30.0; }),
         "neznámá položka „disk.ellipse.tilt“"},
        {"an ellipse wider across than along", ellipseEdited([](Json& e) { e["b"] = 500.0; }),
         "„disk.ellipse“ není platná elipsa"},
        {"an ellipse turned by half a turn", ellipseEdited([](Json& e) { e["angle_deg"] = 180.0; }),
         "„disk.ellipse“ není platná elipsa"},
        {"the Sun's centre outside the ellipse", ellipseEdited([](Json& e) { e["sun_x"] = 1000.0; }),
         "„disk.ellipse“ není platná elipsa"},
    };
    // Every row must be reported as damaged, never as another picture or as a newer version. The
    // message need only contain the row's fragment.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const MeasurementFileError e = refusal(row.bytes);
        EXPECT_EQ(e.fault(), Fault::damaged);
        EXPECT_NE(std::string(e.what()).find(row.message), std::string::npos) << e.what();
    }
}

// A file says which version of the program wrote it; files written before
// it did are read as they were.
TEST(MeasurementFileTest, AFileNamesTheProgramThatWroteItWhichMayBeLeftOut)
{
    const std::string bytes = measurementFileBytes(photoRecord());
    // The writer stamps the program name with programVersion, and the reader hands the same text
    // back in writtenBy.
    EXPECT_EQ(Json::parse(bytes)["program"], "tarmelova-sit " + std::string(programVersion));
    EXPECT_EQ(readMeasurementFile(bytes, sha).writtenBy, "tarmelova-sit " + std::string(programVersion));

    // Without the program field, the file reads with writtenBy empty and every other field intact.
    const std::string older = edited([](Json& j) { j.erase("program"); });
    const MeasurementRecord record = readMeasurementFile(older, sha);
    EXPECT_EQ(record.writtenBy, "");
    expectSame(record, photoRecord());
    // Written again, it names this program.
    EXPECT_EQ(measurementFileBytes(record), bytes);
}

TEST(MeasurementFileTest, AFileOfAnotherPictureIsToldApart)
{
    // A whole file read against otherSha fails as otherPicture. The message quotes the picture
    // name and the first twelve hex digits of its checksum, followed by an ellipsis.
    const MeasurementFileError e = refusal(measurementFileBytes(photoRecord()), otherSha);
    EXPECT_EQ(e.fault(), Fault::otherPicture);
    EXPECT_STREQ(e.what(), "Měření patří k jinému snímku: „Slunce 6. března, projekce.jpg“ (SHA-256 3f79bb7b435b…), "
                           "ne k tomuto.");
    // Damage is reported before the picture, since a damaged checksum
    // says nothing about the picture.
    EXPECT_EQ(refusal(edited([](Json& j) { j["spots"][0].erase("x"); }), otherSha).fault(), Fault::damaged);
}

TEST(MeasurementFileTest, AFileOfANewerVersionIsToldApart)
{
    // A newer program's file is whole, only not readable here: it must be
    // told apart from damage, so that it is left where it is.
    const MeasurementFileError e = refusal(edited([](Json& j) { j["version"] = 2; }));
    // A version above the one this program writes gets its own fault kind, and the message names
    // that version.
    EXPECT_EQ(e.fault(), Fault::newer);
    EXPECT_NE(std::string(e.what()).find("je z novější verze programu (verze 2)"), std::string::npos) << e.what();
}

TEST(MeasurementFileTest, AMessageQuotesALongTextOnlyInPart)
{
    const std::string longKey(1000, 'k');
    // A 1000-letter key after a two-byte UTF-8 letter. The message must still stay under 200
    // bytes, with the quote cut and closed by an ellipsis.
    const MeasurementFileError e = refusal(edited([&](Json& j) { j["disk"]["ř" + longKey] = 1; }));
    EXPECT_LT(std::string(e.what()).size(), 200u);
    EXPECT_NE(std::string(e.what()).find("„disk.řkkk"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("…“"), std::string::npos);
    // Control characters would break the message box's lines.
    EXPECT_NE(std::string(refusal(edited([](Json& j) { j["time"]["source"] = "gps\nfix"; })).what())
                  .find("„gps?fix“"),
              std::string::npos);
}

TEST(MeasurementFileTest, NoFileIsWrittenThatCouldNotBeReadBack)
{
    // NaN stands for a value that the writer must refuse in several fields.
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        std::function<void(MeasurementRecord&)> edit;
    } rows[] = {
        {"a checksum of another form", [](MeasurementRecord& r) { r.pictureSha256 = "abc"; }},
        {"an instant that does not exist", [](MeasurementRecord& r) { r.time.day = 31, r.time.month = 4; }},
        {"a five-digit year", [](MeasurementRecord& r) { r.time.year = 10000; }},
        {"a disk centre that is not a number", [](MeasurementRecord& r) { r.disk.cx = nan; }},
        {"radius 0", [](MeasurementRecord& r) { r.disk.radius = 0.0; }},
        {"limb points of a fitted disk", [](MeasurementRecord& r) { r.limbPoints = {{1, 1}, {2, 2}, {3, 1}}; }},
        {"a disk from too few limb points", [](MeasurementRecord& r) { r.diskSource = DiskSource::LimbPoints; }},
        {"an infinite limb point",
         [](MeasurementRecord& r) {
             r.diskSource = DiskSource::LimbPoints;
             r.limbPoints = {{1, 1}, {2, 2}, {3, std::numeric_limits<double>::infinity()}};
         }},
        {"north that is not a number", [](MeasurementRecord& r) { r.northDeg = nan; }},
        {"an ellipse whose axes are swapped",
         [](MeasurementRecord& r) { r.ellipse = image::LimbEllipse{{500, 500, 300, 400, 10}, {500, 500}}; }},
        {"an ellipse with the Sun's centre outside it",
         [](MeasurementRecord& r) { r.ellipse = image::LimbEllipse{{500, 500, 400, 300, 10}, {500, 850}}; }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        MeasurementRecord r = photoRecord();
        row.edit(r);
        // Every bad record must throw from the writer itself, so no bytes ever exist that
        // readMeasurementFile would refuse.
        EXPECT_THROW(measurementFileBytes(r), std::invalid_argument);
    }
}

TEST(MeasurementFileTest, ANameThatIsNotUtf8IsWrittenWithReplacementCharacters)
{
    MeasurementRecord r = photoRecord();
    // Two high bytes that are not valid UTF-8.
    r.pictureName = "slunce-\xE8\xE1st.jpg"; // a Latin-2 name
    // The name is not refused: each invalid byte becomes U+FFFD, and the read-back name shows both
    // replacements.
    EXPECT_EQ(readMeasurementFile(measurementFileBytes(r), sha).pictureName, "slunce-\uFFFD\uFFFDst.jpg");
}

} // namespace
