/*
 * Runs the grid-sheets program, sun-ephemeris and pdftotext for the sheet tests, and derives
 * simple facts from their results: exit status and errors, a page's text, the box around a
 * rendered page's dark pixels, and a folder's entries.
 */
#include "sheet_files.h"

#include "external_tool.h"
#include "page_measuring.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

ToolRun runGridSheets(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(GRID_SHEETS), args);
    // A run that fails to start or lasts over 60 seconds is killed and reported, and yields a
    // default ToolRun.
    if (!process.waitForStarted() || !process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "grid-sheets " << args.join(u' ').toStdString() << " did not run to its end";
        return {};
    }
    // A crash gives status -1 so it cannot pass for a real exit code.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

QString sunEphemeris(const QString& utc)
{
    return test_support::runTool(QStringLiteral(SUN_EPHEMERIS), {QStringLiteral("--utc"), utc}).trimmed();
}

QString pageText(const QString& pdf, int page)
{
    const QString number = QString::number(page);
    return test_support::runTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), number, QStringLiteral("-l"),
                                                               number, QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                               pdf, QStringLiteral("-")});
}

QRect inkBox(const QImage& page)
{
    QRect box;
    for (int y = 0; y < page.height(); ++y) {
        const auto runs = test_support::darkRunsOnRow(page, y);
        if (!runs.empty())
            box |= QRect(runs.front().start, y, runs.back().start + runs.back().length - runs.front().start, 1);
    }
    return box;
}

QStringList folderEntries(const QString& folder)
{
    // Hidden entries are listed so that a leftover temporary file would show, while . and .. are
    // left out.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}
