// Measuring sunspots in the window "Snímek Slunce": clicks, drags and the
// table's buttons changing the measurement, each change undone and redone
// and saved at once; the file found again by the picture's content; a file
// that cannot be used set aside and said; opening and saving measurement
// files and the CSV export.

#include "command/command_error.h"
#include "image/picture_canvas.h"
#include "image/sun_picture_window.h"
#include "measure/measurement_storage.h"
#include "measure/measuring_panel.h"
#include "measure/spot_measuring.h"
#include "measure/spot_texts.h"
#include "location_text.h"
#include "measurement_file.h"
#include "sun_pictures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QUndoStack>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include <sys/stat.h>
#include <sys/types.h>

namespace {

using measure::Group;
using image::PicturePoint;

// The disk of the synthetic photo: centre (400, 300) and radius 250 in an 800×600 picture. Clicks
// off the disk are placed at multiples of this radius from its centre.
const image::Disk truth{400.0, 300.0, 250.0};

// A file that cannot be opened reads as an empty array, the same as an empty file.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the parent folders first, so a file can be planted where the program looks for it before
// anything has been saved there. The ASSERT leaves only this helper, not the calling test.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class SpotMeasuringTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The data folder of this test alone, whatever runs beside it.
        qputenv("XDG_DATA_HOME", QFile::encodeName(folder.filePath(QStringLiteral("data"))));
        // Each test gets its own photo of the truth disk, with the EXIF time 10:30 at +01:00. The
        // tests expect that as 9:30 UT.
        picturePath = folder.filePath(QStringLiteral("slunce.jpg"));
        sun_pictures::writeJpeg(picturePath, sun_pictures::photo({800, 600}, truth), "2015:03:06 10:30:00", "+01:00");
    }
    void TearDown() override { qunsetenv("XDG_DATA_HOME"); }

    void open(const QString& path)
    {
        // The SpotMeasuring is created with the window passed to it and is never deleted here. Its
        // pointer is cleared before the old window is destroyed.
        measuring = nullptr;
        window.reset(new SunPictureWindow(openPicture(path), nullptr));
        measuring = new SpotMeasuring(window.get());
        // The size leaves room for the canvas and the side panel. Waiting for exposure means
        // clicks and grabs reach a canvas that has been laid out.
        window->resize(1300, 900);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Every test needs the Sun located in the picture. view() and at() dereference inPicture
        // without checking it.
        ASSERT_TRUE(window->facts().inPicture);
    }
    void close()
    {
        measuring = nullptr;
        window.reset();
    }

    const image::PictureView& view() const { return window->facts().inPicture->view; }
    // The picture point where a heliographic position is seen.
    PicturePoint at(double latDeg, double lonDeg) const { return *image::pictureOf(view(), {latDeg, lonDeg}); }
    // The widget point for a picture point, and the picture point that a
    // click there gives (the widget's pixels are whole).
    QPoint widgetPoint(const PicturePoint& p) const { return window->canvas()->toWidget(p).toPoint(); }
    // Rounding to a whole widget pixel shifts the point slightly. Tests therefore expect the point
    // this returns, not the one asked for.
    PicturePoint clicked(const PicturePoint& p) const { return window->canvas()->toPicture(widgetPoint(p)); }
    PicturePoint click(const PicturePoint& p, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(window->canvas(), button, Qt::NoModifier, widgetPoint(p));
        return clicked(p);
    }
    // The canvas sees a press, movement through the midpoint and the target, and a release there.
    // What comes back is the picture point under the release, where a dragged spot lands.
    PicturePoint drag(const PicturePoint& from, const PicturePoint& to)
    {
        PictureCanvas* canvas = window->canvas();
        QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, widgetPoint(from));
        QTest::mouseMove(canvas, (widgetPoint(from) + widgetPoint(to)) / 2);
        QTest::mouseMove(canvas, widgetPoint(to));
        QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, widgetPoint(to));
        return clicked(to);
    }
    // Looks anywhere in the window by object name. A missing control is reported with its name,
    // and the test goes on.
    template <class W>
    W* control(const char* name) const
    {
        W* w = window->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString text(const char* name) const { return control<QLabel>(name)->text(); }
    // Selects the table's row of a group (spot -1) or of one of its spots.
    void select(int group, int spot)
    {
        auto* table = control<QTreeView>("spotsTable");
        const QAbstractItemModel* model = table->model();
        // Rows carry the group number under Qt::UserRole and the spot index under Qt::UserRole +
        // 1, with -1 on a group's own row. s = -1 stands for the group row itself before its child
        // rows are tried.
        for (int g = 0; g < model->rowCount(); ++g) {
            const QModelIndex groupRow = model->index(g, 0);
            for (int s = -1; s < model->rowCount(groupRow); ++s) {
                const QModelIndex row = s < 0 ? groupRow : model->index(s, 0, groupRow);
                if (row.data(Qt::UserRole).toInt() == group && row.data(Qt::UserRole + 1).toInt() == spot) {
                    table->setCurrentIndex(row);
                    return;
                }
            }
        }
        // Reached only when no row matched. The failure is recorded and the test goes on.
        ADD_FAILURE() << "no row for group " << group << " spot " << spot;
    }
    // The text of a column of the first spot of the table's g-th group.
    QString firstSpotCell(int g, int column) const
    {
        // Row 0 under the g-th top-level row, so g counts rows of the table, not group numbers.
        const QAbstractItemModel* model = control<QTreeView>("spotsTable")->model();
        return model->index(0, column, model->index(g, 0)).data().toString();
    }

    // The measurement in the picture's file in the data folder.
    measure::Measurement stored() const
    {
        // Reads whatever file storagePath names and parses it against the SHA-256 of the photo's
        // content, the key the measurement is stored under.
        const QByteArray bytes = readAll(measuring->storagePath());
        return measure::readMeasurementFile(bytes.toStdString(), sun_pictures::fileSha256(picturePath).toStdString()).measurement;
    }

    QTemporaryDir folder;
    QString picturePath;
    std::unique_ptr<SunPictureWindow> window;
    SpotMeasuring* measuring = nullptr;
};

std::vector<Group> groupsOf(const measure::Measurement& m) { return m.groups(); }

// A record of the photo of the fixture, measured with the photo's own
// disk and time.
measure::MeasurementRecord photoRecord(const QString& sha256)
{
    // The record matches the fixture's photo: the same name, hash, EXIF time in UT and disk. It
    // holds group 1 with one spot at the disk's centre.
    measure::MeasurementRecord r;
    r.pictureName = "slunce.jpg";
    r.pictureSha256 = sha256.toStdString();
    r.time = {2015, 3, 6, 9, 30, 0.0};
    r.timeSource = image::TimeSource::Exif;
    r.disk = truth;
    r.diskSource = image::DiskSource::FitPhoto;
    r.measurement.apply(measure::InsertGroup{{1, {{400.0, 300.0}}}});
    return r;
}

