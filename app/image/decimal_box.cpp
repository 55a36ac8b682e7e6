#include "image/decimal_box.h"

#include "command/czech_number.h"

DecimalBox::DecimalBox(QWidget* parent)
    : QDoubleSpinBox(parent)
{
    // A value is taken when it is entered (Enter, leaving the field, the
    // arrows), never from what is half typed: "400" would pass through 40,
    // and "35,5.1" through 35,5, before it is refused.
    setKeyboardTracking(false);
}

QString DecimalBox::typedNumber(const QString& text) const
{
    QString typed = text.trimmed();
    if (!prefix().isEmpty() && typed.startsWith(prefix()))
        typed.remove(0, prefix().size());
    if (!suffix().isEmpty() && typed.endsWith(suffix()))
        typed.chop(suffix().size());
    return typed.trimmed();
}

QValidator::State DecimalBox::validate(QString& text, int&) const
{
    const std::optional<double> value = readCzechDecimal(typedNumber(text));
    // Anything else stays in the field as typed (it may be a number being
    // written) until Enter or leaving the field refuses it.
    return value && *value >= minimum() && *value <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}

double DecimalBox::valueFromText(const QString& text) const
{
    return readCzechDecimal(typedNumber(text)).value_or(value());
}

QString DecimalBox::textFromValue(double value) const { return czechFixed(value, decimals()); }

void DecimalBox::fixup(QString& text) const
{
    // Nothing is made of a text that does not read: the field goes back to
    // its value.
    emit refused(typedNumber(text));
}
