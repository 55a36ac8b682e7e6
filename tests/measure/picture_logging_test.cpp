// The window "Snímek Slunce" and the observer's log: a measured picture
// written through "Zapsat do deníku" and read back from the log, written
// again as an update, refused with the field named; the log's groups of
// the day before drawn where they have turned to at the next day's
// picture, following the view; and the numbers proposed in the table.

#include "image/picture_canvas.h"
#include "image/sun_picture_window.h"
#include "logbook/picture_log_dialog.h"
#include "logbook_store.h"
#include "measure/earlier_groups_layer.h"
#include "measure/picture_logging.h"
#include "measure/spot_measuring.h"
#include "measure/spots_table_model.h"
#include "sun_pictures.h"
#include "window_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

using image::PicturePoint;

const image::Disk truth{400.0, 300.0, 250.0};

// The first day's groups (latitude, CMD): two on the disk, and one near
// the west limb that has turned behind it a day later.
struct Place {
    double latDeg;
    double cmdDeg;
};
const Place groupA{12.0, -30.0};
const Place groupB{-15.0, 20.0};
const Place groupC{5.0, 84.0};

class PictureLoggingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The data and settings folders of this test alone.
        qputenv("XDG_DATA_HOME", QFile::encodeName(folder.filePath(QStringLiteral("data"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.filePath(QStringLiteral("config"))));
        // Two photos a day apart, both at 9:30 UT.
        day1 = folder.filePath(QStringLiteral("den1.jpg"));
        day2 = folder.filePath(QStringLiteral("den2.jpg"));
        sun_pictures::writeJpeg(day1, sun_pictures::photo({800, 600}, truth), "2015:03:06 10:30:00", "+01:00");
        sun_pictures::writeJpeg(day2, sun_pictures::photo({800, 600}, truth), "2015:03:07 10:30:00", "+01:00");
    }
    void TearDown() override
    {
        window.reset();
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
    }

    void open(const QString& path)
    {
        window.reset(new SunPictureWindow(openPicture(path), nullptr));
        measuring = new SpotMeasuring(window.get());
        logging = measuring->findChild<PictureLogging*>();
        ASSERT_NE(logging, nullptr);
        window->resize(1300, 900);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(window->facts().inPicture);
    }

    const image::PictureView& view() const { return window->facts().inPicture->view; }
    PicturePoint at(const Place& p) const { return *image::pictureOf(view(), {p.latDeg, p.cmdDeg}); }

    // A new group with its first spot at a picture point, and further spots.
    void measureGroup(const PicturePoint& first, const std::vector<PicturePoint>& more = {})
    {
        measuring->setMode(SpotMeasuring::Mode::group);
        measuring->placeAt(first);
        const int number = measuring->measurement().groups().back().number;
        measuring->setMode(SpotMeasuring::Mode::spot);
        measuring->setSpotGroup(number);
        for (const PicturePoint& p : more)
            measuring->placeAt(p);
        measuring->setMode(SpotMeasuring::Mode::none);
    }

    // Opens the dialog "Zapsat do deníku".
    PictureLogDialog* openDialog()
    {
        logging->writeToLog();
        PictureLogDialog* dialog = logging->dialog();
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    template <class W>
    static W* field(QWidget* in, const char* name)
    {
        W* w = in->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Writes the open picture to the log as observer HUZR.
    void writeAs(const QString& observer)
    {
        PictureLogDialog* dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        field<QLineEdit>(dialog, "logObserver")->setText(observer);
        field<QLineEdit>(dialog, "logInstrument")->setText(QStringLiteral("refraktor 80/900, projekce"));
        dialog->write();
        ASSERT_EQ(dialog->problem(), QString());
        ASSERT_EQ(dialog->result(), QDialog::Accepted);
    }

    QString logPath() const { return folder.filePath(QStringLiteral("data/tarmelova-sit/denik.sqlite")); }
    std::vector<logbook::Observation> logged() const
    {
        logbook::Logbook log(QFile::encodeName(logPath()).toStdString());
        return log.observations(std::numeric_limits<std::int64_t>::min() / 2,
                                std::numeric_limits<std::int64_t>::max() / 2, {}, true);
    }

    // The first day: groups A (two spots), B and C measured and written.
    void writeFirstDay()
    {
        open(day1);
        measureGroup(at(groupA), {at({groupA.latDeg + 1.0, groupA.cmdDeg + 1.5})});
        measureGroup(at(groupB));
        measureGroup(at(groupC));
        writeAs(QStringLiteral("HUZR"));
    }

    QTemporaryDir folder;
    QString day1;
    QString day2;
    std::unique_ptr<SunPictureWindow> window;
    SpotMeasuring* measuring = nullptr;
    PictureLogging* logging = nullptr;
};

TEST_F(PictureLoggingTest, MeasuredPictureIsWrittenToTheLogAndWrittenAgainUpdated)
{
    writeFirstDay();
    std::vector<logbook::Observation> observations = logged();
    ASSERT_EQ(observations.size(), 1u);
    const logbook::Observation o = observations.front();
    EXPECT_EQ(o.observer, "HUZR");
    EXPECT_EQ(o.instrument, "refraktor 80/900, projekce");
    EXPECT_EQ(o.source, logbook::Source::picture);
    EXPECT_EQ(o.pictureSha256, sun_pictures::fileSha256(day1).toStdString());
    EXPECT_EQ(o.utc.hour, 9);
    EXPECT_EQ(o.utc.minute, 30);
    // A and C in the north, B in the south; A has two spots.
    EXPECT_EQ(o.counts, (logbook::HemisphereCounts{2, 1, 3, 1}));
    ASSERT_EQ(o.groups.size(), 3u);
    const Place places[] = {groupA, groupB, groupC};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(o.groups[i].number, static_cast<int>(i) + 1);
        EXPECT_EQ(o.groups[i].returnsFrom, 0);
    }
    // B and C have one spot each, where they were measured.
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_NEAR(o.groups[i].latDeg, places[i].latDeg, 0.01);
        EXPECT_NEAR(o.groups[i].cmdDeg, places[i].cmdDeg, 0.01);
    }

    // The observer and instrument are offered again.
    PictureLogDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(field<QLineEdit>(dialog, "logObserver")->text(), QStringLiteral("HUZR"));
    dialog->reject();
    QCoreApplication::processEvents();

    // A spot more in B, written again: the same observation, updated, its
    // groups keeping their numbers and identities.
    measuring->setMode(SpotMeasuring::Mode::spot);
    measuring->setSpotGroup(2);
    measuring->placeAt(at({groupB.latDeg - 1.0, groupB.cmdDeg}));
    writeAs(QStringLiteral("HUZR"));
    observations = logged();
    ASSERT_EQ(observations.size(), 1u);
    EXPECT_EQ(observations.front().id, o.id);
    EXPECT_EQ(observations.front().counts, (logbook::HemisphereCounts{2, 1, 3, 2}));
    ASSERT_EQ(observations.front().groups.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(observations.front().groups[i].number, o.groups[i].number);
        EXPECT_EQ(observations.front().groups[i].groupId, o.groups[i].groupId);
    }
    EXPECT_EQ(observations.front().groups[1].spots, 2);
}

