// The window "Snímek Slunce": what it shows beside a photo, a picture
// without a time and a FITS picture; the grid drawn where the projection
// puts it; the orientation, the helpers and the limb points; and the ways
// it is opened (the dialog's button, a drop).

#include "fits_files.h"
#include "image/picture_canvas.h"
#include "picture_opening.h"
#include "image/sun_picture_window.h"
#include "observation/sun_position_dialog.h"
#include "sun_pictures.h"
#include "window_fixture.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

#include <cmath>
#include <memory>

namespace {

// The disk the test photos are drawn with, an 800×600 picture in most tests: centre (400, 300),
// radius 250. Clicks and expectations below are placed relative to it, e.g. the north mark at cx −
// 1.1·radius = 125.
const image::Disk truth{400.0, 300.0, 250.0};

// Each test gets a fresh temporary folder for its files and holds at most one window, owned by the
// fixture so that it is deleted when the test ends.
class SunPictureWindowTest : public ::testing::Test {
protected:
    // The window for a picture file, shown at a size of its own.
    SunPictureWindow* open(const QString& path)
    {
        // Replacing the pointer deletes any window an earlier call opened, so `window` and the
        // helpers below always refer to the newest one.
        window.reset(new SunPictureWindow(openPicture(path), nullptr));
        window->resize(1300, 900);
        window->show();
        // Waiting for exposure gives the canvas its final size and a first paint, which grab() and
        // the mouse clicks below rely on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window.get();
    }
    // With the default offset the JPEG carries OffsetTimeOriginal "+01:00". Passing "" leaves that
    // tag out, because writeJpeg skips an empty offset, and the window then has to pick a zone
    // itself. Every call writes the same photo.jpg.
    QString photoFile(const char* offset = "+01:00")
    {
        const QString path = folder.filePath(QStringLiteral("photo.jpg"));
        sun_pictures::writeJpeg(path, sun_pictures::photo({800, 600}, truth), "2015:03:06 10:30:00", offset);
        return path;
    }
    // Looks the label up by object name and dereferences it unchecked, so a renamed label crashes
    // the test instead of failing it.
    QString text(const char* name) const { return window->findChild<QLabel*>(QString::fromLatin1(name))->text(); }
    template <class W>
    W* control(const char* name) const
    {
        return window->findChild<W*>(QString::fromLatin1(name));
    }
    // Clicks the canvas at a picture point.
    void click(const image::PicturePoint& p, Qt::MouseButton button = Qt::LeftButton)
    {
        PictureCanvas* canvas = window->canvas();
        // The point goes through the canvas's own picture-to-widget mapping, so clicks land on the
        // same picture pixel whatever the zoom. toPoint rounds to the nearest widget pixel.
        QTest::mouseClick(canvas, button, Qt::NoModifier, canvas->toWidget(p).toPoint());
    }

    QTemporaryDir folder;
    std::unique_ptr<SunPictureWindow> window;
};

TEST_F(SunPictureWindowTest, APhotoShowsItsTimeSunDiskAndGrid)
{
    // EXIF 10:30:00 with no offset is read as Prague winter time, UTC+1, giving the 9:30:00 UT
    // expected below.
    open(photoFile(""));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Snímek Slunce – photo.jpg"));
    EXPECT_EQ(text("timeValue"), QStringLiteral("6. 3. 2015 9:30:00 UT"));
    EXPECT_EQ(text("timeSource"), QStringLiteral("Zdroj: EXIF"));
    // The camera's clock had no zone: the window says which it took.
    EXPECT_TRUE(text("timeNote").contains(QStringLiteral("Europe/Prague (SEČ, UTC+01:00)")));
    EXPECT_TRUE(control<QWidget>("cameraZone")->isEnabled());
    // B0 and P are compared as formatted text, with a decimal comma and a true minus sign, so a
    // change of number format fails these lines.
    EXPECT_EQ(text("b0"), QStringLiteral("−7,25°"));
    EXPECT_EQ(text("p"), QStringLiteral("−22,70°"));
    EXPECT_TRUE(text("diskSource").contains(QStringLiteral("fotografie")));
    ASSERT_TRUE(window->facts().inPicture);
}

TEST_F(SunPictureWindowTest, TheGridIsDrawnWhereTheProjectionPutsIt)
{
    open(photoFile());
    const SunPictureFacts& facts = window->facts();
    ASSERT_TRUE(facts.inPicture);
    const image::PictureView view = facts.inPicture->view;
    PictureCanvas* canvas = window->canvas();
    const QImage shown = canvas->grab().toImage();
    // The grid's light blue on its dark edge, in one of the pixels around
    // the point; the photo is grey.
    const auto isLineAround = [](const QImage& image, const QPointF& p) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QColor c = image.pixelColor(p.toPoint() + QPoint(dx, dy));
                // The photo is grey, with equal channels, so it never passes. For example (200,
                // 200, 200) fails, because blue − red is 0. Searching the 3×3 block tolerates the
                // rounding in toPoint.
                if (c.blue() > 150 && c.blue() - c.red() > 60)
                    return true;
            }
        return false;
    };
    const auto isLine = [&](const image::Heliographic& h) {
        // pictureOf's result is dereferenced unchecked, so every point tested must be one the
        // projection can place in the picture.
        return isLineAround(shown, canvas->toWidget(*image::pictureOf(view, h)));
    };
    EXPECT_TRUE(isLine({0.0, 0.0}));
    EXPECT_TRUE(isLine({30.0, -40.0}));
    EXPECT_TRUE(isLine({-20.0, 60.0}));
    // Between the lines, the photo.
    EXPECT_FALSE(isLine({5.0, 5.0}));
    // grab() renders the canvas again, so `hidden` reflects the new setting while `shown` keeps
    // the earlier pixels.
    window->setGridShown(false);
    const QImage hidden = canvas->grab().toImage();
    EXPECT_FALSE(isLineAround(hidden, canvas->toWidget(*image::pictureOf(view, {0.0, 0.0}))));
}

