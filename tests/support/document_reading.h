#pragma once

// Reading saved and printed documents back: PDFs with poppler's tools
// (pdfinfo, pdftotext, pdftoppm), SVGs with librsvg's rsvg-convert,
// PostScript with Ghostscript.

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <QStringList>

#include <vector>

namespace test_support {

int pageCount(const QString& pdf);
// The first page's size in points.
QSizeF pageSizePoints(const QString& pdf);
QString pdfText(const QString& pdf);

struct Word {
    QString text;
    QRectF box; // in points, from the page's top-left corner
};
std::vector<Word> pdfWords(const QString& pdf);

// The first page in grey levels at a resolution. Without anti-aliasing every
// pixel that a line touches is black, which finds lines however thin; with
// it, a pixel's darkness is the part of it that a line covers, which
// measures a line's width.
enum class Antialias { Off, On };
QImage renderPage(const QString& pdf, int dpi, Antialias antialias = Antialias::Off);

// An SVG in grey levels at a resolution, on white: its width and height say
// how large it is, so the image has as many pixels as that size at the
// resolution. librsvg always anti-aliases.
QImage renderSvg(const QString& svg, int dpi);
// The same for an SVG's text, written to `path` first.
QImage renderSvgText(const QByteArray& svg, const QString& path, int dpi);

// The pixels on which two renderings of the same size differ by more than
// half the grey scale: a line moved or lost turns whole pixels from black to
// white, where anti-aliasing only lightens or darkens edges a little.
int pixelsFarApart(const QImage& a, const QImage& b);

// Every page of a PostScript file in grey levels at a resolution, rendered by
// Ghostscript without anti-aliasing.
std::vector<QImage> renderPostScript(const QString& ps, int dpi);
// The text, as Ghostscript reads it, with runs of white space made single
// spaces.
QString postScriptText(const QString& ps);

} // namespace test_support
