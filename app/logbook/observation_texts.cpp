/*
 * Turns an observation's UT instant and seeing into the texts the log's window shows, and reads
 * what the observer types back into instants, seeing parts and counts. Each reader throws
 * CommandError with a Czech message that starts with the field's name. readDay and readUt change
 * only their own part of the instant they are given and keep the rest of it.
 */
#include "logbook/observation_texts.h"

#include "command/command_error.h"
#include "number_text.h"
#include "observation/typed_time.h"

#include <QRegularExpression>

#include <cmath>

QString dayText(const ephemeris::UtcInstant& utc)
{
    return QStringLiteral("%1. %2. %3").arg(utc.day).arg(utc.month).arg(utc.year);
}

QString utText(const ephemeris::UtcInstant& utc)
{
    // Seconds are floored, so 27.8 s shows as "8:01:27" and 0.9 s shows no seconds at all, "8:01".
    // The minute is padded to two digits and the hour is not.
    const int seconds = static_cast<int>(std::floor(utc.second));
    QString text = QStringLiteral("%1:%2").arg(utc.hour).arg(utc.minute, 2, 10, QChar(u'0'));
    if (seconds > 0)
        text += QStringLiteral(":%1").arg(seconds, 2, 10, QChar(u'0'));
    return text;
}

QString letterText(const std::optional<char>& letter) { return letter ? QString(QChar(*letter)) : QString(); }

QString scaleText(const std::optional<int>& value) { return value ? QString::number(*value) : QString(); }

ephemeris::UtcInstant readInstant(const QString& text)
{
    const TypedTime typed = readTypedTime(text);
    if (!typed.ok())
        throw CommandError(QStringLiteral("Čas pozorování (UT): ") + typed.problem);
    ephemeris::UtcInstant utc;
    utc.year = typed.date.year();
    utc.month = typed.date.month();
    utc.day = typed.date.day();
    utc.hour = typed.time.hour();
    utc.minute = typed.time.minute();
    utc.second = typed.time.second();
    return utc;
}

ephemeris::UtcInstant readDay(const QString& text, const ephemeris::UtcInstant& keep)
{
    // readTypedTime reads a date together with a time, so a midnight is appended to the typed
    // date. Only the date it yields is used, and the time of day stays that of `keep`.
    const TypedTime typed = readTypedTime(text.trimmed() + QStringLiteral(" 0:00"));
    if (!typed.ok())
        throw CommandError(QStringLiteral("Datum: ") + typed.problem);
    ephemeris::UtcInstant utc = keep;
    utc.year = typed.date.year();
    utc.month = typed.date.month();
    utc.day = typed.date.day();
    return utc;
}

ephemeris::UtcInstant readUt(const QString& text, const ephemeris::UtcInstant& keep)
{
    // The hour has one or two digits, ':' or '.' separates the parts, and seconds are optional.
    // Absent seconds capture an empty text, which toInt reads as 0, so "9.30" gives 9:30:00. The
    // pattern also accepts "25:00", which is why the range checks below are needed.
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,2})[:.](\\d{2})(?:[:.](\\d{2}))?\\s*$"));
    const QRegularExpressionMatch match = form.match(text);
    const int hour = match.captured(1).toInt();
    const int minute = match.captured(2).toInt();
    const int second = match.captured(3).toInt();
    if (!match.hasMatch() || hour > 23 || minute > 59 || second > 59)
        throw CommandError(QStringLiteral("UT: „%1“ není čas dne ve tvaru 9:30 nebo 9:30:27").arg(text));
    ephemeris::UtcInstant utc = keep;
    utc.hour = hour;
    utc.minute = minute;
    // Whole seconds replace those of `keep`, including any fraction it had.
    utc.second = second;
    return utc;
}

std::optional<char> readLetter(const QString& text)
{
    const QString letter = text.trimmed().toUpper();
    if (letter.isEmpty())
        return std::nullopt;
    // The length is checked first because contains finds substrings, so "EG" would otherwise pass.
    if (letter.size() != 1 || !QStringLiteral("EGFP").contains(letter))
        throw CommandError(QStringLiteral("Seeing AAVSO: „%1“ není E, G, F ani P").arg(text));
    return letter.front().toLatin1();
}

std::optional<int> readScale(const QString& field, const QString& text)
{
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return std::nullopt;
    // The bounds go to logbook::readInteger, and an empty result from it is refused with the
    // field's name.
    const auto value = logbook::readInteger(typed.toStdString(), -1000000, 1000000);
    if (!value)
        throw CommandError(QStringLiteral("%1: „%2“ není celé číslo 1 až 5").arg(field, text));
    return static_cast<int>(*value);
}

int readCount(const QString& field, const QString& text)
{
    const auto value = logbook::readInteger(text.trimmed().toStdString(), 0, 1000000);
    if (!value)
        throw CommandError(QStringLiteral("%1: „%2“ není celé číslo 0 a více").arg(field, text));
    return static_cast<int>(*value);
}
