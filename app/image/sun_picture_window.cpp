/*
 * Builds the window for one opened picture and keeps what it shows in step with the user's
 * choices. Each command handler edits choices_ (or a layer) and then calls refresh, which
 * recomputes facts_ through sunPictureFacts from the picture, the disk found once in the
 * constructor and the choices, and hands the result to every section and to the grid layer. The
 * window owns the three layers on the canvas: grid, limb points and point picker. entered_ and
 * timeEntered_ track the instant the time entry offers, apart from whether a given time is in use
 * (choices_.givenTime).
 */
#include "image/sun_picture_window.h"

#include "command/czech_number.h"
#include "image/disk_section.h"
#include "image/orientation_section.h"
#include "image/panel_labels.h"
#include "image/picture_canvas.h"
#include "image/sun_section.h"
#include "image/time_section.h"
#include "image/view_section.h"
#include "north_helpers.h"
#include "paint/fonts.h"
#include "view/named_widget.h"
#include "view/window_placement.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The least width of the side panel; addSection widens it when a section's rows need more.
constexpr int panelWidth = 360;
constexpr QSize firstSize(1600, 1000);
// The grab distance of a limb point, in widget pixels.
constexpr double grabPixels = 8.0;
// The lines kept under the picture for a hint: the longest (a measurement
// file set aside, with its path) take two at the window's usual width.
constexpr int hintLines = 2;
// The count at which the limb points give a disk; showLimbPointsHint counts clicks against it.
constexpr int limbPointsNeeded = 3;

} // namespace

// The limb-points layer gets limbPointsChanged as its callback, so its changes reach choices_ and
// are shown through refresh.
SunPictureWindow::SunPictureWindow(OpenedPicture picture, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , picture_(std::move(picture))
    , limbPoints_([this] { limbPointsChanged(); })
{
    setObjectName(QStringLiteral("SunPictureWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Snímek Slunce – %1").arg(QFileInfo(picture_.path).fileName()));
    setFont(uiFont(11));

    // Computed once and passed to every refresh, since refresh runs on each choice; frameOf hands
    // the FITS frame, if any, to the search.
    automaticDisk_ = image::automaticDisk(picture_.raster, frameOf(picture_));
    // Filled only for a picture that needs stretching; for any other, setStretchSteps returns
    // before restretch can read it.
    if (picture_.needsStretch())
        automaticStretch_ = automaticStretch(picture_.raster);

    // The order matters: the sections must exist before connectSections wires them and before the
    // grid style and layers are set on them.
    buildControls();
    connectSections();
    // showGridStyle blocks the view section's signals, so showing the remembered style does not
    // come back as gridStyleChosen.
    grid_.setStyle(rememberedGridStyle());
    view_->showGridStyle(grid_.style());
    canvas_->addLayer(&grid_);
    canvas_->addLayer(&limbPoints_);
    canvas_->addLayer(&picker_);
    if (picture_.needsStretch())
        restretch();
    else
        canvas_->setPicture(picture_.colours, false);

    // Up to 1600 x 1000, within the screen with the window manager's frame,
    // as the program's other windows open.
    placeOnScreen(*this, firstSize, parent ? frameMarginsOf(*parent->window()) : QMargins());
    // Fitted after placeOnScreen, so that the fit uses the window's placed size rather than its
    // default.
    canvas_->fitToWindow();
    // The first facts are not a user's edit, so choicesEdited is not emitted.
    refresh(false);
}

// The picture and its two message lines on the left, the scrolling panel of sections on the right.
void SunPictureWindow::buildControls()
{
    canvas_ = new PictureCanvas;
    pointer_ = messageLabel("pointer", 1);
    hint_ = messageLabel("hint", hintLines);
    hint_->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));

    auto* left = new QVBoxLayout;
    left->addWidget(canvas_, 1);
    left->addWidget(hint_);
    left->addWidget(pointer_);

    auto* panel = new QWidget;
    // Kept so that addSection can insert a section above the stretch that ends this layout.
    sections_ = new QVBoxLayout(panel);
    sections_->addWidget(time_ = new TimeSection);
    sections_->addWidget(sun_ = new SunSection);
    sections_->addWidget(disk_ = new DiskSection);
    sections_->addWidget(orientation_ = new OrientationSection);
    sections_->addWidget(view_ = new ViewSection(picture_.needsStretch()));
    sections_->addStretch(1);
    sidePanel_ = named(new QScrollArea, "sidePanel");
    sidePanel_->setWidget(panel);
    sidePanel_->setWidgetResizable(true);
    sidePanel_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A scroll bar that came and went would narrow and widen every row.
    sidePanel_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // With no section, it only sets the panel's width for the built-in sections.
    addSection(nullptr);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addWidget(sidePanel_);
}

