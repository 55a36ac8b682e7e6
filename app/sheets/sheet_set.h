#pragma once

#include "sheets/sheet_layout.h"
#include "sheets/sheet_page.h"
#include "sheets/sheet_request.h"

#include <QPageLayout>
#include <QString>

#include <vector>

// The resolution a set of sheets is laid out for, as a saved drawing is:
// what a print on a 1200-dpi printer would put on paper.
inline constexpr int sheetResolution = 1200;

// A set of sheets ready to be drawn: every sheet's contents, and the one
// layout they share on their paper.
struct SheetSet {
    QPageLayout page; // the paper, upright, without margins
    SheetFonts fonts;
    SheetLayout layout;
    std::vector<SheetPage> sheets;
    QString title; // the document's
};

// Lays out the sheets of a request. Throws CommandError, in Czech, for a
// request that checkSheetDays refuses, a diameter that cannot be drawn, or
// sheets that do not fit the paper within the margins.
SheetSet prepareSheetSet(const SheetSetRequest& request);
