// The compression level of the PDF pages that Qt writes, while a
// FasterPdfCompression lives on the thread that writes them, and only there.

#include "sheets/pdf_compression.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>

#include <future>

namespace {

// A page of many short lines, as a grid has, written by Qt's PDF writer.
qsizetype pdfSize()
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);
    QPainter painter(&writer);
    for (int k = 0; k < 5000; ++k)
        painter.drawLine(k % 9000, (k * 7) % 13000, k % 9000 + 37, (k * 7) % 13000 + 11);
    painter.end();
    return pdf.size();
}

TEST(FasterPdfCompression, SetsTheLevelOfQtsPagesOnItsOwnThreadAlone)
{
    const qsizetype byDefault = pdfSize();
    // Level 0 stores the page as it is, several times larger.
    qsizetype stored = 0;
    qsizetype otherThread = 0;
    {
        const FasterPdfCompression uncompressed(0);
        stored = pdfSize();
        otherThread = std::async(std::launch::async, pdfSize).get();
    }
    const qsizetype after = pdfSize();
    EXPECT_GT(stored, 2 * byDefault);
    EXPECT_EQ(otherThread, byDefault);
    EXPECT_EQ(after, byDefault);
}

} // namespace
