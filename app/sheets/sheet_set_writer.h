#pragma once

#include "sheets/sheet_set.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// Told after each sheet is drawn how many of how many are done; returns
// whether to go on.
using SheetProgress = std::function<bool(int done, int total)>;

// The set as one PDF document: a page of its paper for each sheet, in order,
// each at true size, the document titled and asking viewers to print it at
// 100 % (PrintScaling None). Nothing when the progress asked to stop. Throws
// CommandError when the document cannot be made.
std::optional<QByteArray> sheetSetDocument(const SheetSet& set, const SheetProgress& progress = {});

// Makes the document and writes it to a file, which is replaced only once
// the new one is complete. Returns false, with nothing written, when the
// progress asked to stop. Throws CommandError as sheetSetDocument does, or
// naming the file and the reason when it cannot be written; the file is
// then as it was.
bool writeSheetSet(const SheetSet& set, const QString& path, const SheetProgress& progress = {});
