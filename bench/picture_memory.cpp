// picture-memory: the peak memory that opening the 4096 x 4096
// floating-point FITS picture in the window "Snímek Slunce" adds to the
// program's: the peak resident set (VmHWM) after an empty window is shown,
// then after the picture's window is shown and painted, in a process of its
// own on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "bench_pictures.h"
#include "picture_opening.h"
#include "image/sun_picture_window.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QWidget>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// The process's peak resident set, in bytes.
double peakResident()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) * 1024.0;
    return 0.0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The file is made before anything is measured.
    const QString path = bench::fitsPicture();

    QWidget empty;
    empty.resize(1600, 1000);
    empty.show();
    if (!QTest::qWaitForWindowExposed(&empty))
        return 1;
    // Making the file raised the peak; it starts again from here (Linux
    // resets VmHWM to the current resident set on "5" in clear_refs).
    std::ofstream("/proc/self/clear_refs") << "5";
    const double before = peakResident();

    SunPictureWindow* window = openSunPictureWindow(path, &empty);
    if (!window || !QTest::qWaitForWindowExposed(window))
        return 1;
    window->repaint();
    const double after = peakResident();

    const double mib = 1024.0 * 1024.0;
    std::printf("peak resident: %.1f MiB with an empty window, %.1f MiB with the 4096 x 4096 FITS picture open\n"
                "added: %.1f MiB = %.2f x the picture's decoded size (%.0f MiB)\n",
                before / mib, after / mib, (after - before) / mib, (after - before) / bench::fitsDecodedBytes,
                bench::fitsDecodedBytes / mib);
    return 0;
}
