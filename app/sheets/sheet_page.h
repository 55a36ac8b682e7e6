#pragma once

#include "paint/paper.h"
#include "sheets/sheet_layout.h"
#include "sheets/sheet_request.h"
#include "sheets/sheet_texts.h"

class QPainter;

// One sheet: its title and the grid for its instant, laid out for paper of
// a resolution.
struct SheetPage {
    SheetTitle title;
    PaperDrawing drawing;
};

// The sheet of one day of a request that passed checkSheetDays. Throws
// CommandError when the diameter cannot be drawn at the resolution.
SheetPage sheetPage(const SheetSetRequest& request, QDate day, int dpi);

// The widest of the title's lines in the sheet's fonts, in pixels.
int titleWidth(const SheetTitle& title, const SheetFonts& fonts);

// Draws a sheet on an active painter whose device has the layout's page
// size and resolution, in the fonts of sheetFonts for that resolution.
void drawSheet(QPainter& painter, const SheetLayout& layout, const SheetFonts& fonts, const SheetPage& page);
