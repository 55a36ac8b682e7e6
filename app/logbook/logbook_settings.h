#pragma once

// What the log's windows remember from one run to the next, in the
// program's settings file (observation_settings.h): the observer's code and
// instrument, which every new observation starts with, and the last SILSO
// file. A file that cannot be written only means a choice is not
// remembered, so it is not reported.

#include <QString>

// The log's file: denik.sqlite in the program's data folder, found through
// Qt (QStandardPaths); sun-log finds the same file without Qt
// (logbook_path.h).
QString logbookFilePath();

QString rememberedObserver();
void rememberObserver(const QString& code);

QString rememberedInstrument();
void rememberInstrument(const QString& instrument);

QString rememberedSilsoFile();
void rememberSilsoFile(const QString& path);
