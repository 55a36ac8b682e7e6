// The page a saved drawing goes on, for the windows' drawings at the
// resolution of a saved file, with their scale bars.

#include "export/drawing_export.h"
#include "export/export_page.h"
#include "find_control.h"
#include "observation/date_grid_window.h"
#include "tform1.h"

#include <QLineEdit>
#include <gtest/gtest.h>

#include <cmath>

TEST(ExportPageTest, TheSmallestIsoAPageThatHoldsEverythingWith8MmToSpareAllRound)
{
    struct Row {
        const char* name;
        bool dateGrid;
        const char* diameter;
        QPageSize::PageSizeId id;
    };
    // A main grid of d millimetres reaches 8 + d + 0.14 mm to the right (the
    // disk's stroke, moved in by its half width), then 8 mm to spare, on a
    // PDF's A4 of 595 points (209.9 mm). The grid for an instant is wider
    // by its letters E and W.
    const Row rows[] = {
        {"100 mm on A4", false, "100", QPageSize::A4},
        {"the largest on A4", false, "193", QPageSize::A4},
        {"the smallest on A3", false, "194", QPageSize::A3},
        {"the default 250 mm on A3", false, "250", QPageSize::A3},
        {"800 mm on A0", false, "800", QPageSize::A0},
        {"1500 mm on a page of its own", false, "1500", QPageSize::Custom},
        {"the grid for an instant, 100 mm on A4", true, "100", QPageSize::A4},
        {"the grid for an instant, 250 mm on A3", true, "250", QPageSize::A3},
    };
    TForm1 form;
    DateGridWindow* window = form.openDateGrid(QDateTime(QDate(2026, 3, 6), QTime(0, 0), Qt::UTC));
    const int margin = static_cast<int>(std::ceil(pageMarginMm * exportResolution / 25.4));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget& w = row.dateGrid ? static_cast<QWidget&>(*window) : form;
        findControl<QLineEdit>(w, QString::fromLatin1(row.dateGrid ? "diameter" : "Edit2"))
            ->setText(QString::fromLatin1(row.diameter));
        PaperDrawing drawing = row.dateGrid ? window->paperDrawing(exportResolution)
                                            : form.paperDrawing(exportResolution);
        drawing.scaleBar = true;
        const ExportPage page = exportPage(drawing, exportResolution);
        EXPECT_EQ(page.size.id(), row.id);
        const QSize points = page.size.sizePoints();
        EXPECT_LT(points.width(), points.height()) << "portrait";

        // Everything, moved by the origin, keeps the margin from every edge
        // of the page as the PDF measures it; the left and top edge are as
        // near as the margin allows, unless the drawing keeps it by itself.
        const QRect placed = paperBounds(drawing, exportResolution).translated(page.origin);
        const QSize pixels(static_cast<int>(points.width() * exportResolution / 72.0),
                           static_cast<int>(points.height() * exportResolution / 72.0));
        EXPECT_GE(placed.left(), margin);
        EXPECT_GE(placed.top(), margin);
        EXPECT_LE(placed.right() + 1, pixels.width() - margin);
        EXPECT_LE(placed.bottom() + 1, pixels.height() - margin);
        EXPECT_TRUE(page.origin.x() == 0 || placed.left() == margin);
        EXPECT_TRUE(page.origin.y() == 0 || placed.top() == margin);
        if (row.id == QPageSize::Custom) {
            // Rounded up to whole points, a third of a millimetre at most.
            EXPECT_LT(pixels.width() - margin - (placed.right() + 1), std::ceil(exportResolution / 72.0) + 1);
            EXPECT_LT(pixels.height() - margin - (placed.bottom() + 1), std::ceil(exportResolution / 72.0) + 1);
        }
    }
}
