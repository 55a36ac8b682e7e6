// The page a saved drawing goes on, for the window's drawing at the
// resolution of a saved file.

#include "export/drawing_export.h"
#include "export/export_page.h"
#include "find_control.h"
#include "tform1.h"

#include <QLineEdit>
#include <gtest/gtest.h>

TEST(ExportPageTest, TheSmallestIsoAPageThatHoldsTheDrawingWith8MmToSpare)
{
    struct Row {
        const char* name;
        const char* diameter;
        QPageSize::PageSizeId id;
        QSizeF mm; // for a page of its own, at least
    };
    // A drawing of d millimetres reaches 8 + d + 0.08 mm to the right (the
    // disk's stroke) and 8 + d + 2.47 mm down (the lower axis mark's label
    // cell and stroke), then 8 mm to spare.
    const Row rows[] = {
        {"100 mm on A4", "100", QPageSize::A4, {}},
        {"the largest on A4", "193", QPageSize::A4, {}},
        {"the smallest on A3", "194", QPageSize::A3, {}},
        {"the default 250 mm on A3", "250", QPageSize::A3, {}},
        {"800 mm on A0", "800", QPageSize::A0, {}},
        {"1500 mm on a page of its own", "1500", QPageSize::Custom, {1516.08, 1518.47}},
    };
    TForm1 form;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        findControl<QLineEdit>(form, QStringLiteral("Edit2"))->setText(QString::fromLatin1(row.diameter));
        const QPageSize page = exportPageSize(form.paperDrawing(exportResolution), exportResolution);
        EXPECT_EQ(page.id(), row.id);
        const QSizeF mm = page.size(QPageSize::Millimeter);
        EXPECT_LT(mm.width(), mm.height()) << "portrait";
        if (row.id == QPageSize::Custom) {
            // Rounded up to whole points, a third of a millimetre at most.
            EXPECT_GE(mm.width(), row.mm.width());
            EXPECT_GE(mm.height(), row.mm.height());
            EXPECT_LT(mm.width(), row.mm.width() + 0.36);
            EXPECT_LT(mm.height(), row.mm.height() + 0.36);
        }
    }
}
