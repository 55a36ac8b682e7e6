// Saved pages a print shop can check, read back as rendered pages: nothing
// drawn nearer than 8 mm to an edge, the disk at true size where the page
// puts it, and under the drawing a scale bar as long as its caption says.

#include "document_reading.h"
#include "export/drawing_export.h"
#include "export/export_page.h"
#include "external_tool.h"
#include "observation/date_grid_window.h"
#include "page_measuring.h"
#include "save_fixture.h"

#include <QFile>
#include <QImage>

#include <optional>

using namespace test_support;

namespace {

constexpr int renderDpi = 600;
// The main pen for the line width "3" at the 1200 dpi of a saved file.
constexpr double penMm = 6 * 25.4 / 1200;
const QString svgFilter = QStringLiteral("SVG (*.svg)");
const QString transparentFilter = QStringLiteral("SVG s průhledným pozadím (*.svg)");

enum class Window { Main, DateGrid };

double originMm(int pixels) { return pixels * 25.4 / exportResolution; }

} // namespace

class SavedPageTest : public SaveTest {
protected:
    // The window's Uložit… with the diameter field set, and what it saves.
    QWidget& window(Window which, const QString& diameter)
    {
        if (which == Window::Main) {
            setDiameter(diameter);
            return form;
        }
        if (!dateGrid) {
            dateGrid = form.openDateGrid(QDateTime(QDate(2026, 3, 6), QTime(0, 0), Qt::UTC));
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dateGrid));
        }
        findControl<QLineEdit>(*dateGrid, QStringLiteral("diameter"))->setText(diameter);
        return *dateGrid;
    }

    PaperDrawing savedDrawing(Window which)
    {
        PaperDrawing drawing = which == Window::Main ? form.paperDrawing(exportResolution)
                                                     : dateGrid->paperDrawing(exportResolution);
        drawing.scaleBar = true;
        return drawing;
    }

    void save(QWidget& w, const SaveAnswer& answer)
    {
        const SaveSession session = answerSaveDialogsDuring(
            [&] { QTest::mouseClick(findControl<QWidget>(w, QStringLiteral("ulozit")), Qt::LeftButton); }, answer);
        EXPECT_EQ(session.dialogs.size(), 1u);
        ASSERT_TRUE(session.errorBoxes.empty()) << session.errorBoxes.front().text.toStdString();
    }

    DateGridWindow* dateGrid = nullptr;
};

