/*
 * A top-level window that shows the Sun's coordinate grid for one instant at a chosen disk
 * diameter, with a tool bar to set the diameter, line width, view and grid lines, and to print,
 * save and zoom. The constructor works out the Sun's orientation once. After that, each change
 * only rebuilds a PaperLayout closure from subject() and shownDiameter_ and hands it to the
 * ZoomView. Control handlers are wrapped in run, which passes them to runCommand. Printing and
 * saving read the diameter field as it stands, while the view keeps the last accepted diameter.
 */
#include "observation/date_grid_window.h"

#include "command/command_error.h"
#include "command/command_runner.h"
#include "command/diameter_refusal.h"
#include "command/error_box.h"
#include "drawing_state.h"
#include "export/drawing_export.h"
#include "export/save_command.h"
#include "image/grid_style.h"
#include "observation/observation_time.h"
#include "paint/fonts.h"
#include "paint/qt_canvas.h"
#include "paint/tool_bar.h"
#include "print/printing.h"
#include "sun_orientation.h"
#include "utc_text.h"
#include "view/named_widget.h"
#include "view/window_placement.h"
#include "view/zoom_view.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>

namespace {

// Index 2 is the line width "3" in the box of 1 to 10; it is used when the caller's index is out
// of range.
constexpr int defaultLineIndex = 2;
// The window is at least as wide as its tool bar's controls with the panel's
// frame, and leaves at least this much height for the drawing.
constexpr int panelFrame = 4;
constexpr int smallestDrawingHeight = 200;
// The size it opens at where the screen has room: the grid of the default
// 250 mm disk fitted at about 74 dots per inch.
constexpr QSize firstSize(820, 1000);

// The proposed file name: the instant in UT and the diameter, and the view
// when it is the projection, e.g. "sit-2026-03-06-0000UT-100mm".
QString fileBaseName(const QDateTime& instant, std::int32_t diameterMm, bool mirror)
{
    // The name uses UT, with seconds only when they are not zero: 0:00:30 gives "…-000030UT" and
    // 0:00 gives "…-0000UT".
    const QDateTime utc = instant.toUTC();
    const QString time = utc.toString(utc.time().second() != 0 ? QStringLiteral("yyyy-MM-dd-HHmmss")
                                                               : QStringLiteral("yyyy-MM-dd-HHmm"));
    return QStringLiteral("sit-%1UT-%2mm%3").arg(time).arg(diameterMm).arg(mirror ? QStringLiteral("-projekce")
                                                                                   : QString());
}

} // namespace

