// Joining the SVG generator's line elements into paths keeps the picture.

#include "document_reading.h"
#include "export/svg_export.h"
#include "export/svg_lines.h"
#include "kresli.h"
#include "paint/paper.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace test_support;

namespace {

// A grid of a 60 mm disk at 1200 dpi, B 7, with the thinnest and then the
// widest pens, as Qt's generator writes it.
QByteArray generatedSvg(int lineIndex)
{
    grid::DrawingState state{static_cast<std::int32_t>(grid::printScaleRadius(60, 1200)), 1200, true, 0};
    const PaperDrawing drawing{60, [state, lineIndex](grid::Canvas& canvas) mutable {
                                   grid::kresli(canvas, state, 7, lineIndex);
                               }};
    return generatedSvg(drawing, {3800, 3800}, 1200, QString());
}

} // namespace

// Segments that overlap are anti-aliased once as parts of one path rather
// than once each, which may lighten a few edge pixels a little; a line moved
// or lost would turn whole pixels from black to white.
TEST(SvgLinesTest, JoinedLinesDrawWhatTheGeneratorsLinesDrew)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const int lineIndex : {0, 9}) {
        SCOPED_TRACE(lineIndex);
        const QByteArray generated = generatedSvg(lineIndex);
        const QByteArray joined = joinSvgLines(generated);
        ASSERT_TRUE(generated.contains("<polyline"));
        EXPECT_FALSE(joined.contains("<polyline")) << "every segment joined";
        EXPECT_LT(joined.size(), generated.size() / 3);

        const QImage before = renderSvgText(generated, dir.filePath(QStringLiteral("generated.svg")), 300);
        const QImage after = renderSvgText(joined, dir.filePath(QStringLiteral("joined.svg")), 300);
        ASSERT_EQ(before.size(), after.size());
        EXPECT_EQ(pixelsFarApart(before, after), 0);
    }
}
