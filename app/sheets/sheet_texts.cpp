#include "sheets/sheet_texts.h"

#include "observation/observation_time.h"

namespace {

QString clockText(QTime time) { return time.toString(QStringLiteral("H:mm")); }

QString localText(const QDateTime& local)
{
    return local.toString(QLatin1String(observationTimeFormat)) + u' ' + zoneAbbreviation(local);
}

} // namespace

bool isUniversalZone(const QTimeZone& zone)
{
    static const QByteArray universal[] = {"UTC",       "Etc/UTC",   "UCT",  "Etc/UCT",
                                           "Universal", "Etc/Universal", "Zulu", "Etc/Zulu"};
    for (const QByteArray& id : universal) {
        if (zone.id() == id)
            return true;
    }
    return false;
}

SheetTitle sheetTitle(const LocalInstant& instant, QTime clockTime)
{
    SheetTitle title;
    if (!isUniversalZone(instant.local.timeZone()))
        title.local = localText(instant.local);
    title.universal = universalTimeText(instant.local);
    switch (instant.fit) {
    case ClockTimeFit::Exact:
        break;
    case ClockTimeFit::Skipped:
        title.note = QStringLiteral("Čas %1 tento den není (posun hodin), list je pro %2.")
                         .arg(clockText(clockTime), clockText(instant.local.time()) + u' ' +
                                                        zoneAbbreviation(instant.local));
        break;
    case ClockTimeFit::Repeated:
        title.note = QStringLiteral("Čas %1 je tento den dvakrát (posun hodin), list je pro první: %2.")
                         .arg(clockText(clockTime), clockText(instant.local.time()) + u' ' +
                                                        zoneAbbreviation(instant.local));
        break;
    }
    return title;
}

QStringList noteLabels()
{
    return {QStringLiteral("Seeing:"), QStringLiteral("Pozorovatel:"), QStringLiteral("Čas náčrtu:")};
}
