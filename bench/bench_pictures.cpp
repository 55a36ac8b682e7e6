#include "bench_pictures.h"

#include "fits_files.h"
#include "sun_pictures.h"

#include <QFile>
#include <QTemporaryDir>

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
    if (!QFile::exists(path))
        sun_pictures::writeJpeg(path, sun_pictures::photo({6000, 4000}, {3010.4, 1995.7, 1850.0}),
                                "2015:03:06 10:30:00", "+01:00");
    return path;
}

} // namespace bench
