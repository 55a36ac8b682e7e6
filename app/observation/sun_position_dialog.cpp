/*
 * Builds the dialog "Poloha Slunce" and keeps it in step with its time entry: each new instant
 * from the TimeEntry goes to the ephemeris, and the resulting B0, P, L0 and rotation number are
 * written into bold labels beside fixed Czech explanations. The instant shown is also stored as a
 * dynamic property on the parent, and a zone the user picks is written to the settings file, so
 * that a later dialog reopens with both. The buttons only emit signals carrying the instant or the
 * B item; every one of them but the B chooser and Close then accepts the dialog, so the receiver
 * acts once the modal dialog is gone.
 */
#include "observation/sun_position_dialog.h"

#include "observation/observation_settings.h"
#include "observation/observation_time.h"
#include "observation/sun_position_text.h"
#include "observation/time_entry.h"
#include "observation/zone_choices.h"
#include "paint/fonts.h"
#include "sun_orientation.h"
#include "view/named_widget.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeZone>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Each explanation has this fixed width, so that wrapped text keeps the three-column grid at a
// steady width whatever the values are.
constexpr int explanationWidth = 470;

// The dynamic property of the dialog's parent that keeps the instant the
// dialog last showed, so that it lasts as long as that window does.
constexpr const char* shownInstantProperty = "sunPositionDialogInstant";

// A value in bold, right-aligned so that the degrees line up at their commas.
QLabel* valueLabel(const char* name)
{
    auto* label = named(new QLabel, name);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QLabel* explanation(const QString& text)
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setFixedWidth(explanationWidth);
    return label;
}

} // namespace

// Rounds |B0| to the nearest whole degree and caps it at 7, the last B item: B0 = −4.6 gives 5,
// and −7.25 gives 7.
int nearestBItem(double b0) { return std::min(7, static_cast<int>(std::lround(std::fabs(b0)))); }

SunPositionDialog::SunPositionDialog(const QDateTime& start, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SunPositionDialog"));
    setWindowTitle(QStringLiteral("Poloha Slunce"));
    setFont(uiFont(14));
    buildControls();
    // The zone is set before the instant so that the instant is written on that zone's clocks;
    // setting the zone afterwards would reread the same text in the new zone and so move the
    // instant.
    time_->setZone(rememberedZone());
    // A dialog without a parent has nowhere to keep the instant, so it always starts at `start`.
    const QVariant shown = parent ? parent->property(shownInstantProperty) : QVariant();
    time_->setInstant(shown.isValid() ? shown.toDateTime() : start);
    // Called once by hand, as the connection below is made only after setInstant has already run.
    showOrientation();
    connect(time_, &TimeEntry::instantChanged, this, &SunPositionDialog::showOrientation);
    connect(time_, &TimeEntry::acceptableInputChanged, this, &SunPositionDialog::showAcceptable);
    // Only a zone the user picks reaches the settings: the setZone above runs before this
    // connection exists.
    connect(time_, &TimeEntry::zoneChanged, this, [](const QByteArray& zone) { rememberZone(zone); });
    connect(chooseB_, &QPushButton::clicked, this, &SunPositionDialog::chooseB);
    connect(dateGrid_, &QPushButton::clicked, this, &SunPositionDialog::chooseDateGrid);
    connect(sheetSet_, &QPushButton::clicked, this, &SunPositionDialog::chooseSheetSet);
    connect(picture_, &QPushButton::clicked, this, [this] {
        emit pictureChosen();
        accept();
    });
    connect(logbook_, &QPushButton::clicked, this, [this] {
        emit logbookChosen(time_->instant());
        accept();
    });
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
}

