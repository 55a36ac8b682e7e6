// The section "Zobrazení" of the window "Snímek Slunce": the grid's style
// chosen, drawn and remembered, and the view turned north up, which moves
// nothing the window measures; and what the section "Disk" says of a limb
// that is an ellipse or scatters about its circle.

#include "fits_files.h"
#include "image/picture_canvas.h"
#include "image/sun_picture_window.h"
#include "image/view_section.h"
#include "picture_opening.h"
#include "sun_in_picture.h"
#include "sun_orientation.h"
#include "sun_pictures.h"
#include "tilted_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

const image::Disk truth{400.0, 300.0, 250.0};

// Windows of pictures written to a folder of the test's own, with a
// configuration folder of its own for the grid's style they remember.
class ViewSectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid() && config.isValid());
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    }
    void TearDown() override
    {
        window.reset();
        qunsetenv("XDG_CONFIG_HOME");
    }

    SunPictureWindow* open(const QString& path)
    {
        window.reset(new SunPictureWindow(openPicture(path), nullptr));
        window->resize(1300, 900);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window.get();
    }
    QString photoFile()
    {
        const QString path = folder.filePath(QStringLiteral("photo.jpg"));
        sun_pictures::writeJpeg(path, sun_pictures::photo({800, 600}, truth), "2015:03:06 10:30:00", "+01:00");
        return path;
    }
    // A FITS picture whose axes are the Sun's turned by CROTA2, as the HMI's
    // are by about 180 degrees.
    QString fitsFile(double crota2)
    {
        const QString path = folder.filePath(QStringLiteral("sun.fits"));
        fits_files::write(path.toStdString(),
                          fits_files::image(-32, 256, 256)
                              .withKeys({{"DATE-OBS", std::string("2015-03-06T09:30:00")},
                                         {"CTYPE1", std::string("HPLN-TAN")},
                                         {"CTYPE2", std::string("HPLT-TAN")},
                                         {"CUNIT1", std::string("arcsec")},
                                         {"CUNIT2", std::string("arcsec")},
                                         {"CDELT1", 9.6},
                                         {"CDELT2", 9.6},
                                         {"CRPIX1", 128.5},
                                         {"CRPIX2", 128.5},
                                         {"CRVAL1", 0.0},
                                         {"CRVAL2", 0.0},
                                         {"CROTA2", crota2},
                                         {"RSUN_OBS", 969.6}}),
                          [](long x, long y) { return std::hypot(x - 127.5, y - 127.5) < 101.0 ? 1000.0 : NAN; });
        return path;
    }
    template <class W>
    W* control(const char* name) const
    {
        W* w = window->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString text(const char* name) const { return control<QLabel>(name)->text(); }

    QTemporaryDir folder;
    QTemporaryDir config;
    std::unique_ptr<SunPictureWindow> window;
};

// The direction, degrees counterclockwise from up, in which a picture point
// lies from the disk's centre as the canvas shows it.
double shownDirection(const PictureCanvas& canvas, const image::Disk& disk, const image::PicturePoint& p)
{
    const QPointF d = canvas.toWidget(p) - canvas.toWidget({disk.cx, disk.cy});
    return std::atan2(-d.x(), -d.y()) * 180.0 / std::numbers::pi;
}

// "Zobrazit severem nahoru" brings the north chosen to the top of the view
// on a photo turned and mirrored by the user and on a FITS picture shown
// south up; the picture's view, and with it every position read, stays as
// it was.
TEST_F(ViewSectionTest, NorthUpBringsTheChosenNorthToTheTopAndMovesNoPosition)
{
    const struct {
        const char* name;
        bool fits;
        NorthUp north;
    } rows[] = {
        {"a photo, the Sun's north", false, NorthUp::Sun},
        {"a photo, celestial north", false, NorthUp::Sky},
        {"a FITS picture turned by 180 degrees, the Sun's north", true, NorthUp::Sun},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        open(row.fits ? fitsFile(179.93) : photoFile());
        if (!row.fits) {
            window->setNorth(35.0);
            window->setMirrored(true);
        }
        ASSERT_TRUE(window->facts().inPicture);
        const image::PictureView before = window->facts().inPicture->view;
        const image::PicturePoint spot{before.disk.cx + 0.4 * before.disk.radius,
                                       before.disk.cy - 0.3 * before.disk.radius};
        const auto spotBefore = image::heliographicAt(before, spot);
        ASSERT_TRUE(spotBefore);

        auto* which = control<QComboBox>("whichNorth");
        which->setCurrentIndex(which->findData(static_cast<int>(row.north)));
        QTest::mouseClick(control<QPushButton>("northUp"), Qt::LeftButton);
        const double northDeg = row.north == NorthUp::Sun ? image::axisDirectionDeg(before)
                                                          : image::skyDirectionDeg(before, 0.0);
        const image::PicturePoint u = image::unitTowards(northDeg);
        const image::PicturePoint pole{before.disk.cx + before.disk.radius * u.x,
                                       before.disk.cy + before.disk.radius * u.y};
        EXPECT_NEAR(shownDirection(*window->canvas(), before.disk, pole), 0.0, 1e-6);
        EXPECT_NEAR(control<QDoubleSpinBox>("viewTurn")->value(), std::round(window->canvas()->turn() * 10) / 10,
                    1e-9);

        // Nothing measured moved: the view of the picture, the point read
        // at a picture point, and the picture point under it in the window.
        const image::PictureView& after = window->facts().inPicture->view;
        EXPECT_EQ(after.northDeg, before.northDeg);
        EXPECT_EQ(after.disk.cx, before.disk.cx);
        const auto spotAfter = image::heliographicAt(after, spot);
        ASSERT_TRUE(spotAfter);
        EXPECT_EQ(spotAfter->latDeg, spotBefore->latDeg);
        EXPECT_EQ(spotAfter->lonDeg, spotBefore->lonDeg);
        const image::PicturePoint back = window->canvas()->toPicture(window->canvas()->toWidget(spot));
        EXPECT_NEAR(back.x, spot.x, 1e-9);
        EXPECT_NEAR(back.y, spot.y, 1e-9);
    }
    // The FITS picture came south up.
    EXPECT_NEAR(std::fabs(window->canvas()->turn()), 180.0, 0.5);
}

