#pragma once

#include <QString>

// The file formats a drawing can be saved in.
enum class ExportFormat { Pdf, Svg };

// The save dialog's filter for a format, "PDF (*.pdf)" or "SVG (*.svg)", and
// the format a filter stands for.
QString exportFilter(ExportFormat format);
ExportFormat formatOfFilter(const QString& filter);

// The file a drawing is written to and its format.
struct ExportTarget {
    QString path;
    ExportFormat format = ExportFormat::Pdf;
};

// Where a name typed in the save dialog leads. The name's own suffix, ".pdf"
// or ".svg" in any case, decides the format whichever filter is chosen; a
// name without either gets the chosen filter's suffix added, and its format.
ExportTarget exportTarget(const QString& path, ExportFormat chosenFilter);
