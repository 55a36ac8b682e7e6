/*
 * Maps formats to dialog filters and file suffixes and back; exportTarget uses the suffix mapping
 * to settle which file and format a typed name leads to.
 */
#include "export/export_target.h"

namespace {

constexpr ExportFormat formats[] = {ExportFormat::Pdf, ExportFormat::Svg, ExportFormat::TransparentSvg};

// Both SVG formats share the ".svg" suffix, so anything but PDF counts as SVG.
bool isSvg(ExportFormat format) { return format != ExportFormat::Pdf; }

} // namespace

QString exportFilter(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Pdf:
        return QStringLiteral("PDF (*.pdf)");
    case ExportFormat::Svg:
        return QStringLiteral("SVG (*.svg)");
    case ExportFormat::TransparentSvg:
        return QStringLiteral("SVG s průhledným pozadím (*.svg)");
    }
    return {};
}

ExportFormat formatOfFilter(const QString& filter)
{
    for (const ExportFormat format : formats)
        if (filter == exportFilter(format))
            return format;
    // A filter text that matches none of the formats falls back to PDF.
    return ExportFormat::Pdf;
}

QString suffixOf(ExportFormat format) { return isSvg(format) ? QStringLiteral(".svg") : QStringLiteral(".pdf"); }

ExportTarget exportTarget(const QString& path, ExportFormat chosenFilter)
{
    if (path.endsWith(suffixOf(ExportFormat::Pdf), Qt::CaseInsensitive))
        return {path, ExportFormat::Pdf};
    if (path.endsWith(suffixOf(ExportFormat::Svg), Qt::CaseInsensitive))
        return {path, isSvg(chosenFilter) ? chosenFilter : ExportFormat::Svg};
    return {path + suffixOf(chosenFilter), chosenFilter};
}
