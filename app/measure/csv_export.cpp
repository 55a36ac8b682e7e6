/*
 * Derives the counts file's name from the positions file's name and writes the two CSV texts,
 * positions first.
 */
#include "measure/csv_export.h"

#include "command/command_error.h"
#include "export/save_file.h"
#include "measurement_csv.h"

#include <QFileInfo>

QString countsPathFor(const QString& positionsPath)
{
    QString base = positionsPath;
    // Only ".csv" is matched without regard to case; "-polohy" must match exactly. For example,
    // "den-polohy.CSV" loses ".CSV", then "-polohy", giving "den-pocty.csv".
    if (base.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        base.chop(4);
    if (base.endsWith(QStringLiteral("-polohy")))
        base.chop(7);
    return base + QStringLiteral("-pocty.csv");
}

void exportMeasurementCsv(const measure::Measurement& measurement, const measure::SunInPicture& sun,
                          const ephemeris::UtcInstant& utc, const QString& positionsPath)
{
    const QString countsPath = countsPathFor(positionsPath);
    // The check runs before either file is written.
    if (QFileInfo(countsPath).absoluteFilePath() == QFileInfo(positionsPath).absoluteFilePath())
        throw CommandError(QStringLiteral("Soubor „%1“ nelze použít pro polohy i počty").arg(positionsPath));
    saveFile(positionsPath, QByteArray::fromStdString(measure::positionsCsv(measurement, sun, utc)));
    // Positions are saved first, so if this save fails the positions file is already written.
    saveFile(countsPath, QByteArray::fromStdString(measure::countsCsv(measurement, sun, utc)));
}
