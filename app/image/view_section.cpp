#include "image/view_section.h"

#include "image/panel_labels.h"
#include "view/named_widget.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

constexpr int zoomButtonWidth = 36;
constexpr int stretchLines = 2;

QHBoxLayout* row(std::initializer_list<QWidget*> widgets)
{
    auto* layout = new QHBoxLayout;
    for (QWidget* w : widgets)
        layout->addWidget(w);
    layout->addStretch(1);
    return layout;
}

} // namespace

ViewSection::ViewSection(bool deep)
    : QGroupBox(QStringLiteral("Zobrazení"))
{
    setObjectName(QStringLiteral("viewSection"));
    gridShown_ = named(new QCheckBox(QStringLiteral("Síť")), "gridShown");
    gridShown_->setChecked(true);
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
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gridShown_);
    layout->addLayout(row({fit, zoomIn, zoomOut}));
    layout->addWidget(stretch_);
    layout->addLayout(row({wider, narrower}));
    stretch_->setVisible(deep);
    wider->setVisible(deep);
    narrower->setVisible(deep);
    connect(gridShown_, &QCheckBox::toggled, this, &ViewSection::gridToggled);
    connect(fit, &QPushButton::clicked, this, &ViewSection::fitRequested);
    connect(zoomIn, &QPushButton::clicked, this, &ViewSection::zoomInRequested);
    connect(zoomOut, &QPushButton::clicked, this, &ViewSection::zoomOutRequested);
    connect(wider, &QPushButton::clicked, this, [this] { emit stretchStepped(1); });
    connect(narrower, &QPushButton::clicked, this, [this] { emit stretchStepped(-1); });
}

void ViewSection::showGridShown(bool shown)
{
    const QSignalBlocker quiet(gridShown_);
    gridShown_->setChecked(shown);
}

void ViewSection::showStretch(const QString& text) { stretch_->setText(text); }
