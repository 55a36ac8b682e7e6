// Compacting the outlines of an SVG's texts keeps the picture.

#include "document_reading.h"
#include "export/svg_export.h"
#include "export/svg_outlines.h"
#include "kresli.h"
#include "paint/paper.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace test_support;

namespace {

QByteArray outline(const char* data)
{
    return QByteArray(R"(<path vector-effect="none" fill-rule="evenodd" d=")") + data + R"("/>)";
}

} // namespace

// In the first row each absolute point is rounded on its own and the relative step is taken
// between rounded points, so no error builds up. M10.4,20.6 becomes M10 21. L30.5,20 goes to
// (31,20) and becomes l21-1. The first curve's end, 5.49,6, rounds to (5,6), giving
// c-30-18-28-16-26-14. The next curve repeats its letter, so the c is dropped. The moves keep
// their m each time, as the step to (9,9) shows.
TEST(SvgOutlinesTest, RewritesAFilledPathInRelativeWholePixelsAndLeavesTheRestAsItIs)
{
    const struct {
        const char* name;
        QByteArray svg;
        QByteArray compacted;
    } rows[] = {
        {"moves, lines and curves, each point rounded on its own, a repeated letter left out",
         outline("M10.4,20.6 L30.5,20 C1,2 3,4 5.49,6 C7,8 9,10 11,12 M7,8 M9,9 L9,9"),
         outline("M10 21l21-1c-30-18-28-16-26-14 2 2 4 4 6 6m-4-4m2 1l0 0")},
        {"an arc keeps the path as it is", outline("M1,1 A2,2 0 0 1 3,3"), outline("M1,1 A2,2 0 0 1 3,3")},
        {"a number cut short keeps the path as it is", outline("M1,1 L2"), outline("M1,1 L2")},
        {"coordinates whose differences would overflow keep the path as it is", outline("M9e18,9e18 L-9e18,-9e18"),
         outline("M9e18,9e18 L-9e18,-9e18")},
        {"lines of the grid are not outlines", R"(<path fill="none" vector-effect="none" d="M1.5 1h2"/>)",
         R"(<path fill="none" vector-effect="none" d="M1.5 1h2"/>)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each path is wrapped in a group so the check also covers that the text around it comes
        // out byte for byte.
        const QByteArray around = "<g>\n" + row.svg + "\n</g>\n";
        EXPECT_EQ(compactSvgOutlines(around).toStdString(), ("<g>\n" + row.compacted + "\n</g>\n").toStdString());
    }
}

// A grid of a 60 mm disk at 1200 dpi with its legend and scale bar: its
// glyphs move by at most half a pixel of 1200 dpi, which shows on no pixel
// of the picture at 300 dpi.
TEST(SvgOutlinesTest, CompactedOutlinesDrawWhatTheGeneratorsDrew)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    grid::DrawingState state{static_cast<std::int32_t>(grid::printScaleRadius(60, 1200)), 1200, true, 0};
    const PaperDrawing drawing{60, [state](grid::Canvas& canvas) mutable { grid::kresli(canvas, state, 3, 2); }};
    // The page is rendered at 1200 dpi on a 3800 by 4400 sheet, tall enough for the legend and the
    // scale bar below the disk.
    const QByteArray generated = generatedSvg(drawing, {3800, 4400}, 1200, QString());
    const QByteArray compacted = compactSvgOutlines(generated);
    // The generated page must hold at least one even-odd filled path. Otherwise the comparison
    // below would pass with nothing compacted.
    ASSERT_TRUE(generated.contains(R"(fill-rule="evenodd" d="M)"));
    EXPECT_LT(compacted.size(), generated.size());

    // Both texts are drawn at 300 dpi, where a shift of half a 1200 dpi pixel is an eighth of a
    // pixel. The two pictures must agree on every pixel as pixelsFarApart judges them.
    const QImage before = renderSvgText(generated, dir.filePath(QStringLiteral("generated.svg")), 300);
    const QImage after = renderSvgText(compacted, dir.filePath(QStringLiteral("compacted.svg")), 300);
    ASSERT_EQ(before.size(), after.size());
    EXPECT_EQ(pixelsFarApart(before, after), 0);
}
