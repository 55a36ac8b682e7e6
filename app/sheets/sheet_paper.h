#pragma once

#include <QPageSize>
#include <QString>

#include <optional>

// The papers a set of sheets is printed on, upright.
enum class SheetPaper { A4, A3, Letter };

inline constexpr SheetPaper sheetPapers[] = {SheetPaper::A4, SheetPaper::A3, SheetPaper::Letter};

// "A4", "A3", "Letter": the name the tool takes and the dialog shows.
QString paperName(SheetPaper paper);
// The paper of a name, in any case; nothing for another name.
std::optional<SheetPaper> paperNamed(const QString& name);
QPageSize pageSizeOf(SheetPaper paper);
