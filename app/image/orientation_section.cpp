/*
 * Builds the "Orientace" group box: a note, a decimal box for where north points, a mirror check
 * box, two helper buttons and a line for the Sun's axis. Edits to the box and check box, and
 * clicks on the buttons, are passed on unchanged as the class's own signals. show() switches the
 * controls according to the picture's facts: when they carry a frame from the header, the controls
 * are disabled and the note says so. showSky() writes the user's orientation back with signals
 * blocked, so that displaying a value never comes back as a fresh choice.
 */
#include "image/orientation_section.h"

#include "command/czech_number.h"
#include "image/decimal_box.h"
#include "image/panel_labels.h"
#include "view/named_widget.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The lines kept for the note: each of its two texts takes three.
constexpr int noteLines = 3;
// One full turn: north may be typed from −360° to 360°, and stepping wraps within that range.
constexpr double turnDeg = 360.0;

} // namespace

OrientationSection::OrientationSection()
    : QGroupBox(QStringLiteral("Orientace"))
{
    setObjectName(QStringLiteral("orientationSection"));
    // Three fixed lines keep the section the same height whichever of the two notes is shown.
    note_ = messageLabel("orientationNote", noteLines);
    north_ = named(new DecimalBox, "north");
    north_->setRange(-turnDeg, turnDeg);
    north_->setDecimals(1);
    north_->setSingleStep(1.0);
    // With wrapping, one step up from 360,0° gives −360,0° instead of stopping at the end.
    north_->setWrapping(true);
    north_->setSuffix(QStringLiteral("°"));
    north_->setToolTip(QStringLiteral("Kam na snímku ukazuje světový sever: úhel proti směru hodinových ručiček "
                                      "od svislice nahoru (0 = sever nahoře); desetinná čárka i tečka"));
    mirrored_ = named(new QCheckBox(QStringLiteral("Zrcadlově obrácený (projekce, diagonála)")), "mirrored");
    drift_ = named(new QPushButton(QStringLiteral("Ze driftu…")), "drift");
    drift_->setToolTip(QStringLiteral("Klikněte na skvrnu před driftem Slunce (vypnutá pointace) a na tutéž skvrnu "
                                      "po něm; Slunce se posouvá k západu"));
    northMark_ = named(new QPushButton(QStringLiteral("Značka severu…")), "northMark");
    northMark_->setToolTip(QStringLiteral("Klikněte na značku severu nakreslenou na listu"));
    axis_ = messageLabel("axis", 1);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Sever na snímku"), north_);
    auto* helpers = new QHBoxLayout;
    helpers->addWidget(drift_);
    helpers->addWidget(northMark_);
    helpers->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note_);
    layout->addLayout(form);
    layout->addWidget(mirrored_);
    layout->addLayout(helpers);
    layout->addWidget(axis_);
    // Every change of value is forwarded, including each one made while typing.
    connect(north_, &QDoubleSpinBox::valueChanged, this, &OrientationSection::northChosen);
    connect(mirrored_, &QCheckBox::toggled, this, &OrientationSection::mirroredChosen);
    connect(drift_, &QPushButton::clicked, this, &OrientationSection::driftRequested);
    connect(northMark_, &QPushButton::clicked, this, &OrientationSection::northMarkRequested);
    // The refusal message has three cases. If the text is empty, it says the field is empty. If
    // the text reads as a Czech decimal, it can only have failed the range. Otherwise it is not a
    // number. Each message ends with the value that is kept, in Czech with one decimal, for
    // example "35,5°".
    connect(north_, &DecimalBox::refused, this, [this](const QString& typed) {
        const QString kept = QStringLiteral("sever na snímku zůstává %1°.").arg(czechFixed(north_->value(), 1));
        if (typed.isEmpty())
            emit refused(QStringLiteral("Pole „Sever na snímku“ je prázdné: %1").arg(kept));
        else if (readCzechDecimal(typed))
            emit refused(QStringLiteral("„%1“ je mimo rozsah −360 až 360: %2").arg(typed, kept));
        else
            emit refused(QStringLiteral("„%1“ není číslo (například 35,5 nebo 35.5): %2").arg(typed, kept));
    });
}

void OrientationSection::show(const SunPictureFacts& facts)
{
    // A frame in the facts means the FITS header fixes the axes, so the user's north and mirroring
    // are not used.
    const bool fromHeader = facts.frame.has_value();
    north_->setEnabled(!fromHeader);
    mirrored_->setEnabled(!fromHeader);
    drift_->setEnabled(!fromHeader);
    // The north mark also needs a found solar disk, and is disabled without one.
    northMark_->setEnabled(!fromHeader && facts.disk.has_value());
    note_->setText(fromHeader ? QStringLiteral("Osy snímku jsou osy Slunce (hlavička FITS): severní pól Slunce i "
                                               "zrcadlení jsou dány hlavičkou, P se znovu nepoužije.")
                              : QStringLiteral("Zadejte, kam na snímku ukazuje světový sever, a zda je snímek "
                                               "zrcadlově obrácený. Síť se pak natočí ještě o P."));
    // The axis line stays empty without a placement in the picture; its fixed single line keeps
    // the layout from moving.
    axis_->setText(facts.inPicture ? QStringLiteral("Severní pól Slunce: %1° od svislice nahoru")
                                         .arg(czechAngle360(image::axisDirectionDeg(facts.inPicture->view), 1))
                                   : QString());
}

void OrientationSection::showSky(const image::SkyOrientation& sky)
{
    // Without the blockers, setValue and setChecked would emit northChosen and mirroredChosen and
    // echo the shown value back as a new choice.
    const QSignalBlocker quietNorth(north_);
    const QSignalBlocker quietMirrored(mirrored_);
    // Not while the same value is being typed: setting it would rewrite
    // the text under the cursor ("35," to "35,0°").
    if (north_->value() != sky.northDeg)
        north_->setValue(sky.northDeg);
    // The check box is set even when unchanged; setting the same state emits nothing anyway.
    mirrored_->setChecked(sky.mirrored);
}
