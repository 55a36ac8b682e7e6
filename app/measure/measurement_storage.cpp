#include "measure/measurement_storage.h"

#include "command/command_error.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

QString measurementFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("mereni"));
}

QString measurementPathFor(const QString& sha256)
{
    return QDir(measurementFolder()).filePath(sha256 + QStringLiteral(".json"));
}

QString fileSha256(const QString& path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        throw CommandError(QStringLiteral("Soubor „%1“ nelze přečíst: %2").arg(path, file.errorString()));
    return QString::fromLatin1(hash.result().toHex());
}

QByteArray readSmallFile(const QString& path, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw CommandError(QStringLiteral("Soubor „%1“ nelze otevřít: %2").arg(path, file.errorString()));
    // One byte more than allowed tells a file that is too large.
    const QByteArray bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError)
        throw CommandError(QStringLiteral("Soubor „%1“ nelze přečíst: %2").arg(path, file.errorString()));
    if (bytes.size() > limit)
        throw CommandError(QStringLiteral("Soubor „%1“ je větší než %2 MiB, soubor měření to není")
                               .arg(path)
                               .arg(limit / (1024 * 1024)));
    return bytes;
}

QString setAside(const QString& path, const QString& tag)
{
    const QFileInfo info(path);
    QString stem = info.fileName();
    if (stem.endsWith(QStringLiteral(".json")))
        stem.chop(5);
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? QStringLiteral("%1.%2.json").arg(stem, tag)
                                    : QStringLiteral("%1.%2-%3.json").arg(stem, tag).arg(n);
        const QString target = info.dir().filePath(name);
        if (QFileInfo::exists(target))
            continue;
        if (!QFile::rename(path, target))
            throw CommandError(QStringLiteral("Soubor „%1“ nelze přejmenovat na „%2“").arg(path, target));
        return target;
    }
}

QString shownPath(const QString& path)
{
    const QString home = QDir::homePath() + u'/';
    const QString clean = QDir::cleanPath(path);
    return QDir::toNativeSeparators(clean.startsWith(home) ? QStringLiteral("~/") + clean.mid(home.size()) : clean);
}
