/*
 * Builds the hand-entry form and turns it into a logbook::Observation on demand. observation()
 * parses each field with the readers from observation_texts.h. enter() emits entered with the
 * result, or refused with the CommandError message of the first field that could not be read. The
 * form never writes the log itself: its owner calls accepted() once the log took the observation,
 * and only then are observer and instrument remembered and the counts and notes cleared.
 */
#include "logbook/observation_entry.h"

#include "command/command_error.h"
#include "logbook/logbook_settings.h"
#include "logbook/observation_texts.h"
#include "observation_check.h"
#include "view/named_widget.h"

#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The empty first item lets a seeing value be left unchosen; the readers then receive empty text.
QComboBox* choice(const char* name, const QStringList& items, const QString& tip)
{
    auto* box = named(new QComboBox, name);
    box->addItem(QString());
    box->addItems(items);
    box->setToolTip(tip);
    return box;
}

// Counts run from zero up to the log's limit, so the spin box cannot produce a negative count.
QSpinBox* count(const char* name, int maximum)
{
    auto* box = named(new QSpinBox, name);
    box->setRange(0, maximum);
    box->setAccelerated(true);
    box->setMinimumWidth(70);
    return box;
}

} // namespace

ObservationEntry::ObservationEntry(QWidget* parent)
    : QGroupBox(QStringLiteral("Nové pozorování (zapsané ručně)"), parent)
{
    // The current minute in UT, which the observer moves back to the time
    // of the count.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    time_ = named(new QLineEdit(now.toString(QStringLiteral("d. M. yyyy H:mm"))), "entryTime");
    time_->setToolTip(QStringLiteral("Datum a čas pozorování ve světovém čase, např. 12. 5. 2024 9:30"));
    observer_ = named(new QLineEdit(rememberedObserver()), "entryObserver");
    observer_->setMaxLength(static_cast<int>(logbook::maxObserverBytes));
    observer_->setToolTip(QStringLiteral("Kód pozorovatele bez mezer, např. kód AAVSO"));
    instrument_ = named(new QLineEdit(rememberedInstrument()), "entryInstrument");
    instrument_->setToolTip(QStringLiteral("Průměr, ohnisková vzdálenost, metoda (projekce, filtr, fotografie)"));
    aavso_ = choice("entryAavso", {QStringLiteral("E"), QStringLiteral("G"), QStringLiteral("F"), QStringLiteral("P")},
                    QStringLiteral("Seeing podle AAVSO: E výborný, G dobrý, F ucházející, P špatný"));
    const QStringList scale{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                            QStringLiteral("5")};
    calm_ = choice("entryCalm", scale, QStringLiteral("Klid obrazu, Kiepenheuerova stupnice 1 (výborný) až 5"));
    sharp_ = choice("entrySharp", scale, QStringLiteral("Ostrost obrazu, Kiepenheuerova stupnice 1 (výborná) až 5"));
    gNorth_ = count("entryGNorth", logbook::maxGroups);
    fNorth_ = count("entryFNorth", logbook::maxSpots);
    gSouth_ = count("entryGSouth", logbook::maxGroups);
    fSouth_ = count("entryFSouth", logbook::maxSpots);
    notes_ = named(new QLineEdit, "entryNotes");
    write_ = named(new QPushButton(QStringLiteral("&Zapsat")), "entryWrite");
    write_->setToolTip(QStringLiteral("Zapíše pozorování do deníku"));

    // The instant, who and with what; the seeing and the counts; notes.
    auto* layout = new QVBoxLayout(this);
    // The lambda captures row by reference, so each call adds to whichever row layout was assigned
    // last. row must be set before the first call of each line.
    QHBoxLayout* row = nullptr;
    const auto labelled = [&](const QString& text, QWidget* field, int stretch = 0) {
        auto* label = new QLabel(text);
        label->setBuddy(field);
        row->addWidget(label);
        row->addWidget(field, stretch);
        row->addSpacing(8);
    };
    row = new QHBoxLayout;
    labelled(QStringLiteral("Čas (&UT):"), time_);
    labelled(QStringLiteral("Pozoro&vatel:"), observer_);
    labelled(QStringLiteral("Přís&troj:"), instrument_, 1);
    layout->addLayout(row);
    row = new QHBoxLayout;
    labelled(QStringLiteral("Seeing &AAVSO:"), aavso_);
    labelled(QStringLiteral("K&lid:"), calm_);
    labelled(QStringLiteral("Ost&rost:"), sharp_);
    labelled(QStringLiteral("gN:"), gNorth_);
    labelled(QStringLiteral("fN:"), fNorth_);
    labelled(QStringLiteral("gS:"), gSouth_);
    labelled(QStringLiteral("fS:"), fSouth_);
    row->addStretch(1);
    row->addWidget(write_);
    layout->addLayout(row);
    row = new QHBoxLayout;
    labelled(QStringLiteral("P&oznámka:"), notes_, 1);
    layout->addLayout(row);

    connect(write_, &QPushButton::clicked, this, &ObservationEntry::enter);
    // Return in any text field writes the observation like the button does; the combo and spin
    // boxes are not connected.
    for (QLineEdit* line : {time_, observer_, instrument_, notes_})
        connect(line, &QLineEdit::returnPressed, this, &ObservationEntry::enter);
}

// Observer, instrument and notes are trimmed. The first field that cannot be read throws, and the
// later fields are not examined.
logbook::Observation ObservationEntry::observation() const
{
    logbook::Observation o;
    o.utc = readInstant(time_->text());
    o.observer = observer_->text().trimmed().toStdString();
    o.instrument = instrument_->text().trimmed().toStdString();
    o.notes = notes_->text().trimmed().toStdString();
    o.seeing.aavso = readLetter(aavso_->currentText());
    o.seeing.calm = readScale(QStringLiteral("Klid"), calm_->currentText());
    o.seeing.sharp = readScale(QStringLiteral("Ostrost"), sharp_->currentText());
    // The aggregate takes the counts in the order gNorth, gSouth, fNorth, fSouth, which differs
    // from the form's left-to-right order.
    o.counts = {gNorth_->value(), gSouth_->value(), fNorth_->value(), fSouth_->value()};
    return o;
}

// Only CommandError becomes a refusal; any other exception passes on to the caller of the slot.
void ObservationEntry::enter()
{
    try {
        emit entered(observation());
    } catch (const CommandError& e) {
        emit refused(e.message());
    }
}

// The time and seeing stay as they were, since the next observation is often made in the same
// session.
void ObservationEntry::accepted()
{
    rememberObserver(observer_->text().trimmed());
    rememberInstrument(instrument_->text().trimmed());
    for (QSpinBox* box : {gNorth_, fNorth_, gSouth_, fSouth_})
        box->setValue(0);
    notes_->clear();
}
