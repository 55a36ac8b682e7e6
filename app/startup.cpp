#include "startup.h"

#include "error_box.h"

#include <QApplication>

void prepareApplication(QApplication&)
{
    QApplication::setApplicationDisplayName(applicationTitle());
}
