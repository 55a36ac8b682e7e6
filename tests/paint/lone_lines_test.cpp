// Wide segments that touch no other one: which they are, that the Qt canvas
// gives the slanted ones square ends, and that the main grid has none.

#include "kresli.h"
#include "paint/lone_lines.h"
#include "paint/qt_canvas.h"
#include "trace_canvas.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(LoneLines, TakesTheSlantedSegmentsThatTouchNoOther)
{
    struct Row {
        const char* name;
        QVector<QLine> lines;
        QVector<QLine> lone;
        QVector<QLine> kept;
    };
    const QLine tick(QPoint(10, 5), QPoint(20, 15));
    const QLine a(QPoint(0, 0), QPoint(30, 10));
    const QLine b(QPoint(30, 10), QPoint(60, 40));
    const Row rows[] = {
        {"a tick alone", {tick}, {tick}, {}},
        {"segments of one line keep each other", {a, b}, {}, {a, b}},
        {"a tick between two segments of a line", {a, tick, b}, {tick}, {a, b}},
        {"joined end to start the other way", {b, a}, {}, {b, a}},
        {"an upright or level segment stays", {QLine(5, 5, 5, 40), QLine(0, 50, 40, 50)}, {},
         {QLine(5, 5, 5, 40), QLine(0, 50, 40, 50)}},
        {"a point stays", {QLine(7, 7, 7, 7)}, {}, {QLine(7, 7, 7, 7)}},
        {"touching at a point of zero length", {QLine(7, 7, 7, 7), QLine(7, 7, 20, 30)}, {},
         {QLine(7, 7, 7, 7), QLine(7, 7, 20, 30)}},
        {"crossing is not touching", {QLine(0, 0, 20, 20), QLine(0, 20, 20, 0)},
         {QLine(0, 0, 20, 20), QLine(0, 20, 20, 0)}, {}},
        {"negative coordinates", {QLine(-5, -5, -1, -9), QLine(-1, -9, 3, 3)}, {},
         {QLine(-5, -5, -1, -9), QLine(-1, -9, 3, 3)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QVector<QLine> lines = row.lines;
        EXPECT_EQ(takeLoneSlantedLines(lines), row.lone);
        EXPECT_EQ(lines, row.kept);
    }
}

QImage white(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The same segments drawn by QPainter itself with one kind of end.
QImage drawnWith(Qt::PenCapStyle cap, const QVector<QLine>& lines)
{
    QImage image = white(120, 120);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 5, Qt::SolidLine, cap, Qt::RoundJoin));
    painter.drawLines(lines);
    painter.end();
    return image;
}

QImage drawnOnCanvas(const QVector<QLine>& lines)
{
    QImage image = white(120, 120);
    QPainter painter(&image);
    {
        QtCanvas canvas(painter, Qt::white, QFont());
        canvas.SetPenWidth(5);
        for (const QLine& l : lines) {
            canvas.MoveTo(l.x1(), l.y1());
            canvas.LineTo(l.x2(), l.y2());
        }
    }
    painter.end();
    return image;
}

TEST(QtCanvasLoneLines, ALoneSlantedSegmentGetsSquareEndsAndAJoinedOneRoundEnds)
{
    const QVector<QLine> tick{QLine(20, 30, 60, 50)};
    EXPECT_EQ(drawnOnCanvas(tick), drawnWith(Qt::SquareCap, tick));
    EXPECT_NE(drawnOnCanvas(tick), drawnWith(Qt::RoundCap, tick));

    const QVector<QLine> curve{QLine(20, 30, 60, 50), QLine(60, 50, 90, 100)};
    EXPECT_EQ(drawnOnCanvas(curve), drawnWith(Qt::RoundCap, curve));
}

// The segments of one canvas drawing, in the groups the Qt canvas draws
// together: whatever comes between a text, an ellipse or a change of pen or
// font; with the pen width of each group.
struct LineGroup {
    int penWidth;
    QVector<QLine> lines;
};

std::vector<LineGroup> lineGroups(const std::vector<std::string>& calls)
{
    std::vector<LineGroup> groups{{1, {}}};
    QPoint at;
    for (const std::string& call : calls) {
        std::istringstream in(call);
        std::string op;
        int x = 0;
        int y = 0;
        in >> op >> x >> y;
        if (op == "MoveTo") {
            at = {x, y};
        } else if (op == "LineTo") {
            groups.back().lines.append(QLine(at, {x, y}));
            at = {x, y};
        } else {
            groups.push_back({op == "PenWidth" ? x : groups.back().penWidth, {}});
        }
    }
    return groups;
}

// Every wide segment of the main grid touches another one or is upright or
// level, so the Qt canvas draws all of them with round ends, as it always
// has: the main grid's pixels do not depend on the square ends of lone
// slanted segments.
TEST(QtCanvasLoneLines, TheMainGridHasNoLoneSlantedWideSegment)
{
    struct Row {
        int resolution;
        int radius;
    };
    const Row rows[] = {{600, 2953}, {300, 1181}, {1200, 2362}, {600, 150}, {2400, 9449}};
    for (const Row& row : rows)
        for (int b = 0; b <= 7; ++b)
            for (int lineIndex : {0, 2, 9}) {
                SCOPED_TRACE(testing::Message() << row.resolution << " dpi, radius " << row.radius << ", B " << b
                                                << ", line index " << lineIndex);
                grid::TraceCanvas canvas(8);
                grid::DrawingState state{row.radius, row.resolution, true, 0};
                grid::kresli(canvas, state, b, lineIndex);
                for (LineGroup& group : lineGroups(canvas.calls())) {
                    if (group.penWidth > 1) {
                        EXPECT_TRUE(takeLoneSlantedLines(group.lines).isEmpty());
                    }
                }
            }
}

} // namespace