void SunPositionDialog::buildControls()
{
    time_ = new TimeEntry;
    time_->setObjectName(QStringLiteral("time"));
    auto* timeLabel = new QLabel(QStringLiteral("Čas &pozorování:"));
    timeLabel->setBuddy(time_);

    auto* when = new QHBoxLayout;
    when->addWidget(timeLabel, 0, Qt::AlignTop);
    when->addWidget(time_, 1);

    b0_ = valueLabel("b0");
    p_ = valueLabel("p");
    l0_ = valueLabel("l0");
    rotation_ = valueLabel("rotation");
    values_ = new QWidget;
    auto* values = new QGridLayout(values_);
    values->setContentsMargins(0, 0, 0, 0);
    values->setHorizontalSpacing(12);
    values->setVerticalSpacing(10);
    // Each row pairs a symbol in Qt rich text (the sub tags) with its value label and an
    // explanation, filling columns 0 to 2 of the grid.
    const struct {
        const char* name;
        QLabel* value;
        QString meaning;
    } rows[] = {
        {"B<sub>0</sub>", b0_,
         QStringLiteral("Heliografická šířka středu disku: o tolik je k Zemi přikloněn severní pól Slunce "
                        "(při záporné hodnotě jižní).")},
        {"P", p_,
         QStringLiteral("Poziční úhel severního konce osy rotace Slunce, měřený od severního bodu disku "
                        "směrem k východu (záporný k západu). Na náčrtek narýsujte osu pod tímto úhlem "
                        "a přiložte na ni značky osy nahoře a dole na vytištěném disku.")},
        {"L<sub>0</sub>", l0_,
         QStringLiteral("Carringtonova délka středu disku: tuto délku má skvrna na centrálním meridiánu, "
                        "západně od něj délky přibývá.")},
        {"Otočka", rotation_,
         QStringLiteral("Číslo Carringtonovy otočky Slunce (počítají se od 9. 11. 1853); "
                        "desetinná část je 1 − L<sub>0</sub>/360.")},
    };
    int row = 0;
    for (const auto& r : rows) {
        values->addWidget(new QLabel(QString::fromUtf8(r.name)), row, 0, Qt::AlignTop);
        values->addWidget(r.value, row, 1);
        values->addWidget(explanation(r.meaning), row, 2);
        ++row;
    }

    // Under the values, in a place of its own that stays when the note is
    // hidden, so that the dialog keeps its size as the date changes.
    upsideDownNote_ = named(new QLabel(QStringLiteral("B<sub>0</sub> je záporné: vytištěný list otočte vzhůru "
                                                      "nohama (jih nahoře). Popisky na něm pak platí s opačným "
                                                      "znaménkem.")),
                            "upsideDownNote");
    upsideDownNote_->setWordWrap(true);
    QSizePolicy keepsItsPlace = upsideDownNote_->sizePolicy();
    keepsItsPlace.setRetainSizeWhenHidden(true);
    upsideDownNote_->setSizePolicy(keepsItsPlace);
    values->addWidget(upsideDownNote_, row, 0, 1, 3);

    // The actions for the chosen instant, in one row.
    chooseB_ = new QPushButton;
    chooseB_->setObjectName(QStringLiteral("chooseB"));
    // The default button is the one that Enter presses in the dialog.
    chooseB_->setDefault(true);
    chooseB_->setToolTip(QStringLiteral("Zvolí v hlavním okně hodnotu B nejbližší |B0|"));
    chosenB_ = named(new QLabel, "chosenB");
    dateGrid_ = new QPushButton(QStringLiteral("&Síť pro datum…"));
    dateGrid_->setObjectName(QStringLiteral("dateGrid"));
    dateGrid_->setToolTip(QStringLiteral("Otevře síť pro tento okamžik: přesné B0 a osa otočená o P"));
    sheetSet_ = new QPushButton(QStringLiteral("Sada &listů…"));
    sheetSet_->setObjectName(QStringLiteral("sheetSet"));
    sheetSet_->setToolTip(QStringLiteral("Sada listů k zakreslování, jeden pro každý den od tohoto data, v jednom PDF"));
    close_ = new QPushButton(QStringLiteral("Zavřít"));
    close_->setObjectName(QStringLiteral("close"));
    auto* actions = new QHBoxLayout;
    actions->addWidget(chooseB_);
    actions->addWidget(chosenB_, 1);
    actions->addWidget(close_);
    // The grid for the instant, in a row of its own below, which the Tab key
    // reaches after the row above.
    auto* gridAction = new QHBoxLayout;
    gridAction->addWidget(dateGrid_);
    gridAction->addWidget(sheetSet_);
    picture_ = new QPushButton(QStringLiteral("S&nímek…"));
    picture_->setObjectName(QStringLiteral("picture"));
    picture_->setToolTip(QStringLiteral("Otevře fotografii, sken kresby nebo snímek FITS a položí na něj síť"));
    gridAction->addWidget(picture_);
    logbook_ = new QPushButton(QStringLiteral("&Deník…"));
    logbook_->setObjectName(QStringLiteral("logbook"));
    logbook_->setToolTip(QStringLiteral("Otevře deník pozorování na měsíci tohoto data"));
    gridAction->addWidget(logbook_);
    gridAction->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    // SetFixedSize keeps the dialog at its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setSpacing(14);
    layout->addLayout(when);
    layout->addWidget(values_);
    layout->addLayout(actions);
    layout->addLayout(gridAction);

    // The buttons were created in another order than they are laid out (Close after the grid
    // buttons), so the chain is set explicitly, starting from the time entry's button named "now",
    // its last control.
    setTabOrder(time_->findChild<QWidget*>(QStringLiteral("now")), chooseB_);
    setTabOrder(chooseB_, close_);
    setTabOrder(close_, dateGrid_);
    setTabOrder(dateGrid_, sheetSet_);
    setTabOrder(sheetSet_, picture_);
    setTabOrder(picture_, logbook_);
}

