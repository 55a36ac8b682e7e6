#include "image/time_section.h"

#include "image/panel_labels.h"
#include "observation/time_entry.h"
#include "observation/zone_choices.h"
#include "view/named_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The lines kept for where the time came from, and for what was done with
// it: the longest message, a camera's zone with its offset, takes three.
constexpr int sourceLines = 2;
constexpr int noteLines = 3;
// The lines kept besides for the time entry's own line under the field,
// which says what a typed time means or what is wrong with it in one to
// four lines.
constexpr int entryNoteLines = 3;
} // namespace

TimeSection::TimeSection()
    : QGroupBox(QStringLiteral("Čas snímku"))
{
    setObjectName(QStringLiteral("timeSection"));
    value_ = valueLabel("timeValue");
    source_ = messageLabel("timeSource", sourceLines);
    note_ = messageLabel("timeNote", noteLines);
    cameraZone_ = named(new QComboBox, "cameraZone");
    addZoneChoices(*cameraZone_);
    cameraZone_->setCurrentIndex(cameraZone_->findData(desktopZoneKey));
    cameraZone_->setToolTip(QStringLiteral("Pásmo, na které byly nastaveny hodiny fotoaparátu"));
    useGivenTime_ = named(new QCheckBox(QStringLiteral("Použít zadaný čas:")), "useGivenTime");
    entry_ = named(new TimeEntry, "timeEntry");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(value_);
    layout->addWidget(source_);
    layout->addWidget(note_);
    layout->addWidget(new QLabel(QStringLiteral("Pásmo hodin fotoaparátu:")));
    layout->addWidget(cameraZone_);
    layout->addWidget(useGivenTime_);
    layout->addWidget(entry_);
    layout->addStretch(1);

    connect(cameraZone_, &QComboBox::currentIndexChanged, this,
            [this] { emit cameraZoneChosen(zoneOfKey(cameraZone_->currentData().toByteArray())); });
    connect(useGivenTime_, &QCheckBox::toggled, this, &TimeSection::givenTimeUsed);
    connect(entry_, &TimeEntry::instantChanged, this, &TimeSection::timeEntered);
}

void TimeSection::showEvent(QShowEvent* event)
{
    // Once the section has its font: as tall as it is with room for the
    // entry's line to grow, so that the sections below stay while a time
    // is typed.
    if (!heightKept_) {
        heightKept_ = true;
        setMinimumHeight(sizeHint().height() + entryNoteLines * fontMetrics().lineSpacing());
    }
    QGroupBox::showEvent(event);
}

void TimeSection::show(const SunPictureFacts& facts)
{
    const PictureTime& t = facts.time;
    if (t.utc) {
        value_->setText(universalTimeText(*t.utc, t.secondDecimals));
        source_->setText(QStringLiteral("Zdroj: %1").arg(timeSourceText(t.source)));
    } else {
        value_->setText(QStringLiteral("Čas neznámý"));
        source_->setText(QStringLiteral("Zadejte čas snímku níže a zaškrtněte „Použít zadaný čas“; do té doby "
                                        "se síť nekreslí."));
    }
    note_->setText(facts.problem.isEmpty() ? t.note : facts.problem);
    // A camera's local time is the most common error of this work: said
    // plainly, in colour.
    note_->setStyleSheet(t.cameraLocal ? QStringLiteral("QLabel { color: #b03000; font-weight: bold; }") : QString());
    cameraZone_->setEnabled(facts.cameraZoneApplies);
}

void TimeSection::showGivenTime(const QDateTime& utc, bool used)
{
    const QSignalBlocker quiet(entry_);
    entry_->setInstant(utc);
    showGivenTimeUsed(used);
}

void TimeSection::showGivenTimeUsed(bool used)
{
    const QSignalBlocker quiet(useGivenTime_);
    useGivenTime_->setChecked(used);
}

QDateTime TimeSection::enteredInstant() const { return entry_->instant(); }
