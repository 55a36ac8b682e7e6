/*
 * Builds the dialog that completes a measured picture's observation before it goes into the log.
 * It has editable fields for observer, instrument, seeing and notes, and read-only rows for the
 * measured groups, each with a spin box for its number in the log. write() turns the widgets back
 * into an observation through observation() and hands it to the Writer. Then it either keeps what
 * the Writer returned and closes, or shows the thrown message in the red problem label and stays
 * open. The widgets are read only at that moment, so nothing is checked while the observer types.
 */
#include "logbook/picture_log_dialog.h"

#include "command/command_error.h"
#include "command/error_box.h"
#include "logbook/logbook_settings.h"
#include "logbook/observation_texts.h"
#include "measure/picture_log.h"
#include "observation_check.h"
#include "view/named_widget.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

enum GroupColumn { measuredColumn, locationColumn, spotsColumn, proposalColumn, numberColumn, groupColumns };

QComboBox* choice(const char* name, const QStringList& items, const QString& tip)
{
    // The empty first item stands for a value not given and is the one shown at first; readLetter
    // and readScale turn it into an empty optional.
    auto* box = named(new QComboBox, name);
    box->addItem(QString());
    box->addItems(items);
    box->setToolTip(tip);
    return box;
}

QTableWidgetItem* cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    // The item is only enabled, so the cell shows its text but cannot be selected or edited.
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

// "g 3 (sever 2, jih 1) · f 12 (sever 8, jih 4) · R 42"
QString countsText(const logbook::HemisphereCounts& c)
{
    return QStringLiteral("g %1 (sever %2, jih %3) · f %4 (sever %5, jih %6) · R %7")
        .arg(c.g())
        .arg(c.gNorth)
        .arg(c.gSouth)
        .arg(c.f())
        .arg(c.fNorth)
        .arg(c.fSouth)
        .arg(c.r());
}

} // namespace

PictureLogDialog::PictureLogDialog(logbook::Observation observation, std::vector<logbook::GroupNumber> numbers,
                                   Writer writer, QWidget* parent)
    : QDialog(parent)
    , observation_(std::move(observation))
    , numbers_(std::move(numbers))
    , writer_(std::move(writer))
{
    setObjectName(QStringLiteral("PictureLogDialog"));
    setWindowTitle(QStringLiteral("Zapsat do deníku"));

    observer_ = named(new QLineEdit(rememberedObserver()), "logObserver");
    observer_->setMaxLength(static_cast<int>(logbook::maxObserverBytes));
    observer_->setToolTip(QStringLiteral("Kód pozorovatele bez mezer, např. kód AAVSO"));
    instrument_ = named(new QLineEdit(rememberedInstrument()), "logInstrument");
    instrument_->setToolTip(QStringLiteral("Průměr, ohnisková vzdálenost, metoda (projekce, filtr, fotografie)"));
    aavso_ = choice("logAavso", {QStringLiteral("E"), QStringLiteral("G"), QStringLiteral("F"), QStringLiteral("P")},
                    QStringLiteral("Seeing podle AAVSO: E výborný, G dobrý, F ucházející, P špatný (nepovinné)"));
    const QStringList scale{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                            QStringLiteral("5")};
    calm_ = choice("logCalm", scale, QStringLiteral("Klid obrazu, Kiepenheuerova stupnice 1 (výborný) až 5 (nepovinné)"));
    sharp_ = choice("logSharp", scale,
                    QStringLiteral("Ostrost obrazu, Kiepenheuerova stupnice 1 (výborná) až 5 (nepovinné)"));
    notes_ = named(new QLineEdit, "logNotes");

    auto* seeing = new QHBoxLayout;
    // Puts each seeing choice after its label in one row; setBuddy lets the label's & shortcut
    // move the focus to the box.
    const auto labelled = [seeing](const QString& text, QWidget* field) {
        auto* label = new QLabel(text);
        label->setBuddy(field);
        seeing->addWidget(label);
        seeing->addWidget(field);
        seeing->addSpacing(8);
    };
    labelled(QStringLiteral("&AAVSO:"), aavso_);
    labelled(QStringLiteral("K&lid:"), calm_);
    labelled(QStringLiteral("Ost&rost:"), sharp_);
    seeing->addStretch(1);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Čas (UT):"),
                 named(new QLabel(dayText(observation_.utc) + QStringLiteral(" ") + utText(observation_.utc)), "logTime"));
    form->addRow(QStringLiteral("Pozoro&vatel:"), observer_);
    form->addRow(QStringLiteral("Přís&troj:"), instrument_);
    form->addRow(QStringLiteral("Seeing:"), seeing);
    form->addRow(QStringLiteral("Počty:"), named(new QLabel(countsText(observation_.counts)), "logCounts"));
    form->addRow(QStringLiteral("P&oznámka:"), notes_);

    // A row for each group: as measured, and its number in the log.
    groups_ = named(new QTableWidget(static_cast<int>(observation_.groups.size()), groupColumns), "logGroups");
    groups_->setHorizontalHeaderLabels({QStringLiteral("Skupina na snímku"), QStringLiteral("Poloha"),
                                        QStringLiteral("Skvrny"), QStringLiteral("Návrh"),
                                        QStringLiteral("Číslo v deníku")});
    groups_->verticalHeader()->hide();
    groups_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    groups_->horizontalHeader()->setStretchLastSection(true);
    groups_->setSelectionMode(QAbstractItemView::NoSelection);
    // Row i shows observation_.groups[i] together with numbers_[i], so both vectors must be in the
    // same order. A row beyond the end of numbers_ gets no proposal, and its spin box keeps the
    // range's minimum, 1.
    for (std::size_t i = 0; i < observation_.groups.size(); ++i) {
        const logbook::GroupDay& g = observation_.groups[i];
        const int row = static_cast<int>(i);
        groups_->setItem(row, measuredColumn, cell(QString::number(g.number)));
        groups_->setItem(row, locationColumn, cell(QString::fromStdString(g.location)));
        groups_->setItem(row, spotsColumn, cell(QString::number(g.spots)));
        auto* number = new QSpinBox;
        number->setRange(1, tracking::maxGroupNumber);
        number->setToolTip(QStringLiteral("Číslo skupiny v deníku: číslo skupiny z minulých dní ji připojí k té "
                                          "skupině, jiné číslo založí novou"));
        if (i < numbers_.size()) {
            groups_->setItem(row, proposalColumn, cell(proposalText(numbers_[i].proposal)));
            number->setValue(numbers_[i].proposal.number);
        }
        groups_->setCellWidget(row, numberColumn, number);
    }
    // With no groups, the empty table is hidden and a line says so instead; observation() then has
    // no rows to read.
    if (observation_.groups.empty()) {
        groups_->hide();
        form->addRow(QStringLiteral("Skupiny:"), new QLabel(QStringLiteral("na snímku nejsou změřeny žádné skupiny")));
    }

    // Hidden until a write fails; the text is selectable so the message can be copied.
    problem_ = named(new QLabel, "logProblem");
    problem_->setWordWrap(true);
    problem_->setStyleSheet(QStringLiteral("QLabel { color: #b00020; font-weight: bold; }"));
    problem_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    problem_->hide();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    write_ = named(buttons->addButton(QStringLiteral("&Zapsat"), QDialogButtonBox::AcceptRole), "logWrite");
    write_->setToolTip(QStringLiteral("Zapíše pozorování snímku do deníku; snímek zapsaný znovu své pozorování "
                                      "v deníku přepíše"));
    write_->setDefault(true);
    // "Zapsat" writes first; only a write closes the dialog.
    disconnect(buttons, &QDialogButtonBox::accepted, nullptr, nullptr);
    connect(write_, &QPushButton::clicked, this, &PictureLogDialog::write);
    // Cancel still closes through reject() without writing anything.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    // The group table takes the stretch when the dialog is enlarged beyond its initial 760 x 460.
    layout->addWidget(groups_, 1);
    layout->addWidget(problem_);
    layout->addWidget(buttons);
    resize(760, 460);
}

