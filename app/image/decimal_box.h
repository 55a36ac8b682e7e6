#pragma once

#include <QDoubleSpinBox>

// A field for a decimal number as the windows beside the main one take it:
// "35,5" and "35.5" are the same value whatever the locale (the Czech
// locale's own field would read "35.5" as 355, the point being its digit
// group separator), and the value is shown with a decimal comma and a true
// minus sign (see command/czech_number.h). A value is taken when it is
// entered (Enter, leaving the field, the arrows). A text that is not a
// number within the range is never taken for another one: the field keeps
// it while it is typed, and on Enter or leaving the field goes back to its
// value and emits refused() with the text, for the window to say why.
class DecimalBox : public QDoubleSpinBox {
    Q_OBJECT

public:
    explicit DecimalBox(QWidget* parent = nullptr);

    QValidator::State validate(QString& text, int& position) const override;
    double valueFromText(const QString& text) const override;
    QString textFromValue(double value) const override;
    void fixup(QString& text) const override;

    // The text as typed, without the prefix and suffix.
    QString typedNumber(const QString& text) const;

signals:
    // A text that is not a number, or one out of the range, was refused;
    // `typed` is what was in the field.
    void refused(const QString& typed) const;
};
