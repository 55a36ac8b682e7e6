#pragma once

#include <QByteArray>

// Qt's SVG generator writes every straight line as an element of its own,
// some 75 bytes for a segment of a few pixels, which makes the default grid's
// SVG 800 KB. This rewrites each run of such elements (a polyline of two
// whole-numbered points, one to a line of the document, with no fill) as one
// path that strokes the same segments, each a subpath of its own, in relative
// coordinates: a fifth of the size. Everything else is copied as it is, so the
// document draws the same lines, with the same pens, in the same order.
QByteArray joinSvgLines(const QByteArray& svg);