TEST_F(SunPictureWindowTest, ZoomKeepsThePointUnderTheMouseAndMapsBothWays)
{
    open(photoFile());
    PictureCanvas* canvas = window->canvas();
    const QPointF anchor(123.0, 234.0);
    const image::PicturePoint before = canvas->toPicture(anchor);
    // Zooming by 3 about the anchor must leave the picture point under it unchanged to 1e-9.
    canvas->zoomBy(3.0, anchor);
    const image::PicturePoint after = canvas->toPicture(anchor);
    EXPECT_NEAR(after.x, before.x, 1e-9);
    EXPECT_NEAR(after.y, before.y, 1e-9);
    // A widget → picture → widget round trip must return the starting point.
    const QPointF back = canvas->toWidget(canvas->toPicture({500.0, 400.0}));
    EXPECT_NEAR(back.x(), 500.0, 1e-9);
    EXPECT_NEAR(back.y(), 400.0, 1e-9);
    canvas->fitToWindow();
    // Fitted, the whole picture is inside the canvas.
    EXPECT_GE(canvas->toWidget({-0.5, -0.5}).x(), -1e-9);
    EXPECT_LE(canvas->toWidget({799.5, 599.5}).y(), canvas->height() + 1e-9);
}

TEST_F(SunPictureWindowTest, WithoutATimeNoGridIsDrawnUntilOneIsGiven)
{
    const QString path = folder.filePath(QStringLiteral("untimed.png"));
    // The PNG is saved without any EXIF time. The disk can still be fitted from the pixels, but no
    // grid can be projected without an instant.
    sun_pictures::photo({800, 600}, truth).save(path);
    open(path);
    EXPECT_EQ(text("timeValue"), QStringLiteral("Čas neznámý"));
    EXPECT_FALSE(window->facts().inPicture);
    EXPECT_TRUE(window->facts().disk);
    window->setGivenTime(QDateTime(QDate(2015, 3, 6), QTime(9, 30), Qt::UTC));
    EXPECT_EQ(text("timeSource"), QStringLiteral("Zdroj: zadaný"));
    EXPECT_TRUE(window->facts().inPicture);
}