// The grid for an instant has its N and E beyond the limb and the main grid
// its upper axis mark above the disk, so the drawing moves in from the
// page's corner until they keep the margin; it moves no further, so the ink
// starts at 8 mm from the left and top edges. The bar is 100 mm long under a
// drawing at least that wide, else 50 mm.
TEST_F(SavedPageTest, KeepEightMillimetresFromEveryEdgeAndCarryAScaleBarOfItsWrittenLength)
{
    struct Row {
        const char* name;
        Window window;
        const char* diameter;
        std::optional<QString> filter; // PDF when none
        int barMm;
    };
    const Row rows[] = {
        {"main window, 100 mm, PDF", Window::Main, "100", std::nullopt, 100},
        {"main window, 100 mm, SVG", Window::Main, "100", svgFilter, 100},
        {"main window, 60 mm, PDF", Window::Main, "60", std::nullopt, 50},
        {"date grid, 100 mm, PDF", Window::DateGrid, "100", std::nullopt, 100},
        {"date grid, 100 mm, transparent SVG", Window::DateGrid, "100", transparentFilter, 100},
        {"date grid, 60 mm, SVG", Window::DateGrid, "60", svgFilter, 50},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget& w = window(row.window, QString::fromLatin1(row.diameter));
        const QString name = QStringLiteral("page") + (row.filter ? QStringLiteral(".svg") : QStringLiteral(".pdf"));
        QFile::remove(file(name));
        save(w, saveAs(name, row.filter));
        const QImage page = row.filter ? renderSvg(file(name), renderDpi) : renderPage(file(name), renderDpi,
                                                                                       Antialias::On);
        ASSERT_FALSE(page.isNull());

        const std::optional<InkMargins> margins = inkMarginsMm(page, renderDpi);
        ASSERT_TRUE(margins);
        // Within a pixel of the 600 dpi page for the anti-aliased edges. A
        // text's cell keeps the margin, and the ink of a capital such as N
        // starts half a millimetre below the top of its cell.
        constexpr double pixel = 25.4 / renderDpi;
        EXPECT_GE(margins->left, 8.0 - pixel);
        EXPECT_LE(margins->left, 8.1);
        EXPECT_GE(margins->top, 8.0 - pixel);
        EXPECT_LE(margins->top, 8.6);
        EXPECT_GE(margins->right, 8.0 - pixel);
        EXPECT_GE(margins->bottom, 8.0 - pixel);

        const std::optional<double> bar = scaleBarLengthMm(page, renderDpi);
        ASSERT_TRUE(bar);
        EXPECT_NEAR(*bar, row.barMm, 0.2);
        if (!row.filter) {
            EXPECT_TRUE(pdfText(file(name)).contains(
                QStringLiteral("%1 mm · průměr disku %2 mm").arg(row.barMm).arg(QString::fromLatin1(row.diameter))));
        }

        if (QString::fromLatin1(row.diameter) != u"100")
            continue;
        // The disk's box lies at the drawing's own 8 mm margin, moved by the
        // page's origin.
        const QPoint origin = exportPage(savedDrawing(row.window), exportResolution).origin;
        const QRectF disk(mmToPixels(8 + originMm(origin.x()), renderDpi), mmToPixels(8 + originMm(origin.y()), renderDpi),
                          mmToPixels(100, renderDpi), mmToPixels(100, renderDpi));
        // The main grid's upright axis marks cross the outline on the
        // centre's column, so it is measured beside it, on the page above the
        // scale bar.
        const auto outline =
            row.window == Window::Main
                ? measureOutline(page.copy(0, 0, page.width(), qRound(disk.bottom()) + mmToPixels(3, renderDpi)),
                                 disk.center(), mmToPixels(5, renderDpi))
                : measureOutlineNear(page, disk, mmToPixels(2, renderDpi));
        ASSERT_TRUE(outline);
        expectHundredMillimetreDisk(*outline, renderDpi, penMm);
        EXPECT_NEAR(pixelsToMm(outline->left, renderDpi) + penMm / 2, 8 + originMm(origin.x()), 0.3);
        EXPECT_NEAR(pixelsToMm(outline->top, renderDpi) + penMm / 2, 8 + originMm(origin.y()), 0.3);
    }
}

namespace {

// The share of a box of an SVG rendered with its own background that is
// wholly transparent.
double transparentShare(const QString& svg, QRect box, int dpi)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("page.png"));
    runTool(QStringLiteral("rsvg-convert"), {QStringLiteral("--dpi-x"), QString::number(dpi), QStringLiteral("--dpi-y"),
                                             QString::number(dpi), QStringLiteral("--output"), png, svg});
    const QImage image = QImage(png).convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) {
        ADD_FAILURE() << "rsvg-convert made no image of " << svg.toStdString();
        return 0;
    }
    int clear = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            clear += qAlpha(image.pixel(x, y)) == 0;
    return static_cast<double>(clear) / (box.width() * box.height());
}

} // namespace

// An SVG with a transparent background leaves the disk and the labels' cells
// unfilled, so that a scanned sketch under it shows between the lines; the
// plain SVG fills them white, as paper.
TEST_F(SavedPageTest, ATransparentSvgLeavesTheDiskAndTheLabelCellsUnfilled)
{
    struct Row {
        const char* name;
        const QString& filter;
        double least;
        double most;
    };
    const Row rows[] = {
        {"white paper", svgFilter, 0.0, 0.0},
        // The lines, their ticks and the labels cover less than a third of
        // the disk.
        {"transparent", transparentFilter, 0.66, 1.0},
    };
    QWidget& w = window(Window::Main, QStringLiteral("100"));
    constexpr int dpi = 100;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString name = QStringLiteral("%1.svg").arg(QString::fromLatin1(row.name).replace(u' ', u'-'));
        save(w, saveAs(name, row.filter));
        // The middle of the disk, clear of its outline.
        const QPoint origin = exportPage(savedDrawing(Window::Main), exportResolution).origin;
        const int left = mmToPixels(8 + originMm(origin.x()) + 20, dpi);
        const int top = mmToPixels(8 + originMm(origin.y()) + 20, dpi);
        const double share = transparentShare(file(name), QRect(left, top, mmToPixels(60, dpi), mmToPixels(60, dpi)), dpi);
        EXPECT_GE(share, row.least);
        EXPECT_LE(share, row.most);
    }
}
