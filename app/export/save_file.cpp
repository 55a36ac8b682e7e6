/*
 * Bridges Qt paths to writeFileAtomically and turns its FileWriteFailure into a Czech CommandError
 * message. The path is encoded to local file-name bytes. On failure, reasonFor picks a message
 * from the failed step and errno, falling back to a table of common system reasons and then to the
 * system's own text.
 */
#include "export/save_file.h"

#include "command/command_error.h"
#include "export/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace {

using Step = FileWriteFailure::Step;

QString quoted(const QString& path) { return QStringLiteral("„%1“").arg(QDir::toNativeSeparators(path)); }

// The system's reasons that a user can act on, whatever the step.
QString systemReason(int code)
{
    struct Reason {
        int code;
        const char* text;
    };
    static const Reason reasons[] = {
        {ENOSPC, "na disku není dost místa"},
        {EDQUOT, "byla překročena kvóta disku"},
        {EFBIG, "soubor je příliš velký"},
        {ENAMETOOLONG, "název souboru je příliš dlouhý"},
        {EROFS, "disk je jen pro čtení"},
        {ELOOP, "odkazy na soubor vedou v kruhu nebo jich je příliš mnoho"},
        {EIO, "chyba čtení nebo zápisu na disku"},
    };
    for (const Reason& reason : reasons) {
        if (code == reason.code)
            return QString::fromUtf8(reason.text);
    }
    return QStringLiteral("chyba systému: %1").arg(qt_error_string(code));
}

// Why the folder could not take the file: the first part of the folder's
// path that is missing or is no folder. `throughLink` says that the folder
// is where a symbolic link leads, not the one the user chose.
QString missingFolderReason(const QString& folder, bool throughLink)
{
    QFileInfo part(folder);
    // Walks up the path until a part exists, is a symbolic link, or is the root, where
    // absolutePath equals absoluteFilePath. For example, for /data/a/b/c with only /data/a
    // present, it stops at /data/a.
    while (!part.exists() && !part.isSymLink() && part.absolutePath() != part.absoluteFilePath())
        part.setFile(part.absolutePath());
    // A file standing where a folder should be is named itself; otherwise the whole folder is
    // reported missing.
    if (part.exists() && !part.isDir())
        return QStringLiteral("%1 není složka").arg(quoted(part.absoluteFilePath()));
    if (throughLink)
        return QStringLiteral("odkaz vede do složky %1, která neexistuje").arg(quoted(folder));
    return QStringLiteral("složka %1 neexistuje").arg(quoted(folder));
}

QString reasonFor(const QString& path, const FileWriteFailure& failure)
{
    // failure.target is the path with its links followed, so folder is where the file really goes.
    const QString target = QFile::decodeName(QByteArray::fromStdString(failure.target));
    const QString folder = QFileInfo(target).absolutePath();
    switch (failure.step) {
    case Step::Target:
        if (failure.code == EISDIR)
            return QStringLiteral("je to složka");
        if (failure.code == EACCES || failure.code == EPERM)
            return QStringLiteral("soubor je chráněn proti zápisu");
        break;
    case Step::Create:
    case Step::Replace:
        if (failure.code == ENOENT || failure.code == ENOTDIR)
            return missingFolderReason(folder, QFileInfo(target).absoluteFilePath() != QFileInfo(path).absoluteFilePath());
        if (failure.code == EACCES || failure.code == EPERM)
            return QStringLiteral("do složky %1 nelze zapisovat").arg(quoted(folder));
        break;
    case Step::Write:
        // Write failures, and the other codes of any step, get the system's reasons.
        break;
    }
    return systemReason(failure.code);
}

} // namespace

void saveFile(const QString& path, const QByteArray& contents)
{
    const std::optional<FileWriteFailure> failure =
        writeFileAtomically(QFile::encodeName(path).toStdString(), {contents.constData(), static_cast<std::size_t>(contents.size())});
    if (failure)
        throw CommandError(QStringLiteral("Soubor %1 nelze uložit: %2").arg(quoted(path), reasonFor(path, *failure)));
}