TEST_F(SunPictureWindowTest, TheGivenTimeStartsAsThePicturesOwnAndChangesOnlyWhenATimeIsEntered)
{
    open(photoFile());
    // Reads the window's UTC instant, dereferenced unchecked. The seconds are compared as a
    // double, hence the 0.0 in the expected tuples.
    const auto instant = [&] {
        const ephemeris::UtcInstant t = *window->facts().time.utc;
        return std::tuple(t.year, t.month, t.day, t.hour, t.minute, t.second);
    };
    const auto own = instant();
    auto* use = control<QCheckBox>("useGivenTime");
    auto* field = window->findChild<QLineEdit*>(QStringLiteral("timeText"));
    const auto type = [&](const char* typed) {
        // Selecting everything first makes the typed text replace the whole field rather than add
        // to it.
        field->selectAll();
        QTest::keyClicks(field, QString::fromUtf8(typed));
    };
    // Ticked alone, the box gives the picture's own instant, not today's.
    use->setChecked(true);
    EXPECT_EQ(window->facts().time.source, image::TimeSource::Given);
    EXPECT_EQ(instant(), own);
    // A time entered is used (10:45 in Prague is 9:45 UT).
    type("6. 3. 2015 10:45");
    EXPECT_EQ(instant(), std::tuple(2015, 3, 6, 9, 45, 0.0));
    // Unticked, the picture's own comes back, and a time typed meanwhile
    // waits for the box.
    use->setChecked(false);
    EXPECT_EQ(instant(), own);
    type("6. 3. 2015 12:00");
    EXPECT_EQ(instant(), own);
    EXPECT_EQ(window->facts().time.source, image::TimeSource::Exif);
    use->setChecked(true);
    // The 12:00 typed while the box was off takes effect only now: Prague is UTC+1 in March, so it
    // becomes 11:00 UT.
    EXPECT_EQ(instant(), std::tuple(2015, 3, 6, 11, 0, 0.0));
}

TEST_F(SunPictureWindowTest, TheOrientationTurnsTheGrid)
{
    open(photoFile());
    const double p = window->facts().sun->p;
    const auto axis = [&] { return image::axisDirectionDeg(window->facts().inPicture->view); };
    // Seen directly, P lies counterclockwise from north; mirrored,
    // clockwise.
    EXPECT_NEAR(std::remainder(axis() - p, 360.0), 0.0, 1e-9);
    control<QDoubleSpinBox>("north")->setValue(30.0);
    // The north setting adds to the axis. Mirroring flips the sign of P only, so with P = −22.70
    // and north 30 the axis is 7.30 seen directly and 52.70 mirrored.
    EXPECT_NEAR(std::remainder(axis() - 30.0 - p, 360.0), 0.0, 1e-9);
    control<QCheckBox>("mirrored")->setChecked(true);
    EXPECT_NEAR(std::remainder(axis() - 30.0 + p, 360.0), 0.0, 1e-9);
}

TEST_F(SunPictureWindowTest, TheHelpersSetNorthFromClicks)
{
    open(photoFile());
    const struct {
        const char* name;
        bool mirrored;
        image::PicturePoint before, after;
        double north;
    } drifts[] = {
        // Drifting to the right: west is right, so north is up when seen
        // directly, down when mirrored.
        {"drift to the right, direct", false, {300, 300}, {350, 300}, 0.0},
        {"drift to the right, mirrored", true, {300, 300}, {350, 300}, 180.0},
        {"drift downwards, direct", false, {300, 300}, {300, 340}, 270.0},
    };
    for (const auto& row : drifts) {
        SCOPED_TRACE(row.name);
        window->setMirrored(row.mirrored);
        // Resetting north to 77, a value no row expects, before each pick makes sure the result
        // comes from the two clicks and not from the previous row.
        window->setNorth(77.0);
        window->pickDrift();
        click(row.before);
        click(row.after);
        // Tolerance 0.05°. Drifting 50 pixels right gives 0° directly and 180° mirrored, and
        // drifting 40 pixels down gives 270°.
        EXPECT_NEAR(std::remainder(control<QDoubleSpinBox>("north")->value() - row.north, 360.0), 0.0, 0.05);
    }
    // The north mark, straight left of the centre.
    window->setNorth(0.0);
    window->pickNorthMark();
    // The click lands at (125, 300), left of the centre. The expected 90 shows that the north
    // angle counts counterclockwise from up.
    click({truth.cx - truth.radius * 1.1, truth.cy});
    EXPECT_NEAR(control<QDoubleSpinBox>("north")->value(), 90.0, 0.05);
}

