// The program's start-up for startup-bench: exactly what app/main.cpp does,
// and a report of the window's first paint on screen.
#include "first_paint.h"
#include "startup.h"
#include "tform1.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    prepareApplication(app);
    TForm1 Form1;
    reportFirstPaint(Form1);
    Form1.show();
    return app.exec();
}
