#pragma once

// Measuring a drawing on a rendered page: runs of dark pixels, the ink of a
// line, and the disk's outline.

#include <QImage>
#include <QPointF>
#include <QRectF>

#include <optional>
#include <vector>

namespace test_support {

inline bool isDark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

// A run of dark pixels along a row or a column.
struct Run {
    int start;
    int length;
};
std::vector<Run> darkRunsOnRow(const QImage& image, int y);
std::vector<Run> darkRunsOnColumn(const QImage& image, int x);

// The ink on a stretch of a row or a column of an anti-aliased page, in
// pixels: the width of a line that crosses it square on.
double inkOnRow(const QImage& image, int y, int fromX, int toX);
double inkOnColumn(const QImage& image, int x, int fromY, int toY);

inline double pixelsToMm(double pixels, int dpi) { return pixels * 25.4 / dpi; }
inline int mmToPixels(double mm, int dpi) { return static_cast<int>(mm * dpi / 25.4 + 0.5); }

// Where the disk's outline lies on a page: the outer edges of its stroke on
// the row and the column through the disk's centre, in pixels from the
// page's top-left corner (left and top are the first dark pixel, right and
// bottom lie just past the last). The stroke's centre lies half a pen width
// inside.
struct Outline {
    double left = 0, right = 0, top = 0, bottom = 0;
    double centreX() const { return (left + right) / 2; }
    double centreY() const { return (top + bottom) / 2; }
};

// Finds the outline of the disk whose centre lies near a guessed point, as
// the leftmost and rightmost dark pixels on the row through its centre, and
// the topmost and bottommost on a column a little beside its centre, where
// the axis marks do not cross it (corrected for the curve between there and
// the centre column). Inside the disk, near its left and right
// edges, the parallels and their ticks crowd against the outline, so only
// its outer edge can be told apart there; above and below the disk the page
// must be blank but for the axis marks. Fails the calling test when nothing
// is found.
std::optional<Outline> measureOutline(const QImage& image, QPointF centreGuess, int besideCentre);

// The same for a disk with other marks close around it, as the grid for an
// instant has (the letters N, E, S and W, the axis marks at a slant, a
// legend below): the outline's outer edges are taken on the row and the
// column through the centre, each as the edge of the dark run nearest to
// where the expected box puts it, within `slack` pixels of it. Fails the
// calling test when an edge is not found there.
std::optional<Outline> measureOutlineNear(const QImage& image, QRectF expected, double slack);

// Checks a disk drawn at true size with a pen `penMm` wide: the centre line of
// its stroke 8 mm ± 0.3 from the page's left and top edges, and 100 mm ± 0.2
// across and high, as every printed 100 mm drawing must have it.
void expectHundredMillimetreDiskAt8Mm(const Outline& outline, int dpi, double penMm);
// The same for its size alone, wherever it lies.
void expectHundredMillimetreDisk(const Outline& outline, int dpi, double penMm);

// How far the ink on a page keeps from each of its edges, in millimetres:
// from the edge to the first pixel that is not white. Nothing when the page
// is blank.
struct InkMargins {
    double left = 0, top = 0, right = 0, bottom = 0;
};
std::optional<InkMargins> inkMarginsMm(const QImage& page, int dpi);

// The length of the scale bar under a drawing, in millimetres: the lowest
// run of dark pixels at least 40 mm long on a row, measured as the ink across
// the middle row of the bar it belongs to, so that an anti-aliased end
// counts for as much of its pixel as it covers. Nothing when there is none.
std::optional<double> scaleBarLengthMm(const QImage& page, int dpi);

} // namespace test_support
