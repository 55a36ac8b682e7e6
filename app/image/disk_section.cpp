/*
 * Builds the Disk group box and fills it from SunPictureFacts: the centre, the radius, how the
 * disk was found, the RMS of the limb fit and a note on the limb's shape. show() sets every line
 * on each call, so a picture without a disk leaves nothing of an earlier one. A user's toggle of
 * the checkable limb-points button is relayed as limbPointsToggled, while showLimbPointsActive
 * sets the button from the window without emitting it.
 */
#include "image/disk_section.h"

#include "command/czech_number.h"
#include "image/panel_labels.h"
#include "view/named_widget.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The lines kept for how the disk was found: the longest message, the
// advice when no disk was found, takes three.
constexpr int sourceLines = 3;
// The lines kept for the limb's shape: an ellipse's note, or the warning
// about a circle that fits the limb badly, takes two.
constexpr int shapeLines = 2;

// What the limb's shape says: an ellipse and how it is corrected, or a
// circle's limb points that scatter more than 1 % of the radius.
QString limbShapeText(const image::PictureDisk& disk)
{
    // An ellipse takes precedence over the scatter warning. Its note gives b/a to three decimals,
    // so axes of 500 and 480 px read "0,960".
    if (disk.ellipse) {
        const image::Ellipse& e = disk.ellipse->ellipse;
        return QStringLiteral("Okraj je elipsa, poměr os %1 (%2 : %3 px, hlavní osa %4° od osy x); snímek se "
                              "přepočítává na kruh")
            .arg(czechFixed(e.b / e.a, 3), czechFixed(e.a, 1), czechFixed(e.b, 1), czechFixed(e.angleDeg, 1));
    }
    // Only a circle gets here; when limbScattered does not object, the shape line stays empty.
    if (image::limbScattered(disk))
        return QStringLiteral("Pozor: body okraje se od kružnice odchylují o více než 1 % poloměru; zkontrolujte "
                              "je, nebo přidejte další (z pěti bodů se proloží elipsa)");
    return {};
}

// limbPoints counts only for the LimbPoints case, where 5 gives "proložen 5 body na okraji".
QString diskSourceText(image::DiskSource source, std::size_t limbPoints)
{
    switch (source) {
    case image::DiskSource::Given:
        return QStringLiteral("zadán");
    case image::DiskSource::Fits:
        return QStringLiteral("z hlavičky FITS (souřadnice a poloměr Slunce)");
    case image::DiskSource::FitPhoto:
        return QStringLiteral("nalezen automaticky: světlý disk na tmavé obloze (fotografie)");
    case image::DiskSource::FitDrawing:
        return QStringLiteral("nalezen automaticky: kružnice nakreslená na papíře (kresba)");
    case image::DiskSource::LimbPoints:
        return QStringLiteral("proložen %1 body na okraji").arg(limbPoints);
    }
    // Reached only for a value outside the enumerators, which leaves the line empty.
    return {};
}

} // namespace

DiskSection::DiskSection()
    : QGroupBox(QStringLiteral("Disk"))
{
    setObjectName(QStringLiteral("diskSection"));
    centre_ = valueLabel("diskCentre");
    radius_ = valueLabel("diskRadius");
    source_ = messageLabel("diskSource", sourceLines);
    residual_ = messageLabel("diskResidual", 1);
    shape_ = messageLabel("diskShape", shapeLines);
    limbPoints_ = named(new QPushButton(QStringLiteral("Body na okraji")), "limbPoints");
    limbPoints_->setCheckable(true);
    limbPoints_->setToolTip(QStringLiteral("Klikněte alespoň na tři body na okraji disku; body lze táhnout, "
                                           "pravé tlačítko bod odebere"));
    clearLimbPoints_ = named(new QPushButton(QStringLiteral("Smazat body")), "clearLimbPoints");
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Střed"), centre_);
    form->addRow(QStringLiteral("Poloměr"), radius_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(limbPoints_);
    buttons->addWidget(clearLimbPoints_);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(source_);
    layout->addWidget(residual_);
    layout->addWidget(shape_);
    layout->addLayout(buttons);
    // Both buttons' signals are relayed as the section's own, so the window connects to the
    // section and not to its buttons.
    connect(limbPoints_, &QPushButton::toggled, this, &DiskSection::limbPointsToggled);
    connect(clearLimbPoints_, &QPushButton::clicked, this, &DiskSection::clearLimbPointsRequested);
}

void DiskSection::show(const SunPictureFacts& facts)
{
    if (!facts.disk) {
        centre_->setText(QStringLiteral("–"));
        radius_->setText(QStringLiteral("–"));
        source_->setText(QStringLiteral("Disk Slunce se na snímku nepodařilo najít. Zapněte „Body na okraji“ a "
                                        "klikněte alespoň na tři body na okraji disku."));
        residual_->clear();
        shape_->clear();
    } else {
        const image::PictureDisk& d = *facts.disk;
        centre_->setText(QStringLiteral("x = %1, y = %2 px").arg(czechFixed(d.disk.cx, 1), czechFixed(d.disk.cy, 1)));
        radius_->setText(QStringLiteral("%1 px").arg(czechFixed(d.disk.radius, 1)));
        source_->setText(diskSourceText(d.source, facts.limbPoints));
        // The RMS line is shown only when the fit measured one; 0.734 shows as "0,73 px".
        residual_->setText(d.rmsPx ? QStringLiteral("Odchylka okraje od kružnice (RMS): %1 px")
                                         .arg(czechFixed(*d.rmsPx, 2))
                                   : QString());
        shape_->setText(limbShapeText(d));
    }
    // The button depends only on the count of points, so it is enabled even when no disk came of
    // them.
    clearLimbPoints_->setEnabled(facts.limbPoints > 0);
}

void DiskSection::showLimbPointsActive(bool active)
{
    // The blocker keeps setChecked from emitting toggled, which would be relayed as
    // limbPointsToggled and echo the window's own change back to it.
    const QSignalBlocker quiet(limbPoints_);
    limbPoints_->setChecked(active);
}
