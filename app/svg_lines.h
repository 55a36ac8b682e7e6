#pragma once

#include <QByteArray>

// Qt's SVG generator writes every straight line as an element of its own,
// some 75 bytes for a segment of a few pixels, which makes a grid's SVG four
// times the size of its PDF. This rewrites each run of such elements (a
// polyline of two whole-numbered points, one to a line of the document, with
// no fill) as one path that strokes the same segments as subpaths of their
// own, in relative coordinates. Everything else is copied as it is, so the
// document draws exactly what it drew before.
QByteArray joinSvgLines(const QByteArray& svg);
