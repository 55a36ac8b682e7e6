// sun-measure and the window on SDO's AIA picture (the fixture's header over
// blank pixels): B0 and L0 of the spacecraft's own view, and a warning that
// the header's CRLN_OBS differs from it.

#include "aia_fixture.h"
#include "fits_files.h"
#include "image/picture_file.h"
#include "image/sun_picture_window.h"
#include "sun_measure_run.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Writes a 64-bit float image of the fixture's size, with the fixture's header keys and every
// pixel set to 100. The returned path is valid only while `folder` lives.
QString aiaPicture(const QTemporaryDir& folder)
{
    const QString path = folder.filePath(QStringLiteral("aia_171.fits"));
    fits_files::write(path.toStdString(),
                      fits_files::image(-64, aia_fixture::aia171Side, aia_fixture::aia171Side)
                          .withKeys(aia_fixture::aia171Keys()),
                      [](long, long) { return 100.0; });
    return path;
}

TEST(FitsObserverTest, SunMeasureTakesTheObserversL0AndSaysWhereTheHeaderDiffers)
{
    QTemporaryDir folder;
    const QString path = aiaPicture(folder);
    // Runs sun-measure on the picture; a nonzero status fails the test and prints stderr.
    const sun_measure_run::ToolRun run = sun_measure_run::sunMeasure({QStringLiteral("--image"), path});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // SunPy: B0 -6.82192, L0 22.73268; the disk from the header's axes.
    EXPECT_EQ(sun_measure_run::line(run.out, QStringLiteral("DISK")).mid(0, 5),
              QStringList({"DISK", "63.736", "63.649", "50.659", "SOURCE"}));
    // The B0 line must have eight fields, with B0 in field 1 and L0 in field 5.
    const QStringList sun = sun_measure_run::line(run.out, QStringLiteral("B0"));
    ASSERT_EQ(sun.size(), 8);
    EXPECT_EQ(sun[1], "-6.8219");
    EXPECT_EQ(sun[5], "22.7327");
    // The warning must give both the header's value and the one computed from the observer's
    // position, and say which one is used.
    EXPECT_TRUE(run.err.contains(
        QStringLiteral("sun-measure: warning: the header's CRLN_OBS 22.8145 differs from 22.7327, the Carrington "
                       "longitude of its observer at HAEX_OBS, HAEY_OBS, HAEZ_OBS; 22.7327 is used\n")))
        << run.err.toStdString();
    // Only the longitude is reported as differing; no warning may mention CRLT_OBS.
    EXPECT_FALSE(run.err.contains(QStringLiteral("CRLT_OBS"))) << run.err.toStdString();
}

// The window must show the computed L0 and a visible note saying which values were used.
TEST(FitsObserverTest, TheWindowShowsTheObserversL0AndSaysWhatWasUsed)
{
    QTemporaryDir folder;
    SunPictureWindow window(openPicture(aiaPicture(folder)), nullptr);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // L0 is shown to two decimals with a decimal comma.
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("l0"))->text(), QStringLiteral("22,73°"));
    const QLabel* note = window.findChild<QLabel*>(QStringLiteral("observerNote"));
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), QStringLiteral("Hlavička FITS udává Carringtonovu délku pozorovatele CRLN_OBS 22,8145°, z "
                                           "jeho polohy vychází 22,7327°; platí hodnoty vypočtené z polohy "
                                           "pozorovatele (HAEX_OBS, HAEY_OBS, HAEZ_OBS)."));
}

} // namespace
