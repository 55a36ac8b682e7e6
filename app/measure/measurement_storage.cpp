/*
 * Connects measure::MeasurementStore to Qt. It places the store under the program's data folder
 * and names files by the picture's checksum. Writes go through saveFile, and store exceptions
 * become CommandError with Czech messages. storedMeasurementText turns an Autosave's state into
 * the line the panel shows. The path helpers convert between QString and std::filesystem::path
 * through Qt's file-name encoding.
 */
#include "measure/measurement_storage.h"

#include "command/command_error.h"
#include "export/save_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <stdexcept>

QString measurementFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("mereni"));
}

measure::MeasurementStore measurementStore()
{
    // The folder is looked up at each call, and every file the store writes goes through saveFile
    // via this lambda.
    return measure::MeasurementStore(filePath(measurementFolder()),
                                     [](const std::filesystem::path& path, const std::string& bytes) {
                                         saveFile(qtPath(path), QByteArray::fromStdString(bytes));
                                     });
}

QString measurementPathFor(const QString& sha256)
{
    return QDir(measurementFolder()).filePath(sha256 + QStringLiteral(".json"));
}

std::string pictureSha256(const OpenedPicture& picture)
{
    // A hex SHA-256 has 64 characters; any other length, empty included, counts as no checksum.
    if (picture.sha256.size() != 64)
        throw CommandError(QStringLiteral("Kontrolní součet snímku chybí."));
    return picture.sha256.toStdString();
}

void writeMeasurementFile(const measure::MeasurementStore& store, const QString& path,
                          const measure::MeasurementRecord& record)
{
    try {
        // Only std::invalid_argument becomes a CommandError here; any other exception from write
        // passes through unchanged.
        store.write(filePath(path), record);
    } catch (const std::invalid_argument& e) {
        throw CommandError(QStringLiteral("Měření nelze uložit: %1").arg(QString::fromUtf8(e.what())));
    }
}

measure::MeasurementRecord readMeasurementFile(const QString& path, const std::string& sha256)
{
    try {
        // A fault of the file itself is reported with the file's name; a StoreError's message is
        // passed on as it is.
        return measure::MeasurementStore::read(filePath(path), sha256);
    } catch (const measure::MeasurementFileError& e) {
        throw CommandError(QStringLiteral("Soubor měření „%1“ nelze otevřít: %2")
                               .arg(QFileInfo(path).fileName(), QString::fromUtf8(e.what())));
    } catch (const measure::StoreError& e) {
        throw CommandError(QString::fromUtf8(e.what()));
    }
}

QString storedMeasurementText(const measure::Autosave& autosave, bool& problem)
{
    using State = measure::StoredMeasurement::State;
    const measure::StoredMeasurement& found = autosave.found();
    const QString path = shownPath(autosave.path());
    const QString why = QString::fromStdString(found.problem);
    QString text;
    switch (found.state) {
    case State::none:
        text = QStringLiteral("Měření se po každé změně uloží do %1").arg(path);
        break;
    case State::loaded:
        text = QStringLiteral("Měření načteno z %1 a po každé změně se tam uloží").arg(path);
        break;
    case State::setAside:
        text = QStringLiteral("Uložené měření tohoto snímku nelze použít: %1 Soubor byl odložen jako %2; měří se "
                              "znovu.")
                   .arg(why, shownPath(found.aside));
        break;
    case State::inTheWay:
        // In read-only mode only the reason is given, without the notMoved text.
        text = autosave.readOnly()
                   ? QStringLiteral("Uložené měření tohoto snímku nelze použít: %1").arg(why)
                   : QStringLiteral("Uložené měření tohoto snímku nelze použít: %1 Nelze je ani odložit (%2); nové "
                                    "měření se neukládá, aby je nepřepsalo.")
                         .arg(why, QString::fromStdString(found.notMoved));
        break;
    case State::newer:
        text = QStringLiteral("Uložené měření tohoto snímku (%1) nelze přečíst: %2 Soubor zůstává, jak je, a měření "
                              "se zde neukládá, aby jej nepřepsalo.")
                   .arg(path, why);
        break;
    }
    // problem is set on every path. Example: loaded and not read-only gives false; setAside,
    // inTheWay or newer gives true; and any state in read-only mode gives true.
    problem = autosave.readOnly() || (found.state != State::none && found.state != State::loaded);
    if (!autosave.readOnly())
        return text;
    // Measured in another window: said first, whatever else there is to say.
    const QString readOnly = QStringLiteral("Tento snímek je otevřen i v jiném okně a měří se tam; zde se měření "
                                            "jen ukazuje, jak bylo uloženo při otevření okna.");
    // With none or loaded, the state's text only says where saving goes, which a read-only window
    // does not do, so the read-only sentence stands alone.
    return found.state == State::none || found.state == State::loaded ? readOnly : readOnly + u' ' + text;
}

QString shownPath(const QString& path)
{
    // The trailing slash keeps /home/user2/x from matching a home of /home/user. Example:
    // /home/user/.local/share/x is shown as ~/.local/share/x, while /home/user itself is left as
    // it is.
    const QString home = QDir::homePath() + u'/';
    const QString clean = QDir::cleanPath(path);
    return QDir::toNativeSeparators(clean.startsWith(home) ? QStringLiteral("~/") + clean.mid(home.size()) : clean);
}

QString shownPath(const std::filesystem::path& path) { return shownPath(qtPath(path)); }

// Both directions use QFile's file-name encoding rather than treating std::string as UTF-8, so
// paths match what QFile opens.
std::filesystem::path filePath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString qtPath(const std::filesystem::path& path) { return QFile::decodeName(path.c_str()); }