// The inode of a file: the atomic save puts a new one in place, so an
// unchanged inode is a file that was not saved.
ino_t inodeOf(const QString& path)
{
    struct stat info {};
    // A file that cannot be stat'ed gives inode 0.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// Lets the layouts settle: their requests are posted events.
void settle()
{
    // Repeats, so that events posted while the previous batch was handled are handled too.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// A size mismatch returns from the whole helper, so the inner loop never indexes past the shorter
// list. Coordinates are compared with EXPECT_DOUBLE_EQ, which allows a few units in the last
// place.
void expectSame(const std::vector<Group>& actual, const std::vector<Group>& expected, const std::string& where)
{
    ASSERT_EQ(actual.size(), expected.size()) << where;
    for (std::size_t g = 0; g < actual.size(); ++g) {
        EXPECT_EQ(actual[g].number, expected[g].number) << where;
        ASSERT_EQ(actual[g].spots.size(), expected[g].spots.size()) << where << ", group " << expected[g].number;
        for (std::size_t s = 0; s < actual[g].spots.size(); ++s) {
            EXPECT_DOUBLE_EQ(actual[g].spots[s].x, expected[g].spots[s].x) << where;
            EXPECT_DOUBLE_EQ(actual[g].spots[s].y, expected[g].spots[s].y) << where;
        }
    }
}

TEST_F(SpotMeasuringTest, EveryChangeIsUndoneRedoneAndSavedAtOnce)
{
    open(picturePath);
    // Each step changes the measurement as the user would, and says what
    // the groups are after it; every state is checked in the window and in
    // the file, then again backwards by undo and forwards by redo.
    PicturePoint a, b, c, d, e, moved;
    // act performs the user's action and stores the points it placed. groups builds the expected
    // state from those points, so it must run only after act.
    struct Step {
        const char* name;
        std::function<void()> act;
        std::function<std::vector<Group>()> groups;
    };
    const std::vector<Step> steps = {
        {"a click in mode Skupina makes group 1",
         [&] {
             measuring->setMode(SpotMeasuring::Mode::group);
             // In group mode a click on the disk makes a new group with its first spot there.
             a = click(at(20.0, -30.0));
         },
         [&] { return std::vector<Group>{{1, {a}}}; }},
        {"a second group far from the first",
         [&] { c = click(at(-15.0, 40.0)); },
         [&] { return std::vector<Group>{{1, {a}}, {2, {c}}}; }},
        {"a spot in mode Skvrna goes to the nearest group, not the last one",
         [&] {
             measuring->setMode(SpotMeasuring::Mode::spot);
             // (22, -27) is a few degrees from group 1's spot and far from group 2's. Group 1
             // takes it, though group 2 was made last.
             b = click(at(22.0, -27.0));
         },
         [&] { return std::vector<Group>{{1, {a, b}}, {2, {c}}}; }},
        {"a click on a spot's mark places another spot rather than grabbing it",
         [&] { e = click(at(22.3, -26.8)); },
         [&] { return std::vector<Group>{{1, {a, b, e}}, {2, {c}}}; }},
        {"a spot in the group chosen, though another is nearer",
         [&] {
             // Choosing group 2 overrides the nearest-group rule. (18, -25) lies nearer group 1's
             // spots.
             measuring->setSpotGroup(2);
             d = click(at(18.0, -25.0));
         },
         [&] { return std::vector<Group>{{1, {a, b, e}}, {2, {c, d}}}; }},
        {"a spot dragged to another place",
         [&] { moved = drag(b, at(24.0, -24.0)); },
         [&] { return std::vector<Group>{{1, {a, moved, e}}, {2, {c, d}}}; }},
        {"a spot moved to another group from the table",
         [&] {
             // Selects d, group 2's second spot. The combo's item data are group numbers, and the
             // moved spot goes to the end of group 1.
             select(2, 1);
             auto* target = control<QComboBox>("targetGroup");
             target->setCurrentIndex(target->findData(1));
             control<QPushButton>("moveToGroup")->click();
         },
         [&] { return std::vector<Group>{{1, {a, moved, e, d}}, {2, {c}}}; }},
        {"the right button on a spot removes it",
         [&] { click(a, Qt::RightButton); },
         [&] { return std::vector<Group>{{1, {moved, e, d}}, {2, {c}}}; }},
        {"a group removed from the table with its spots",
         [&] {
             // Selects group 1's own row, so the removal takes the group with all three of its
             // spots.
             select(1, -1);
             control<QPushButton>("removeSelected")->click();
         },
         [&] { return std::vector<Group>{{2, {c}}}; }},
    };
    // states[0] is the empty measurement before any step. states[i] is then the state before step
    // i, and states[i + 1] the state after it.
    std::vector<std::vector<Group>> states{{}};
    for (const Step& step : steps) {
        step.act();
        states.push_back(step.groups());
        expectSame(groupsOf(measuring->measurement()), states.back(), step.name);
        // Each change must already be in the file when its step returns, with no explicit save.
        expectSame(groupsOf(stored()), states.back(), std::string(step.name) + " (file)");
    }
    // i-- > 0 runs i from the last step down to 0. Undoing step i must bring back states[i], in
    // the window and in the file.
    for (std::size_t i = steps.size(); i-- > 0;) {
        measuring->undo();
        expectSame(groupsOf(measuring->measurement()), states[i], std::string("undo of: ") + steps[i].name);
        expectSame(groupsOf(stored()), states[i], std::string("undo of: ") + steps[i].name + " (file)");
    }
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // Redoing step i must bring back states[i + 1].
        measuring->redo();
        expectSame(groupsOf(measuring->measurement()), states[i + 1], std::string("redo of: ") + steps[i].name);
        expectSame(groupsOf(stored()), states[i + 1], std::string("redo of: ") + steps[i].name + " (file)");
    }
}

TEST_F(SpotMeasuringTest, TheMarksAreDrawnAndTheChosenGroupStandsOut)
{
    open(picturePath);
    measuring->setMode(SpotMeasuring::Mode::group);
    const PicturePoint a = click(at(15.0, -20.0));
    const PicturePoint c = click(at(-15.0, 25.0));
    measuring->setMode(SpotMeasuring::Mode::none);
    // The pixels of a colour in the ring where a mark is drawn about a point.
    const auto around = [&](const QImage& shown, const PicturePoint& p, const std::function<bool(QColor)>& is) {
        const QPoint centre = widgetPoint(p);
        int n = 0;
        for (int dy = -10; dy <= 10; ++dy)
            for (int dx = -10; dx <= 10; ++dx)
                if (is(shown.pixelColor(centre + QPoint(dx, dy))))
                    ++n;
        return n;
    };
    const auto orange = [](QColor c) { return c.red() > 200 && c.green() > 120 && c.green() < 220 && c.blue() < 80; };
    const auto magenta = [](QColor c) { return c.red() > 200 && c.green() < 120 && c.blue() > 180; };
    struct Row {
        const char* name;
        int selectedGroup;
        bool aLit;
        bool cLit;
    };
    const Row rows[] = {
        {"group 2 selected in the table", 2, false, true},
        {"group 1 selected in the table", 1, true, false},
    };
    // More than 8 matching pixels counts as a mark in that colour. The selected group's mark is
    // expected in magenta and the other in orange, and never both at once.
    for (const Row& row : rows) {
        select(row.selectedGroup, -1);
        // Renders the canvas as it is now shown, with the selection just made.
        const QImage shown = window->canvas()->grab().toImage();
        for (const auto& [point, lit] : {std::pair{a, row.aLit}, std::pair{c, row.cLit}}) {
            EXPECT_EQ(around(shown, point, magenta) > 8, lit) << row.name;
            EXPECT_EQ(around(shown, point, orange) > 8, !lit) << row.name;
        }
    }
}

TEST_F(SpotMeasuringTest, CtrlZAndCtrlShiftZUndoAndRedo)
{
    open(picturePath);
    window->activateWindow();
    // The keys are sent to the window, so it must be active before the shortcuts are tried.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    measuring->setMode(SpotMeasuring::Mode::group);
    const PicturePoint a = click(at(10.0, 10.0));
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(measuring->measurement().groups().empty());
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    expectSame(groupsOf(measuring->measurement()), {{1, {a}}}, "redone");
}

TEST_F(SpotMeasuringTest, AClickThatPlacesNothingSaysWhyUnderThePicture)
{
    open(picturePath);
    struct Row {
        const char* name;
        SpotMeasuring::Mode mode;
        PicturePoint point;
        const char* said;
    };
    // 1.05 radii from the centre is just past the limb. The hint is expected to give that distance
    // with a decimal comma. The second row clicks in spot mode while no group exists yet.
    const Row rows[] = {
        {"off the disk, beside the limb", SpotMeasuring::Mode::group, {truth.cx + 1.05 * truth.radius, truth.cy},
         "mimo disk Slunce (1,05"},
        {"a spot before any group", SpotMeasuring::Mode::spot, {truth.cx, truth.cy}, "Zatím není skupina"},
    };
    for (const Row& row : rows) {
        measuring->setMode(row.mode);
        click(row.point);
        EXPECT_TRUE(measuring->measurement().groups().empty()) << row.name;
        const QString hint = text("hint");
        EXPECT_TRUE(hint.contains(QString::fromUtf8(row.said))) << row.name << ": " << hint.toStdString();
        EXPECT_TRUE(control<QLabel>("hint")->isVisible()) << row.name;
        // Nothing was measured, so nothing was saved.
        EXPECT_FALSE(QFileInfo::exists(measuring->storagePath())) << row.name;
    }
    // A spot dragged off the disk stays where it was.
    measuring->setMode(SpotMeasuring::Mode::group);
    // The drag target is 1.2 radii above the centre, off the disk. The spot must stay at a, and
    // the hint must name the reason.
    const PicturePoint a = click(at(0.0, 0.0));
    drag(a, {truth.cx, truth.cy - 1.2 * truth.radius});
    expectSame(groupsOf(measuring->measurement()), {{1, {a}}}, "dragged off the disk");
    EXPECT_TRUE(text("hint").contains(QStringLiteral("mimo disk")));
}

TEST_F(SpotMeasuringTest, ThePictureOpenedAgainUnderAnotherNameBringsEveryPointBack)
{
    open(picturePath);
    // Orientation and a typed time are changed before anything is measured, so reopening shows
    // that they are kept with the measurement.
    window->setNorth(30.0);
    window->setMirrored(true);
    window->enterGivenTime(QDateTime(QDate(2015, 3, 6), QTime(9, 45), Qt::UTC));
    measuring->setMode(SpotMeasuring::Mode::group);
    const PicturePoint a = click(at(12.0, -20.0));
    const PicturePoint c = click(at(-8.0, 35.0));
    measuring->setMode(SpotMeasuring::Mode::spot);
    const PicturePoint b = click(at(14.0, -18.0));
    close();

    // The stored file is found by the picture's content hash. A copy under another name therefore
    // opens the same measurement.
    const QString copy = folder.filePath(QStringLiteral("jiné jméno.jpg"));
    ASSERT_TRUE(QFile::copy(picturePath, copy));
    open(copy);
    expectSame(groupsOf(measuring->measurement()), {{1, {a, b}}, {2, {c}}}, "reopened");
    EXPECT_EQ(window->choices().sky.northDeg, 30.0);
    EXPECT_TRUE(window->choices().sky.mirrored);
    // The typed time comes back into the time entry, in use.
    ASSERT_TRUE(window->facts().time.utc);
    EXPECT_EQ(window->facts().time.source, image::TimeSource::Given);
    EXPECT_EQ(window->facts().time.utc->minute, 45);
    EXPECT_TRUE(control<QCheckBox>("useGivenTime")->isChecked());
    EXPECT_EQ(text("countG"), QStringLiteral("2"));
    EXPECT_EQ(text("countF"), QStringLiteral("3"));
    // The counts come back too: g = 2 groups, f = 3 spots, and R = 10·g + f = 10·2 + 3 = 23.
    EXPECT_EQ(text("countR"), QStringLiteral("23"));
    // The measurement goes on where it stopped, and nothing before the
    // reopening can be undone.
    EXPECT_FALSE(measuring->undoStack()->canUndo());
}

TEST_F(SpotMeasuringTest, ASecondWindowOnThePictureShowsTheMeasurementAndWritesNothing)
{
    open(picturePath);
    measuring->setMode(SpotMeasuring::Mode::group);
    const PicturePoint a = click(at(10.0, 10.0));
    // A second window on the same picture while the first still has it open. Its SpotMeasuring is
    // expected to show the measurement but not change it.
    auto second = std::make_unique<SunPictureWindow>(openPicture(picturePath), nullptr);
    auto* secondMeasuring = new SpotMeasuring(second.get());
    second->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(second.get()));
    expectSame(groupsOf(secondMeasuring->measurement()), {{1, {a}}}, "shown in the second window");
    // Neither a click nor the table's buttons change it there.
    secondMeasuring->setMode(SpotMeasuring::Mode::group);
    QTest::mouseClick(second->canvas(), Qt::LeftButton, Qt::NoModifier,
                      second->canvas()->toWidget(at(-10.0, -10.0)).toPoint());
    // Calls what the table's removal does, so the refusal covers the buttons as well as clicks.
    secondMeasuring->removeGroup(1);
    expectSame(groupsOf(secondMeasuring->measurement()), {{1, {a}}}, "the second window changed nothing");
    // The first goes on measuring and saving.
    const PicturePoint c = click(at(-20.0, 20.0));
    expectSame(groupsOf(stored()), {{1, {a}}, {2, {c}}}, "the first window saves");
    // Once the first is closed, a window opened on the picture measures.
    second.reset();
    close();
    open(picturePath);
    measuring->setMode(SpotMeasuring::Mode::group);
    const PicturePoint d = click(at(0.0, 30.0));
    // Numbering goes on from the file: 3 follows the stored groups 1 and 2.
    expectSame(groupsOf(stored()), {{1, {a}}, {2, {c}}, {3, {d}}}, "measuring after the first closed");
}