void SunPictureWindow::connectSections()
{
    // The grab distance is kept in picture pixels: 8 widget pixels divided by the zoom, so at zoom
    // 2 a limb point is grabbed within 4 picture pixels.
    connect(canvas_, &PictureCanvas::hovered, this, [this](const image::PicturePoint& p) {
        pointer_->setText(QStringLiteral("x = %1, y = %2 px").arg(czechFixed(p.x, 1), czechFixed(p.y, 1)));
        limbPoints_.setGrabDistance(grabPixels / canvas_->zoom());
    });
    connect(time_, &TimeSection::cameraZoneChosen, this, &SunPictureWindow::setCameraZone);
    connect(time_, &TimeSection::givenTimeUsed, this, &SunPictureWindow::useGivenTime);
    connect(time_, &TimeSection::timeEntered, this, [this](const QDateTime& utc) { enterTime(instantOfDateTime(utc)); });
    connect(disk_, &DiskSection::limbPointsToggled, this, &SunPictureWindow::setLimbPointsActive);
    connect(disk_, &DiskSection::clearLimbPointsRequested, this, &SunPictureWindow::clearLimbPoints);
    connect(orientation_, &OrientationSection::northChosen, this, &SunPictureWindow::setNorth);
    connect(orientation_, &OrientationSection::mirroredChosen, this, &SunPictureWindow::setMirrored);
    connect(orientation_, &OrientationSection::driftRequested, this, &SunPictureWindow::pickDrift);
    connect(orientation_, &OrientationSection::northMarkRequested, this, &SunPictureWindow::pickNorthMark);
    connect(orientation_, &OrientationSection::refused, this, &SunPictureWindow::showHint);
    connect(view_, &ViewSection::gridToggled, this, &SunPictureWindow::setGridShown);
    connect(view_, &ViewSection::gridStyleChosen, this, &SunPictureWindow::setGridStyle);
    // The turn flows both ways; showTurn blocks the box's signals, so the canvas's turned signal
    // does not loop back into setTurn.
    connect(view_, &ViewSection::turnChosen, canvas_, &PictureCanvas::setTurn);
    connect(view_, &ViewSection::northUpRequested, this, &SunPictureWindow::turnNorthUp);
    connect(view_, &ViewSection::refused, this, &SunPictureWindow::showHint);
    connect(canvas_, &PictureCanvas::turned, view_, &ViewSection::showTurn);
    connect(view_, &ViewSection::fitRequested, canvas_, &PictureCanvas::fitToWindow);
    connect(view_, &ViewSection::zoomInRequested, canvas_, &PictureCanvas::zoomIn);
    connect(view_, &ViewSection::zoomOutRequested, canvas_, &PictureCanvas::zoomOut);
    // Steps accumulate: two clicks on the wider button give stretchSteps_ + 2.
    connect(view_, &ViewSection::stretchStepped, this, [this](int step) { setStretchSteps(stretchSteps_ + step); });

    auto* zoomIn = new QShortcut(QKeySequence::ZoomIn, this);
    connect(zoomIn, &QShortcut::activated, canvas_, &PictureCanvas::zoomIn);
    auto* zoomOut = new QShortcut(QKeySequence::ZoomOut, this);
    connect(zoomOut, &QShortcut::activated, canvas_, &PictureCanvas::zoomOut);
    // Ctrl+= too: on many keyboards + needs Shift.
    auto* zoomInEquals = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), this);
    connect(zoomInEquals, &QShortcut::activated, canvas_, &PictureCanvas::zoomIn);
    auto* fit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_0), this);
    connect(fit, &QShortcut::activated, canvas_, &PictureCanvas::fitToWindow);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &SunPictureWindow::endModes);
}