DateGridWindow::DateGridWindow(const QDateTime& instant, const QString& diameterText, int lineIndex,
                               Printing& printing, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , instant_(instant)
    , printing_(printing)
{
    // The instant never changes in this window, so B0, P and L0 are computed once here.
    const ephemeris::UtcInstant utc = utcInstantOf(instant);
    const ephemeris::SunOrientation sun = ephemeris::sunOrientation(utc);
    sun_ = {sun.b0, sun.p, sun.l0};
    instantText_ = ephemeris::utcText(utc);
    shownDiameter_ = diameterOf(diameterText);
    // A refused diameter throws before the controls are built, so no window is made for it.
    checkDateGridDiameter(shownDiameter_, exportResolution);
    // The accepted text is recorded so that the field's first loss of focus does not read it
    // again.
    readDiameterText_ = diameterText;

    setObjectName(QStringLiteral("DateGridWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Síť pro datum %1").arg(universalTimeText(instant)));
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setFont(uiFont(11));
    buildControls();
    diameter_->setText(diameterText);
    // The box starts at index 0, so this can already emit currentIndexChanged and run
    // choiceChanged; shownDiameter_ is set by then. An index outside 0 to 9 falls back to
    // defaultLineIndex.
    lineWidth_->setCurrentIndex(lineIndex >= 0 && lineIndex < lineWidth_->count() ? lineIndex : defaultLineIndex);

    // The minimum width is the panel's preferred width plus its frame; the minimum height is the
    // tool bar plus smallestDrawingHeight.
    setMinimumSize(panel_->sizeHint().width() + panelFrame, toolBarHeight + smallestDrawingHeight);
    // firstSize is grown to at least the minimum size, and the placement allows for the parent
    // window's frame margins.
    placeOnScreen(*this, firstSize.expandedTo(minimumSize()), parent ? frameMarginsOf(*parent->window()) : QMargins());
    drawing_->setDrawing(shownLayout());
}

void DateGridWindow::buildControls()
{
    toolBar_ = named(new QWidget(this), "toolBar");
    // This width is only the width at construction; resizeEvent keeps the tool bar in step after
    // that.
    toolBar_->setGeometry(0, 0, width(), toolBarHeight);
    toolBar_->setBackgroundRole(QPalette::Dark);
    toolBar_->setAutoFillBackground(true);
    toolBar_->setFont(uiFont(16));

    panel_ = named(new QFrame(toolBar_), "panel");
    panel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel_->setBackgroundRole(QPalette::Mid);
    panel_->setAutoFillBackground(true);

    diameterLabel_ = named(new QLabel(QStringLiteral("Průměr mm"), panel_), "diameterLabel");
    diameter_ = named(new QLineEdit(panel_), "diameter");
    diameter_->setFixedWidth(64);
    diameter_->setToolTip(QStringLiteral("Průměr disku v milimetrech; platí po Enter nebo po opuštění pole"));
    diameterLabel_->setBuddy(diameter_);

    lineWidthLabel_ = named(new QLabel(QStringLiteral("Šířka čáry"), panel_), "lineWidthLabel");
    lineWidth_ = named(new QComboBox(panel_), "lineWidth");
    // Item index i stands for line width i + 1, which subject() turns into the line factor.
    for (int w = 1; w <= 10; ++w)
        lineWidth_->addItem(QString::number(w));
    lineWidth_->setToolTip(QStringLiteral("Platí pro tisk"));
    lineWidthLabel_->setBuddy(lineWidth_);

    view_ = named(new QGroupBox(panel_), "view");
    view_->setFlat(true);
    direct_ = named(new QRadioButton(QStringLiteral("Přímý pohled"), view_), "direct");
    direct_->setToolTip(QStringLiteral("Slunce, jak je vidět v dalekohledu: východ vlevo"));
    projection_ = named(new QRadioButton(QStringLiteral("Projekce"), view_), "projection");
    projection_->setToolTip(QStringLiteral("Obraz Slunce promítnutý na stínítko: východ vpravo"));
    viewItems_ = new QButtonGroup(view_);
    viewItems_->addButton(direct_);
    viewItems_->addButton(projection_);
    direct_->setChecked(true);
    auto* views = new QHBoxLayout(view_);
    views->setContentsMargins(6, 0, 6, 0);
    views->addWidget(direct_);
    views->addWidget(projection_);

    spacingLabel_ = named(new QLabel(QStringLiteral("Síť po"), panel_), "spacingLabel");
    spacing_ = named(new QComboBox(panel_), "spacing");
    // Each item carries its spacing in degrees as data, which lines() reads back with currentData.
    for (const int degrees : grid::lineSpacings)
        spacing_->addItem(QStringLiteral("%1°").arg(degrees), degrees);
    spacing_->setToolTip(QStringLiteral("Rozestup rovnoběžek a poledníků"));
    spacingLabel_->setBuddy(spacing_);
    carrington_ = named(new QCheckBox(QStringLiteral("Carrington"), panel_), "carrington");
    carrington_->setToolTip(QStringLiteral("Poledníky v Carringtonových délkách (0 až 359°), jak je vracející se "
                                           "skupina má; jinak ve vzdálenosti od centrálního poledníku"));
    const grid::GridLines remembered = rememberedGridStyle().lines;
    // The remembered spacing and longitude kind are set before the signals are connected below, so
    // restoring them does not run choiceChanged. choiceChanged writes them back.
    spacing_->setCurrentIndex(spacing_->findData(remembered.spacingDeg));
    carrington_->setChecked(remembered.longitudes == grid::Longitudes::Carrington);

    tisk_ = named(new QPushButton(QStringLiteral("Tisk"), panel_), "tisk");
    tisk_->setToolTip(QStringLiteral("Vytiskne síť ve skutečné velikosti"));
    ulozit_ = named(new QPushButton(QStringLiteral("Uložit…"), panel_), "ulozit");
    ulozit_->setToolTip(QStringLiteral("Uloží síť ve skutečné velikosti do PDF nebo SVG"));
    for (QPushButton* button : {tisk_, ulozit_}) {
        button->setMinimumSize(75, 35);
        // Return and Enter press a focused button, as Space does.
        button->setAutoDefault(true);
    }

    drawing_ = named(new ZoomView(this), "drawing");
    zoomOut_ = named(new QToolButton(panel_), "zoomOut");
    zoomOut_->setText(QStringLiteral("\u2212"));
    zoomOut_->setToolTip(QStringLiteral("Zmenšit (Ctrl+\u2212)"));
    zoomIn_ = named(new QToolButton(panel_), "zoomIn");
    zoomIn_->setText(QStringLiteral("+"));
    zoomIn_->setToolTip(QStringLiteral("Zvětšit (Ctrl++ nebo kolečko myši); zvětšenou kresbu posunete tažením "
                                       "myší, posuvníky nebo šipkami"));
    fit_ = named(new QToolButton(panel_), "fit");
    fit_->setText(QStringLiteral("Celá"));
    fit_->setToolTip(QStringLiteral("Celá kresba v okně (Ctrl+0)"));
    for (QToolButton* button : {zoomOut_, zoomIn_, fit_})
        button->setMinimumSize(35, 35);

    auto* row = new QHBoxLayout(panel_);
    row->setContentsMargins(12, 2, 12, 2);
    row->setSpacing(8);
    row->addWidget(diameterLabel_);
    row->addWidget(diameter_);
    row->addSpacing(16);
    row->addWidget(lineWidthLabel_);
    row->addWidget(lineWidth_);
    row->addSpacing(16);
    row->addWidget(view_);
    row->addSpacing(16);
    row->addWidget(spacingLabel_);
    row->addWidget(spacing_);
    row->addWidget(carrington_);
    row->addSpacing(16);
    row->addWidget(tisk_);
    row->addWidget(ulozit_);
    row->addSpacing(16);
    row->addWidget(zoomOut_);
    row->addWidget(zoomIn_);
    row->addWidget(fit_);
    row->addStretch(1);

    // Tab order follows the row from left to right and ends in the drawing.
    setTabOrder(diameter_, lineWidth_);
    setTabOrder(lineWidth_, direct_);
    setTabOrder(direct_, projection_);
    setTabOrder(projection_, spacing_);
    setTabOrder(spacing_, carrington_);
    setTabOrder(carrington_, tisk_);
    setTabOrder(tisk_, ulozit_);
    setTabOrder(ulozit_, zoomOut_);
    setTabOrder(zoomOut_, zoomIn_);
    setTabOrder(zoomIn_, fit_);
    setTabOrder(fit_, drawing_);

    // Return or Enter reads the diameter every time; the field losing the
    // focus reads it only when it was changed since, so that a refused
    // diameter is reported once and the box's taking the focus does not
    // report it again.
    connect(diameter_, &QLineEdit::returnPressed, this, [this] { run([this] { diameterEntered(); }); });
    connect(diameter_, &QLineEdit::editingFinished, this, [this] {
        if (diameter_->text() != readDiameterText_)
            run([this] { diameterEntered(); });
    });
    connect(lineWidth_, &QComboBox::currentIndexChanged, this, [this] { run([this] { choiceChanged(); }); });
    // buttonToggled fires for the button being unchecked as well as the one being checked; acting
    // only on the checked one runs choiceChanged once for each switch of view.
    connect(viewItems_, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool checked) {
        if (checked)
            run([this] { choiceChanged(); });
    });
    connect(spacing_, &QComboBox::currentIndexChanged, this, [this] { run([this] { choiceChanged(); }); });
    connect(carrington_, &QCheckBox::toggled, this, [this] { run([this] { choiceChanged(); }); });
    connect(tisk_, &QPushButton::clicked, this, [this] { run([this] { tiskClick(); }); });
    connect(ulozit_, &QPushButton::clicked, this, [this] { run([this] { ulozitClick(); }); });
    connect(zoomOut_, &QToolButton::clicked, drawing_, &ZoomView::zoomOut);
    connect(zoomIn_, &QToolButton::clicked, drawing_, &ZoomView::zoomIn);
    connect(fit_, &QToolButton::clicked, drawing_, &ZoomView::fitToWindow);
    // Zoom out and fit are disabled while the drawing is fitted. Zoom in is disabled once the
    // resolution reaches zoomLimit times the fitting resolution.
    connect(drawing_, &ZoomView::zoomChanged, this, [this] {
        zoomOut_->setEnabled(!drawing_->isFitted());
        fit_->setEnabled(!drawing_->isFitted());
        zoomIn_->setEnabled(drawing_->resolution() < drawing_->fittingResolution() * ZoomView::zoomLimit);
    });
}

