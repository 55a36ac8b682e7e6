// Spots found on the picture and proposed in the window "Snímek Slunce":
// "Najít skvrny" on a made photo, its proposals as rows and outlines, each
// accepted (by Enter, by a click on its outline, into a chosen group) or
// rejected (by Delete, by the right button), or all accepted; each of these
// one undoable step that the saved measurement follows, with the spots'
// areas and the groups' classes; and a FITS picture that is no white light
// refused with its keyword named.

#include "detect/spot_finding.h"
#include "image/picture_canvas.h"
#include "image/sun_picture_window.h"
#include "measure/spot_measuring.h"
#include "measure/spots_table_model.h"
#include "measurement_file.h"
#include "sun_pictures.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QUndoStack>
#include <gtest/gtest.h>

#include <memory>

namespace {

using image::PicturePoint;

// A photo with two spots far apart (sun_pictures::photo), and a third
// drawn in: three groups to propose.
const image::Disk truth{400.0, 300.0, 250.0};

class SpotProposalsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(folder.filePath(QStringLiteral("data"))));
        const QString path = folder.filePath(QStringLiteral("skvrny.jpg"));
        QImage picture = sun_pictures::photo({800, 600}, truth);
        // A third spot, 5 pixels across, north-west of the centre.
        for (int y = -2; y <= 2; ++y)
            for (int x = -2; x <= 2; ++x)
                if (x * x + y * y <= 5)
                    picture.setPixel(520 + x, 200 + y, qRgb(60, 60, 60));
        sun_pictures::writeJpeg(path, picture, "2015:03:06 10:30:00", "+01:00", 95);
        window.reset(new SunPictureWindow(openPicture(path), nullptr));
        measuring = new SpotMeasuring(window.get());
        window->resize(1300, 900);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(window->facts().inPicture);
    }
    void TearDown() override
    {
        window.reset();
        qunsetenv("XDG_DATA_HOME");
    }

    template <class W>
    W* control(const char* name) const
    {
        W* w = window->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QTreeView* table() const { return control<QTreeView>("spotsTable"); }
    QString hint() const { return control<QLabel>("hint")->text(); }
    void find() { control<QPushButton>("findSpots")->click(); }
    // A key in the table, where Enter and Delete act on the row chosen.
    void key(Qt::Key k)
    {
        window->activateWindow();
        table()->setFocus();
        QTest::keyClick(table(), k);
    }
    // The measurement saved for the picture, read back.
    measure::Measurement saved() const
    {
        QFile file(measuring->storagePath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = file.readAll();
        return measure::readMeasurementFile(std::string_view(bytes.constData(), bytes.size()),
                                            window->picture().sha256.toStdString())
            .measurement;
    }
    std::vector<int> proposed() const
    {
        std::vector<int> numbers;
        for (const detect::Proposal& p : measuring->proposals())
            numbers.push_back(p.group.number);
        return numbers;
    }
    QPoint widgetPoint(const PicturePoint& p) const { return window->canvas()->toWidget(p).toPoint(); }

    QTemporaryDir folder;
    std::unique_ptr<SunPictureWindow> window;
    SpotMeasuring* measuring = nullptr;
};

TEST_F(SpotProposalsTest, ProposalsAreShownAcceptedAndRejectedAsUndoableSteps)
{
    find();
    ASSERT_EQ(proposed(), (std::vector<int>{1, 2, 3})) << hint().toStdString();
    EXPECT_TRUE(hint().startsWith(QStringLiteral("Návrhy: 3 skupiny, 3 skvrny."))) << hint().toStdString();
    // A row each after the measured groups (none yet), marked and filled.
    const QAbstractItemModel* model = table()->model();
    ASSERT_EQ(model->rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        const QModelIndex name = model->index(row, SpotsTableModel::nameColumn);
        EXPECT_TRUE(name.data(SpotsTableModel::proposalRole).toBool());
        EXPECT_EQ(name.data().toString(), QStringLiteral("návrh %1 (1 skvrna)").arg(row + 1));
        EXPECT_FALSE(name.siblingAtColumn(SpotsTableModel::locationColumn).data().toString().isEmpty());
        EXPECT_GT(name.siblingAtColumn(SpotsTableModel::areaColumn).data().toString().toInt(), 0);
        EXPECT_EQ(name.siblingAtColumn(SpotsTableModel::classColumn).data().toString(), QStringLiteral("A"));
    }
    // Nothing is measured, and nothing saved, until one is accepted.
    EXPECT_TRUE(measuring->measurement().groups().empty());
    EXPECT_FALSE(QFile::exists(measuring->storagePath()));

    // The first is chosen after the search: Enter accepts it as group 1
    // with its area and class, and chooses the next; Delete rejects that.
    key(Qt::Key_Return);
    ASSERT_EQ(measuring->measurement().groups().size(), 1u);
    const measure::Group& first = measuring->measurement().groups()[0];
    EXPECT_EQ(first.number, 1);
    ASSERT_EQ(first.spots.size(), 1u);
    EXPECT_GT(first.spots[0].areaMsh.value_or(0.0), 0.0);
    EXPECT_EQ(first.zurichClass, 'A');
    EXPECT_EQ(saved(), measuring->measurement());
    EXPECT_EQ(proposed(), (std::vector<int>{2, 3}));
    key(Qt::Key_Delete);
    EXPECT_EQ(proposed(), (std::vector<int>{3}));
    EXPECT_EQ(measuring->measurement().groups().size(), 1u);

    // Each was one step: undone, the proposal comes back and the saved
    // measurement follows.
    QUndoStack* undo = measuring->undoStack();
    undo->undo();
    EXPECT_EQ(proposed(), (std::vector<int>{2, 3}));
    undo->undo();
    EXPECT_EQ(proposed(), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(measuring->measurement().groups().empty());
    EXPECT_TRUE(saved().groups().empty());

    // All accepted as one step, numbered as proposed, counted as clicked.
    control<QPushButton>("acceptAll")->click();
    EXPECT_TRUE(proposed().empty());
    EXPECT_EQ(measuring->measurement().groups().size(), 3u);
    EXPECT_EQ(control<QLabel>("countR")->text(), QStringLiteral("33"));
    EXPECT_EQ(saved(), measuring->measurement());
    undo->undo();
    EXPECT_TRUE(measuring->measurement().groups().empty());
    EXPECT_EQ(proposed().size(), 3u);
}

TEST_F(SpotProposalsTest, OutlinesAreChosenAndRejectedByTheMouseAndClickingStillPlacesSpots)
{
    find();
    ASSERT_EQ(proposed().size(), 3u);
    const detect::Proposal third = measuring->proposals()[2];
    // A click on the third's outline chooses it, Enter accepts it.
    QTest::mouseClick(window->canvas(), Qt::LeftButton, Qt::NoModifier, widgetPoint(third.spots[0].centre));
    EXPECT_TRUE(hint().startsWith(QStringLiteral("Návrh 3:"))) << hint().toStdString();
    key(Qt::Key_Enter);
    ASSERT_NE(measuring->measurement().group(3), nullptr);
    EXPECT_EQ(proposed(), (std::vector<int>{1, 2}));
    // The right button on an outline rejects its proposal.
    const detect::Proposal second = measuring->proposals()[1];
    QTest::mouseClick(window->canvas(), Qt::RightButton, Qt::NoModifier, widgetPoint(second.spots[0].centre));
    EXPECT_EQ(proposed(), (std::vector<int>{1}));

    // The last one's spot into group 3, chosen beside "Přesunout do
    // skupiny": group 3 has two spots then, each with its area, and keeps
    // its class.
    table()->setCurrentIndex(table()->model()->index(1, 0));
    auto* target = control<QComboBox>("targetGroup");
    target->setCurrentIndex(target->findData(3));
    control<QPushButton>("moveToGroup")->click();
    ASSERT_EQ(measuring->measurement().groups().size(), 1u);
    EXPECT_EQ(measuring->measurement().group(3)->spots.size(), 2u);
    EXPECT_TRUE(measuring->measurement().group(3)->spots[1].areaMsh);
    EXPECT_TRUE(proposed().empty());

    // A click in mode "Skupina" still places a group, with no area.
    measuring->setMode(SpotMeasuring::Mode::group);
    QTest::mouseClick(window->canvas(), Qt::LeftButton, Qt::NoModifier, widgetPoint({400.0, 400.0}));
    ASSERT_EQ(measuring->measurement().groups().size(), 2u);
    EXPECT_FALSE(measuring->measurement().group(4)->spots[0].areaMsh);

    // A second search proposes only what is not measured: the rejected
    // one, under the next free number.
    measuring->setMode(SpotMeasuring::Mode::none);
    find();
    ASSERT_EQ(proposed(), (std::vector<int>{5}));
    EXPECT_NEAR(measuring->proposals()[0].spots[0].centre.x, second.spots[0].centre.x, 1e-9);
}

// The class chosen in a group's cell is an edit, saved and undone as any.
TEST_F(SpotProposalsTest, AGroupsClassIsChangedInTheTable)
{
    find();
    control<QPushButton>("acceptAll")->click();
    QAbstractItemModel* model = table()->model();
    const QModelIndex cell = model->index(0, SpotsTableModel::classColumn);
    EXPECT_TRUE(model->flags(cell) & Qt::ItemIsEditable);
    EXPECT_TRUE(model->setData(cell, QStringLiteral("h")));
    EXPECT_EQ(measuring->measurement().groups()[0].zurichClass, 'H');
    EXPECT_EQ(saved().groups()[0].zurichClass, 'H');
    EXPECT_FALSE(model->setData(cell, QStringLiteral("I")));
    EXPECT_TRUE(model->setData(cell, QString()));
    EXPECT_EQ(measuring->measurement().groups()[0].zurichClass, std::nullopt);
    measuring->undoStack()->undo();
    EXPECT_EQ(cell.data().toString(), QStringLiteral("H"));
}

// A FITS picture whose header says it is no white light is not searched.
TEST(SpotFindingTest, APictureThatIsNoWhiteLightIsRefusedNamingTheKeyword)
{
    OpenedPicture picture;
    picture.fits.emplace();
    picture.fits->content = "MAGNETOGRAM";
    const image::PictureView view{{100.0, 100.0, 80.0}, 0.0, 0.0, 0.0, false};
    const SpotFinding found = findSpots(picture, measure::SunInPicture{view, 0.0, 2161.0}, {});
    EXPECT_TRUE(found.proposals.empty());
    EXPECT_EQ(found.message, QStringLiteral("Skvrny nelze hledat: podle hlavičky FITS (CONTENT = „MAGNETOGRAM“) jde "
                                            "o magnetogram, ne o snímek v bílém světle."));
}

} // namespace
