/*
 * Checks a request for a set of sheets and lists its days. checkSheetDays throws a Czech
 * CommandError for the first fault it meets, field by field. sheetDates counts on that check
 * having passed, as it divides by the step.
 */
#include "sheets/sheet_request.h"

#include "command/command_error.h"

namespace {

QString czechDate(QDate date) { return date.toString(QStringLiteral("d. M. yyyy")); }

void checkWithinSpan(QDate date, const char* which)
{
    // An invalid date fails here and is named as invalid rather than formatted.
    if (!date.isValid() || date < firstSheetDate || date > lastSheetDate)
        throw CommandError(QStringLiteral("%1 %2 je mimo roky %3 až %4")
                               .arg(QString::fromUtf8(which),
                                    date.isValid() ? czechDate(date) : QStringLiteral("(neplatné datum)"))
                               .arg(firstSheetDate.year())
                               .arg(lastSheetDate.year()));
}

} // namespace

void checkSheetDays(const SheetSetRequest& request)
{
    checkWithinSpan(request.from, "Počáteční den");
    checkWithinSpan(request.to, "Poslední den");
    if (request.to < request.from)
        throw CommandError(QStringLiteral("Poslední den %1 je před počátečním %2")
                               .arg(czechDate(request.to), czechDate(request.from)));
    if (request.everyDays < 1)
        throw CommandError(QStringLiteral("Krok musí být aspoň 1 den"));
    if (!request.time.isValid())
        throw CommandError(QStringLiteral("Čas není platný"));
    if (!request.zone.isValid())
        throw CommandError(QStringLiteral("Časové pásmo není známo"));
    if (request.lineIndex < 0 || request.lineIndex >= lineIndexCount)
        throw CommandError(QStringLiteral("Šířka čáry musí být 1 až %1").arg(lineIndexCount));
    // Reached only with the last day not before the first and a step of at least 1: days 1 to 31
    // of a month every 7 days give 30 / 7 + 1 = 5 sheets.
    const qint64 sheets = request.from.daysTo(request.to) / request.everyDays + 1;
    if (sheets > mostSheets)
        throw CommandError(QStringLiteral("Sada by měla %1 listů, nejvýš může mít %2").arg(sheets).arg(mostSheets));
}

std::vector<QDate> sheetDates(const SheetSetRequest& request)
{
    // Counted rather than stepped past the last day, which a step of
    // billions of days would carry beyond the calendar.
    const qint64 count = request.from.daysTo(request.to) / request.everyDays + 1;
    std::vector<QDate> dates;
    // Each day is the first plus a whole number of steps, and the last of them is never after the
    // request's last day.
    for (qint64 k = 0; k < count; ++k)
        dates.push_back(request.from.addDays(k * request.everyDays));
    return dates;
}
