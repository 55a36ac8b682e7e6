#pragma once

#include "date_grid.h"
#include "sheets/sheet_paper.h"

#include <QDate>
#include <QTime>
#include <QTimeZone>

#include <cstdint>
#include <vector>

// What a set of sheets is made for: one sheet for every `everyDays`-th day
// from `from` to `to`, both included, each with the grid for the instant of
// `time` on that day in `zone`.
struct SheetSetRequest {
    QDate from;
    QDate to;
    int everyDays = 1;
    QTime time;     // whole minutes
    QTimeZone zone; // the desktop's zone unless another is chosen
    std::int32_t diameterMm = 0;
    int lineIndex = 2; // item of the line-width box, 0 to 9: lines 1 to 10 wide
    bool mirror = false;
    SheetPaper paper = SheetPaper::A4;
    // The grid's lines, or a plain disk to sketch in.
    grid::GridLines lines = {};
    grid::DateGridContent content = grid::DateGridContent::Grid;
};

// The days a set may cover: those the ephemeris is checked for.
inline const QDate firstSheetDate{1950, 1, 1};
inline const QDate lastSheetDate{2100, 12, 31};

// The most sheets in one set: some 2.7 years of daily sheets. The whole
// document is made in memory, at about 0.1 MB a sheet, before it is saved.
inline constexpr int mostSheets = 1000;

// The items of the line-width box.
inline constexpr int lineIndexCount = 10;

// Throws CommandError, in Czech, unless the request's days, step, time,
// zone and line width make a set: both days within firstSheetDate to
// lastSheetDate, the last not before the first, a step of at least one day,
// a valid time and zone, a line index of the box, and at most mostSheets
// sheets. The diameter and the paper are checked when the sheets are laid
// out.
void checkSheetDays(const SheetSetRequest& request);

// The days of the sheets, in order; the request must pass checkSheetDays.
std::vector<QDate> sheetDates(const SheetSetRequest& request);
