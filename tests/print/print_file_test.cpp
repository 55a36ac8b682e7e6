// Printing with no printing service in reach: the print button's error, and
// pages printed to PDF files through Qt's own PDF engine, read back with
// poppler's tools.

#include "command/command_error.h"
#include "observation/date_grid_window.h"
#include "print/printing.h"
#include "print_support.h"
#include "tform1.h"

#include <QComboBox>
#include <QFile>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace print_test;

namespace {

// A printer that writes a PDF file at a resolution, on a page with margins
// in millimetres around its printable area.
std::unique_ptr<QPrinter> pdfPrinter(const QString& file, int dpi, QPageSize::PageSizeId size = QPageSize::A4,
                                     QMarginsF marginsMm = {})
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file);
    printer->setResolution(dpi);
    printer->setPageSize(QPageSize(size));
    printer->setPageMargins(marginsMm, QPageLayout::Millimeter);
    return printer;
}

void expectSameState(const grid::DrawingState& after, const grid::DrawingState& before)
{
    EXPECT_EQ(after.radius, before.radius);
    EXPECT_EQ(after.resolution, before.resolution);
    EXPECT_EQ(after.printScale, before.printScale);
}

} // namespace

class FileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    template <class W>
    W* control(const QString& name)
    {
        return findControl<W>(form, name);
    }

    void setDiameter(const QString& text) { control<QLineEdit>(QStringLiteral("Edit2"))->setText(text); }
    void display() { QTest::mouseClick(control<QWidget>(QStringLiteral("zobraz")), Qt::LeftButton); }
    void chooseB(int b) { QTest::mouseClick(control<QRadioButton>(QStringLiteral("RadioGroup1_%1").arg(b)), Qt::LeftButton); }

    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    TForm1 form;
};

TEST_F(FileTest, WithNoPrinterThePrintButtonShowsTheErrorAndNoDialog)
{
    ASSERT_TRUE(QPrinterInfo::availablePrinterNames().isEmpty()) << "a printer is in reach; this test needs none";
    setDiameter(QStringLiteral("100"));
    const grid::DrawingState before = form.drawingState();

    const DialogsSeen seen = answerDialogsDuring(
        [&] { QTest::mouseClick(control<QWidget>(QStringLiteral("tisk")), Qt::LeftButton); },
        [](QPrintDialog&) { return false; });

    EXPECT_TRUE(seen.printDialogs.empty());
    ASSERT_EQ(seen.errorBoxes.size(), 1u);
    EXPECT_EQ(seen.errorBoxes[0].title, QStringLiteral("Tarmelová síť"));
    EXPECT_EQ(seen.errorBoxes[0].text, QStringLiteral("There is no default printer currently selected."));
    expectSameState(form.drawingState(), before);
}

