#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>

// Where the parts of a sheet go on its page, in pixels of a resolution from
// the page's top-left corner: at the top the title, centred; below it the
// grid for the instant with its letters and legend, its disk centred across
// the page where the rest of the drawing lets it; at the bottom the lines
// for the observer's notes, ending at the right margin. Nothing comes nearer
// to an edge than sheetMarginMm. Every sheet of a set has the same layout,
// so that the disk lies at the same place on every page.

inline constexpr double sheetMarginMm = 8.0;

// The fonts of the sheet's own texts at a resolution: the title's first
// line large and bold, its second (UT) and its note smaller, and the labels
// of the notes.
struct SheetFonts {
    QFont title;
    QFont universal;
    QFont note;
    QFont labels;
};
SheetFonts sheetFonts(int dpi);

// What the layout must make room for, measured in the fonts of sheetFonts.
struct SheetContent {
    // The box of every sheet's grid drawing (the union over the set), in the
    // drawing's own coordinates, and the disk's centre across.
    QRect drawingBounds;
    int diskCentreX = 0;
    // Whether the title has a line on the zone's clock above the UT line.
    bool localLine = true;
    // The widest title line and the widest label of the notes, in pixels.
    int widestTitle = 0;
    int widestLabel = 0;
};

struct SheetLayout {
    QSize page;        // in pixels
    int margin = 0;    // sheetMarginMm in pixels, rounded up
    QPoint gridOrigin; // where the drawing's (0, 0) goes
    // The notes: one row of noteRowHeight for each label, from notesTop,
    // each label at the left margin and its rule from ruleLeft to the right
    // margin, on the label's baseline.
    int notesTop = 0;
    int noteRowHeight = 0;
    int ruleLeft = 0;
    int rulePen = 0;
};

// The layout of sheets with this content on a page of `pagePixels` at `dpi`
// dots per inch. Throws CommandError, naming the diameter, the paper, the
// size the sheet needs and the size the paper has, when the content does
// not fit within the margins.
SheetLayout sheetLayout(QSize pagePixels, int dpi, const SheetContent& content, std::int32_t diameterMm,
                        const QString& paperName);
