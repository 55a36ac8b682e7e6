#include "startup.h"
#include "tform1.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    prepareApplication(app);
    TForm1 Form1;
    Form1.show();
    // "tarmelova-sit FILE" opens a picture of the Sun beside the window, as
    // the desktop's "Open with" does.
    for (const QString& file : QApplication::arguments().mid(1))
        Form1.openPicture(file);
    return app.exec();
}
