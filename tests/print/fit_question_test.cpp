// The question before printing a drawing larger than the paper, and the
// paper it names that would hold the drawing; and which printed pages carry
// a scale bar, on pages printed to PDF files.

#include "observation/date_grid_window.h"
#include "print/fit_question.h"
#include "print/printing.h"
#include "print_support.h"
#include "tform1.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace print_test;

namespace {

// 12 points all round, as CUPS's generic PostScript driver has it.
constexpr double twelvePointsMm = 12 * 25.4 / 72;

QPageLayout layoutOn(QPageSize::PageSizeId paper, QPageLayout::Orientation orientation)
{
    const double m = twelvePointsMm;
    return QPageLayout(QPageSize(paper), orientation, QMarginsF(m, m, m, m), QPageLayout::Millimeter);
}

} // namespace

TEST(PaperToHold, TheSmallestIsoAPaperThatHoldsTheDrawingElseTheSmallestOther)
{
    const QPageSize a4(QPageSize::A4), a3(QPageSize::A3), letter(QPageSize::Letter), tabloid(QPageSize::Tabloid);
    struct Row {
        const char* name;
        QSizeF drawingMm;
        QPageLayout current;
        QList<QPageSize> offered;
        std::optional<QPageSize::PageSizeId> paper;
    };
    // The default 250 mm main grid measures 258 × 261 mm with its margin and
    // labels; Tabloid (279 × 432 mm) is a little smaller than A3 and holds
    // it too.
    const Row rows[] = {
        {"A3 rather than a smaller Tabloid", {258, 261}, layoutOn(QPageSize::A4, QPageLayout::Portrait),
         {a4, letter, tabloid, a3}, QPageSize::A3},
        {"Tabloid when no A size holds it", {258, 261}, layoutOn(QPageSize::A4, QPageLayout::Portrait),
         {a4, letter, tabloid}, QPageSize::Tabloid},
        {"none of the printer's papers", {258, 261}, layoutOn(QPageSize::A4, QPageLayout::Portrait), {a4, letter},
         std::nullopt},
        {"a printer that names none: A5 to A0", {258, 261}, layoutOn(QPageSize::A4, QPageLayout::Portrait), {},
         QPageSize::A3},
        {"A3 less its margins is too narrow", {289, 300}, layoutOn(QPageSize::A4, QPageLayout::Portrait), {},
         QPageSize::A2},
        {"in the layout's landscape", {400, 250}, layoutOn(QPageSize::A4, QPageLayout::Landscape), {},
         QPageSize::A3},
        {"larger than A0", {900, 1200}, layoutOn(QPageSize::A4, QPageLayout::Portrait), {}, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<QPageSize> paper = paperToHold(row.drawingMm, row.current, row.offered);
        ASSERT_EQ(paper.has_value(), row.paper.has_value());
        if (paper) {
            EXPECT_EQ(paper->id(), *row.paper);
        }
    }
}

namespace {

// A printer that writes a PDF file on A4 at a resolution, its whole page
// printable.
std::unique_ptr<QPrinter> pdfPrinter(const QString& file, int dpi)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file);
    printer->setResolution(dpi);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageMargins({}, QPageLayout::Millimeter);
    return printer;
}

struct QuestionAsked {
    QString text;
    QString informative;
};

// Runs an action and answers the message box that opens with the button of
// the given text.
std::optional<QuestionAsked> answerQuestionDuring(const std::function<void()>& action, const QString& answer)
{
    std::optional<QuestionAsked> asked;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || asked)
            return;
        asked = QuestionAsked{box->text(), box->informativeText()};
        for (QAbstractButton* button : box->buttons())
            if (button->text() == answer) {
                QTimer::singleShot(0, button, &QAbstractButton::click);
                return;
            }
        ADD_FAILURE() << "no button " << answer.toStdString();
        box->reject();
    });
    poll.start();
    action();
    poll.stop();
    return asked;
}

} // namespace

class PrintedSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    QTemporaryDir dir;
    TForm1 form;
};

// A printer that names no papers (here a PDF file) gets the ISO sizes.
TEST_F(PrintedSheetTest, TheQuestionNamesThePaperThatWouldHoldTheDrawing)
{
    findControl<QLineEdit>(form, QStringLiteral("Edit2"))->setText(QStringLiteral("250"));
    auto printer = pdfPrinter(dir.filePath(QStringLiteral("page.pdf")), 300);
    bool printed = true;
    const auto asked = answerQuestionDuring(
        [&] { printed = fitsOrPrintAnyway(&form, *printer, form.paperDrawing(300), 300); }, QStringLiteral("Zpět"));
    ASSERT_TRUE(asked);
    EXPECT_FALSE(printed);
    EXPECT_EQ(asked->text, QStringLiteral("Kresba o průměru 250 mm se nevejde na papír A4."));
    EXPECT_TRUE(asked->informative.contains(QStringLiteral("Celá by se vešla na papír A3."))) << asked->informative.toStdString();
}

// The window "Síť pro datum" prints its scale bar under the legend; the main
// window's print stays as it was, nothing below its lower axis mark.
TEST_F(PrintedSheetTest, TheDateGridsPrintCarriesTheScaleBarAndTheMainWindowsDoesNot)
{
    constexpr int dpi = 600;
    findControl<QLineEdit>(form, QStringLiteral("Edit2"))->setText(QStringLiteral("100"));
    DateGridWindow* window = form.openDateGrid(QDateTime(QDate(2026, 3, 6), QTime(0, 0), Qt::UTC));

    const QString main = dir.filePath(QStringLiteral("main.pdf"));
    form.printOn(*pdfPrinter(main, dpi));
    const QString dateGrid = dir.filePath(QStringLiteral("date-grid.pdf"));
    printPage(*pdfPrinter(dateGrid, dpi), [&](std::int32_t resolution) { return window->paperDrawing(resolution); });

    const std::optional<InkMargins> mainInk = inkMarginsMm(renderPage(main, dpi), dpi);
    ASSERT_TRUE(mainInk);
    // The disk from 8 to 108 mm, the axis mark and its label cell reaching
    // 2.5 mm below it.
    EXPECT_GT(297 - mainInk->bottom, 108);
    EXPECT_LT(297 - mainInk->bottom, 111);
    const std::optional<double> bar = scaleBarLengthMm(renderPage(dateGrid, dpi, Antialias::On), dpi);
    ASSERT_TRUE(bar);
    EXPECT_NEAR(*bar, 100, 0.2);
    EXPECT_TRUE(pdfText(dateGrid).contains(QStringLiteral("100 mm · průměr disku 100 mm")));
}
