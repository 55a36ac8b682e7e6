/*
 * Starts the program. Help and version are answered first and exit at once. Otherwise it builds
 * the QApplication, prepares it, shows the main window TForm1, and opens each command-line
 * argument as a picture of the Sun. It then runs the event loop, whose result is the exit status.
 */
#include "help_and_version.h"
#include "startup.h"
#include "tform1.h"

#include <QApplication>

#include <optional>

namespace {

// The text answerHelpOrVersion prints for --help; it names the files the program keeps and the
// arguments it takes.
constexpr const char* help =
    "Usage: tarmelova-sit [FILE]...\n"
    "  or:  tarmelova-sit --help|--version\n"
    "Opens the window \"Tarmelová síť\": a grid of heliographic latitude and\n"
    "longitude for a tilt B of the Sun's axis from 0 to 7 degrees, shown on the\n"
    "screen, printed at true size or saved as a PDF or SVG file; the Sun's B0, P\n"
    "and L0 and the grid for any instant from 1950 to 2100; sets of daily sheets.\n"
    "Each FILE, a picture of the Sun (PNG, JPEG, TIFF or FITS), opens beside it in\n"
    "a window \"Snímek Slunce\" of its own, with the grid of the picture's instant\n"
    "over it, where sunspots are measured and counted. The user interface is\n"
    "Czech.\n"
    "\n"
    "Files:\n"
    "  $XDG_CONFIG_HOME/tarmelova-sit/tarmelova-sit.conf\n"
    "                    the time zone the dialog \"Poloha Slunce\" was last left in,\n"
    "                    and the grid's lines and style chosen in the windows\n"
    "                    \"Snímek Slunce\" and \"Síť pro datum\"\n"
    "                    (XDG_CONFIG_HOME is ~/.config where it is not set)\n"
    "  $XDG_DATA_HOME/tarmelova-sit/mereni/\n"
    "                    the measurement file of each picture measured, saved after\n"
    "                    every change (XDG_DATA_HOME is ~/.local/share where it is\n"
    "                    not set)\n"
    "  $XDG_DATA_HOME/tarmelova-sit/denik.sqlite\n"
    "                    the observer's log of observing days (the window \"Deník\n"
    "                    pozorování\" and sun-log)\n"
    "\n"
    "Options:\n"
    "  --help            print this help and exit\n"
    "  --version         print the version and exit\n"
    "and the options every Qt program takes, such as -platform and -style.\n";

} // namespace

int main(int argc, char** argv)
{
    // Answered before the window opens, so that they need no display.
    if (const std::optional<int> answered = answerHelpOrVersion(argc, argv, "tarmelova-sit", help))
        return *answered;
    QApplication app(argc, argv);
    // prepareApplication runs after the QApplication exists and before any window is made.
    prepareApplication(app);
    // The main window lives on main's stack, so it stays alive until exec returns.
    TForm1 Form1;
    Form1.show();
    // "tarmelova-sit FILE" opens a picture of the Sun beside the window, as
    // the desktop's "Open with" does.
    for (const QString& file : QApplication::arguments().mid(1))
        Form1.openPicture(file);
    // exec runs the event loop; its return value becomes the process's exit status.
    return app.exec();
}
