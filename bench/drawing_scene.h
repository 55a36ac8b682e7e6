#pragma once

// A drawing of the grid turned into QPainter calls beforehand, and painted
// from that list: the floor that the Qt canvas's drawing is compared with,
// on an image (grid-bench) and on the screen at start-up (startup-bench).

#include "canvas.h"

#include <QFont>
#include <QLine>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>

#include <variant>
#include <vector>

class QColor;
class QPainter;
class QPaintDevice;

namespace bench {

// The runs of line segments between the other calls, the texts with their
// cells measured, and the pen and font changes, in the order the grid makes
// them.
struct Scene {
    struct Text {
        QRect cell;
        QPoint baseline;
        QString text;
    };
    using Step = std::variant<QRect, QVector<QLine>, Text, QPen, QFont>;
    std::vector<Step> steps;
};

// Records a drawing as a Scene, with the pens, font heights and text cells
// the Qt canvas uses on the same device.
class SceneRecorder final : public grid::Canvas {
public:
    SceneRecorder(QPaintDevice& device, const QFont& font);

    void Ellipse(int x1, int y1, int x2, int y2) override;
    void MoveTo(int x, int y) override { position_ = {x, y}; }
    void LineTo(int x, int y) override;
    void TextOut(int x, int y, std::string_view text) override;
    void SetPenWidth(int width) override;
    int FontSize() const override;
    void SetFontSize(int points) override;

    Scene take();

private:
    void applyFont();
    void endRun();

    QPaintDevice& device_;
    QFont font_;
    int dpiY_;
    int fontHeight_;
    QPoint position_;
    QVector<QLine> run_;
    Scene scene_;
};

// Paints a scene with the brush that fills the disk and the text cells.
void paintScene(QPainter& painter, const Scene& scene, const QColor& brush);

} // namespace bench
