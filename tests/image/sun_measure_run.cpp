/*
 * Starts the sun-measure program named by SUN_MEASURE_PROGRAM as a child process, then picks its
 * keyword lines out of what it printed.
 */
#include "sun_measure_run.h"

#include <QProcess>

namespace sun_measure_run {

ToolRun sunMeasure(const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child does not inherit the test runner's platform choice, and the fixed zone makes
    // camera clock times read the same on any machine.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Prague"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(SUN_MEASURE_PROGRAM), arguments);
    process.waitForFinished(60000);
    // An abnormal end, such as a crash, gives -1 rather than an exit code.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

QList<QStringList> lines(const QString& out, const QString& key)
{
    QList<QStringList> found;
    for (const QString& l : out.split(u'\n'))
        if (l.startsWith(key + u' '))
            found.push_back(l.split(u' '));
    return found;
}

QStringList line(const QString& out, const QString& key)
{
    const QList<QStringList> all = lines(out, key);
    return all.isEmpty() ? QStringList{} : all.front();
}

} // namespace sun_measure_run
