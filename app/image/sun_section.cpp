/*
 * Shows the Sun's B0, P, L0 and Carrington rotation from the facts in a form, with dashes when
 * either the Sun's orientation or its place in the picture is missing. P comes from facts.sun; the
 * other three come from facts.inPicture.
 */
#include "image/sun_section.h"

#include "image/panel_labels.h"
#include "observation/sun_position_text.h"

#include <QFormLayout>

SunSection::SunSection()
    : QGroupBox(QStringLiteral("Poloha Slunce v čase snímku"))
{
    setObjectName(QStringLiteral("sunSection"));
    b0_ = valueLabel("b0");
    p_ = valueLabel("p");
    l0_ = valueLabel("l0");
    rotation_ = valueLabel("rotation");
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("B<sub>0</sub>"), b0_);
    form->addRow(QStringLiteral("P"), p_);
    form->addRow(QStringLiteral("L<sub>0</sub>"), l0_);
    form->addRow(QStringLiteral("Otočka"), rotation_);
    // Set once for a picture, from its header; hidden for every other.
    observerNote_ = messageLabel("observerNote");
    observerNote_->setVisible(false);
    form->addRow(observerNote_);
}

void SunSection::show(const SunPictureFacts& facts)
{
    // Set before the early return, so the note is shown even when the values are dashes.
    observerNote_->setText(facts.observerNote);
    observerNote_->setVisible(!facts.observerNote.isEmpty());
    if (!facts.inPicture || !facts.sun) {
        for (QLabel* label : {b0_, p_, l0_, rotation_})
            label->setText(QStringLiteral("–"));
        return;
    }
    b0_->setText(signedDegreesText(facts.inPicture->view.b0Deg));
    p_->setText(signedDegreesText(facts.sun->p));
    l0_->setText(longitudeText(facts.inPicture->l0Deg));
    rotation_->setText(rotationText(facts.inPicture->carringtonRotation));
}
