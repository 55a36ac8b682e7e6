#pragma once

#include <QString>
#include <QStringList>

namespace test_support {

// Runs a program and returns its standard output. A program that cannot be
// started, fails or runs over the time fails the calling test.
QString runTool(const QString& program, const QStringList& args, int timeoutMs = 60000);

} // namespace test_support
