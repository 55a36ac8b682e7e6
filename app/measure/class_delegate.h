#pragma once

#include <QStyledItemDelegate>

// The editor of a group's Zurich class in the table: a list of the
// classes, and an empty entry for none. The choice goes to the model as
// text (SpotsTableModel::setData), which makes it an edit.
class ClassDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};
