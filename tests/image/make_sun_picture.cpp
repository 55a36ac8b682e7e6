// sun-picture: writes a photo of the Sun made with known truth (a
// limb-darkened disk on a dark sky, see sun_pictures.h) as a JPEG with an
// EXIF time, for the smoke test of the window and for looking at it.
//
// usage: sun-picture FILE WIDTH HEIGHT CX CY R "YYYY:MM:DD HH:MM:SS" [OFFSET]

#include "sun_pictures.h"

#include <QGuiApplication>

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 8 && argc != 9) {
        std::cerr << "usage: sun-picture FILE WIDTH HEIGHT CX CY R \"YYYY:MM:DD HH:MM:SS\" [OFFSET]\n";
        return 2;
    }
    const QSize size(std::atoi(argv[2]), std::atoi(argv[3]));
    const image::Disk disk{std::atof(argv[4]), std::atof(argv[5]), std::atof(argv[6])};
    try {
        sun_pictures::writeJpeg(QString::fromLocal8Bit(argv[1]), sun_pictures::photo(size, disk), argv[7],
                                argc == 9 ? argv[8] : "");
    } catch (const std::exception& e) {
        std::cerr << "sun-picture: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