// At the printer's resolution the disk's radius is Round(d × 0.5 × n / 25.4)
// pixels and its bounding box starts Round(8 × n / 25.4) pixels right of and
// below the printable area's corner, wherever that lies on the sheet.
TEST_F(FileTest, PrintsTheDiskAtTrueSizeFromTheCornerOfThePrintableArea)
{
    struct Row {
        const char* name;
        int dpi;
        const char* diameter;
        QPageSize::PageSizeId paper;
        QMarginsF marginsMm;
        int radius;
        int margin;
        int pen; // Round(n / 600 × 3), for the line-width box's "3"
    };
    const Row rows[] = {
        {"600 dpi, 250 mm, A3 with margins", 600, "250", QPageSize::A3, {12, 20, 5, 5}, 2953, 189, 3},
        {"300 dpi, 100 mm, whole A4", 300, "100", QPageSize::A4, {}, 591, 94, 2},
        {"300 dpi, hexadecimal $64 mm", 300, "$64", QPageSize::A4, {}, 591, 94, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setDiameter(QString::fromLatin1(row.diameter));
        const QString pdf = file("page.pdf");
        auto printer = pdfPrinter(pdf, row.dpi, row.paper, row.marginsMm);
        ASSERT_EQ(printer->logicalDpiX(), row.dpi);
        const QPoint corner = printer->pageLayout().paintRectPixels(row.dpi).topLeft();
        ASSERT_NO_THROW(form.printOn(*printer));

        ASSERT_EQ(pageCount(pdf), 1);
        const QImage image = renderPage(pdf, row.dpi);
        ASSERT_FALSE(image.isNull());
        const int left = corner.x() + row.margin;
        const int top = corner.y() + row.margin;
        const auto outline = measureOutline(image, QPointF(left + row.radius, top + row.radius), row.radius / 10);
        ASSERT_TRUE(outline);
        // Stroke centres. The box's right and bottom edges lie outside the
        // ellipse, as a line's end point is not drawn; a pixel either way
        // is the rendering's.
        const double halfPen = row.pen / 2.0;
        EXPECT_NEAR(outline->left + halfPen, left, 1.0);
        EXPECT_NEAR(outline->top + halfPen, top, 1.0);
        EXPECT_NEAR(outline->right - halfPen, left + 2 * row.radius - 1, 1.5);
        EXPECT_NEAR(outline->bottom - halfPen, top + 2 * row.radius - 1, 1.5);
        QFile::remove(pdf);
    }
}

// Main pen Round(n / 600 × factor), thin pen (axis marks) Round(n / 1125 ×
// factor), where the factor is the line-width box's index + 1.
TEST_F(FileTest, PensAt600DpiFollowTheLineWidthBox)
{
    struct Row {
        int item;
        int mainPen;
        int thinPen;
    };
    const Row rows[] = {{0, 1, 1}, {2, 3, 2}, {4, 5, 3}, {9, 10, 5}};
    constexpr int dpi = 600;
    constexpr int margin = 189;
    constexpr int radius = 1181; // 100 mm
    constexpr int off = 28;      // Round(1.2 mm)
    constexpr int centre = margin + radius;
    setDiameter(QStringLiteral("100"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.item);
        control<QComboBox>(QStringLiteral("ComboBox1"))->setCurrentIndex(row.item);
        const QString pdf = file("pens.pdf");
        auto printer = pdfPrinter(pdf, dpi);
        ASSERT_NO_THROW(form.printOn(*printer));
        const QImage image = renderPage(pdf, dpi, Antialias::On);
        ASSERT_FALSE(image.isNull());

        // The outline where it crosses a column a little beside the top of
        // the disk, nearly square on; and the top axis mark, above the disk,
        // on the centre column.
        EXPECT_NEAR(inkOnColumn(image, centre + 40, margin - 15, margin + 15), row.mainPen, 0.3);
        EXPECT_NEAR(inkOnRow(image, margin - off, centre - 15, centre + 15), row.thinPen, 0.3);
        QFile::remove(pdf);
    }
}

// Points become pixels by the printer's vertical resolution, so the text is
// the same size on paper at every resolution: labels 8 pt, legend 24 pt.
TEST_F(FileTest, LabelsPrintAtEightPointsAndTheLegendAtTwentyFourAtAnyResolution)
{
    // pdftotext boxes a word from its font's ascent to its descent, which
    // for the window's font come to this many points per point of size.
    QFont font = form.font();
    font.setPixelSize(1000);
    const double boxPerPoint = QFontMetricsF(font).height() / 1000;

    setDiameter(QStringLiteral("100"));
    chooseB(3);
    for (const int dpi : {300, 600, 1200}) {
        SCOPED_TRACE(dpi);
        const QString pdf = file("text.pdf");
        auto printer = pdfPrinter(pdf, dpi);
        ASSERT_NO_THROW(form.printOn(*printer));
        ASSERT_TRUE(pdfText(pdf).contains(QStringLiteral("B =3°")));

        std::optional<double> label, legend;
        for (const Word& word : pdfWords(pdf)) {
            if (word.text == u"50")
                label = word.box.height() / boxPerPoint;
            else if (word.text == u"B")
                legend = word.box.height() / boxPerPoint;
        }
        ASSERT_TRUE(label && legend);
        // 8 pt is a whole number of pixels only at multiples of 9 dpi.
        EXPECT_NEAR(*label, 8.0, 0.15);
        EXPECT_NEAR(*legend, 24.0, 0.15);
        QFile::remove(pdf);
    }
}

TEST_F(FileTest, APrintLeavesTheWindowAsItWasButForTheResolution)
{
    setDiameter(QStringLiteral("100"));
    display();
    ASSERT_EQ(form.drawingState().radius, 200);
    const QImage screenBefore = form.grab().toImage();

    auto printer = pdfPrinter(file("page.pdf"), 300);
    ASSERT_NO_THROW(form.printOn(*printer));
    EXPECT_EQ(form.drawingState().radius, 200);
    EXPECT_FALSE(form.drawingState().printScale);
    EXPECT_EQ(form.drawingState().resolution, 300);
    EXPECT_EQ(printer->printerState(), QPrinter::Idle);

    // The next full repaint shows the screen picture of before the print.
    form.repaint();
    EXPECT_TRUE(form.grab().toImage() == screenBefore);
}

TEST_F(FileTest, AFailedPrintStartsNoJobAndLeavesTheState)
{
    struct Row {
        const char* diameter;
        bool jobOpen; // the printer is in the middle of a job already
        const char* message;
    };
    const Row rows[] = {
        {"x", false, "'x' is not a valid integer value"},
        {"", false, "'' is not a valid integer value"},
        {"250 ", false, "'250 ' is not a valid integer value"},
        {"2147483648", false, "'2147483648' is not a valid integer value"},
        {"100", true, "Printing in progress"},
    };
    setDiameter(QStringLiteral("100"));
    display();
    const grid::DrawingState before = form.drawingState();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        const QString pdf = file("failed.pdf");
        auto printer = pdfPrinter(pdf, 300);
        QPainter openJob;
        if (row.jobOpen) {
            ASSERT_TRUE(openJob.begin(printer.get()));
        }
        setDiameter(QString::fromLatin1(row.diameter));

        try {
            form.printOn(*printer);
            ADD_FAILURE() << "printed";
        } catch (const CommandError& e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(row.message));
        }
        expectSameState(form.drawingState(), before);
        if (row.jobOpen) {
            // The open job goes on undisturbed and ends with its one blank
            // page.
            EXPECT_EQ(printer->printerState(), QPrinter::Active);
            openJob.end();
            EXPECT_EQ(pageCount(pdf), 1);
            EXPECT_TRUE(pdfText(pdf).trimmed().isEmpty());
        } else {
            EXPECT_EQ(printer->printerState(), QPrinter::Idle);
            EXPECT_FALSE(QFile::exists(pdf));
        }
        QFile::remove(pdf);
    }
}

// The main window keeps its English messages; every other window says in
// Czech why it cannot print.
TEST_F(FileTest, TheDateGridWindowSaysInCzechWhatTheMainWindowSaysInEnglish)
{
    DateGridWindow* window = form.openDateGrid(QDateTime(QDate(2026, 3, 6), QTime(0, 0), Qt::UTC));
    const PaperLayout dateGrid = [&](std::int32_t resolution) { return window->paperDrawing(resolution); };
    struct Row {
        const char* name;
        std::function<void(QPrinter&)> print;
        const char* message;
    };
    const Row rows[] = {
        {"the main window", [&](QPrinter& printer) { form.printOn(printer); }, "Printing in progress"},
        {"the window Síť pro datum", [&](QPrinter& printer) { printPage(printer, dateGrid); }, "Tiskárna už tiskne"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto printer = pdfPrinter(file("busy.pdf"), 300);
        QPainter openJob;
        ASSERT_TRUE(openJob.begin(printer.get()));
        try {
            row.print(*printer);
            ADD_FAILURE() << "printed";
        } catch (const CommandError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(row.message));
        }
        openJob.end();
    }
}
