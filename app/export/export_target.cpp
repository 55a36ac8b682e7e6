#include "export/export_target.h"

namespace {

QString suffixOf(ExportFormat format)
{
    return format == ExportFormat::Pdf ? QStringLiteral(".pdf") : QStringLiteral(".svg");
}

} // namespace

QString exportFilter(ExportFormat format)
{
    return format == ExportFormat::Pdf ? QStringLiteral("PDF (*.pdf)") : QStringLiteral("SVG (*.svg)");
}

ExportFormat formatOfFilter(const QString& filter)
{
    return filter == exportFilter(ExportFormat::Svg) ? ExportFormat::Svg : ExportFormat::Pdf;
}

ExportTarget exportTarget(const QString& path, ExportFormat chosenFilter)
{
    for (const ExportFormat format : {ExportFormat::Pdf, ExportFormat::Svg}) {
        if (path.endsWith(suffixOf(format), Qt::CaseInsensitive))
            return {path, format};
    }
    return {path + suffixOf(chosenFilter), chosenFilter};
}
