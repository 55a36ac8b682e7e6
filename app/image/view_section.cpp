/*
 * Builds the view section's controls and turns their changes into signals for the window. The
 * window calls the show methods back to display its state; they block signals so that a displayed
 * value is not read as a new choice. A change to any of the five grid controls emits
 * gridStyleChosen with a style read whole by chosenStyle. The stretch controls are shown only for
 * a picture that needs stretching, and the north-up controls are enabled only once the window
 * knows a picture view.
 */
#include "image/view_section.h"

#include "command/czech_number.h"
#include "image/decimal_box.h"
#include "image/panel_labels.h"
#include "view/named_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int zoomButtonWidth = 36;
constexpr int stretchLines = 2;
constexpr int swatchSize = 12;
constexpr double halfTurnDeg = 180.0;

// The widgets from the left, with a stretch after them so the row does not spread out.
QHBoxLayout* row(std::initializer_list<QWidget*> widgets)
{
    auto* layout = new QHBoxLayout;
    for (QWidget* w : widgets)
        layout->addWidget(w);
    layout->addStretch(1);
    return layout;
}

// The grid's colours to choose from: light ones that stand out on a disk
// shown in greys or in false colours, and black for a light scan.
struct NamedColour {
    const char* name;
    QColor colour;
};
// The first entry takes GridStyle's default colour, so the default style finds its place in the
// list.
const NamedColour gridColours[] = {
    {"azurová", GridStyle{}.colour},    {"žlutá", QColor(255, 230, 60)}, {"zelená", QColor(90, 255, 90)},
    {"bílá", QColor(255, 255, 255)},    {"červená", QColor(255, 70, 70)}, {"černá", QColor(0, 0, 0)},
};

// A 12-pixel square of the colour with a grey edge, so white and black stand out from the menu.
QIcon swatch(const QColor& colour)
{
    QPixmap pixmap(swatchSize, swatchSize);
    pixmap.fill(colour);
    QPainter painter(&pixmap);
    painter.setPen(Qt::gray);
    painter.drawRect(0, 0, swatchSize - 1, swatchSize - 1);
    return QIcon(pixmap);
}

} // namespace

// deep decides whether the brightness stretch controls are visible.
ViewSection::ViewSection(bool deep)
    : QGroupBox(QStringLiteral("Zobrazení"))
{
    setObjectName(QStringLiteral("viewSection"));
    gridShown_ = named(new QCheckBox(QStringLiteral("Síť")), "gridShown");
    gridShown_->setChecked(true);
    spacing_ = named(new QComboBox, "gridSpacing");
    for (const int degrees : grid::lineSpacings)
        spacing_->addItem(QStringLiteral("po %1°").arg(degrees), degrees);
    spacing_->setToolTip(QStringLiteral("Rozestup rovnoběžek a poledníků"));
    carrington_ = named(new QCheckBox(QStringLiteral("Carringtonovy délky")), "gridCarrington");
    carrington_->setToolTip(QStringLiteral("Poledníky v Carringtonových délkách (0 až 359°), jak je má vracející se "
                                           "skupina; jinak ve vzdálenosti od centrálního poledníku"));
    colour_ = named(new QComboBox, "gridColour");
    for (const NamedColour& c : gridColours)
        colour_->addItem(swatch(c.colour), QString::fromUtf8(c.name), c.colour);
    opacity_ = named(new QSpinBox, "gridOpacity");
    opacity_->setRange(minGridOpacity, maxGridOpacity);
    opacity_->setSingleStep(10);
    opacity_->setSuffix(QStringLiteral(" %"));
    opacity_->setToolTip(QStringLiteral("Krytí čar sítě: při nízkém je skvrna pod čarou vidět"));
    width_ = named(new QSpinBox, "gridWidth");
    width_->setRange(minGridLineWidth, maxGridLineWidth);
    width_->setSuffix(QStringLiteral(" px"));
    width_->setToolTip(QStringLiteral("Šířka čar sítě; rovník a centrální poledník o pixel širší"));

    turn_ = named(new DecimalBox, "viewTurn");
    // With wrapping, a step past 180 goes on from −180.
    turn_->setRange(-halfTurnDeg, halfTurnDeg);
    turn_->setDecimals(1);
    turn_->setSingleStep(1.0);
    turn_->setWrapping(true);
    turn_->setSuffix(QStringLiteral("°"));
    turn_->setToolTip(QStringLiteral("Otočení pohledu proti směru hodinových ručiček; polohy, soubor měření i CSV "
                                     "zůstávají v souřadnicích snímku"));
    northUp_ = named(new QPushButton(QStringLiteral("Zobrazit severem nahoru")), "northUp");
    whichNorth_ = named(new QComboBox, "whichNorth");
    whichNorth_->addItem(QStringLiteral("sever Slunce"), static_cast<int>(NorthUp::Sun));
    whichNorth_->addItem(QStringLiteral("světový sever"), static_cast<int>(NorthUp::Sky));
    whichNorth_->setToolTip(QStringLiteral("Nahoru pól osy Slunce, nebo světový sever"));

    auto* fit = named(new QPushButton(QStringLiteral("Celý snímek")), "fit");
    fit->setToolTip(QStringLiteral("Přizpůsobit snímek oknu (Ctrl+0); kolečko myši a Ctrl++ / Ctrl+− mění "
                                   "zvětšení, tažením se snímek posouvá"));
    auto* zoomIn = named(new QPushButton(QStringLiteral("+")), "zoomIn");
    auto* zoomOut = named(new QPushButton(QStringLiteral("−")), "zoomOut");
    for (QPushButton* b : {zoomIn, zoomOut})
        b->setFixedWidth(zoomButtonWidth);
    stretch_ = messageLabel("stretch", stretchLines);
    auto* wider = named(new QPushButton(QStringLiteral("Širší rozsah jasu")), "widerStretch");
    auto* narrower = named(new QPushButton(QStringLiteral("Užší")), "narrowerStretch");

    auto* lines = new QFormLayout;
    lines->addRow(QStringLiteral("Barva, krytí"), row({colour_, opacity_}));
    lines->addRow(QStringLiteral("Šířka čar"), row({width_}));
    lines->addRow(QStringLiteral("Otočení"), row({turn_}));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row({gridShown_, spacing_, carrington_}));
    layout->addLayout(lines);
    layout->addLayout(row({northUp_, whichNorth_}));
    layout->addLayout(row({fit, zoomIn, zoomOut}));
    layout->addWidget(stretch_);
    layout->addLayout(row({wider, narrower}));
    stretch_->setVisible(deep);
    wider->setVisible(deep);
    narrower->setVisible(deep);
    // Disabled until the window has a picture view in its facts.
    setNorthKnown(false);

    connect(gridShown_, &QCheckBox::toggled, this, &ViewSection::gridToggled);
    // One lambda for all five controls, each sending the whole style.
    const auto styleChosen = [this] { emit gridStyleChosen(chosenStyle()); };
    connect(spacing_, &QComboBox::currentIndexChanged, this, styleChosen);
    connect(carrington_, &QCheckBox::toggled, this, styleChosen);
    connect(colour_, &QComboBox::currentIndexChanged, this, styleChosen);
    connect(opacity_, &QSpinBox::valueChanged, this, styleChosen);
    connect(width_, &QSpinBox::valueChanged, this, styleChosen);
    connect(turn_, &QDoubleSpinBox::valueChanged, this, &ViewSection::turnChosen);
    // Three cases: an empty box; a number readCzechDecimal reads but out of range, e.g. "200"; and
    // text that is not a number, e.g. "abc". Each message says which turn is kept.
    connect(turn_, &DecimalBox::refused, this, [this](const QString& typed) {
        const QString kept = QStringLiteral("pohled zůstává otočen o %1°.").arg(czechFixed(turn_->value(), 1));
        if (typed.isEmpty())
            emit refused(QStringLiteral("Pole „Otočení“ je prázdné: %1").arg(kept));
        else if (readCzechDecimal(typed))
            emit refused(QStringLiteral("„%1“ je mimo rozsah −180 až 180: %2").arg(typed, kept));
        else
            emit refused(QStringLiteral("„%1“ není číslo (například 35,5 nebo 35.5): %2").arg(typed, kept));
    });
    // The item's data holds NorthUp as an int, cast back here.
    connect(northUp_, &QPushButton::clicked, this,
            [this] { emit northUpRequested(static_cast<NorthUp>(whichNorth_->currentData().toInt())); });
    connect(fit, &QPushButton::clicked, this, &ViewSection::fitRequested);
    connect(zoomIn, &QPushButton::clicked, this, &ViewSection::zoomInRequested);
    connect(zoomOut, &QPushButton::clicked, this, &ViewSection::zoomOutRequested);
    connect(wider, &QPushButton::clicked, this, [this] { emit stretchStepped(1); });
    connect(narrower, &QPushButton::clicked, this, [this] { emit stretchStepped(-1); });
}

