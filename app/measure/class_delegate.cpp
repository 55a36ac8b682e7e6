/*
 * Edits a group's Zurich class in the table with a combo box: an empty entry first, then one entry
 * per letter of measure::zurichClassLetters.
 */
#include "measure/class_delegate.h"

#include "measurement.h"

#include <QComboBox>

QWidget* ClassDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("classEditor"));
    combo->addItem(QString());
    // The loop stops at the string's terminating NUL.
    for (const char* c = measure::zurichClassLetters; *c; ++c)
        combo->addItem(QString(QChar::fromLatin1(*c)));
    // A class chosen is taken at once, as a cell typed and confirmed.
    connect(combo, &QComboBox::activated, this, [this, combo] {
        // createEditor is const but commitData and closeEditor are signals, which cannot be
        // emitted on a const object, hence the cast.
        auto* self = const_cast<ClassDelegate*>(this);
        emit self->commitData(combo);
        emit self->closeEditor(combo);
    });
    return combo;
}

void ClassDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* combo = static_cast<QComboBox*>(editor);
    // Text not in the list gives -1, which is raised to 0, the empty entry.
    combo->setCurrentIndex(std::max(0, combo->findText(index.data(Qt::EditRole).toString())));
}

void ClassDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    // The empty entry sends an empty string.
    model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
}
