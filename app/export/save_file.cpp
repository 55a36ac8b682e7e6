#include "export/save_file.h"

#include "command/command_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

#include <unistd.h>

namespace {

// QSaveFile's temporary file is named after the file with ".XXXXXX" added.
constexpr qsizetype temporarySuffixLength = 7;

QString quoted(const QString& path) { return QStringLiteral("„%1“").arg(QDir::toNativeSeparators(path)); }

// The system's reasons that a user can act on. QSaveFile reports a failed
// system call by the system's message for its error code, in English.
QString systemReason(const QString& message)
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
        {EACCES, "přístup byl odepřen"},
        {EPERM, "přístup byl odepřen"},
        {EIO, "chyba čtení nebo zápisu na disku"},
    };
    for (const Reason& reason : reasons) {
        if (message == qt_error_string(reason.code))
            return QString::fromUtf8(reason.text);
    }
    return QStringLiteral("chyba systému: %1").arg(message);
}

// Whether the temporary file's name would pass the longest name the folder
// allows, although the file's own may not.
bool nameTooLong(const QFileInfo& target, const QFileInfo& folder)
{
    const long limit = pathconf(QFile::encodeName(folder.filePath()).constData(), _PC_NAME_MAX);
    return limit > 0 && QFile::encodeName(target.fileName()).size() + temporarySuffixLength > limit;
}

// Why the file could not be written. The state of the file and its folder
// tells the common cases apart, also where QSaveFile has lost the system's
// error code; what is left is the system's error.
QString reasonFor(const QString& path, const QFileDevice& file)
{
    const QFileInfo target(path);
    const QFileInfo folder(target.absolutePath());
    if (target.isDir())
        return QStringLiteral("je to složka");
    if (!folder.exists())
        return QStringLiteral("složka %1 neexistuje").arg(quoted(folder.filePath()));
    if (!folder.isDir())
        return QStringLiteral("%1 není složka").arg(quoted(folder.filePath()));
    if (nameTooLong(target, folder))
        return QStringLiteral("název souboru je příliš dlouhý");
    if (target.exists() && !target.isWritable())
        return QStringLiteral("soubor je chráněn proti zápisu");
    if (!folder.isWritable())
        return QStringLiteral("do složky %1 nelze zapisovat").arg(quoted(folder.filePath()));
    return systemReason(file.errorString());
}

[[noreturn]] void fail(const QString& path, const QFileDevice& file)
{
    throw CommandError(QStringLiteral("Soubor %1 nelze uložit: %2").arg(quoted(path), reasonFor(path, file)));
}

} // namespace

void saveFile(const QString& path, const QByteArray& contents)
{
    QSaveFile file(path);
    // Never fall back to writing over the file itself.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        fail(path, file);
    // A write that stops short reports no error; the next one tells why.
    for (qsizetype written = 0; written < contents.size();) {
        const qint64 n = file.write(contents.constData() + written, contents.size() - written);
        if (n <= 0)
            fail(path, file);
        written += n;
    }
    // An uncommitted QSaveFile removes its temporary file when it goes.
    if (!file.commit())
        fail(path, file);
}
