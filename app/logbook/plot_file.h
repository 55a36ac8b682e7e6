#pragma once

#include "logbook/plot_figure.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <optional>

// A plot saved as a file: a PNG picture, an SVG drawing or a one-page PDF,
// each drawn by paintFigure on a page of plotFileSize pixels (the PDF and
// the SVG at plotFileDpi, 254 x 158.75 mm).
enum class PlotFormat { png, svg, pdf };

inline constexpr QSize plotFileSize{1600, 1000};
inline constexpr int plotFileDpi = 160;

// The format a file name's suffix asks for (.png, .svg, .pdf in any case);
// nothing for another name.
std::optional<PlotFormat> plotFormatOf(const QString& path);

// The file's bytes. Throws CommandError when the format's writer cannot be
// painted on.
QByteArray plotBytes(const Figure& figure, PlotFormat format);

// Writes the plot to `path` in the format its suffix names, through the
// program's atomic save. Throws CommandError (Czech, naming the file) for a
// name of another suffix or a file that cannot be written, which then stays
// as it was.
void savePlot(const QString& path, const Figure& figure);
