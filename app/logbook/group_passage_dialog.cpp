#include "logbook/group_passage_dialog.h"

#include "command/czech_number.h"
#include "logbook/observation_texts.h"
#include "view/named_widget.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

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
    const int number = days.empty() ? 0 : days.front().group.number;
    setWindowTitle(QStringLiteral("Průběh skupiny %1").arg(number));

    const std::size_t n = days.size();
    const QString dayWord = n == 1 ? QStringLiteral("den") : n <= 4 ? QStringLiteral("dny") : QStringLiteral("dní");
    QString summary = QStringLiteral("Skupina %1 viděna %2 %3").arg(number).arg(n).arg(dayWord);
    if (n > 1)
        summary += QStringLiteral(", %1 až %2").arg(dayText(days.front().utc), dayText(days.back().utc));
    if (returnsFromNumber != 0)
        summary += QStringLiteral("; možný návrat skupiny %1").arg(returnsFromNumber);
    summary_ = named(new QLabel(summary + QLatin1Char('.')), "summary");

    days_ = named(new QTableWidget(static_cast<int>(days.size()), 9), "days");
    days_->setHorizontalHeaderLabels({QStringLiteral("Datum"), QStringLiteral("UT"), QStringLiteral("Poloha"),
                                      QStringLiteral("Šířka"), QStringLiteral("CMD"), QStringLiteral("Carrington"),
                                      QStringLiteral("Skvrny"), QStringLiteral("Plocha (MSH)"),
                                      QStringLiteral("Třída")});
    days_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    days_->verticalHeader()->hide();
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
        days_->setItem(row, 7, cell(g.areaMsh ? czechFixed(*g.areaMsh, 0) : QString()));
        days_->setItem(row, 8, cell(QString::fromStdString(g.zurichClass.value_or("")), false));
    }
    // Measured in the fonts the style gives it, which it has once polished.
    days_->ensurePolished();
    days_->resizeColumnsToContents();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Zavřít"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(days_, 1);
    layout->addWidget(buttons);
    // The whole table's width, with its frame, a vertical scroll bar and
    // the layout's margins.
    resize(days_->horizontalHeader()->length() + 2 * days_->frameWidth() +
               days_->verticalScrollBar()->sizeHint().width() + 2 * layout->contentsMargins().left(),
           360);
}