// Inserts at count() - 1, above the trailing stretch, so an added section lands below the others
// and the stretch stays last.
void SunPictureWindow::addSection(QGroupBox* section)
{
    if (section)
        sections_->insertWidget(sections_->count() - 1, section);
    // As wide as its widest row, so that nothing is cut off or scrolls
    // sideways; set before the window is shown, it never changes after.
    QWidget* panel = sidePanel_->widget();
    // For example, content 340 wide, a scroll bar of 15 and a frame of 1 give 357, which
    // panelWidth raises to 360.
    sidePanel_->setFixedWidth(std::max(panelWidth, panel->sizeHint().width() +
                                                       sidePanel_->verticalScrollBar()->sizeHint().width() +
                                                       2 * sidePanel_->frameWidth()));
}

void SunPictureWindow::showSection(QGroupBox* section) { sidePanel_->ensureWidgetVisible(section, 0, 0); }

// With a time, timeEntered_ stops refresh from overwriting the entry with the picture's time;
// without one, only the box is unchecked and entered_ is kept, so checking it again brings that
// time back.
void SunPictureWindow::setGivenTime(const std::optional<QDateTime>& utc)
{
    if (utc) {
        timeEntered_ = true;
        entered_ = instantOfDateTime(*utc);
        time_->showGivenTime(*utc, true);
    } else {
        time_->showGivenTimeUsed(false);
    }
    // entered_ holds the instant converted with its milliseconds, and is what is used.
    choices_.givenTime = utc ? entered_ : std::nullopt;
    refresh(true);
}

void SunPictureWindow::enterGivenTime(const QDateTime& utc) { setGivenTime(utc); }

// When neither the picture nor the user has given a time yet, entered_ is empty, so checking the
// box takes whatever the entry shows.
void SunPictureWindow::useGivenTime(bool used)
{
    if (used && !entered_)
        entered_ = instantOfDateTime(time_->enteredInstant());
    choices_.givenTime = used ? entered_ : std::nullopt;
    refresh(true);
}

// The instant is stored even when it is not used, so checking the box later applies it.
void SunPictureWindow::enterTime(const ephemeris::UtcInstant& utc)
{
    timeEntered_ = true;
    entered_ = utc;
    // Only a time in use changes the picture's.
    if (!choices_.givenTime)
        return;
    choices_.givenTime = utc;
    refresh(true);
}

void SunPictureWindow::setCameraZone(const QTimeZone& zone)
{
    choices_.cameraZone = zone;
    refresh(true);
}

// showSky keeps the orientation section in step when the north comes from elsewhere, such as
// pickDrift or pickNorthMark.
void SunPictureWindow::setNorth(double degrees)
{
    choices_.sky.northDeg = degrees;
    orientation_->showSky(choices_.sky);
    refresh(true);
}

void SunPictureWindow::setMirrored(bool mirrored)
{
    choices_.sky.mirrored = mirrored;
    orientation_->showSky(choices_.sky);
    refresh(true);
}

// Only how the grid is drawn changes, so no refresh.
void SunPictureWindow::setGridShown(bool shown)
{
    grid_.setGridShown(shown);
    view_->showGridShown(shown);
    canvas_->update();
}

void SunPictureWindow::setGridStyle(const GridStyle& style)
{
    grid_.setStyle(style);
    view_->showGridStyle(style);
    rememberGridStyle(style);
    canvas_->update();
}

// Needs the picture view from the facts; without a time or disk there is none and the call does
// nothing.
void SunPictureWindow::turnNorthUp(NorthUp north)
{
    if (!facts_.inPicture)
        return;
    const image::PictureView& view = facts_.inPicture->view;
    canvas_->setTurn(image::turnBringingUp(view, north == NorthUp::Sun ? image::axisDirectionDeg(view)
                                                                       : image::skyDirectionDeg(view, 0.0)));
}

// Only pictures that need stretching take steps; the count is not limited here.
void SunPictureWindow::setStretchSteps(int steps)
{
    if (!picture_.needsStretch())
        return;
    stretchSteps_ = steps;
    restretch();
}

void SunPictureWindow::restretch()
{
    const BrightnessStretch stretch = adjustedStretch(automaticStretch_, stretchSteps_);
    // The step count is added to the text only when it is not zero.
    view_->showStretch(QStringLiteral("Jas %1 až %2 (automaticky 0,5. až 99,5. percentil jasů%3)")
                           .arg(czechFixed(stretch.low, 1), czechFixed(stretch.high, 1),
                                stretchSteps_ == 0 ? QString()
                                                   : QStringLiteral(", upraveno o %1 kroků").arg(stretchSteps_)));
    canvas_->setPicture(stretchedImage(picture_.raster, stretch, surroundGrey), false);
}

