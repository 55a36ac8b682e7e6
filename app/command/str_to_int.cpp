/*
 * Parses signed 32-bit integers from text in decimal or prefixed hexadecimal, with English and
 * Czech error messages.
 */
#include "command/str_to_int.h"

#include "command/command_error.h"

#include <limits>
#include <optional>

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

std::optional<std::int32_t> parse(QStringView s)
{
    qsizetype i = 0;
    // Only spaces are skipped, not tabs.
    while (i < s.size() && s[i] == u' ')
        ++i;
    s = s.mid(i);

    // Hexadecimal is tried first, so "0x1F" is never taken as the decimal "0" followed by a bad
    // character; "-$1" falls through to decimal and fails at "$".
    for (QStringView prefix : {u"0x", u"0X", u"$", u"x", u"X"}) {
        if (!s.startsWith(prefix))
            continue;
        const QStringView digits = s.mid(prefix.size());
        // Eight digits at most always fit in 32 unsigned bits.
        if (digits.isEmpty() || digits.size() > 8)
            return std::nullopt;
        std::uint32_t value = 0;
        for (QChar c : digits) {
            const int d = hexDigit(c);
            if (d < 0)
                return std::nullopt;
            value = value * 16 + static_cast<std::uint32_t>(d);
        }
        // The cast wraps values above the signed range, as "$80000000" gives the smallest int32.
        return static_cast<std::int32_t>(value);
    }

    bool negative = false;
    if (!s.isEmpty() && (s[0] == u'+' || s[0] == u'-')) {
        negative = s[0] == u'-';
        s = s.mid(1);
    }
    if (s.isEmpty())
        return std::nullopt;
    // The sum is kept in 64 bits so it can reach 2147483648, the magnitude of the smallest int32.
    std::int64_t value = 0;
    for (QChar c : s) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        // Beyond the largest magnitude of either sign; stops the sum before
        // it could overflow.
        if (value > -std::int64_t{std::numeric_limits<std::int32_t>::min()})
            return std::nullopt;
    }
    if (negative)
        value = -value;
    // "-2147483648" passes, but "2147483648" reaches this point with no sign and fails.
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace

std::int32_t StrToInt(const QString& text)
{
    if (const std::optional<std::int32_t> value = parse(text))
        return *value;
    throw CommandError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

std::int32_t czechStrToInt(const QString& text)
{
    if (const std::optional<std::int32_t> value = parse(text))
        return *value;
    // A blank text has already failed in parse; this only chooses the message.
    if (text.trimmed().isEmpty())
        throw CommandError(QStringLiteral("Pole je prázdné"));
    throw CommandError(QStringLiteral("„%1“ není platné celé číslo").arg(text));
}
