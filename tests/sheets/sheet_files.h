#pragma once

// Making sets of sheets with the tool grid-sheets, as a user runs it, and
// reading them back.

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

// What a run of grid-sheets ended with.
struct ToolRun {
    int status = -1;
    QString errors; // its standard error
};

// Runs grid-sheets with the arguments; a run that does not end within a
// minute fails the calling test.
ToolRun runGridSheets(const QStringList& args);

// The Sun's orientation for an instant in UTC as sun-ephemeris prints it:
// "B0 -7.2516 P -22.6745 L0 176.3224 CR 2308.5102".
QString sunEphemeris(const QString& utc);

// The text of one page of a PDF (counted from 1).
QString pageText(const QString& pdf, int page);

// The box of every pixel darker than mid-grey on a page image; empty for a
// blank page.
QRect inkBox(const QImage& page);

// The names in a folder, hidden ones too.
QStringList folderEntries(const QString& folder);
