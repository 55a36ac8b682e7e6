#include "image/decimal_box.h"

#include "command/czech_number.h"

DecimalBox::DecimalBox(QWidget* parent)
    : QDoubleSpinBox(parent)
{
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
