// The fairer floor of the program's start-up for startup-bench: a bare Qt
// window of the program's window's size that paints the same drawing as the
// program's window (the main grid as it starts: 250 mm at screen scale, B 0)
// from a list of QPainter calls prepared before it is shown, as grid-bench's
// floor paints it, and a report of its first paint on screen. What it lacks
// against the program is the program itself: the controls, the commands, and
// the libraries that only printing and saving use.
#include "bench_surfaces.h"
#include "drawing_scene.h"
#include "first_paint.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class DrawingFloor final : public QWidget {
public:
    DrawingFloor()
    {
        resize(bench::screenWidth, bench::screenHeight);
        setBackgroundRole(QPalette::Button);
        setAutoFillBackground(true);
        bench::SceneRecorder recorder(*this, bench::screenFont());
        grid::DrawingState state = bench::screenState();
        grid::kresli(recorder, state, bench::bIndex, bench::lineIndex);
        scene_ = recorder.take();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        bench::paintScene(painter, scene_, palette().color(QPalette::Button));
    }

private:
    bench::Scene scene_;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    DrawingFloor window;
    reportFirstPaint(window);
    window.show();
    return app.exec();
}
