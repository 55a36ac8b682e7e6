/*
 * SceneRecorder draws nothing itself: it records the grid's canvas calls as steps of a Scene.
 * Consecutive LineTo calls gather into one run of segments, and every other call first closes that
 * run, so the steps keep the order of the calls. take closes the last run and moves the scene out,
 * so call it once, after drawing. paintScene replays the steps in order on a painter.
 */
#include "drawing_scene.h"

#include "paint/qt_canvas.h"

#include <QColor>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace bench {

SceneRecorder::SceneRecorder(QPaintDevice& device, const QFont& font)
    : device_(device)
    , font_(font)
    , dpiY_(device.logicalDpiY())
    , fontHeight_(font.pixelSize())
{
    // The scene thus opens with a pen step and a font step, so a replay sets both before its first
    // shape.
    SetPenWidth(1);
    applyFont();
}

void SceneRecorder::Ellipse(int x1, int y1, int x2, int y2)
{
    endRun();
    // Ellipse(0, 0, 10, 10) is stored as QRect(0, 0, 9, 9).
    scene_.steps.emplace_back(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

void SceneRecorder::LineTo(int x, int y)
{
    // MoveTo does not close the run; the segment starts from the last position set.
    run_.append(QLine(position_, {x, y}));
    position_ = {x, y};
}

void SceneRecorder::TextOut(int x, int y, std::string_view text)
{
    endRun();
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const QFontMetrics metrics(font_, &device_);
    // The position given is the text's top-left corner; the baseline lies one ascent below it.
    scene_.steps.emplace_back(
        Scene::Text{QRect(x, y, metrics.horizontalAdvance(s), metrics.height()), QPoint(x, y + metrics.ascent()), s});
}

void SceneRecorder::SetPenWidth(int width)
{
    endRun();
    // Only pens wider than 1 get round caps.
    const Qt::PenCapStyle cap = width > 1 ? Qt::RoundCap : Qt::FlatCap;
    scene_.steps.emplace_back(QPen(Qt::black, width, Qt::SolidLine, cap, Qt::RoundJoin));
}

int SceneRecorder::FontSize() const { return QtCanvas::pointsForPixels(fontHeight_, dpiY_); }

void SceneRecorder::SetFontSize(int points)
{
    fontHeight_ = QtCanvas::pixelsForPoints(points, dpiY_);
    applyFont();
}

Scene SceneRecorder::take()
{
    endRun();
    return std::move(scene_);
}

void SceneRecorder::applyFont()
{
    endRun();
    // The height is clamped to at least 1 pixel.
    font_.setPixelSize(std::max(1, fontHeight_));
    scene_.steps.emplace_back(font_);
}

void SceneRecorder::endRun()
{
    // exchange leaves run_ empty for the next run.
    if (!run_.isEmpty())
        scene_.steps.emplace_back(std::exchange(run_, {}));
}

void paintScene(QPainter& painter, const Scene& scene, const QColor& brush)
{
    painter.setBrush(brush);
    for (const Scene::Step& step : scene.steps) {
        if (const auto* lines = std::get_if<QVector<QLine>>(&step))
            painter.drawLines(*lines);
        else if (const auto* text = std::get_if<Scene::Text>(&step)) {
            // The cell is filled first, so the text sits on the brush rather than on the lines
            // beneath it.
            painter.fillRect(text->cell, brush);
            painter.drawText(text->baseline, text->text);
        } else if (const auto* ellipse = std::get_if<QRect>(&step))
            painter.drawEllipse(*ellipse);
        else if (const auto* pen = std::get_if<QPen>(&step))
            painter.setPen(*pen);
        else
            painter.setFont(std::get<QFont>(step));
    }
}

} // namespace bench