bool DateGridWindow::run(const std::function<void()>& command) { return runCommand(this, command); }

grid::GridLines DateGridWindow::lines() const
{
    return {spacing_->currentData().toInt(),
            carrington_->isChecked() ? grid::Longitudes::Carrington : grid::Longitudes::FromCentralMeridian};
}

DateGridSubject DateGridWindow::subject() const
{
    // Box index 0 to 9 gives line factor 1 to 10. The view is mirrored when projection is checked,
    // and the content here is always the full grid.
    return {sun_, instantText_, lineWidth_->currentIndex() + 1, projection_->isChecked(), lines(),
            grid::DateGridContent::Grid};
}

std::int32_t DateGridWindow::fieldDiameter() const { return diameterOf(diameter_->text()); }

PaperDrawing DateGridWindow::paperDrawing(std::int32_t resolution) const
{
    // This uses the field's current diameter, which may differ from the shown one if it has not
    // yet been confirmed. dateGridOnPaper throws on a refused diameter before printing or saving
    // starts.
    return dateGridOnPaper(subject(), fieldDiameter(), resolution);
}

PaperLayout DateGridWindow::shownLayout() const
{
    // The subject and diameter are copied now, so the ZoomView's layout does not follow the
    // controls until setDrawing is called again.
    return [subject = subject(), diameter = shownDiameter_](std::int32_t resolution) {
        return dateGridOnPaper(subject, diameter, resolution);
    };
}

