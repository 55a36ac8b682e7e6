#pragma once

#include <QDate>
#include <QString>
#include <QTime>

// A date and time as the observer types it, read leniently: day, month and
// year with dots, then the time of day, e.g. "6. 3. 2026 1:00", "6.3.2026
// 1.00", "06. 03. 2026 01:00:30", or the international
// "2026-03-06 01:00" (also with a "T" between). Blanks around the dots and
// colons are left out; the year has four digits, the minutes two; seconds
// are optional.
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
// year, hour, minute and second, in that order, as [start, end) positions,
// an absent second as (-1, -1). Nothing when the text has none of the forms
// readTypedTime reads.
struct TypedParts {
    int start[6];
    int end[6];
};
bool findTypedParts(const QString& text, TypedParts& parts);
