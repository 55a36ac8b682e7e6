/*
 * Maps each paper to its name and Qt page size, and a name back to its paper whatever its case.
 */
#include "sheets/sheet_paper.h"

QString paperName(SheetPaper paper)
{
    switch (paper) {
    case SheetPaper::A4:
        return QStringLiteral("A4");
    case SheetPaper::A3:
        return QStringLiteral("A3");
    case SheetPaper::Letter:
        // Letter breaks out to the return below, so every path returns a value.
        break;
    }
    return QStringLiteral("Letter");
}

std::optional<SheetPaper> paperNamed(const QString& name)
{
    for (const SheetPaper paper : sheetPapers) {
        if (name.compare(paperName(paper), Qt::CaseInsensitive) == 0)
            return paper;
    }
    return std::nullopt;
}

QPageSize pageSizeOf(SheetPaper paper)
{
    switch (paper) {
    case SheetPaper::A4:
        return QPageSize(QPageSize::A4);
    case SheetPaper::A3:
        return QPageSize(QPageSize::A3);
    case SheetPaper::Letter:
        break;
    }
    return QPageSize(QPageSize::Letter);
}