// Two clicks; when northFromDrift gives nothing, north stays as it was and the hint is still
// cleared. std::remainder brings the angle into −180 to 180: 270 becomes −90.
void SunPictureWindow::pickDrift()
{
    picker_.start(2, [this](const std::vector<image::PicturePoint>& points) {
        if (const auto north = image::northFromDrift(points[0], points[1], choices_.sky.mirrored))
            setNorth(std::remainder(*north, 360.0));
        showHint({});
    });
    showHint(QStringLiteral("Klikněte na skvrnu (nebo bod okraje) na snímku před driftem a pak na tutéž skvrnu "
                            "po driftu. Esc přeruší."));
}

// Without a disk in the facts the click changes nothing but the hint.
void SunPictureWindow::pickNorthMark()
{
    picker_.start(1, [this](const std::vector<image::PicturePoint>& points) {
        if (facts_.disk)
            if (const auto north = image::northFromMark(facts_.disk->disk, points[0]))
                setNorth(std::remainder(*north, 360.0));
        showHint({});
    });
    showHint(QStringLiteral("Klikněte na značku severu nakreslenou na listu. Esc přeruší."));
}

// The early return makes repeated calls, such as endModes with the helper already off, do nothing.
void SunPictureWindow::setLimbPointsActive(bool active)
{
    if (active == limbPoints_.active())
        return;
    limbPoints_.setActive(active);
    disk_->showLimbPointsActive(active);
    showHint({});
    showLimbPointsHint();
}

void SunPictureWindow::clearLimbPoints() { limbPoints_.clear(); }

void SunPictureWindow::setLimbPoints(const std::vector<image::PicturePoint>& points)
{
    limbPoints_.setPoints(points);
    limbPointsChanged();
}

// A change of the points is a user's edit, so refresh emits choicesEdited.
void SunPictureWindow::limbPointsChanged()
{
    choices_.limbPoints = limbPoints_.points();
    refresh(true);
    showLimbPointsHint();
}

void SunPictureWindow::showLimbPointsHint()
{
    // While points are clicked, the hint says what they still need.
    if (!limbPoints_.active())
        return;
    const std::size_t points = choices_.limbPoints.size();
    // With 1 or 2 points the hint counts them ("2 ze tří"); with none, or with three or more, it
    // gives the instructions.
    showHint(points > 0 && points < limbPointsNeeded
                 ? QStringLiteral("Body na okraji: %1 ze tří potřebných.").arg(points)
                 : QStringLiteral("Klikejte na okraj disku: ze tří a více bodů se proloží kružnice. Bod lze "
                                  "táhnout, pravé tlačítko jej odebere."));
}

// modesEnded lets the sections end their own modes too.
void SunPictureWindow::endModes()
{
    picker_.cancel();
    setLimbPointsActive(false);
    showHint({});
    canvas_->update();
    emit modesEnded();
}

// Nothing here emits choicesEdited: setPoints is not followed by limbPointsChanged, and refresh is
// called with false.
void SunPictureWindow::setChoices(const PictureChoices& choices)
{
    choices_ = choices;
    orientation_->showSky(choices_.sky);
    limbPoints_.setPoints(choices_.limbPoints);
    if (choices_.givenTime) {
        timeEntered_ = true;
        entered_ = choices_.givenTime;
        time_->showGivenTime(dateTimeOfInstant(*entered_), true);
    } else {
        time_->showGivenTimeUsed(false);
    }
    refresh(false);
}

void SunPictureWindow::showHint(const QString& text) { hint_->setText(text); }

void SunPictureWindow::refresh(bool edited)
{
    facts_ = sunPictureFacts(picture_, automaticDisk_, choices_);
    // Until the user enters a time, the time entry shows the picture's own.
    if (!timeEntered_ && !choices_.givenTime && facts_.time.utc) {
        entered_ = facts_.time.utc;
        time_->showGivenTime(dateTimeOfInstant(*entered_), false);
    }
    time_->show(facts_);
    sun_->show(facts_);
    disk_->show(facts_);
    orientation_->show(facts_);
    // The grid is given the disk and view from the new facts, or none, so it disappears when they
    // are missing.
    grid_.setDisk(facts_.disk ? std::optional(facts_.disk->disk) : std::nullopt);
    grid_.setView(facts_.inPicture);
    view_->setNorthKnown(facts_.inPicture.has_value());
    canvas_->update();
    emit factsChanged();
    if (edited)
        emit choicesEdited();
}