GridStyle ViewSection::chosenStyle() const
{
    GridStyle style;
    style.lines = {spacing_->currentData().toInt(),
                   carrington_->isChecked() ? grid::Longitudes::Carrington : grid::Longitudes::FromCentralMeridian};
    style.colour = colour_->currentData().value<QColor>();
    style.opacityPercent = opacity_->value();
    style.lineWidth = width_->value();
    return style;
}

void ViewSection::showGridShown(bool shown)
{
    const QSignalBlocker quiet(gridShown_);
    gridShown_->setChecked(shown);
}

// All five are blocked, so setting them does not emit gridStyleChosen five times with half-set
// styles.
void ViewSection::showGridStyle(const GridStyle& style)
{
    const QSignalBlocker quietSpacing(spacing_);
    const QSignalBlocker quietCarrington(carrington_);
    const QSignalBlocker quietColour(colour_);
    const QSignalBlocker quietOpacity(opacity_);
    const QSignalBlocker quietWidth(width_);
    spacing_->setCurrentIndex(spacing_->findData(style.lines.spacingDeg));
    carrington_->setChecked(style.lines.longitudes == grid::Longitudes::Carrington);
    // A colour of the settings file that is none of the list's is offered
    // as it is.
    int colour = colour_->findData(style.colour);
    // A colour not in the list is added under its hex name, e.g. #102030, and stays in the list.
    if (colour < 0) {
        colour_->addItem(swatch(style.colour), style.colour.name(QColor::HexRgb), style.colour);
        colour = colour_->count() - 1;
    }
    colour_->setCurrentIndex(colour);
    opacity_->setValue(style.opacityPercent);
    width_->setValue(style.lineWidth);
}

void ViewSection::showTurn(double degrees)
{
    const QSignalBlocker quiet(turn_);
    // Set only when it differs, so an equal value leaves the box's text as it is.
    if (turn_->value() != degrees)
        turn_->setValue(degrees);
}

void ViewSection::setNorthKnown(bool known)
{
    northUp_->setEnabled(known);
    whichNorth_->setEnabled(known);
}

void ViewSection::showStretch(const QString& text) { stretch_->setText(text); }
