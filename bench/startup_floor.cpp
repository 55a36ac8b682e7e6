// The floor of the program's start-up for startup-bench: a bare Qt window of
// the program's window's size, built with Qt Widgets alone, and a report of
// its first paint on screen.
#include "first_paint.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1150, 1050);
    reportFirstPaint(window);
    window.show();
    return app.exec();
}