TEST_F(SpotMeasuringTest, AStoredFileThatCannotBeUsedIsSetAsideAndSaid)
{
    const QString sha = sun_pictures::fileSha256(picturePath);
    measure::MeasurementRecord other;
    other.pictureName = "jiný.jpg";
    // A hash that is not the photo's, so the record belongs to another picture.
    other.pictureSha256 = std::string(64, 'a');
    other.time = {2015, 3, 6, 9, 30, 0.0};
    other.disk = truth;
    other.measurement.apply(measure::InsertGroup{{1, {{400.0, 300.0}}}});
    struct Row {
        const char* name;
        QByteArray bytes;
        const char* asideName;
        const char* said;
    };
    // One row is JSON cut off mid-key. The other is a well-formed file of another picture. Each is
    // expected moved aside, whole, to the picture's hash with ".<asideName>.json" in the
    // measurement folder.
    const Row rows[] = {
        {"damaged", QByteArray("{\"format\": \"tarmelova-sit-mereni\", \"vers"), "poskozeny", "nelze použít"},
        {"of another picture", QByteArray::fromStdString(measure::measurementFileBytes(other)), "jiny-snimek",
         "jiný"},
    };
    for (const Row& row : rows) {
        const QString storedPath = measurementPathFor(sha);
        const QString aside = QDir(measurementFolder()).filePath(sha + QStringLiteral(".%1.json").arg(row.asideName));
        // Clears any aside file from an earlier row, so the byte comparisons see only this row's
        // file.
        QFile::remove(aside);
        writeAll(storedPath, row.bytes);
        open(picturePath);
        EXPECT_TRUE(measuring->measurement().groups().empty()) << row.name;
        EXPECT_EQ(readAll(aside), row.bytes) << row.name << ": the file is kept whole beside";
        // The aside path is named both in the storage line and in the hint.
        EXPECT_TRUE(text("storage").contains(shownPath(aside))) << row.name;
        EXPECT_TRUE(text("hint").contains(shownPath(aside))) << row.name;
        // Measuring anew writes a file of its own and leaves the old one.
        measuring->setMode(SpotMeasuring::Mode::group);
        const PicturePoint a = click(at(5.0, 5.0));
        expectSame(groupsOf(stored()), {{1, {a}}}, row.name);
        EXPECT_EQ(readAll(aside), row.bytes) << row.name;
        close();
        // The next row starts with only its own planted file in place.
        QFile::remove(storedPath);
    }
}

