// detection-picture: draws what the detector proposes over a picture of the
// Sun, to look at: the picture (a photo in its colours, a FITS or deep
// picture through the window's automatic stretch) enlarged `scale` times,
// each spot's outline in red with its centre marked, and each group's
// number in yellow beside its first spot. It reads the picture as
// sun-measure does.
//
// usage: detection-picture --image FILE --out PNG [--scale N] [--utc YYYY-MM-DDTHH:MM]

#include "image/brightness_stretch.h"
#include "image/picture_file.h"
#include "image/sun_picture.h"
#include "spot_detector.h"
#include "utc_text.h"

#include <QGuiApplication>
#include <QPainter>

#include <cstdio>
#include <string_view>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString imagePath, outPath;
    int scale = 1;
    PictureChoices choices;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view option = argv[i];
        if (option == "--image")
            imagePath = QString::fromLocal8Bit(argv[i + 1]);
        else if (option == "--out")
            outPath = QString::fromLocal8Bit(argv[i + 1]);
        else if (option == "--scale")
            scale = std::max(1, QByteArray(argv[i + 1]).toInt());
        else if (option == "--utc")
            choices.givenTime = ephemeris::parseUtcInstant(argv[i + 1]);
    }
    if (imagePath.isEmpty() || outPath.isEmpty()) {
        std::fputs("usage: detection-picture --image FILE --out PNG [--scale N] [--utc YYYY-MM-DDTHH:MM]\n", stderr);
        return 2;
    }
    const OpenedPicture picture = openPicture(imagePath);
    const SunPictureFacts facts =
        sunPictureFacts(picture, image::automaticDisk(picture.raster, frameOf(picture)), choices);
    if (!facts.inPicture) {
        std::fputs("detection-picture: no disk or no time (give --utc)\n", stderr);
        return 1;
    }
    const detect::Detection found = detect::detectSpots(
        picture.raster, {facts.inPicture->view, facts.inPicture->l0Deg, facts.inPicture->carringtonRotation});

    QImage shown = picture.needsStretch()
                       ? stretchedImage(picture.raster, automaticStretch(picture.raster), 0)
                       : picture.colours;
    shown = shown.convertToFormat(QImage::Format_RGB32).scaled(shown.size() * scale);
    QPainter painter(&shown);
    painter.setRenderHint(QPainter::Antialiasing);
    // Picture coordinates put a pixel's centre at whole numbers; the
    // painter at halves.
    const auto at = [scale](const image::PicturePoint& p) { return QPointF((p.x + 0.5) * scale, (p.y + 0.5) * scale); };
    for (const detect::DetectedSpot& spot : found.spots) {
        QPolygonF outline;
        for (const image::PicturePoint& corner : spot.outline)
            outline << at(corner);
        painter.setPen(QPen(QColor(255, 40, 40), 1.0));
        painter.drawPolygon(outline);
        painter.drawEllipse(at(spot.centre), 1.5, 1.5);
    }
    painter.setPen(QColor(255, 230, 0));
    for (const detect::DetectedGroup& group : found.groups)
        painter.drawText(at(found.spots[group.spots.front()].centre) + QPointF(6, -6), QString::number(group.number));
    painter.end();
    if (!shown.save(outPath)) {
        std::fputs("detection-picture: cannot write the PNG\n", stderr);
        return 1;
    }
    std::printf("%zu spots in %zu groups; blur %.2f px, scatter %.4f\n", found.spots.size(), found.groups.size(),
                found.blur, found.scatter);
    return 0;
}