TEST_F(PictureLoggingTest, WhatTheLogRefusesIsSaidAndNothingWritten)
{
    open(day1);
    measureGroup(at(groupA));
    PictureLogDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    struct Row {
        const char* name;
        const char* observer;
        const char* klid;
        const char* said;
    };
    const Row rows[] = {
        {"observer with a blank", "HU ZR", "", "Pozorovatel"},
        {"calm not typed as a number", "HUZR", "x", "Klid"},
    };
    for (const Row& row : rows) {
        field<QLineEdit>(dialog, "logObserver")->setText(QString::fromUtf8(row.observer));
        auto* calm = field<QComboBox>(dialog, "logCalm");
        calm->setEditable(true);
        calm->setEditText(QString::fromUtf8(row.klid));
        dialog->write();
        EXPECT_TRUE(dialog->problem().contains(QString::fromUtf8(row.said))) << row.name << ": " << dialog->problem().toStdString();
        EXPECT_TRUE(dialog->isVisible()) << row.name;
        EXPECT_TRUE(logged().empty()) << row.name;
    }
}

TEST_F(PictureLoggingTest, DamagedLogIsSaidAndLeftAsItWas)
{
    QDir().mkpath(QFileInfo(logPath()).path());
    const QByteArray garbage(4096, 'x');
    {
        QFile file(logPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    open(day1);
    measureGroup(at(groupA));
    EXPECT_TRUE(logging->earlierGroups().marks().empty());
    const std::optional<ShownBox> box = closeBoxDuring([this] { logging->writeToLog(); });
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->text.contains(QStringLiteral("poškozený"))) << box->text.toStdString();
    EXPECT_EQ(logging->dialog(), nullptr);
    QFile file(logPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), garbage);
}

// The marks the window should draw: the log's groups of the first day
// predicted at the picture's instant and projected through the view.
std::vector<EarlierGroupMark> expectedMarks(const logbook::Observation& first, const ephemeris::UtcInstant& at,
                                            const image::PictureView& view)
{
    std::vector<tracking::KnownGroup> known;
    for (const logbook::GroupDay& g : first.groups)
        known.push_back({g.number, {first.utc, g.latDeg, g.cmdDeg}});
    std::vector<EarlierGroupMark> marks;
    for (const tracking::PredictedGroup& p : tracking::predictGroups(known, at, 5.0))
        if (p.at.visible)
            marks.push_back({*image::pictureOf(view, {p.at.latDeg, p.at.cmdDeg}), p.number, {}});
    return marks;
}