TEST_F(SpotMeasuringTest, AFileThatIsInTheWayAndCannotBeMovedIsNeverWrittenOver)
{
    const QString stored = measurementPathFor(sun_pictures::fileSha256(picturePath));
    const QByteArray damaged("not json");
    writeAll(stored, damaged);
    // A folder that cannot be written to: the file cannot be renamed.
    QFile::setPermissions(measurementFolder(), QFile::ReadOwner | QFile::ExeOwner);
    // A process that can still create a file there, as root can, would not be stopped by the
    // permissions, so the test is skipped.
    if (QFile(measurementFolder() + QStringLiteral("/probe")).open(QIODevice::WriteOnly))
        GTEST_SKIP() << "running as a user whom permissions do not stop";
    open(picturePath);
    measuring->setMode(SpotMeasuring::Mode::group);
    click(at(5.0, 5.0));
    // The damaged file stays byte for byte. The save is not made over it, and the storage line
    // says so.
    EXPECT_EQ(readAll(stored), damaged);
    EXPECT_TRUE(text("storage").contains(QStringLiteral("neukládá")));
    // Restores write permission so the temporary folder can be removed.
    QFile::setPermissions(measurementFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(SpotMeasuringTest, SavedAndOpenedMeasurementFiles)
{
    open(picturePath);
    measuring->setMode(SpotMeasuring::Mode::group);
    const PicturePoint a = click(at(10.0, -10.0));
    const PicturePoint c = click(at(-20.0, 30.0));
    const QString saved = folder.filePath(QStringLiteral("uloženo.json"));
    // Writes a measurement file outside the data folder, naming the photo's hash.
    measuring->saveAs(saved);
    // Another picture's measurement is refused and changes nothing.
    const QString otherPicture = folder.filePath(QStringLiteral("jiný.jpg"));
    // A second photo, made with other parameters and dated a day later. Its hash is not the one
    // the saved file names.
    sun_pictures::writeJpeg(otherPicture, sun_pictures::photo({800, 600}, truth, 2.0, 7), "2015:03:07 10:30:00",
                            "+01:00");
    close();
    open(otherPicture);
    measuring->setMode(SpotMeasuring::Mode::group);
    const PicturePoint o = click(at(0.0, 0.0));
    // open throws CommandError naming the file. Reaching the next line means nothing was thrown.
    try {
        measuring->open(saved);
        ADD_FAILURE() << "a file of another picture was opened";
    } catch (const CommandError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("uloženo.json"))) << e.message().toStdString();
    }
    expectSame(groupsOf(measuring->measurement()), {{1, {o}}}, "after the refusal");
    close();

    // Its own picture takes it, in place of what was measured, undoably.
    const QString copy = folder.filePath(QStringLiteral("kopie.jpg"));
    ASSERT_TRUE(QFile::copy(picturePath, copy));
    // The copy shares the photo's hash, so removing the stored file lets the copy start empty. The
    // click then makes group 1 at e.
    QFile::remove(measurementPathFor(sun_pictures::fileSha256(picturePath)));
    open(copy);
    measuring->setMode(SpotMeasuring::Mode::group);
    const PicturePoint e = click(at(3.0, 3.0));
    // Opening replaces e's measurement with the saved one. The stored file follows, and one undo
    // brings e back.
    measuring->open(saved);
    expectSame(groupsOf(measuring->measurement()), {{1, {a}}, {2, {c}}}, "opened");
    expectSame(groupsOf(stored()), {{1, {a}}, {2, {c}}}, "opened (file)");
    measuring->undo();
    expectSame(groupsOf(measuring->measurement()), {{1, {e}}}, "opening undone");
}

