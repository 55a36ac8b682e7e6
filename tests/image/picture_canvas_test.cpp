// The picture shown in a turned view: every pixel where the turn puts it, a
// click on a shown pixel landing on that pixel of the picture, whatever the
// turn, zoom and pan, and a fitted picture fitted again when it is turned.

#include "image/picture_canvas.h"

#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

// A layer that takes every press and keeps its point.
class RecordingLayer : public CanvasLayer {
public:
    void paint(QPainter&, const PictureCanvas&) override {}
    bool press(const image::PicturePoint& p, Qt::MouseButton) override
    {
        pressed = p;
        return true;
    }
    std::optional<image::PicturePoint> pressed;
};

struct Mark {
    image::PicturePoint at;
    QRgb colour;
};

const Mark marks[] = {
    {{40.0, 30.0}, qRgb(255, 0, 0)},
    {{350.0, 60.0}, qRgb(0, 255, 0)},
    {{200.0, 150.0}, qRgb(0, 0, 255)},
    {{90.0, 260.0}, qRgb(255, 255, 0)},
};

// A grey picture with a block of 7 x 7 pixels of a colour of its own about
// each mark.
QImage markedPicture()
{
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(qRgb(90, 90, 90));
    for (const Mark& m : marks)
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                picture.setPixel(static_cast<int>(m.at.x) + dx, static_cast<int>(m.at.y) + dy, m.colour);
    return picture;
}

TEST(PictureCanvasTest, AClickLandsOnThePixelShownUnderTheCursorInAnyTurn)
{
    PictureCanvas canvas;
    RecordingLayer layer;
    canvas.addLayer(&layer);
    canvas.resize(700, 520);
    canvas.setPicture(markedPicture(), true);
    canvas.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    const struct {
        const char* name;
        double turn;
        double zoom;
        QPointF pan;
    } rows[] = {
        {"not turned", 0.0, 1.0, {}},
        {"turned a little", 30.0, 1.0, {}},
        {"a quarter turn", 90.0, 1.0, {}},
        {"upside down, as a FITS file of HMI needs", 180.0, 1.0, {}},
        {"turned the other way, zoomed and panned", -123.4, 1.15, {-20.0, 15.0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        canvas.fitToWindow();
        canvas.setTurn(row.turn);
        EXPECT_DOUBLE_EQ(canvas.turn(), row.turn);
        if (row.zoom != 1.0)
            canvas.zoomBy(row.zoom, QPointF(350.0, 260.0));
        canvas.panBy(row.pan);
        const QImage shown = canvas.grab().toImage();
        for (const Mark& m : marks) {
            SCOPED_TRACE(testing::Message() << "mark at " << m.at.x << ", " << m.at.y);
            const QPoint under = canvas.toWidget(m.at).toPoint();
            ASSERT_TRUE(shown.rect().contains(under));
            EXPECT_EQ(shown.pixel(under), m.colour);
            layer.pressed.reset();
            QTest::mouseClick(&canvas, Qt::LeftButton, Qt::NoModifier, under);
            ASSERT_TRUE(layer.pressed);
            // The mouse's whole pixels put the click within a pixel of the
            // widget, less than one of the picture's at these zooms.
            EXPECT_LT(std::hypot(layer.pressed->x - m.at.x, layer.pressed->y - m.at.y), 0.75 / canvas.zoom());
            const image::PicturePoint back = canvas.toPicture(canvas.toWidget(m.at));
            EXPECT_NEAR(back.x, m.at.x, 1e-9);
            EXPECT_NEAR(back.y, m.at.y, 1e-9);
        }
    }
}

TEST(PictureCanvasTest, AFittedPictureIsFittedAgainWhenTurned)
{
    PictureCanvas canvas;
    canvas.resize(700, 520);
    canvas.setPicture(markedPicture(), true);
    const double upright = canvas.zoom();
    canvas.setTurn(90.0);
    // On its side, the 400 x 300 picture is 300 wide and 400 high.
    EXPECT_NEAR(canvas.zoom(), std::min(700.0 / 300.0, 520.0 / 400.0), 1e-12);
    EXPECT_NE(canvas.zoom(), upright);
    for (const image::PicturePoint corner : {image::PicturePoint{-0.5, -0.5}, image::PicturePoint{399.5, 299.5}}) {
        const QPointF w = canvas.toWidget(corner);
        EXPECT_GE(w.x(), -1e-9);
        EXPECT_LE(w.x(), 700.0 + 1e-9);
        EXPECT_GE(w.y(), -1e-9);
        EXPECT_LE(w.y(), 520.0 + 1e-9);
    }
    // Turning a full circle is no turn.
    canvas.setTurn(360.0);
    EXPECT_EQ(canvas.turn(), 0.0);
    EXPECT_NEAR(canvas.zoom(), upright, 1e-12);
}

} // namespace
