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

QImage rendered(const QByteArray& svg, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(svg) != svg.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    file.close();
    return renderSvg(path, 300);
}

// The most pixels on which two pictures differ by more than half the grey
// scale.
int pixelsFarApart(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 128;
    return count;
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

        const QImage before = rendered(generated, dir.filePath(QStringLiteral("generated.svg")));
        const QImage after = rendered(joined, dir.filePath(QStringLiteral("joined.svg")));
        ASSERT_EQ(before.size(), after.size());
        EXPECT_EQ(pixelsFarApart(before, after), 0);
    }
}