QDateTime SunPositionDialog::instant() const { return time_->instant(); }

void SunPositionDialog::showOrientation()
{
    const QDateTime utc = time_->instant();
    // Stored at every change, so that however the dialog closes, the next one of this parent
    // starts at this instant.
    if (parentWidget())
        parentWidget()->setProperty(shownInstantProperty, utc);
    // The entry keeps the instant within the years ERFA accepts, so this
    // does not throw.
    const ephemeris::SunOrientation sun = ephemeris::sunOrientation(utcInstantOf(utc));
    b0_->setText(signedDegreesText(sun.b0));
    p_->setText(signedDegreesText(sun.p));
    l0_->setText(longitudeText(sun.l0));
    rotation_->setText(rotationText(sun.carringtonRotation));
    bItem_ = nearestBItem(sun.b0);
    // The grid for B = 0 is the same either way up.
    upsideDownNote_->setVisible(sun.b0 < 0.0 && bItem_ > 0);
    chooseB_->setText(QStringLiteral("&Zvolit B = %1").arg(bItem_));
    chosenB_->clear();
}

void SunPositionDialog::showAcceptable(bool acceptable)
{
    // The values stay visible but greyed, still showing the last instant the entry accepted.
    values_->setEnabled(acceptable);
    chooseB_->setEnabled(acceptable);
    dateGrid_->setEnabled(acceptable);
    sheetSet_->setEnabled(acceptable);
    // The confirmation is cleared on any change, as it would speak of a B chosen for another state
    // of the entry.
    chosenB_->clear();
}

void SunPositionDialog::chooseB()
{
    emit bItemChosen(bItem_);
    // The dialog stays open after this button, so the label confirms the choice in place.
    chosenB_->setText(QStringLiteral("V hlavním okně je zvoleno B = %1.").arg(bItem_));
}

void SunPositionDialog::chooseDateGrid()
{
    emit dateGridChosen(time_->instant());
    accept();
}

void SunPositionDialog::chooseSheetSet()
{
    // On the clocks the time was typed for, so that the sheets are for the
    // same hour of each day on them.
    const QDateTime utc = time_->instant();
    const QByteArray zone = time_->zone();
    // The instant itself is unchanged; only the zone it is expressed in differs: universalTimeKey
    // gives UTC, desktopZoneKey the system's local time, and any other key is taken as a zone id
    // for QTimeZone. Example: 1:00 typed in Prague in winter is 0:00 UT, sent as 1:00 in that
    // zone.
    emit sheetSetChosen(zone == universalTimeKey ? utc.toUTC()
                        : zone == desktopZoneKey     ? utc.toLocalTime()
                                                             : utc.toTimeZone(QTimeZone(zone)));
    accept();
}