TEST_F(SunPictureWindowTest, LimbPointsReplaceTheFoundDiskAndCanBeRemoved)
{
    open(photoFile());
    window->setLimbPointsActive(true);
    // The three points lie on a circle centred at (350, 280) with radius 200, unlike the truth
    // disk (400, 300, 250), so a fit from them can be told apart from the one found in the photo.
    const double r = 200.0;
    for (double angle : {0.3, 2.0, 4.0})
        click({350.0 + r * std::cos(angle), 280.0 + r * std::sin(angle)});
    ASSERT_TRUE(window->facts().disk);
    EXPECT_EQ(window->facts().disk->source, image::DiskSource::LimbPoints);
    EXPECT_NEAR(window->facts().disk->disk.radius, r, 0.5);
    EXPECT_TRUE(text("diskSource").contains(QStringLiteral("3 body")));
    // The right button removes a point: two are not enough, and the disk
    // found in the picture is back.
    click({350.0 + r * std::cos(2.0), 280.0 + r * std::sin(2.0)}, Qt::RightButton);
    EXPECT_EQ(window->facts().disk->source, image::DiskSource::FitPhoto);
    window->clearLimbPoints();
    // With fewer than three points left, clearing them changes nothing: the photo fit stays.
    EXPECT_EQ(window->facts().disk->source, image::DiskSource::FitPhoto);
}

TEST_F(SunPictureWindowTest, AFitsPictureTakesItsOrientationFromTheHeader)
{
    const QString path = folder.filePath(QStringLiteral("sun.fits"));
    // A 256×256 image of 32-bit floats. At 9.6″ per pixel, RSUN_OBS 969.6″ is 101 pixels, and
    // FITS's 1-based reference pixel 128.5 is the 0-based centre 127.5. That matches the disc of
    // 1000 drawn below, with NaN outside it.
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
                                     {"RSUN_OBS", 969.6}}),
                      [](long x, long y) { return std::hypot(x - 127.5, y - 127.5) < 101.0 ? 1000.0 : NAN; });
    open(path);
    EXPECT_EQ(text("timeSource"), QStringLiteral("Zdroj: hlavička FITS"));
    // In a FITS file the orientation comes from the header, so the manual north and mirror
    // controls are disabled.
    EXPECT_FALSE(control<QWidget>("north")->isEnabled());
    EXPECT_FALSE(control<QWidget>("mirrored")->isEnabled());
    ASSERT_TRUE(window->facts().inPicture);
    EXPECT_EQ(window->facts().disk->source, image::DiskSource::Fits);
    // Solar north is up in this file, whatever P.
    EXPECT_NEAR(image::axisDirectionDeg(window->facts().inPicture->view), 0.0, 1e-9);
    EXPECT_TRUE(control<QWidget>("widerStretch")->isVisible());
}

TEST_F(SunPictureWindowTest, TheDialogsButtonAsksForAPicture)
{
    SunPositionDialog dialog(QDateTime::currentDateTime());
    bool asked = false;
    QObject::connect(&dialog, &SunPositionDialog::pictureChosen, [&] { asked = true; });
    dialog.show();
    auto* button = dialog.findChild<QPushButton*>(QStringLiteral("picture"));
    ASSERT_TRUE(button);
    // '&' marks the keyboard mnemonic in a button's text, so it is removed before comparing.
    EXPECT_EQ(button->text().remove(u'&'), QStringLiteral("Snímek…"));
    button->click();
    EXPECT_TRUE(asked);
    // One click both emits pictureChosen and closes the dialog as accepted.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(SunPictureWindowTest, AFileDroppedOnTheMainWindowOpensOrIsReported)
{
    QMimeData offered;
    offered.setUrls({QUrl::fromLocalFile(photoFile()), QUrl(QStringLiteral("https://example.org/sun.jpg"))});
    // Only the local file survives: the https URL is dropped, and so is the window it would have
    // opened.
    EXPECT_EQ(droppedFiles(&offered), QStringList{folder.filePath(QStringLiteral("photo.jpg"))});

    TForm1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const auto drop = [&](const QString& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        // Qt hands a drop only to the widget that took the drag's entry.
        QDragEnterEvent enter(QPoint(500, 500), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&form, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent event(QPointF(500, 500), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&form, &event);
    };
    // The opened window is a child of the form, which is why findChildren below finds it.
    drop(folder.filePath(QStringLiteral("photo.jpg")));
    const auto opened = form.findChildren<SunPictureWindow*>();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.front()->windowTitle(), QStringLiteral("Snímek Slunce – photo.jpg"));

    // gone.jpg is never written, so opening it fails. The failure must show as a message box, and
    // the window count stays at one.
    const std::optional<ShownBox> box = closeBoxDuring([&] { drop(folder.filePath(QStringLiteral("gone.jpg"))); });
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->text.startsWith(QStringLiteral("Snímek „gone.jpg“ nelze otevřít"))) << box->text.toStdString();
    EXPECT_EQ(form.findChildren<SunPictureWindow*>().size(), 1);
}

} // namespace
