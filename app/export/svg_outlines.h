#pragma once

#include <QByteArray>

// Qt's SVG generator writes a filled path, such as the outlines of a text,
// in absolute coordinates with two decimals, some 50 bytes for each curve of
// a glyph, which adds a third to the size of a grid's SVG. This rewrites the
// data of each such path (moves, lines and cubic curves, as the generator
// writes them) in whole pixels of the document, relative to the point
// before, with a repeated command's letter left out: a third of the size.
// At the 1200 dots per inch of a saved drawing a pixel is 0.02 mm, far
// below what shows of a glyph of 8 points. Each point is rounded on its own,
// so the errors do not add up along a path. Other elements, and paths whose
// data has anything else, are copied as they are.
QByteArray compactSvgOutlines(const QByteArray& svg);