void expectMarks(const std::vector<EarlierGroupMark>& actual, const std::vector<EarlierGroupMark>& expected,
                 const char* where)
{
    ASSERT_EQ(actual.size(), expected.size()) << where;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].number, expected[i].number) << where;
        EXPECT_NEAR(actual[i].at.x, expected[i].at.x, 1e-6) << where;
        EXPECT_NEAR(actual[i].at.y, expected[i].at.y, 1e-6) << where;
        EXPECT_EQ(actual[i].seen, QStringLiteral("6. 3.")) << where;
    }
}

TEST_F(PictureLoggingTest, NextDayShowsTheFirstDaysGroupsWhereTheyHaveTurned)
{
    writeFirstDay();
    const logbook::Observation first = logged().front();
    open(day2);
    const ephemeris::UtcInstant instant = *window->facts().time.utc;
    EXPECT_EQ(instant.day, 7);

    // A and B, turned a day west; C behind the west limb, not drawn.
    const std::vector<EarlierGroupMark>& marks = logging->earlierGroups().marks();
    expectMarks(marks, expectedMarks(first, instant, view()), "as opened");
    ASSERT_EQ(marks.size(), 2u);
    // About 13.3 degrees a day (the spots' sidereal rate less the Earth's
    // motion) west of where they were seen.
    for (std::size_t i = 0; i < 2; ++i) {
        const std::optional<image::Heliographic> seen = image::heliographicAt(view(), marks[i].at);
        ASSERT_TRUE(seen);
        EXPECT_NEAR(seen->latDeg, first.groups[i].latDeg, 0.05);
        EXPECT_NEAR(seen->lonDeg - first.groups[i].cmdDeg, 13.3, 0.3);
    }

    // The marks follow the view: turned and mirrored, they are where the
    // groups are in the picture as now seen.
    window->setNorth(40.0);
    window->setMirrored(true);
    expectMarks(logging->earlierGroups().marks(), expectedMarks(first, instant, view()), "turned and mirrored");
    window->setMirrored(false);
    window->setNorth(0.0);

    // Hidden and shown again by the check box; fewer days back than a day
    // finds none.
    auto* shown = field<QCheckBox>(window.get(), "earlierGroups");
    shown->click();
    EXPECT_FALSE(logging->earlierGroups().shown());
    shown->click();
    EXPECT_TRUE(logging->earlierGroups().shown());
    logging->setEarlierDays(1);
    EXPECT_EQ(logging->earlierGroups().marks().size(), 2u);
}

TEST_F(PictureLoggingTest, NextDaysGroupsAreNumberedFromTheLog)
{
    writeFirstDay();
    const logbook::Observation first = logged().front();
    open(day2);
    // A measured where its mark is, and a new group.
    const std::vector<EarlierGroupMark> marks = logging->earlierGroups().marks();
    ASSERT_EQ(marks.size(), 2u);
    measureGroup(marks[0].at);
    measureGroup(at({-25.0, -50.0}));

    // The table proposes A's number with the distance, and the next free
    // number for the new group.
    const QAbstractItemModel* table = field<QTreeView>(window.get(), "spotsTable")->model();
    EXPECT_EQ(table->index(0, SpotsTableModel::logColumn).data().toString(), QStringLiteral("1 (0,0°)"));
    EXPECT_EQ(table->index(1, SpotsTableModel::logColumn).data().toString(), QStringLiteral("4 (nová)"));

    // The dialog proposes the same; the observer gives the new group B's
    // number instead.
    PictureLogDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    auto* groups = field<QTableWidget>(dialog, "logGroups");
    ASSERT_EQ(groups->rowCount(), 2);
    EXPECT_EQ(groups->item(0, 3)->text(), QStringLiteral("shoda se skupinou 1 (0,0°)"));
    EXPECT_EQ(groups->item(1, 3)->text(), QStringLiteral("nová skupina"));
    static_cast<QSpinBox*>(groups->cellWidget(1, 4))->setValue(2);
    field<QLineEdit>(dialog, "logObserver")->setText(QStringLiteral("HUZR"));
    dialog->write();
    ASSERT_EQ(dialog->problem(), QString());

    const std::vector<logbook::Observation> observations = logged();
    ASSERT_EQ(observations.size(), 2u);
    const logbook::Observation& second = observations.back();
    ASSERT_EQ(second.groups.size(), 2u);
    EXPECT_EQ(second.groups[0].number, 1);
    EXPECT_EQ(second.groups[0].groupId, first.groups[0].groupId);
    EXPECT_EQ(second.groups[1].number, 2);
    EXPECT_EQ(second.groups[1].groupId, first.groups[1].groupId);
}

} // namespace
