// Where each picture's measurement is kept, without a window: saved and
// found again, everything that cannot be used set aside with its bytes and
// never written over, a FIFO or a device in the file's place never opened,
// a newer program's file left alone, and one claim on a picture at a time.

#include "measurement_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <memory>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace measure;
namespace fs = std::filesystem;
using State = StoredMeasurement::State;

namespace {

// Each test makes a fresh temporary folder and a MeasurementStore over a subfolder, with a writer
// callback that counts its calls. The tests then check what find, save, read and write leave on
// disk. A picture's file is named by its checksum plus .json. Anything at that path that cannot be
// loaded is renamed beside it under a suffix naming the problem, with a number added when that
// name is taken. Autosave holds a claim on one picture: the first claim may save, while later
// claims for the same picture are read-only and leave the file alone.
const std::string sha = "3f79bb7b435b05321651daefd374cdc681dc06faa65e374e38337b88ca046dea";
const std::string otherSha = "0000000000000000000000000000000000000000000000000000000000000001";

// One group with one spot, so the measurement is not empty and Autosave will write it.
MeasurementRecord record(const std::string& pictureSha256 = sha)
{
    MeasurementRecord r;
    r.pictureName = "slunce.jpg";
    r.pictureSha256 = pictureSha256;
    r.time = {2015, 3, 6, 9, 30, 0.0};
    r.timeSource = image::TimeSource::Exif;
    r.disk = {400.0, 300.0, 250.0};
    r.diskSource = image::DiskSource::FitPhoto;
    r.measurement.apply(InsertGroup{Group{1, {{410.5, 290.25}}}});
    return r;
}

std::string bytesOf(const fs::path& path)
{
    // Reads the whole file in binary. A missing file gives an empty string, because the stream
    // fails at once.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::string& bytes)
{
    // The temporary stream flushes and closes at the end of this statement.
    std::ofstream(path, std::ios::binary) << bytes;
}

class MeasurementStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp creates the folder and fills in the six X characters in place, so each test gets
        // a root of its own.
        std::string name = (fs::temp_directory_path() / "measurement-store-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        root = name;
        // folder is not created here. save creates it, and the autosave test checks that it stays
        // absent until a real save.
        folder = root / "mereni";
    }
    // remove_all also removes any FIFOs, links and set-aside files a test leaves behind.
    void TearDown() override { fs::remove_all(root); }

    // A store that writes as plainly as it can, counting its writes.
    MeasurementStore store()
    {
        // The store writes through this callback, so writes counts every write it makes.
        return MeasurementStore(folder, [this](const fs::path& path, const std::string& bytes) {
            ++writes;
            writeBytes(path, bytes);
        });
    }
    fs::path stored() const { return folder / (sha + ".json"); }

    fs::path root;
    fs::path folder;
    int writes = 0;
};

TEST_F(MeasurementStoreTest, ASavedMeasurementIsFoundAgain)
{
    const MeasurementStore s = store();
    EXPECT_EQ(s.find(sha).state, State::none);
    s.save(record());
    EXPECT_EQ(s.pathFor(sha), stored());
    const StoredMeasurement found = s.find(sha);
    ASSERT_EQ(found.state, State::loaded);
    EXPECT_EQ(found.record.measurement, record().measurement);
    EXPECT_EQ(found.record.pictureName, "slunce.jpg");
}

TEST_F(MeasurementStoreTest, WhatCannotBeUsedIsSetAsideWithoutBeingOpened)
{
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* asideName;
        const char* said;
    } rows[] = {
        {"damaged bytes", [](const fs::path& p) { writeBytes(p, "{\"format\": \"tarmelova-sit-mereni\", \"vers"); },
         ".poskozeny.json", "poškozený"},
        {"another picture's measurement",
         [](const fs::path& p) { writeBytes(p, measurementFileBytes(record(otherSha))); }, ".jiny-snimek.json",
         "jinému snímku"},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, ".poskozeny.json", "složka"},
        {"a FIFO, which would block a reader until a writer comes",
         [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, ".poskozeny.json", "roura"},
        {"a link to an endless device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         ".poskozeny.json", "zařízení"},
        {"a link that leads nowhere", [](const fs::path& p) { fs::create_symlink("nikde.json", p); },
         ".poskozeny.json", "nikam nevede"},
        {"a file larger than any measurement",
         [](const fs::path& p) { writeBytes(p, std::string(maxMeasurementFileBytes + 10, ' ')); }, ".poskozeny.json",
         "16 MiB"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from an empty folder, so files set aside by earlier rows cannot shift
        // the numbering.
        fs::remove_all(folder);
        fs::create_directories(folder);
        row.make(stored());
        // symlink_status looks at a link itself, so a dangling link or a link to /dev/zero is seen
        // as a link and never followed.
        const fs::file_type type = fs::symlink_status(stored()).type();
        // Only a regular file's bytes are captured here, because reading a FIFO would block.
        const std::string bytes = type == fs::file_type::regular ? bytesOf(stored()) : std::string();
        // Reading a FIFO opened for reading waits for a writer: a writer
        // opened here after the deadline lets a blocked find go on.
        std::future<StoredMeasurement> finding = std::async(std::launch::async, [&] { return store().find(sha); });
        // 20 seconds is only a deadline for a hung find. Opening a nonblocking writer then
        // releases the blocked reader, so get() can return.
        if (finding.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            ADD_FAILURE() << "the store blocked on what lies at the file's place";
            ::close(::open(stored().c_str(), O_WRONLY | O_NONBLOCK));
        }
        const StoredMeasurement found = finding.get();
        EXPECT_EQ(found.state, State::setAside);
        EXPECT_EQ(found.aside, folder / (sha + row.asideName));
        EXPECT_NE(found.problem.find(row.said), std::string::npos) << found.problem;
        EXPECT_TRUE(found.problem.ends_with(".")) << found.problem;
        // The original name must be free afterwards, which is checked without following links.
        EXPECT_FALSE(fs::exists(fs::symlink_status(stored())));
        // What was there is kept whole, as it was.
        EXPECT_EQ(fs::symlink_status(found.aside).type(), type);
        if (type == fs::file_type::regular) {
            EXPECT_EQ(bytesOf(found.aside), bytes);
        }
    }
}

// The names .poskozeny.json and .poskozeny-2.json are taken, so the third damaged file must go to
// -3 and both earlier files must keep their bytes.
TEST_F(MeasurementStoreTest, AFileSetAsideNeverReplacesOneSetAsideBefore)
{
    fs::create_directories(folder);
    writeBytes(folder / (sha + ".poskozeny.json"), "first");
    writeBytes(folder / (sha + ".poskozeny-2.json"), "second");
    writeBytes(stored(), "third");
    const StoredMeasurement found = store().find(sha);
    EXPECT_EQ(found.aside, folder / (sha + ".poskozeny-3.json"));
    EXPECT_EQ(bytesOf(folder / (sha + ".poskozeny.json")), "first");
    EXPECT_EQ(bytesOf(folder / (sha + ".poskozeny-2.json")), "second");
    EXPECT_EQ(bytesOf(found.aside), "third");
}

TEST_F(MeasurementStoreTest, ANewerProgramsFileIsLeftInPlaceAndNotWrittenOver)
{
    fs::create_directories(folder);
    std::string bytes = measurementFileBytes(record());
    // 12 is the length of the text "version": 1, so only that number changes.
    bytes.replace(bytes.find("\"version\": 1"), 12, "\"version\": 2");
    writeBytes(stored(), bytes);
    const MeasurementStore s = store();
    Autosave autosave(s, sha);
    EXPECT_EQ(autosave.found().state, State::newer);
    EXPECT_NE(autosave.found().problem.find("novější verze"), std::string::npos) << autosave.found().problem;
    // A newer file disables saving: save returns false and the bytes stay as they were. The
    // folder's first entry must still be the stored file.
    EXPECT_FALSE(autosave.saving());
    EXPECT_FALSE(autosave.save(record()));
    EXPECT_EQ(bytesOf(stored()), bytes);
    EXPECT_EQ(fs::directory_iterator(folder)->path(), stored()) << "nothing set aside";
}

TEST_F(MeasurementStoreTest, AutosaveLeavesNoFileForAPictureOnlyLookedAt)
{
    const MeasurementStore s = store();
    Autosave autosave(s, sha);
    MeasurementRecord empty = record();
    empty.measurement = {};
    // An empty measurement is not saved while no file exists, so not even the folder is made.
    EXPECT_FALSE(autosave.save(empty));
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(autosave.save(record()));
    // Once there is a file, an emptied measurement is saved over it.
    EXPECT_TRUE(autosave.save(empty));
    EXPECT_TRUE(s.find(sha).record.measurement.groups().empty());
}

TEST_F(MeasurementStoreTest, OnePictureIsMeasuredByOneClaimAtATime)
{
    const MeasurementStore s = store();
    s.save(record());
    // first holds the writable claim for as long as it lives.
    auto first = std::make_unique<Autosave>(s, sha);
    EXPECT_FALSE(first->readOnly());
    {
        Autosave second(s, sha);
        EXPECT_TRUE(second.readOnly());
        EXPECT_EQ(second.found().state, State::loaded);
        MeasurementRecord changed = record();
        changed.measurement.apply(InsertGroup{Group{2, {{300.0, 300.0}}}});
        EXPECT_FALSE(second.save(changed));
        EXPECT_EQ(s.find(sha).record.measurement, record().measurement);
    }
    // A read-only claim sets nothing aside: the file stays for its owner.
    writeBytes(stored(), "damaged");
    {
        Autosave second(s, sha);
        // A read-only claim that meets a damaged file reports inTheWay instead of moving the file.
        EXPECT_EQ(second.found().state, State::inTheWay);
        EXPECT_EQ(bytesOf(stored()), "damaged");
    }
    // With first released, the next claim is writable again and sets the damaged file aside.
    first.reset();
    Autosave third(s, sha);
    EXPECT_FALSE(third.readOnly());
    EXPECT_EQ(third.found().state, State::setAside);
}

TEST_F(MeasurementStoreTest, AFileChosenByTheUserIsReadOnlyWhenItIsARegularFile)
{
    fs::create_directories(folder);
    const fs::path chosen = root / "vybrany.json";
    store().write(chosen, record());
    // read is static and takes any path. A regular file of another picture throws
    // MeasurementFileError, while a FIFO, a folder or a missing path throws StoreError.
    EXPECT_EQ(MeasurementStore::read(chosen, sha).measurement, record().measurement);
    EXPECT_THROW(MeasurementStore::read(chosen, otherSha), MeasurementFileError);
    const fs::path fifo = root / "roura.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_THROW(MeasurementStore::read(fifo, sha), StoreError);
    EXPECT_THROW(MeasurementStore::read(root, sha), StoreError);
    EXPECT_THROW(MeasurementStore::read(root / "chybi.json", sha), StoreError);
}

TEST_F(MeasurementStoreTest, ARecordThatCouldNotBeReadBackIsNeverWritten)
{
    const MeasurementStore s = store();
    s.save(record());
    const std::string before = bytesOf(stored());
    MeasurementRecord changed = record();
    changed.disk.radius = 0.0;
    // A zero radius makes save throw before the writer callback runs. writes therefore stays at 1
    // from the first save, and the file keeps its earlier bytes.
    EXPECT_THROW(s.save(changed), std::invalid_argument);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(bytesOf(stored()), before);
}

} // namespace
