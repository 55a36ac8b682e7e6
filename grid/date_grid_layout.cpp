#include "date_grid_layout.h"

#include <math.h>

namespace grid {

namespace {

// A digit is about 0.55 to 0.64 of the font's height wide and a text cell
// about 1.15 of it high in the sans-serif fonts the program meets.
constexpr long double charWidthPerEm = 0.65L;
constexpr long double cellHeightPerEm = 1.2L;
constexpr long double pointsPerInch = 72;

long double dot(CanvasPoint a, CanvasPoint b) { return a.x * b.x + a.y * b.y; }

CanvasPoint scaled(CanvasPoint a, long double k) { return {a.x * k, a.y * k}; }

// The unit normal of direction d on the side where `side` points.
CanvasPoint normalTowards(CanvasPoint d, CanvasPoint side)
{
    const CanvasPoint n{-d.y, d.x};
    return dot(n, side) < 0 ? scaled(n, -1) : n;
}

// How far a box reaches from its centre across a line with unit normal n.
long double halfExtent(CanvasPoint n, TextBox box)
{
    return fabsl(n.x) * box.width / 2 + fabsl(n.y) * box.height / 2;
}

} // namespace

long double emPixels(int points, std::int32_t resolution)
{
    return static_cast<long double>(points) * resolution / pointsPerInch;
}

TextBox textBox(std::size_t characters, long double em)
{
    return {characters * charWidthPerEm * em, cellHeightPerEm * em};
}

// The corner is the one between su u and sv v whose signs agree with
// `towards`. The box's centre c is where it touches both lines moved `gap`
// into that corner: n_u . c = reach across u and n_v . c = reach across v,
// two equations solved by Cramer's rule. The lines must cross at an angle.
CanvasPoint placeInCorner(CanvasPoint at, CanvasPoint u, CanvasPoint v, CanvasPoint towards, TextBox box,
                          long double gap)
{
    const CanvasPoint alongU = dot(u, towards) < 0 ? scaled(u, -1) : u;
    const CanvasPoint alongV = dot(v, towards) < 0 ? scaled(v, -1) : v;
    const CanvasPoint nu = normalTowards(u, alongV);
    const CanvasPoint nv = normalTowards(v, alongU);
    const long double hu = halfExtent(nu, box) + gap;
    const long double hv = halfExtent(nv, box) + gap;
    const long double det = nu.x * nv.y - nu.y * nv.x;
    const CanvasPoint c{(hu * nv.y - hv * nu.y) / det, (nu.x * hv - nv.x * hu) / det};
    return {at.x + c.x - box.width / 2, at.y + c.y - box.height / 2};
}

Surroundings surroundings(long double radius, const Metrics& m, long double labelEm, long double legendEm)
{
    const long double cx = radius + m.left;
    const long double cy = radius + m.top;
    const long double beyond = radius + 3.0L * m.off;
    const TextBox letter = textBox(1, labelEm);
    Surroundings s;
    s.north = {cx - letter.width / 2, cy - beyond - letter.height};
    s.south = {cx - letter.width / 2, cy + beyond};
    s.left = {cx - beyond - letter.width, cy - letter.height / 2};
    s.right = {cx + beyond, cy - letter.height / 2};
    s.legendLineStep = textBox(1, legendEm).height;
    s.legend = {static_cast<long double>(m.left), s.south.y + letter.height + m.off};
    return s;
}

} // namespace grid
