#pragma once

// Running sun-measure from the tests and reading what it prints.

#include <QString>
#include <QStringList>

namespace sun_measure_run {

struct ToolRun {
    int status = -1; // -1 when it did not end by itself
    QString out;
    QString err;
};

// Runs sun-measure with the arguments on its own offscreen platform, in
// Prague's zone, and waits for it to end.
ToolRun sunMeasure(const QStringList& arguments);

// The first line of `out` that starts with `key` and a blank, split at
// blanks; empty when there is none.
QStringList line(const QString& out, const QString& key);

// Every such line, in their order.
QList<QStringList> lines(const QString& out, const QString& key);

} // namespace sun_measure_run
