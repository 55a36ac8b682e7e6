/*
 * Formats numbers with measure::fixedText and rewrites that point text into the Czech form, and
 * reads typed decimals back into doubles.
 */
#include "command/czech_number.h"

#include "fixed_text.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

constexpr QChar minusSign(0x2212);

QString czech(const std::string& pointText)
{
    QString text = QString::fromStdString(pointText);
    if (text.startsWith(u'-'))
        text.replace(0, 1, minusSign);
    // For example, "-3.50" from fixedText becomes "−3,50".
    return text.replace(u'.', u',');
}

} // namespace

QString czechFixed(double value, int decimals) { return czech(measure::fixedText(value, decimals)); }

QString czechAngle360(double value, int decimals) { return czech(measure::fixedAngle360(value, decimals)); }

QString czechSigned(double value, int decimals)
{
    const QString text = czechFixed(value, decimals);
    // A text of only zeros and commas, such as "0,00", is zero and gets no plus sign, while "1,20"
    // becomes "+1,20".
    if (text.startsWith(minusSign) || text.count(u'0') + text.count(u',') == text.size())
        return text;
    return u'+' + text;
}

std::optional<double> readCzechDecimal(const QString& text)
{
    QString typed = text.trimmed();
    bool negative = false;
    // Only one sign is taken, and only in front; a second sign fails as a non-digit below.
    if (!typed.isEmpty() && (typed.front() == u'-' || typed.front() == minusSign || typed.front() == u'+')) {
        negative = typed.front() != u'+';
        typed.remove(0, 1);
    }
    int separators = 0;
    for (QChar& c : typed) {
        if (c == u',' || c == u'.') {
            // Both separators become a point, the one form from_chars reads.
            c = u'.';
            ++separators;
        } else if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
    }
    // A lone separator carries no digits.
    if (separators > 1 || typed.isEmpty() || typed == QStringLiteral("."))
        return std::nullopt;
    const std::string digits = typed.toStdString();
    double value = 0.0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                              std::chars_format::fixed);
    // The end check makes the whole text the number; a value beyond double's range fails here too.
    if (error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}