// A turn typed turns the view; one that is no number is refused and said.
TEST_F(ViewSectionTest, ATurnTypedTurnsTheView)
{
    open(photoFile());
    auto* turn = control<QDoubleSpinBox>("viewTurn");
    turn->setValue(-42.5);
    EXPECT_DOUBLE_EQ(window->canvas()->turn(), -42.5);
    QTest::keyClick(turn, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(turn, QStringLiteral("abc"));
    QTest::keyClick(turn, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(window->canvas()->turn(), -42.5);
    EXPECT_TRUE(text("hint").contains(QStringLiteral("„abc“ není číslo"))) << text("hint").toStdString();
}

// The grid's choices are drawn at once, remembered, and the next window
// opens with them.
TEST_F(ViewSectionTest, TheGridsStyleIsDrawnAndRememberedForTheNextWindow)
{
    open(photoFile());
    EXPECT_EQ(control<QComboBox>("gridSpacing")->currentData().toInt(), 10);
    EXPECT_EQ(control<QSpinBox>("gridOpacity")->value(), GridStyle{}.opacityPercent);
    window->canvas()->repaint();
    const QImage defaultGrid = window->canvas()->grab().toImage();

    auto* spacing = control<QComboBox>("gridSpacing");
    spacing->setCurrentIndex(spacing->findData(30));
    control<QCheckBox>("gridCarrington")->setChecked(true);
    auto* colour = control<QComboBox>("gridColour");
    colour->setCurrentIndex(colour->findText(QStringLiteral("žlutá")));
    control<QSpinBox>("gridOpacity")->setValue(70);
    control<QSpinBox>("gridWidth")->setValue(2);
    window->canvas()->repaint();
    EXPECT_NE(window->canvas()->grab().toImage(), defaultGrid);

    const GridStyle remembered = rememberedGridStyle();
    EXPECT_EQ(remembered.lines.spacingDeg, 30);
    EXPECT_EQ(remembered.lines.longitudes, grid::Longitudes::Carrington);
    EXPECT_EQ(remembered.colour, QColor(255, 230, 60));
    EXPECT_EQ(remembered.opacityPercent, 70);
    EXPECT_EQ(remembered.lineWidth, 2);

    open(photoFile());
    EXPECT_EQ(control<QComboBox>("gridSpacing")->currentData().toInt(), 30);
    EXPECT_TRUE(control<QCheckBox>("gridCarrington")->isChecked());
    EXPECT_EQ(control<QComboBox>("gridColour")->currentText(), QStringLiteral("žlutá"));
    EXPECT_EQ(control<QSpinBox>("gridOpacity")->value(), 70);
    EXPECT_EQ(control<QSpinBox>("gridWidth")->value(), 2);
}

// The section "Disk" says that a tilted screen's limb is an ellipse, with
// its axis ratio, and warns of limb points that a circle leaves far off.
TEST_F(ViewSectionTest, TheDiskSectionNamesAnEllipseAndWarnsOfAScatteredLimb)
{
    synthetic::TiltedScreen made;
    made.screen.disk = {0.0, 0.0, 100.0};
    made.tiltDeg = 30.0;
    made.towardsDeg = 60.0;
    made.distance = 2000.0;
    made.focalPx = 8600.0;
    made.width = 1100;
    made.height = 1000;
    made.noise = 2.0;
    const image::Raster photo = synthetic::tiltedScreen(made);
    QImage picture(photo.width, photo.height, QImage::Format_Grayscale8);
    for (int y = 0; y < photo.height; ++y)
        for (int x = 0; x < photo.width; ++x)
            picture.scanLine(y)[x] = static_cast<uchar>(std::clamp(std::lround(photo.at(x, y)), 0L, 255L));
    const QString tilted = folder.filePath(QStringLiteral("screen.png"));
    ASSERT_TRUE(picture.save(tilted));
    open(tilted);
    ASSERT_TRUE(window->facts().disk && window->facts().disk->ellipse);
    // Seen from 30 degrees off the screen's normal: b / a = cos 30.
    EXPECT_TRUE(text("diskShape").startsWith(QStringLiteral("Okraj je elipsa, poměr os 0,86")))
        << text("diskShape").toStdString();

    open(photoFile());
    EXPECT_TRUE(text("diskShape").isEmpty());
    // Four points on the limb, one of them 15 pixels off it.
    std::vector<image::PicturePoint> points;
    for (const double deg : {10.0, 100.0, 190.0, 280.0}) {
        const double r = truth.radius + (deg == 100.0 ? 15.0 : 0.0);
        points.push_back({truth.cx + r * std::cos(deg * std::numbers::pi / 180.0),
                          truth.cy + r * std::sin(deg * std::numbers::pi / 180.0)});
    }
    window->setLimbPoints(points);
    EXPECT_TRUE(text("diskShape").startsWith(QStringLiteral("Pozor: body okraje se od kružnice odchylují")))
        << text("diskShape").toStdString();
}

} // namespace