TEST_F(SpotMeasuringTest, CountsAndTableFollowTheOrientation)
{
    open(picturePath);
    measuring->setMode(SpotMeasuring::Mode::group);
    const PicturePoint n = click(at(25.0, 0.0));
    click(at(30.0, 20.0));
    measuring->setMode(SpotMeasuring::Mode::spot);
    // Spot mode puts (28, 18) into the nearest group, the second one at (30, 20). That gives two
    // northern groups with three spots.
    click(at(28.0, 18.0));
    EXPECT_EQ(text("countGn"), QStringLiteral("2"));
    EXPECT_EQ(text("countFn"), QStringLiteral("3"));
    EXPECT_EQ(text("countGs"), QStringLiteral("0"));
    // Column 6 of the first spot of the table's first group, the location text of n.
    const auto location = [&] { return firstSpotCell(0, 6); };
    EXPECT_EQ(location().left(1), QStringLiteral("N"));
    // Turned upside down, the same points of the picture lie in the south.
    window->setNorth(180.0);
    EXPECT_EQ(text("countGn"), QStringLiteral("0"));
    EXPECT_EQ(text("countGs"), QStringLiteral("2"));
    EXPECT_EQ(text("countFs"), QStringLiteral("3"));
    EXPECT_EQ(text("countR"), QStringLiteral("23"));
    EXPECT_EQ(location().left(1), QStringLiteral("S"));
    // The cell must equal locationText for n's position as computed from the window's current
    // view, L0 and rotation.
    const measure::SpotPosition p = *measure::spotPosition(
        {view(), window->facts().inPicture->l0Deg, window->facts().inPicture->carringtonRotation}, n);
    EXPECT_EQ(location(), QString::fromStdString(measure::locationText(p.latDeg, p.cmdDeg)));
    // The orientation is part of the file saved.
    EXPECT_EQ(measure::readMeasurementFile(readAll(measuring->storagePath()).toStdString(),
                                           sun_pictures::fileSha256(picturePath).toStdString())
                  .northDeg,
              180.0);
}

TEST_F(SpotMeasuringTest, TheTableIsComputedAgainForEveryChangeOfTimeDiskAndOrientation)
{
    open(picturePath);
    measuring->setMode(SpotMeasuring::Mode::group);
    const PicturePoint a = click(at(20.0, -60.0));
    const PicturePoint b = click(at(-10.0, 30.0));
    const QAbstractItemModel* table = control<QTreeView>("spotsTable")->model();
    // The rows of the two spots as the window shows them, and as the core
    // reads the same points with the window's facts as they are now.
    const auto shown = [&] {
        QStringList cells;
        for (int g = 0; g < table->rowCount(); ++g)
            for (int c = 1; c < table->columnCount(); ++c)
                cells << firstSpotCell(g, c);
        return cells;
    };
    // Six cells per spot, formatted as the window should show them: latitude and CMD signed to 2
    // places, Carrington longitude to 2, radii to 3, position angle to 1, and the location text. A
    // point off the disk gives "mimo disk" and five empty cells.
    const auto expected = [&] {
        const image::SunInPicture& in = *window->facts().inPicture;
        QStringList cells;
        for (const PicturePoint& point : {a, b}) {
            const std::optional<measure::SpotPosition> p =
                measure::spotPosition({in.view, in.l0Deg, in.carringtonRotation}, point);
            if (!p) {
                cells << QStringLiteral("mimo disk") << QString() << QString() << QString() << QString() << QString();
                continue;
            }
            cells << czechSigned(p->latDeg, 2) << czechSigned(p->cmdDeg, 2) << czechAngle360(p->carringtonDeg, 2)
                  << czechFixed(p->radii, 3) << czechAngle360(p->positionAngleDeg, 1)
                  << QString::fromStdString(measure::locationText(p->latDeg, p->cmdDeg));
        }
        return cells;
    };
    // Limb points of a disk smaller than the photo's, which leaves the spot
    // near the east limb off it.
    std::vector<PicturePoint> limb;
    // The three points lie 0.8 radii from the truth centre. The circle through them therefore has
    // the same centre and radius 0.8·250 = 200.
    for (double angle : {0.3, 2.0, 4.0})
        limb.push_back({truth.cx + 0.8 * truth.radius * std::cos(angle), truth.cy + 0.8 * truth.radius * std::sin(angle)});
    struct Row {
        const char* name;
        std::function<void()> change;
    };
    const Row rows[] = {
        {"the north turned", [&] { window->setNorth(37.0); }},
        {"mirrored", [&] { window->setMirrored(true); }},
        {"another time, with another B0 and L0",
         [&] { window->enterGivenTime(QDateTime(QDate(2015, 9, 6), QTime(14, 0), Qt::UTC)); }},
        {"a disk through limb points", [&] { window->setLimbPoints(limb); }},
    };
    // Each change must alter the shown cells and match a fresh computation from the window's
    // facts. before carries each row's result forward, so every change is judged against the one
    // before it.
    QStringList before = shown();
    for (const Row& row : rows) {
        row.change();
        const QStringList now = shown();
        EXPECT_NE(now, before) << row.name;
        EXPECT_EQ(now, expected()) << row.name;
        before = now;
    }
    // After the smaller disk, a is off it and its first cell reads "mimo disk". Only the other
    // group is still counted.
    EXPECT_EQ(shown().at(0), QStringLiteral("mimo disk"));
    EXPECT_EQ(text("countG"), QStringLiteral("1"));
}

TEST_F(SpotMeasuringTest, TheCsvExportWritesPositionsAndCountsBeside)
{
    open(picturePath);
    measuring->setMode(SpotMeasuring::Mode::group);
    click(at(10.0, -10.0));
    click(at(-20.0, 30.0));
    measuring->setMode(SpotMeasuring::Mode::spot);
    click(at(12.0, -12.0));
    const QString positions = folder.filePath(QStringLiteral("den-polohy.csv"));
    measuring->exportCsv(positions);
    // Lines end in CR LF. Splitting on LF leaves a CR at each line's end, which startsWith
    // ignores.
    const QList<QByteArray> positionLines = readAll(positions).split('\n');
    // A header, three spots, and the empty rest after the last CR LF.
    ASSERT_EQ(positionLines.size(), 5);
    EXPECT_TRUE(positionLines[0].startsWith("ut,group,spot,x,y,lat,cmd,carr,rr,pa,loc"));
    EXPECT_TRUE(positionLines[1].startsWith("2015-03-06T09:30:00,1,1,"));
    EXPECT_TRUE(positionLines[2].startsWith("2015-03-06T09:30:00,1,2,"));
    EXPECT_TRUE(positionLines[3].startsWith("2015-03-06T09:30:00,2,1,"));
    // Group 1 lies north with (10, -10) and (12, -12), and group 2 lies south with one spot. That
    // gives g = 2, f = 3, R = 10·2 + 3 = 23, gn = 1, gs = 1, fn = 2 and fs = 1.
    EXPECT_EQ(readAll(folder.filePath(QStringLiteral("den-pocty.csv"))),
              QByteArray("ut,g,f,R,gn,gs,fn,fs\r\n2015-03-06T09:30:00,2,3,23,1,1,2,1\r\n"));
}

