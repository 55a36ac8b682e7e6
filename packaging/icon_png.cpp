// icon-png: draws an SVG picture into a square PNG of a given size, with Qt's
// SVG renderer, as the program draws its window's icon. The build makes the
// menu icon's sizes with it from the one SVG source.
//
// usage: icon-png SVG SIZE PNG

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <charconv>
#include <cstdio>
#include <string_view>

int main(int argc, char** argv)
{
    int size = 0;
    const std::string_view sizeText = argc == 4 ? argv[2] : "";
    const auto [end, ec] = std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size);
    if (argc != 4 || ec != std::errc() || end != sizeText.data() + sizeText.size() || size < 1 || size > 4096) {
        std::fprintf(stderr, "usage: icon-png SVG SIZE PNG  (SIZE 1 to 4096 pixels)\n");
        return 2;
    }
    // No display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "icon-png: cannot read the SVG picture %s\n", argv[1]);
        return 1;
    }
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    {
        QPainter painter(&icon);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
    }
    if (!icon.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "icon-png: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
