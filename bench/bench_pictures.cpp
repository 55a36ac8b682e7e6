#include "bench_pictures.h"

#include "fits_files.h"
#include "spotted_sun.h"
#include "sun_pictures.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

namespace bench {

namespace {

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

} // namespace

QString fitsPicture()
{
    const QString path = folder().filePath(QStringLiteral("sun-4096.fits"));
    if (!QFile::exists(path)) {
        // A limb-darkened disk of radius 1800 pixels, without a radius in
        // the header, so that the disk is found as in a photo.
        fits_files::write(QFile::encodeName(path).toStdString(),
                          fits_files::image(-32, 4096, 4096)
                              .withKeys({{"DATE-OBS", std::string("2015-03-06T09:30:00")}}),
                          [](long x, long y) {
                              const double r = std::hypot(x - 2047.3, y - 2050.8) / 1800.0;
                              return r < 1.0 ? 10000.0 * (0.4 + 0.6 * std::sqrt(1.0 - r * r)) : 30.0;
                          });
    }
    return path;
}

QString jpegPicture()
{
    const QString path = folder().filePath(QStringLiteral("sun-6000x4000.jpg"));
    if (!QFile::exists(path)) {
        // In colour, as a camera takes it through an orange filter: a grey
        // JPEG decodes three times as fast and would make a floor that no
        // camera's photo has.
        QImage photo =
            sun_pictures::photo({6000, 4000}, {3010.4, 1995.7, 1850.0}).convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
            for (int x = 0; x < photo.width(); ++x) {
                const int v = qGray(line[x]);
                line[x] = qRgb(v, v * 80 / 100, v * 45 / 100);
            }
        }
        sun_pictures::writeJpeg(path, photo, "2015:03:06 10:30:00", "+01:00");
    }
    return path;
}

namespace {

// An active day's spots, groups and faculae on a disk of radius 1850 in the
// 6000 x 4000 frame, blurred by 1.5 pixels (seeing of 2 arcseconds at the
// 0.5 arcsecond of such a pixel), with noise of 2 of the centre's 200.
spotted::Picture spottedDay()
{
    spotted::Picture made = spotted::activeDay(3);
    made.width = 6000;
    made.height = 4000;
    const SpottedView v = spottedView();
    made.view.disk = {v.cx, v.cy, v.radius};
    made.view.b0Deg = v.b0Deg;
    made.view.pDeg = v.pDeg;
    made.view.northDeg = v.northDeg;
    made.view.mirrored = v.mirrored;
    made.blur = 1.5;
    made.noise = 2.0;
    made.dust.clear();
    return made;
}

} // namespace

SpottedView spottedView() { return {3010.4, 1995.7, 1850.0, -7.2498, -22.6766, 0.0, false}; }

QString spottedJpegPicture()
{
    const QString path = folder().filePath(QStringLiteral("spotted-6000x4000.jpg"));
    if (!QFile::exists(path)) {
        const image::Raster light = spotted::render(spottedDay());
        // In colour, through an orange filter, as jpegPicture.
        QImage photo(light.width, light.height, QImage::Format_RGB32);
        for (int y = 0; y < light.height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
            for (int x = 0; x < light.width; ++x) {
                const int v = static_cast<int>(std::clamp(std::lround(light.at(x, y)), 0L, 255L));
                line[x] = qRgb(v, v * 80 / 100, v * 45 / 100);
            }
        }
        sun_pictures::writeJpeg(path, photo, "2015:03:06 10:30:00", "+01:00");
    }
    return path;
}

} // namespace bench
