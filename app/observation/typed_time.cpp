#include "observation/typed_time.h"

#include "observation/observation_time.h"

#include <QRegularExpression>

namespace {

// The parts as captured groups, in the order day, month, year, hour, minute,
// second and its fraction, whichever order the form writes them in.
struct Form {
    QRegularExpression pattern;
    int groups[typedPartCount];
};

const Form* forms()
{
    // The fraction of a second follows the seconds straight after a decimal
    // comma or point: "0:00:27,90", "00:00:27.9".
    static const Form list[] = {
        {QRegularExpression(QStringLiteral(R"(^\s*(\d{1,2})\s*\.\s*(\d{1,2})\s*\.\s*(\d{4})\s*,?\s+)"
                                           R"((\d{1,2})\s*[:.]\s*(\d{2}))"
                                           R"((?:\s*[:.]\s*(\d{2})(?:[,.](\d{1,3}))?)?\s*$)")),
         {1, 2, 3, 4, 5, 6, 7}},
        {QRegularExpression(QStringLiteral(R"(^\s*(\d{4})-(\d{1,2})-(\d{1,2})(?:\s*T\s*|\s+))"
                                           R"((\d{1,2}):(\d{2})(?::(\d{2})(?:[,.](\d{1,3}))?)?\s*$)")),
         {3, 2, 1, 4, 5, 6, 7}},
    };
    return list;
}
constexpr int formCount = 2;

QString dateText(QDate date) { return date.toString(QStringLiteral("d. M. yyyy")); }

} // namespace

bool findTypedParts(const QString& text, TypedParts& parts)
{
    for (int f = 0; f < formCount; ++f) {
        const Form& form = forms()[f];
        const QRegularExpressionMatch match = form.pattern.match(text);
        if (!match.hasMatch())
            continue;
        for (int p = 0; p < typedPartCount; ++p) {
            parts.start[p] = static_cast<int>(match.capturedStart(form.groups[p]));
            parts.end[p] = static_cast<int>(match.capturedEnd(form.groups[p]));
        }
        return true;
    }
    return false;
}

TypedTime readTypedTime(const QString& text)
{
    if (text.trimmed().isEmpty())
        return {{}, {}, QStringLiteral("Zadejte datum a čas, například 6. 3. 2026 1:00.")};
    TypedParts parts;
    if (!findTypedParts(text, parts))
        return {{}, {}, QStringLiteral("Datum a čas pište jako 6. 3. 2026 1:00 (den. měsíc. rok hodina:minuta).")};
    int value[typedPartCount];
    for (int p = 0; p < typedPartCount; ++p)
        value[p] = parts.start[p] < 0 ? 0 : text.mid(parts.start[p], parts.end[p] - parts.start[p]).toInt();
    // The fraction's digits as milliseconds: ",9" and ",900" alike.
    for (int digits = parts.end[6] - parts.start[6]; digits < 3; ++digits)
        value[6] *= 10;
    // The year alone decides the range, which runs from the first day of
    // one year to the last of another; written as typed, as a year such as
    // 0000 is no date at all.
    if (value[2] < firstObservationDate.year() || value[2] > lastObservationDate.year())
        return {{},
                {},
                QStringLiteral("Datum %1. %2. %3 je mimo rozsah: zadejte datum od %4 do %5.")
                    .arg(value[0])
                    .arg(value[1])
                    .arg(text.mid(parts.start[2], parts.end[2] - parts.start[2]),
                         dateText(firstObservationDate), dateText(lastObservationDate))};
    const QDate date(value[2], value[1], value[0]);
    if (!date.isValid())
        return {{}, {}, QStringLiteral("Den %1. %2. %3 neexistuje.").arg(value[0]).arg(value[1]).arg(value[2])};
    const QTime time(value[3], value[4], value[5], value[6]);
    if (!time.isValid()) {
        const int last = parts.start[6] >= 0 ? 6 : parts.start[5] >= 0 ? 5 : 4;
        return {{}, {}, QStringLiteral("Čas %1 neexistuje.").arg(text.mid(parts.start[3], parts.end[last] - parts.start[3]))};
    }
    return {date, time, {}};
}