TEST(CountsPath, BesideThePositions)
{
    struct Row {
        const char* positions;
        const char* counts;
    };
    // A trailing "-polohy" and any ".csv" extension, in either case, are dropped, and "-pocty.csv"
    // is added. A name with no extension gets it as well.
    const Row rows[] = {
        {"/d/den-polohy.csv", "/d/den-pocty.csv"},
        {"/d/den.csv", "/d/den-pocty.csv"},
        {"/d/den", "/d/den-pocty.csv"},
        {"/d/den-polohy.CSV", "/d/den-pocty.csv"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(SpotMeasuring::countsPathFor(QString::fromUtf8(row.positions)), QString::fromUtf8(row.counts))
            << row.positions;
}

TEST_F(SpotMeasuringTest, OpeningAFileIsOneUndoableStepForAllItBringsBack)
{
    open(picturePath);
    window->setNorth(10.0);
    measuring->setMode(SpotMeasuring::Mode::group);
    const PicturePoint e = click(at(3.0, 3.0));
    // A file measured with another orientation, a disk through limb points
    // and a typed time.
    measure::MeasurementRecord other = photoRecord(sun_pictures::fileSha256(picturePath));
    other.northDeg = 33.0;
    other.mirrored = true;
    other.diskSource = image::DiskSource::LimbPoints;
    for (double angle : {0.3, 2.0, 4.0})
        other.limbPoints.push_back({truth.cx + truth.radius * std::cos(angle), truth.cy + truth.radius * std::sin(angle)});
    other.time = {2015, 3, 6, 8, 15, 30.25};
    other.timeSource = image::TimeSource::Given;
    const QString path = folder.filePath(QStringLiteral("jiné měření.json"));
    writeAll(path, QByteArray::fromStdString(measure::measurementFileBytes(other)));

    struct Shown {
        double north;
        bool mirrored;
        std::size_t limbPoints;
        image::TimeSource timeSource;
        std::vector<Group> groups;
    };
    // A snapshot of the window's north, mirroring, limb point count, time source and groups.
    const auto shown = [&] {
        return Shown{window->choices().sky.northDeg, window->choices().sky.mirrored,
                     window->choices().limbPoints.size(), window->facts().time.source, measuring->measurement().groups()};
    };
    const auto expectShown = [&](const Shown& expected, const std::string& where) {
        const Shown now = shown();
        EXPECT_EQ(now.north, expected.north) << where;
        EXPECT_EQ(now.mirrored, expected.mirrored) << where;
        EXPECT_EQ(now.limbPoints, expected.limbPoints) << where;
        EXPECT_EQ(now.timeSource, expected.timeSource) << where;
        expectSame(now.groups, expected.groups, where);
        // The file saved holds the measurement with what it was read with.
        const measure::MeasurementRecord saved = measure::readMeasurementFile(
            readAll(measuring->storagePath()).toStdString(), sun_pictures::fileSha256(picturePath).toStdString());
        EXPECT_EQ(saved.northDeg, expected.north) << where << " (file)";
        EXPECT_EQ(saved.limbPoints.size(), expected.limbPoints) << where << " (file)";
        expectSame(saved.measurement.groups(), expected.groups, where + " (file)");
    };
    // Before opening: north 10 as set, not mirrored, no limb points, the EXIF time, and group 1 at
    // e.
    const Shown before{10.0, false, 0, image::TimeSource::Exif, {{1, {e}}}};
    const Shown opened{33.0, true, 3, image::TimeSource::Given, other.measurement.groups()};
    expectShown(before, "before");
    measuring->open(path);
    expectShown(opened, "opened");
    EXPECT_EQ(window->facts().time.utc->second, 30.25);
    // A single undo must restore all of it, orientation, disk, time source and groups together.
    // Opening is therefore one step on the undo stack.
    measuring->undo();
    expectShown(before, "opening undone");
    measuring->redo();
    expectShown(opened, "opening redone");
}

TEST_F(SpotMeasuringTest, AStoredTimeComesBackAsWrittenAndIsNotSavedAgain)
{
    const struct {
        const char* name;
        ephemeris::UtcInstant time;
        const char* shown;
    } rows[] = {
        {"a typed time with a fraction of a second", {2015, 3, 6, 8, 15, 30.25}, "6. 3. 2015 8:15:30,25 UT"},
        // Not the midnight that starts the same day.
        {"a leap second at the end of its day", {2016, 12, 31, 23, 59, 60.5}, "31. 12. 2016 23:59:60,5 UT"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        measure::MeasurementRecord stored = photoRecord(sun_pictures::fileSha256(picturePath));
        stored.time = row.time;
        stored.timeSource = image::TimeSource::Given;
        const QString path = measurementPathFor(sun_pictures::fileSha256(picturePath));
        writeAll(path, QByteArray::fromStdString(measure::measurementFileBytes(stored)));
        // The inode of the planted file. Any save replaces the file and changes it.
        const ino_t written = inodeOf(path);
        open(picturePath);
        ASSERT_TRUE(window->facts().time.utc);
        const ephemeris::UtcInstant t = *window->facts().time.utc;
        // The date and minute are compared as one tuple, and the second on its own, so a fraction
        // and the 60 of a leap second must survive exactly.
        EXPECT_EQ(std::tie(t.year, t.month, t.day, t.hour, t.minute),
                  std::tie(row.time.year, row.time.month, row.time.day, row.time.hour, row.time.minute));
        EXPECT_EQ(t.second, row.time.second);
        EXPECT_EQ(text("timeValue"), QString::fromUtf8(row.shown));
        // Bringing it back is no change of the user's.
        EXPECT_EQ(inodeOf(path), written);
        measuring->setMode(SpotMeasuring::Mode::group);
        click(at(5.0, 5.0));
        // The first click is a change of the user's. It saves, putting a new file in place that
        // keeps the stored day and second.
        EXPECT_NE(inodeOf(path), written);
        const measure::MeasurementRecord saved =
            measure::readMeasurementFile(readAll(path).toStdString(),
                                         sun_pictures::fileSha256(picturePath).toStdString());
        EXPECT_EQ(saved.time.day, row.time.day);
        EXPECT_EQ(saved.time.second, row.time.second);
        close();
    }
}

TEST_F(SpotMeasuringTest, EscEndsEveryMode)
{
    open(picturePath);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Four ways into something a click would act on: two measuring modes by shortcut and two
    // helpers of the window by their buttons.
    const struct {
        const char* name;
        std::function<void()> start;
    } rows[] = {
        {"Skupina, by Ctrl+G", [&] { QTest::keyClick(window.get(), Qt::Key_G, Qt::ControlModifier); }},
        {"Skvrna, by Ctrl+K", [&] { QTest::keyClick(window.get(), Qt::Key_K, Qt::ControlModifier); }},
        {"Body na okraji", [&] { control<QPushButton>("limbPoints")->click(); }},
        {"Ze driftu…", [&] { control<QPushButton>("drift")->click(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.start();
        // The shortcuts set a mode of the measurer, and the buttons start a helper of the window.
        // One of them must be active before Esc is sent.
        ASSERT_TRUE(measuring->mode() != SpotMeasuring::Mode::none || window->helperActive());
        QTest::keyClick(window.get(), Qt::Key_Escape);
        EXPECT_EQ(measuring->mode(), SpotMeasuring::Mode::none);
        EXPECT_FALSE(window->helperActive());
        for (const char* button : {"groupMode", "spotMode", "limbPoints"})
            EXPECT_FALSE(control<QPushButton>(button)->isChecked()) << button;
        // A click places nothing, and moves no north.
        const double north = window->choices().sky.northDeg;
        click(at(10.0, 10.0));
        click(at(12.0, 10.0));
        EXPECT_TRUE(measuring->measurement().groups().empty());
        EXPECT_TRUE(window->choices().limbPoints.empty());
        EXPECT_EQ(window->choices().sky.northDeg, north);
    }
}

TEST_F(SpotMeasuringTest, AGroupLeftWithoutSpotsGoesInTheSameStep)
{
    const struct {
        const char* name;
        std::function<void(const PicturePoint& lone)> empty;
    } rows[] = {
        {"its only spot removed by the right button", [&](const PicturePoint& lone) { click(lone, Qt::RightButton); }},
        {"its only spot moved to another group",
         [&](const PicturePoint&) {
             select(2, 0);
             auto* target = control<QComboBox>("targetGroup");
             target->setCurrentIndex(target->findData(1));
             control<QPushButton>("moveToGroup")->click();
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts with no stored file, so the groups are numbered from 1 again.
        QFile::remove(measurementPathFor(sun_pictures::fileSha256(picturePath)));
        open(picturePath);
        measuring->setMode(SpotMeasuring::Mode::group);
        const PicturePoint a = click(at(10.0, 10.0));
        const PicturePoint lone = click(at(-20.0, 30.0));
        measuring->setMode(SpotMeasuring::Mode::none);
        row.empty(lone);
        // Only group 1 is left. Its count, and the file, show the empty group gone at once.
        ASSERT_EQ(measuring->measurement().groups().size(), 1u);
        EXPECT_EQ(measuring->measurement().groups()[0].number, 1);
        EXPECT_EQ(text("countG"), QStringLiteral("1"));
        EXPECT_EQ(stored().groups().size(), 1u);
        // One undo brings back group 2 with its spot, so the spot's leaving and the group's
        // removal were one step.
        measuring->undo();
        expectSame(groupsOf(measuring->measurement()), {{1, {a}}, {2, {lone}}}, "undone");
        EXPECT_EQ(text("countG"), QStringLiteral("2"));
        close();
    }
}

TEST_F(SpotMeasuringTest, AHintBelongsToWhatCausedIt)
{
    open(picturePath);
    auto* panel = window->findChild<MeasuringPanel*>();
    ASSERT_TRUE(panel);
    measuring->setMode(SpotMeasuring::Mode::group);
    click(at(10.0, 10.0));
    // 1.1 radii from the centre is off the disk, so the hint gives the reason.
    click({truth.cx + 1.1 * truth.radius, truth.cy});
    ASSERT_TRUE(text("hint").contains(QStringLiteral("mimo disk")));
    // Emitted as the panel would after a file was chosen. The export's message takes the hint's
    // place, because the earlier reason no longer applies.
    emit panel->exportChosen(folder.filePath(QStringLiteral("den-polohy.csv")));
    EXPECT_FALSE(text("hint").contains(QStringLiteral("mimo disk"))) << text("hint").toStdString();
    EXPECT_TRUE(text("hint").startsWith(QStringLiteral("Exportováno"))) << text("hint").toStdString();

    measuring->setMode(SpotMeasuring::Mode::none);
    window->setLimbPointsActive(true);
    const auto limb = [&](double angle) {
        click({truth.cx + truth.radius * std::cos(angle), truth.cy + truth.radius * std::sin(angle)});
    };
    limb(0.3);
    limb(1.3);
    // After two limb points the hint counts them against the three needed.
    EXPECT_EQ(text("hint"), QStringLiteral("Body na okraji: 2 ze tří potřebných."));
    for (double angle : {2.3, 3.3, 4.3})
        limb(angle);
    // More points than needed are all kept, and the count in the hint is gone.
    EXPECT_EQ(window->choices().limbPoints.size(), 5u);
    EXPECT_FALSE(text("hint").startsWith(QStringLiteral("Body na okraji:"))) << text("hint").toStdString();
}

TEST_F(SpotMeasuringTest, TheStorageLineKeepsWhatTheUserMustKnow)
{
    open(picturePath);
    auto* panel = window->findChild<MeasuringPanel*>();
    measuring->setMode(SpotMeasuring::Mode::group);
    click(at(10.0, 10.0));
    // A full disk, or anything else that makes the save fail: here a folder
    // in the file's place, which no rename replaces.
    QFile::remove(measuring->storagePath());
    ASSERT_TRUE(QDir().mkpath(measuring->storagePath()));
    click(at(-10.0, 20.0));
    ASSERT_TRUE(text("storage").contains(QStringLiteral("nepodařilo uložit"))) << text("storage").toStdString();
    // An export's message must not push the failed save out of the storage line.
    emit panel->exportChosen(folder.filePath(QStringLiteral("den-polohy.csv")));
    EXPECT_TRUE(text("storage").contains(QStringLiteral("nepodařilo uložit"))) << text("storage").toStdString();
    QDir().rmdir(measuring->storagePath());
    // With the folder gone, this click saves normally again.
    click(at(-15.0, 20.0));

    // The second window on the picture keeps saying that it only shows.
    auto second = std::make_unique<SunPictureWindow>(openPicture(picturePath), nullptr);
    new SpotMeasuring(second.get());
    second->resize(1300, 900);
    second->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(second.get()));
    emit second->findChild<MeasuringPanel*>()->exportChosen(folder.filePath(QStringLiteral("druhé-polohy.csv")));
    auto* storage = second->findChild<QLabel*>(QStringLiteral("storage"));
    // The second window's storage line still says that it only shows, even after an export there.
    EXPECT_TRUE(storage->text().contains(QStringLiteral("jiném okně"))) << storage->text().toStdString();

    // However long a line is, with a path that no blank breaks, it stays
    // within the side panel whole.
    settle();
    for (SunPictureWindow* shown : {window.get(), second.get()}) {
        auto* line = shown->findChild<QLabel*>(QStringLiteral("storage"));
        auto* panelArea = shown->findChild<QScrollArea*>(QStringLiteral("sidePanel"));
        // The line's rectangle in viewport coordinates. Its right edge must fit the viewport's
        // width, and its height must fit the wrapped text.
        const QRect inPanel(line->mapTo(panelArea->viewport(), QPoint()), line->size());
        EXPECT_LE(inPanel.right(), panelArea->viewport()->width()) << line->text().toStdString();
        EXPECT_GE(line->height(), line->heightForWidth(line->width())) << line->text().toStdString();
    }
}

TEST_F(SpotMeasuringTest, AStoredFileOfAnotherKindIsLeftOrSetAsideAndSaidOnce)
{
    const QString sha = sun_pictures::fileSha256(picturePath);
    const QString storedPath = measurementPathFor(sha);
    std::string newer = measure::measurementFileBytes(photoRecord(sha));
    // The replaced text is "version": 1 with its quotes, 12 characters, so the file claims version
    // 2.
    newer.replace(newer.find("\"version\": 1"), 12, "\"version\": 2");
    std::string beyond = measure::measurementFileBytes(photoRecord(sha));
    // Writes a spot's x as 4e9, beyond any picture.
    beyond.replace(beyond.find("\"x\": 400"), 10, "\"x\": 4e9");
    // Only the newer program's file is left in place. The pipe and the out-of-range spot are
    // replaced by a fresh measurement once a spot is placed.
    const struct {
        const char* name;
        std::function<void()> make;
        bool leftInPlace;
        const char* said;
    } rows[] = {
        {"a newer program's file", [&] { writeAll(storedPath, QByteArray::fromStdString(newer)); }, true,
         "novější verze"},
        {"a FIFO, opened by nothing", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(storedPath).constData(), 0600), 0); },
         false, "roura"},
        {"a spot beyond any picture", [&] { writeAll(storedPath, QByteArray::fromStdString(beyond)); }, false,
         "od počátku)."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh, empty measurement folder for each row, so no earlier file or pipe remains.
        QDir(measurementFolder()).removeRecursively();
        QDir().mkpath(measurementFolder());
        row.make();
        const ino_t before = inodeOf(storedPath);
        open(picturePath);
        const QString said = text("storage");
        EXPECT_TRUE(said.contains(QString::fromUtf8(row.said))) << said.toStdString();
        // The message must not end with a closing bracket and a full stop twice.
        EXPECT_FALSE(said.contains(QStringLiteral(").)."))) << said.toStdString();
        // The same message appears in the hint as well.
        EXPECT_EQ(text("hint"), said);
        measuring->setMode(SpotMeasuring::Mode::group);
        const PicturePoint a = click(at(5.0, 5.0));
        // The newer file keeps its inode and bytes though a group was measured, so nothing was
        // saved over it.
        if (row.leftInPlace) {
            EXPECT_EQ(inodeOf(storedPath), before);
            EXPECT_EQ(readAll(storedPath).toStdString(), newer);
        } else {
            expectSame(groupsOf(stored()), {{1, {a}}}, "measured anew");
        }
        close();
    }
}

TEST_F(SpotMeasuringTest, ThePictureStaysWhereItIsWhateverTheLinesAndThePanelSay)
{
    open(picturePath);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    settle();
    PictureCanvas* canvas = window->canvas();
    QWidget* panel = window->findChild<QScrollArea*>(QStringLiteral("sidePanel"))->widget();
    // The picture's transformation, and where everything in the side panel
    // lies within it.
    const auto transformation = [&] {
        // The canvas size and the widget positions of the picture's corners. Any zoom, pan or
        // resize changes this tuple.
        return std::tuple(canvas->size(), canvas->toWidget({0.0, 0.0}), canvas->toWidget({799.0, 599.0}));
    };
    // The object name and position, relative to the panel, of every visible child widget.
    const auto places = [&] {
        std::vector<std::pair<QString, QPoint>> all;
        for (QWidget* w : panel->findChildren<QWidget*>())
            if (w->isVisible())
                all.emplace_back(w->objectName(), w->mapTo(panel, QPoint()));
        return all;
    };
    // Selecting all first makes the typed text replace the field's contents.
    const auto typeTime = [&](const char* typed) {
        auto* field = window->findChild<QLineEdit*>(QStringLiteral("timeText"));
        field->selectAll();
        QTest::keyClicks(field, QString::fromUtf8(typed));
    };
    // Events that change hints, mode buttons, the time entry and the limb points. Each could make
    // the side panel reflow.
    const struct {
        const char* name;
        std::function<void()> event;
    } rows[] = {
        {"Ctrl+G", [&] { QTest::keyClick(window.get(), Qt::Key_G, Qt::ControlModifier); }},
        {"a click off the disk says why", [&] { click({truth.cx + 1.1 * truth.radius, truth.cy}); }},
        {"Ctrl+K", [&] { QTest::keyClick(window.get(), Qt::Key_K, Qt::ControlModifier); }},
        {"a spot placed", [&] { click(at(10.0, 10.0)); }},
        {"the mouse over the disk", [&] { QTest::mouseMove(canvas, widgetPoint(at(12.0, 14.0))); }},
        {"Esc", [&] { QTest::keyClick(window.get(), Qt::Key_Escape); }},
        {"a hint longer than its line",
         [&] { window->showHint(QString(40, u'x') + QStringLiteral(" dlouhá zpráva") + QString(400, u'y')); }},
        {"Značka severu… started", [&] { control<QPushButton>("northMark")->click(); }},
        {"Značka severu… ended", [&] { click({truth.cx, truth.cy - 1.1 * truth.radius}); }},
        {"the given time used, without the EXIF warning",
         [&] { control<QCheckBox>("useGivenTime")->setChecked(true); }},
        {"a time typed", [&] { typeTime("6. 3. 2015 11:45"); }},
        {"a time typed half", [&] { typeTime("6. 3. 20"); }},
        {"the picture's time again, with its warning", [&] { control<QCheckBox>("useGivenTime")->setChecked(false); }},
        {"limb points clicked",
         [&] {
             window->setLimbPointsActive(true);
             for (double angle : {0.3, 2.0, 4.0})
                 click({truth.cx + truth.radius * std::cos(angle), truth.cy + truth.radius * std::sin(angle)});
         }},
        {"limb points cleared", [&] { window->clearLimbPoints(); }},
    };
    const auto shownBefore = transformation();
    const auto placesBefore = places();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.event();
        settle();
        // After each event the picture must be drawn exactly as before, and every widget in the
        // side panel must keep its place.
        EXPECT_TRUE(transformation() == shownBefore);
        EXPECT_EQ(places(), placesBefore);
    }
}

} // namespace
