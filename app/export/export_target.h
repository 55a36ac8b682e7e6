#pragma once

#include <QString>

// The kinds of file a drawing can be saved as: a PDF, an SVG on white paper,
// or an SVG whose paper is transparent, to lay over a scanned sketch in a
// drawing program.
enum class ExportFormat { Pdf, Svg, TransparentSvg };

// The save dialog's filter for a format, such as "PDF (*.pdf)", and the
// format a filter stands for.
QString exportFilter(ExportFormat format);
ExportFormat formatOfFilter(const QString& filter);
// ".pdf" or ".svg".
QString suffixOf(ExportFormat format);

// The file a drawing is written to and its format.
struct ExportTarget {
    QString path;
    ExportFormat format = ExportFormat::Pdf;
};

// Where a name typed in the save dialog leads. The name's own suffix, ".pdf"
// or ".svg" in any case, decides the format whichever filter is chosen (an
// SVG keeps the chosen filter's background); a name without either gets the
// chosen filter's suffix added, and its format.
ExportTarget exportTarget(const QString& path, ExportFormat chosenFilter);
