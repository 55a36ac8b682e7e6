#include "startup.h"

#include "command/error_box.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Qt's own texts (the print and file dialogs, the buttons of message boxes)
// in the desktop's language, from Qt's translations as installed with Qt.
// The program's own texts are written in the code and are not translated.
void loadQtTranslation(QApplication& app)
{
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(), QStringLiteral("qt"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

void prepareApplication(QApplication& app)
{
    QApplication::setApplicationDisplayName(applicationTitle());
    // Built into the program, so that the window manager shows it without an
    // installation.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tarmelova-sit.svg")));
    loadQtTranslation(app);
}