std::int32_t DateGridWindow::shownResolution() const { return drawing_->resolution(); }

// fitArea is in drawing_'s own coordinates; it is moved by the view's position into window
// coordinates.
QRect DateGridWindow::drawingArea() const { return drawing_->fitArea().translated(drawing_->pos()); }

QRect DateGridWindow::shownDisk() const
{
    // The disk's box as the drawing's outline has it: from the margin, two
    // radii across.
    const std::int32_t resolution = drawing_->resolution();
    // The disk's box is a square two print-scale radii across, placed past the metrics' left and
    // top margins from the drawing's origin, mapped from the viewport into window coordinates.
    const grid::Metrics m = grid::metricsOf({.resolution = resolution, .printScale = true});
    const auto diameter = static_cast<int>(2 * grid::printScaleRadius(shownDiameter_, resolution));
    const QPoint origin = drawing_->viewport()->mapTo(this, drawing_->drawingOrigin());
    return QRect(origin + QPoint(m.left, m.top), QSize(diameter, diameter));
}

void DateGridWindow::resizeEvent(QResizeEvent*)
{
    toolBar_->resize(width(), toolBarHeight);
    // The panel fills the tool bar's width and is inset by half of panelFrame, 2 pixels, at the
    // top and at the bottom.
    panel_->setGeometry(0, panelFrame / 2, width(), toolBarHeight - panelFrame);
    drawing_->setGeometry(0, toolBarHeight, width(), height() - toolBarHeight);
}

void DateGridWindow::diameterEntered()
{
    // The text is recorded before the check, which may throw, so a refused text is not reported
    // again when the field loses focus.
    readDiameterText_ = diameter_->text();
    const std::int32_t d = fieldDiameter();
    // A refused diameter throws here, leaving shownDiameter_ and the drawing as they were.
    checkDateGridDiameter(d, exportResolution);
    shownDiameter_ = d;
    drawing_->setDrawing(shownLayout());
}

void DateGridWindow::choiceChanged()
{
    // Only the spacing and longitude kind are written back, and only when they differ; other
    // fields of the remembered style are kept.
    GridStyle style = rememberedGridStyle();
    if (style.lines.spacingDeg != lines().spacingDeg || style.lines.longitudes != lines().longitudes) {
        style.lines = lines();
        rememberGridStyle(style);
    }
    // Changes of line width and view take this path too, so every choice redraws with a new
    // layout.
    drawing_->setDrawing(shownLayout());
}

void DateGridWindow::tiskClick()
{
    // The callback is given the printer's resolution and builds the drawing at that resolution,
    // reading the controls when it is called.
    printing_.print(this, [this](std::int32_t resolution) { return paperDrawing(resolution); });
}

void DateGridWindow::ulozitClick()
{
    // The file name and the description use the drawing's diameter, which is the field's diameter
    // rather than necessarily the shown one.
    const PaperDrawing drawing = paperDrawing(exportResolution);
    const bool mirror = projection_->isChecked();
    saveDrawingAs(this, drawing, fileBaseName(instant_, drawing.diameterMm, mirror),
                  QStringLiteral("%1: %2, průměr %3 mm, %4")
                      .arg(applicationTitle(), QString::fromStdString(instantText_))
                      .arg(drawing.diameterMm)
                      .arg(mirror ? QStringLiteral("projekce") : QStringLiteral("přímý pohled")));
}
