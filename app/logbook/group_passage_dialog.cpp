/*
 * Builds a read-only dialog for one group's passage: a summary line, a table with one row per
 * given day in the given order, and a Close button. The group's number comes from the first day.
 * The window's width follows the table's columns once they have been fitted to their contents.
 */
#include "logbook/group_passage_dialog.h"

#include "command/czech_number.h"
#include "logbook/observation_texts.h"
#include "view/named_widget.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Makes one table cell, right-aligned for numbers and left-aligned for text such as location and
// class; the table takes ownership once setItem receives it.
QTableWidgetItem* cell(const QString& text, bool number = true)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(number ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    return item;
}

} // namespace

GroupPassageDialog::GroupPassageDialog(const std::vector<logbook::PassageDay>& days, int returnsFromNumber,
                                       QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("GroupPassageDialog"));
    // With no days both the title and the summary show group 0.
    const int number = days.empty() ? 0 : days.front().group.number;
    setWindowTitle(QStringLiteral("Průběh skupiny %1").arg(number));

    // One day gets the singular; any other count, zero included, gets "dní".
    QString summary = days.size() == 1 ? QStringLiteral("Skupina %1 viděna 1 den").arg(number)
                                       : QStringLiteral("Skupina %1 viděna %2 dní").arg(number).arg(days.size());
    // The date range is added only for more than one day and is taken from the first and last
    // entries, so it relies on the days being in order.
    if (!days.empty() && days.size() > 1)
        summary += QStringLiteral(", %1 až %2").arg(dayText(days.front().utc), dayText(days.back().utc));
    // A returning group is noted only for a non-zero number.
    if (returnsFromNumber != 0)
        summary += QStringLiteral("; možný návrat skupiny %1").arg(returnsFromNumber);
    summary_ = named(new QLabel(summary + QLatin1Char('.')), "summary");

    // Nine columns; the header order must match the column indices that setItem uses below.
    days_ = named(new QTableWidget(static_cast<int>(days.size()), 9), "days");
    days_->setHorizontalHeaderLabels({QStringLiteral("Datum"), QStringLiteral("UT"), QStringLiteral("Poloha"),
                                      QStringLiteral("Šířka"), QStringLiteral("CMD"), QStringLiteral("Carrington"),
                                      QStringLiteral("Skvrny"), QStringLiteral("Plocha (MSH)"),
                                      QStringLiteral("Třída")});
    days_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    days_->verticalHeader()->hide();
    days_->horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < static_cast<int>(days.size()); ++row) {
        const logbook::PassageDay& day = days[static_cast<std::size_t>(row)];
        const logbook::GroupDay& g = day.group;
        days_->setItem(row, 0, cell(dayText(day.utc)));
        days_->setItem(row, 1, cell(utText(day.utc)));
        days_->setItem(row, 2, cell(QString::fromStdString(g.location), false));
        days_->setItem(row, 3, cell(czechSigned(g.latDeg, 2)));
        days_->setItem(row, 4, cell(czechSigned(g.cmdDeg, 2)));
        days_->setItem(row, 5, cell(czechAngle360(g.carringtonDeg, 2)));
        days_->setItem(row, 6, cell(QString::number(g.spots)));
        // A group without a measured area or class leaves that cell blank.
        days_->setItem(row, 7, cell(g.areaMsh ? czechFixed(*g.areaMsh, 0) : QString()));
        days_->setItem(row, 8, cell(QString::fromStdString(g.zurichClass.value_or("")), false));
    }
    days_->resizeColumnsToContents();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // Close emits rejected, so the dialog closes as if cancelled.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(days_, 1);
    layout->addWidget(buttons);
    // Width is the columns' total plus 60 px for the frame; height starts at 360.
    resize(days_->horizontalHeader()->length() + 60, 360);
}
