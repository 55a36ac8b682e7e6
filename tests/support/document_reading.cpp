/*
 * Reads documents back by running external tools through runTool and parsing their output or the
 * image files they leave in a temporary directory. PDF facts come from pdfinfo's field lines and
 * word boxes from pdftotext's -bbox markup. Pages and drawings are rendered to PGM or PNG files,
 * read with a raised allocation limit and returned as 8-bit grey. Tool failures are reported
 * through runTool and ADD_FAILURE, which do not stop the test, so every reader still returns an
 * empty or null result for the caller to check.
 */
#include "document_reading.h"

#include "external_tool.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

namespace test_support {

namespace {

QString pdfInfoField(const QString& pdf, const QString& field)
{
    const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
    // The field name goes straight into the pattern, anchored at a line start by the multiline
    // option; "Pages" matches the line "Pages: 3", with the value taken after the colon and its
    // spaces.
    const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(field), QRegularExpression::MultilineOption);
    const auto match = line.match(info);
    if (!match.hasMatch())
        ADD_FAILURE() << "pdfinfo shows no " << field.toStdString() << " for " << pdf.toStdString();
    // On no match the capture is empty, so pageCount gets 0 and pageSizePoints gets an invalid
    // size.
    return match.captured(1).trimmed();
}

// A whole sheet at 600 dpi is beyond QImageReader's default limit.
QImage readLargeImage(const QString& file)
{
    const int limit = QImageReader::allocationLimit();
    // Qt counts this limit in megabytes; it is global, so the previous value is put back as soon
    // as the one image is read.
    QImageReader::setAllocationLimit(1024);
    QImage image(file);
    QImageReader::setAllocationLimit(limit);
    return image;
}

} // namespace

int pageCount(const QString& pdf) { return pdfInfoField(pdf, QStringLiteral("Pages")).toInt(); }

QSizeF pageSizePoints(const QString& pdf)
{
    // "595.276 x 841.89 pts (A4)"
    const QRegularExpression size(QStringLiteral("^([0-9.]+) x ([0-9.]+) pts"));
    const auto match = size.match(pdfInfoField(pdf, QStringLiteral("Page size")));
    // The size pattern needs the "W x H pts" form; anything else gives an invalid QSizeF.
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) : QSizeF();
}

QString pdfText(const QString& pdf)
{
    // The output file "-" makes pdftotext write to standard output, which runTool returns.
    return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                                 QStringLiteral("-")});
}

std::vector<Word> pdfWords(const QString& pdf)
{
    // <word xMin="1.0" yMin="2.0" xMax="3.0" yMax="4.0">text</word>
    const QString html = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"),
                                                               QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">([^<]*)</word>"));
    std::vector<Word> words;
    // Each match gives one word. The coordinates stay in pdftotext's points, and the text is kept
    // exactly as it appears in the markup.
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        words.push_back({m.captured(5), QRectF(topLeft, bottomRight)});
    }
    return words;
}

QImage renderPage(const QString& pdf, int dpi, Antialias antialias)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    const QString aa = antialias == Antialias::On ? QStringLiteral("yes") : QStringLiteral("no");
    // "-f 1" with -singlefile renders only the first page and writes it to the prefix plus ".pgm",
    // without a page number, which is the name read below.
    runTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), QStringLiteral("-aa"), aa,
             QStringLiteral("-aaVector"), aa, QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-singlefile"),
             pdf, prefix});
    const QImage image = readLargeImage(prefix + QStringLiteral(".pgm"));
    if (image.isNull())
        ADD_FAILURE() << "pdftoppm made no image of " << pdf.toStdString();
    // A failed render leaves a null image, which stays null after the conversion.
    return image.convertToFormat(QImage::Format_Grayscale8);
}

QImage renderSvgText(const QByteArray& svg, const QString& path, int dpi)
{
    QFile file(path);
    // A failed write is only reported, and rendering goes ahead on whatever the file holds.
    if (!file.open(QIODevice::WriteOnly) || file.write(svg) != svg.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    file.close();
    return renderSvg(path, dpi);
}

int pixelsFarApart(const QImage& a, const QImage& b)
{
    int count = 0;
    // The loop runs over a's size, so b must be at least as large. A pixel counts when the grey
    // levels differ by more than 128, for example 0 against 200 but not 60 against 180.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 128;
    return count;
}

QImage renderSvg(const QString& svg, int dpi)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("drawing.png"));
    // The white background fills the transparent parts, so undrawn areas read as white and not as
    // black.
    runTool(QStringLiteral("rsvg-convert"), {QStringLiteral("--dpi-x"), QString::number(dpi), QStringLiteral("--dpi-y"),
                                             QString::number(dpi), QStringLiteral("--background-color"),
                                             QStringLiteral("white"), QStringLiteral("--output"), png, svg});
    const QImage image = readLargeImage(png);
    if (image.isNull())
        ADD_FAILURE() << "rsvg-convert made no image of " << svg.toStdString();
    return image.convertToFormat(QImage::Format_Grayscale8);
}

// ---- Reading PostScript ----

namespace {

QString runGhostscript(const QString& ps, const QString& device, const QString& output,
                       const QStringList& options = {})
{
    // Options must come before the input file, so the caller's options go between the fixed ones
    // and the file name.
    return runTool(QStringLiteral("gs"), QStringList{QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"),
                                                     QStringLiteral("-dBATCH"), QStringLiteral("-dSAFER"),
                                                     QStringLiteral("-sDEVICE=") + device,
                                                     QStringLiteral("-sOutputFile=") + output}
                                             + options + QStringList{ps});
}

} // namespace

std::vector<QImage> renderPostScript(const QString& ps, int dpi)
{
    QTemporaryDir dir;
    // The "%d" in the output name makes Ghostscript write one file per page, numbered from 1.
    runGhostscript(ps, QStringLiteral("pgmraw"), dir.filePath(QStringLiteral("page-%d.pgm")),
                   {QStringLiteral("-r%1").arg(dpi), QStringLiteral("-dGraphicsAlphaBits=1"),
                    QStringLiteral("-dTextAlphaBits=1")});
    std::vector<QImage> pages;
    // Stops at the first missing number. A page that cannot be read is still added, as a null
    // image, so page indexes stay in step with page numbers.
    for (int n = 1;; ++n) {
        const QString file = dir.filePath(QStringLiteral("page-%1.pgm").arg(n));
        if (!QFileInfo::exists(file))
            break;
        const QImage page = readLargeImage(file);
        if (page.isNull())
            ADD_FAILURE() << "Ghostscript made no readable image of page " << n << " of " << ps.toStdString();
        pages.push_back(page.convertToFormat(QImage::Format_Grayscale8));
    }
    return pages;
}

QString postScriptText(const QString& ps)
{
    // The "txtwrite" device writes the text to standard output.
    return runGhostscript(ps, QStringLiteral("txtwrite"), QStringLiteral("-")).simplified();
}


} // namespace test_support