logbook::Observation PictureLogDialog::observation() const
{
    // Starts from the picture's observation, so the time, counts and groups stay as measured and
    // only the fields the observer edits are replaced. readLetter and readScale throw CommandError
    // for text they cannot read, and write() shows that message.
    logbook::Observation o = observation_;
    o.observer = observer_->text().trimmed().toStdString();
    o.instrument = instrument_->text().trimmed().toStdString();
    o.notes = notes_->text().trimmed().toStdString();
    o.seeing.aavso = readLetter(aavso_->currentText());
    o.seeing.calm = readScale(QStringLiteral("Klid"), calm_->currentText());
    o.seeing.sharp = readScale(QStringLiteral("Ostrost"), sharp_->currentText());
    // The proposals link a return to the group it comes back from; the
    // numbers are the observer's.
    logbook::applyGroupNumbers(o, numbers_);
    // Runs after applyGroupNumbers, so the spin boxes' numbers are the ones kept. The constructor
    // puts a QSpinBox in numberColumn of every row, and the static_cast relies on that.
    for (std::size_t i = 0; i < o.groups.size(); ++i)
        o.groups[i].number = static_cast<QSpinBox*>(groups_->cellWidget(static_cast<int>(i), numberColumn))->value();
    return o;
}

void PictureLogDialog::write()
{
    try {
        // written_ is set only when the Writer returns. On either exception it keeps its last
        // value, nothing is remembered and the dialog stays open.
        written_ = writer_(observation());
    } catch (const CommandError& e) {
        showProblem(e.message());
        return;
    } catch (const logbook::LogbookError& e) {
        showProblem(QString::fromStdString(e.what()));
        return;
    }
    // Clearing the label makes problem() return empty after a successful write.
    problem_->clear();
    problem_->hide();
    // The trimmed texts are remembered, matching what observation() wrote into the log.
    rememberObserver(observer_->text().trimmed());
    rememberInstrument(instrument_->text().trimmed());
    accept();
}

QString PictureLogDialog::problem() const { return problem_->text(); }

void PictureLogDialog::showProblem(const QString& message)
{
    problem_->setText(errorBoxText(message));
    problem_->show();
}
