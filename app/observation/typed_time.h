#pragma once

#include <QDate>
#include <QString>
#include <QTime>

// A date and time as the observer types it, read leniently: day, month and
// year with dots, then the time of day, e.g. "6. 3. 2026 1:00", "6.3.2026
// 1.00", "06. 03. 2026 01:00:30", or the international
// "2026-03-06 01:00" (also with a "T" between). Blanks around the dots and
// colons are left out; the year has four digits, the minutes two; seconds
// are optional, and may have a fraction of up to three digits after a
// decimal comma or point ("0:00:27,90", "00:00:27.9"), kept to the
// millisecond.
struct TypedTime {
    QDate date;
    QTime time;
    // Empty when the text gives a date and time from firstObservationDate to
    // lastObservationDate; otherwise, in Czech, what is wrong: nothing
    // typed, a text of another form, a day or time that does not exist, or
    // a date out of that range (the message says the range).
    QString problem;

    bool ok() const { return problem.isEmpty(); }
};

TypedTime readTypedTime(const QString& text);

// Where each part of a typed date and time lies in the text: the day, month,
// year, hour, minute, second and the second's fraction (its digits), in that
// order, as [start, end) positions, an absent part as (-1, -1). Nothing when
// the text has none of the forms readTypedTime reads.
inline constexpr int typedPartCount = 7;
struct TypedParts {
    int start[typedPartCount];
    int end[typedPartCount];
};
bool findTypedParts(const QString& text, TypedParts& parts);
