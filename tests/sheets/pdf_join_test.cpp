// A set drawn in as many parts as the computer has cores is joined in the
// parts' order, whatever the number of parts: the first part's catalog and
// mark stay, every other part's pages follow in turn.

#include "export/pdf_print_scaling.h"
#include "sheets/pdf_join.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <vector>

namespace {

// A document of pages of the given sizes, in points.
QByteArray documentOf(const std::vector<QSize>& pages)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(pages.front(), QPageSize::Point, QString(), QPageSize::ExactMatch));
    QPainter painter(&writer);
    for (std::size_t k = 0; k < pages.size(); ++k) {
        if (k > 0) {
            writer.setPageSize(QPageSize(pages[k], QPageSize::Point, QString(), QPageSize::ExactMatch));
            writer.newPage();
        }
        painter.drawLine(0, 0, 100, 100);
    }
    painter.end();
    return pdf;
}

} // namespace

TEST(PdfJoin, ThePagesOfEveryPartFollowTheFirstPartsInOrder)
{
    const QByteArray joined = withPagesAppended(withPrintScalingNone(documentOf({{200, 300}, {210, 300}})),
                                                {documentOf({{220, 300}}), documentOf({{230, 300}, {240, 300}})});
    QPDF document;
    document.processMemoryFile("joined", joined.constData(), static_cast<size_t>(joined.size()));
    std::vector<int> widths;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(document).getAllPages())
        widths.push_back(static_cast<int>(page.getMediaBox().getArrayItem(2).getNumericValue()));
    EXPECT_EQ(widths, (std::vector<int>{200, 210, 220, 230, 240}));
    EXPECT_EQ(document.getRoot().getKey("/ViewerPreferences").getKey("/PrintScaling").getName(), "/None");
}
