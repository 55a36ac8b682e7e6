/*
 * Builds the texts at the top of a sheet. sheetTitle turns the reading's UTC instant into the
 * zone's clock, leaves the local line empty for a universal zone, and adds a note when the asked
 * time was skipped or came twice; noteLabels gives the fixed note labels.
 */
#include "sheets/sheet_texts.h"

namespace {

// The hour has no leading zero, so nine past five reads "9:05".
QString clockText(QTime time) { return time.toString(QStringLiteral("H:mm")); }

} // namespace

bool isUniversalZone(const QTimeZone& zone)
{
    static const QByteArray universal[] = {"UTC",       "Etc/UTC",   "UCT",  "Etc/UCT",
                                           "Universal", "Etc/Universal", "Zulu", "Etc/Zulu"};
    for (const QByteArray& id : universal) {
        // Ids are compared exactly, so a universal zone whose id is not listed gets a local line
        // too.
        if (zone.id() == id)
            return true;
    }
    return false;
}

SheetTitle sheetTitle(const WallClockReading& reading, const QTimeZone& zone, QTime clockTime)
{
    const QDateTime local = reading.utc.toTimeZone(zone);
    SheetTitle title;
    if (!isUniversalZone(zone))
        title.local = zoneClockText(local);
    title.universal = universalTimeText(local);
    // The note names the asked time and this instant's own clock time with its abbreviation.
    const QString used = clockText(local.time()) + u' ' + zoneAbbreviation(local);
    switch (reading.kind) {
    case WallClockReading::Kind::Exact:
        break;
    case WallClockReading::Kind::Skipped:
        title.note = QStringLiteral("Čas %1 tento den není (posun hodin), list je pro %2.")
                         .arg(clockText(clockTime), used);
        break;
    case WallClockReading::Kind::Repeated:
        title.note = QStringLiteral("Čas %1 je tento den dvakrát (posun hodin), list je pro první: %2.")
                         .arg(clockText(clockTime), used);
        break;
    }
    return title;
}

QStringList noteLabels()
{
    return {QStringLiteral("Seeing:"), QStringLiteral("Pozorovatel:"), QStringLiteral("Čas náčrtu:")};
}
