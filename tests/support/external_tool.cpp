/*
 * Runs one external program synchronously and returns its standard output as UTF-8, reporting a
 * failed start, a timeout or an unsuccessful exit to the current test without stopping it.
 */
#include "external_tool.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace test_support {

QString runTool(const QString& program, const QStringList& args, int timeoutMs)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForStarted()) {
        ADD_FAILURE() << program.toStdString() << " did not start: " << process.errorString().toStdString();
        return {};
    }
    if (!process.waitForFinished(timeoutMs)) {
        // After a kill, waiting again reaps the process before the QProcess is destroyed.
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << program.toStdString() << " " << args.join(u' ').toStdString() << " ran over "
                      << timeoutMs << " ms";
        return {};
    }
    // A crash or a non-zero exit is reported, but whatever output was written is still returned.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " " << args.join(u' ').toStdString() << " failed: "
                      << process.readAllStandardError().toStdString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace test_support
