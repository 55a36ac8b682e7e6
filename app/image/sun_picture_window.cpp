#include "image/sun_picture_window.h"

#include "image/picture_canvas.h"
#include "north_helpers.h"
#include "observation/sun_position_text.h"
#include "observation/time_entry.h"
#include "paint/fonts.h"
#include "view/named_widget.h"
#include "view/window_placement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int panelWidth = 360;
constexpr QSize firstSize(1600, 1000);
// The grab distance of a limb point, in widget pixels.
constexpr double grabPixels = 8.0;

QLabel* valueLabel(const char* name)
{
    auto* label = named(new QLabel, name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QLabel* noteLabel(const char* name)
{
    auto* label = named(new QLabel, name);
    label->setWordWrap(true);
    return label;
}

// A number with a decimal comma.
QString czechNumber(double value, int decimals)
{
    QString text = QString::number(value, 'f', decimals);
    if (text.startsWith(u'-'))
        text.replace(0, 1, QChar(0x2212));
    return text.replace(u'.', u',');
}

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
    return {};
}

// The desktop's zone first, then UTC and the places of the zone database.
void fillZones(QComboBox* box)
{
    const QByteArray desktop = QTimeZone::systemTimeZoneId();
    box->addItem(QStringLiteral("Pásmo počítače (%1)").arg(QString::fromUtf8(desktop)), desktop);
    box->addItem(QStringLiteral("UTC"), QByteArray("UTC"));
    QList<QByteArray> places;
    for (const QByteArray& id : QTimeZone::availableTimeZoneIds())
        if (id.contains('/') && !id.startsWith("Etc/") && id != desktop)
            places.append(id);
    std::sort(places.begin(), places.end());
    for (const QByteArray& id : places)
        box->addItem(QString::fromUtf8(id), id);
}

QHBoxLayout* row(std::initializer_list<QWidget*> widgets)
{
    auto* layout = new QHBoxLayout;
    for (QWidget* w : widgets)
        layout->addWidget(w);
    layout->addStretch(1);
    return layout;
}

} // namespace

SunPictureWindow::SunPictureWindow(OpenedPicture picture, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , picture_(std::move(picture))
    , limbPoints_([this] {
        choices_.limbPoints = limbPoints_.points();
        refresh();
    })
{
    setObjectName(QStringLiteral("SunPictureWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Snímek Slunce – %1").arg(QFileInfo(picture_.path).fileName()));
    setFont(uiFont(11));

    automaticDisk_ = image::automaticDisk(picture_.raster, frameOf(picture_));
    if (picture_.needsStretch())
        automaticStretch_ = automaticStretch(picture_.raster);

    buildControls();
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
    canvas_->fitToWindow();
    refresh();
}

void SunPictureWindow::buildControls()
{
    canvas_ = new PictureCanvas;
    pointer_ = named(new QLabel, "pointer");
    hint_ = noteLabel("hint");
    hint_->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));

    auto* left = new QVBoxLayout;
    left->addWidget(canvas_, 1);
    left->addWidget(hint_);
    left->addWidget(pointer_);

    auto* panel = new QWidget;
    sections_ = new QVBoxLayout(panel);
    sections_->addWidget(buildTimeSection());
    sections_->addWidget(buildSunSection());
    sections_->addWidget(buildDiskSection());
    sections_->addWidget(buildOrientationSection());
    sections_->addWidget(buildViewSection());
    sections_->addStretch(1);
    auto* scroll = sidePanel_ = named(new QScrollArea, "sidePanel");
    scroll->setWidget(panel);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // As wide as its widest row (the time entry's), so that nothing is cut
    // off or scrolls sideways.
    scroll->setFixedWidth(std::max(panelWidth, panel->sizeHint().width() +
                                                   scroll->verticalScrollBar()->sizeHint().width() +
                                                   2 * scroll->frameWidth()));

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addWidget(scroll);

    connect(canvas_, &PictureCanvas::hovered, this, [this](const image::PicturePoint& p) {
        pointer_->setText(QStringLiteral("x = %1, y = %2 px").arg(czechNumber(p.x, 1), czechNumber(p.y, 1)));
        limbPoints_.setGrabDistance(grabPixels / canvas_->zoom());
    });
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
    connect(escape, &QShortcut::activated, this, [this] {
        picker_.cancel();
        showHint({});
        canvas_->update();
    });
}

void SunPictureWindow::addSection(QGroupBox* section) { sections_->insertWidget(sections_->count() - 1, section); }

void SunPictureWindow::showSection(QGroupBox* section) { sidePanel_->ensureWidgetVisible(section, 0, 0); }

QGroupBox* SunPictureWindow::buildTimeSection()
{
    auto* box = named(new QGroupBox(QStringLiteral("Čas snímku")), "timeSection");
    timeValue_ = valueLabel("timeValue");
    timeSource_ = named(new QLabel, "timeSource");
    timeNote_ = noteLabel("timeNote");
    cameraZone_ = named(new QComboBox, "cameraZone");
    fillZones(cameraZone_);
    cameraZone_->setToolTip(QStringLiteral("Pásmo, na které byly nastaveny hodiny fotoaparátu"));
    useGivenTime_ = named(new QCheckBox(QStringLiteral("Použít zadaný čas:")), "useGivenTime");
    timeEntry_ = named(new TimeEntry, "timeEntry");

    auto* layout = new QVBoxLayout(box);
    layout->addWidget(timeValue_);
    layout->addWidget(timeSource_);
    layout->addWidget(timeNote_);
    auto* zoneLabel = new QLabel(QStringLiteral("Pásmo hodin fotoaparátu:"));
    layout->addWidget(zoneLabel);
    layout->addWidget(cameraZone_);
    layout->addWidget(useGivenTime_);
    layout->addWidget(timeEntry_);

    connect(cameraZone_, &QComboBox::currentIndexChanged, this,
            [this] { setCameraZone(QTimeZone(cameraZone_->currentData().toByteArray())); });
    const auto given = [this] {
        setGivenTime(useGivenTime_->isChecked() && timeEntry_->hasAcceptableInput()
                         ? std::optional<QDateTime>(timeEntry_->instant())
                         : std::nullopt);
    };
    connect(useGivenTime_, &QCheckBox::toggled, this, given);
    connect(timeEntry_, &TimeEntry::instantChanged, this, given);
    connect(timeEntry_, &TimeEntry::acceptableInputChanged, this, given);
    return box;
}

QGroupBox* SunPictureWindow::buildSunSection()
{
    auto* box = named(new QGroupBox(QStringLiteral("Poloha Slunce v čase snímku")), "sunSection");
    b0_ = valueLabel("b0");
    p_ = valueLabel("p");
    l0_ = valueLabel("l0");
    rotation_ = valueLabel("rotation");
    auto* form = new QFormLayout(box);
    form->addRow(QStringLiteral("B<sub>0</sub>"), b0_);
    form->addRow(QStringLiteral("P"), p_);
    form->addRow(QStringLiteral("L<sub>0</sub>"), l0_);
    form->addRow(QStringLiteral("Otočka"), rotation_);
    return box;
}

QGroupBox* SunPictureWindow::buildDiskSection()
{
    auto* box = named(new QGroupBox(QStringLiteral("Disk")), "diskSection");
    diskCentre_ = valueLabel("diskCentre");
    diskRadius_ = valueLabel("diskRadius");
    diskSource_ = noteLabel("diskSource");
    diskResidual_ = named(new QLabel, "diskResidual");
    limbPointsButton_ = named(new QPushButton(QStringLiteral("Body na okraji")), "limbPoints");
    limbPointsButton_->setCheckable(true);
    limbPointsButton_->setToolTip(QStringLiteral("Klikněte alespoň na tři body na okraji disku; body lze táhnout, "
                                                 "pravé tlačítko bod odebere"));
    clearLimbPoints_ = named(new QPushButton(QStringLiteral("Smazat body")), "clearLimbPoints");
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Střed"), diskCentre_);
    form->addRow(QStringLiteral("Poloměr"), diskRadius_);
    auto* layout = new QVBoxLayout(box);
    layout->addLayout(form);
    layout->addWidget(diskSource_);
    layout->addWidget(diskResidual_);
    layout->addLayout(row({limbPointsButton_, clearLimbPoints_}));
    connect(limbPointsButton_, &QPushButton::toggled, this, &SunPictureWindow::setLimbPointsActive);
    connect(clearLimbPoints_, &QPushButton::clicked, this, &SunPictureWindow::clearLimbPoints);
    return box;
}

QGroupBox* SunPictureWindow::buildOrientationSection()
{
    auto* box = named(new QGroupBox(QStringLiteral("Orientace")), "orientationSection");
    orientationNote_ = noteLabel("orientationNote");
    north_ = named(new QDoubleSpinBox, "north");
    north_->setRange(-360.0, 360.0);
    north_->setDecimals(1);
    north_->setSingleStep(1.0);
    north_->setWrapping(true);
    north_->setSuffix(QStringLiteral("°"));
    north_->setToolTip(QStringLiteral("Kam na snímku ukazuje světový sever: úhel proti směru hodinových ručiček "
                                      "od svislice nahoru (0 = sever nahoře)"));
    mirrored_ = named(new QCheckBox(QStringLiteral("Zrcadlově obrácený (projekce, diagonála)")), "mirrored");
    drift_ = named(new QPushButton(QStringLiteral("Ze driftu…")), "drift");
    drift_->setToolTip(QStringLiteral("Klikněte na skvrnu před driftem Slunce (vypnutá pointace) a na tutéž skvrnu "
                                      "po něm; Slunce se posouvá k západu"));
    northMark_ = named(new QPushButton(QStringLiteral("Značka severu…")), "northMark");
    northMark_->setToolTip(QStringLiteral("Klikněte na značku severu nakreslenou na listu"));
    axis_ = named(new QLabel, "axis");
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Sever na snímku"), north_);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(orientationNote_);
    layout->addLayout(form);
    layout->addWidget(mirrored_);
    layout->addLayout(row({drift_, northMark_}));
    layout->addWidget(axis_);
    connect(north_, &QDoubleSpinBox::valueChanged, this, &SunPictureWindow::setNorth);
    connect(mirrored_, &QCheckBox::toggled, this, &SunPictureWindow::setMirrored);
    connect(drift_, &QPushButton::clicked, this, &SunPictureWindow::pickDrift);
    connect(northMark_, &QPushButton::clicked, this, &SunPictureWindow::pickNorthMark);
    return box;
}

QGroupBox* SunPictureWindow::buildViewSection()
{
    auto* box = named(new QGroupBox(QStringLiteral("Zobrazení")), "viewSection");
    gridShown_ = named(new QCheckBox(QStringLiteral("Síť")), "gridShown");
    gridShown_->setChecked(true);
    auto* fit = named(new QPushButton(QStringLiteral("Celý snímek")), "fit");
    fit->setToolTip(QStringLiteral("Přizpůsobit snímek oknu (Ctrl+0); kolečko myši a Ctrl++ / Ctrl+− mění "
                                   "zvětšení, tažením se snímek posouvá"));
    auto* zoomIn = named(new QPushButton(QStringLiteral("+")), "zoomIn");
    auto* zoomOut = named(new QPushButton(QStringLiteral("−")), "zoomOut");
    for (QPushButton* b : {zoomIn, zoomOut})
        b->setFixedWidth(36);
    stretchLabel_ = noteLabel("stretch");
    wider_ = named(new QPushButton(QStringLiteral("Širší rozsah jasu")), "widerStretch");
    narrower_ = named(new QPushButton(QStringLiteral("Užší")), "narrowerStretch");
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(gridShown_);
    layout->addLayout(row({fit, zoomIn, zoomOut}));
    layout->addWidget(stretchLabel_);
    layout->addLayout(row({wider_, narrower_}));
    const bool deep = picture_.needsStretch();
    stretchLabel_->setVisible(deep);
    wider_->setVisible(deep);
    narrower_->setVisible(deep);
    connect(gridShown_, &QCheckBox::toggled, this, &SunPictureWindow::setGridShown);
    connect(fit, &QPushButton::clicked, canvas_, &PictureCanvas::fitToWindow);
    connect(zoomIn, &QPushButton::clicked, canvas_, &PictureCanvas::zoomIn);
    connect(zoomOut, &QPushButton::clicked, canvas_, &PictureCanvas::zoomOut);
    connect(wider_, &QPushButton::clicked, this, [this] { setStretchSteps(stretchSteps_ + 1); });
    connect(narrower_, &QPushButton::clicked, this, [this] { setStretchSteps(stretchSteps_ - 1); });
    return box;
}

void SunPictureWindow::setGivenTime(const std::optional<QDateTime>& utc)
{
    if (utc) {
        const QDateTime u = utc->toUTC();
        choices_.givenTime = ephemeris::UtcInstant{u.date().year(), u.date().month(), u.date().day(),
                                                   u.time().hour(), u.time().minute(),
                                                   static_cast<double>(u.time().second())};
    } else {
        choices_.givenTime.reset();
    }
    refresh();
}

void SunPictureWindow::enterGivenTime(const QDateTime& utc)
{
    timeEntry_->setInstant(utc);
    useGivenTime_->setChecked(true);
    setGivenTime(utc);
}

void SunPictureWindow::setCameraZone(const QTimeZone& zone)
{
    choices_.cameraZone = zone;
    refresh();
}

void SunPictureWindow::setNorth(double degrees)
{
    choices_.sky.northDeg = degrees;
    if (north_->value() != degrees)
        north_->setValue(degrees);
    refresh();
}

void SunPictureWindow::setMirrored(bool mirrored)
{
    choices_.sky.mirrored = mirrored;
    if (mirrored_->isChecked() != mirrored)
        mirrored_->setChecked(mirrored);
    refresh();
}

void SunPictureWindow::setGridShown(bool shown)
{
    grid_.setGridShown(shown);
    if (gridShown_->isChecked() != shown)
        gridShown_->setChecked(shown);
    canvas_->update();
}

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
    stretchLabel_->setText(QStringLiteral("Jas %1 až %2 (automaticky 0,5. až 99,5. percentil jasů%3)")
                               .arg(czechNumber(stretch.low, 1), czechNumber(stretch.high, 1),
                                    stretchSteps_ == 0 ? QString()
                                                       : QStringLiteral(", upraveno o %1 kroků").arg(stretchSteps_)));
    canvas_->setPicture(stretchedImage(picture_.raster, stretch, surroundGrey), false);
}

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

void SunPictureWindow::setLimbPointsActive(bool active)
{
    limbPoints_.setActive(active);
    if (limbPointsButton_->isChecked() != active)
        limbPointsButton_->setChecked(active);
    showHint(active ? QStringLiteral("Klikejte na okraj disku: ze tří a více bodů se proloží kružnice. Bod lze "
                                     "táhnout, pravé tlačítko jej odebere.")
                    : QString());
}

void SunPictureWindow::clearLimbPoints() { limbPoints_.clear(); }

void SunPictureWindow::setLimbPoints(const std::vector<image::PicturePoint>& points) { limbPoints_.setPoints(points); }

void SunPictureWindow::showHint(const QString& text)
{
    hint_->setText(text);
    hint_->setVisible(!text.isEmpty());
}

void SunPictureWindow::refresh()
{
    facts_ = sunPictureFacts(picture_, automaticDisk_, choices_);
    showTime();
    showSun();
    showDisk();
    showOrientation();
    grid_.setDisk(facts_.disk ? std::optional(facts_.disk->disk) : std::nullopt);
    grid_.setView(facts_.inPicture);
    canvas_->update();
    emit factsChanged();
}

void SunPictureWindow::showTime()
{
    const PictureTime& t = facts_.time;
    if (t.utc) {
        timeValue_->setText(universalTimeText(*t.utc));
        timeSource_->setText(QStringLiteral("Zdroj: %1").arg(timeSourceText(t.source)));
    } else {
        timeValue_->setText(QStringLiteral("Čas neznámý"));
        timeSource_->setText(QStringLiteral("Zadejte čas snímku níže a zaškrtněte „Použít zadaný čas“; do té doby "
                                            "se síť nekreslí."));
    }
    QString note = t.note;
    if (!facts_.problem.isEmpty())
        note = facts_.problem;
    timeNote_->setText(note);
    timeNote_->setVisible(!note.isEmpty());
    // A camera's local time is the most common error of this work: said
    // plainly, in colour.
    timeNote_->setStyleSheet(t.cameraLocal ? QStringLiteral("QLabel { color: #b03000; font-weight: bold; }")
                                           : QString());
    const bool cameraLocal = t.cameraLocal || (!choices_.givenTime && picture_.cameraTime &&
                                               !picture_.cameraTime->offsetMinutes);
    cameraZone_->setEnabled(cameraLocal);
    timeSource_->setWordWrap(true);
}

void SunPictureWindow::showSun()
{
    if (!facts_.inPicture || !facts_.sun) {
        for (QLabel* label : {b0_, p_, l0_, rotation_})
            label->setText(QStringLiteral("–"));
        return;
    }
    b0_->setText(signedDegreesText(facts_.inPicture->view.b0Deg));
    p_->setText(signedDegreesText(facts_.sun->p));
    l0_->setText(longitudeText(facts_.inPicture->l0Deg));
    rotation_->setText(rotationText(facts_.inPicture->carringtonRotation));
}

void SunPictureWindow::showDisk()
{
    if (!facts_.disk) {
        diskCentre_->setText(QStringLiteral("–"));
        diskRadius_->setText(QStringLiteral("–"));
        diskSource_->setText(QStringLiteral("Disk Slunce se na snímku nepodařilo najít. Zapněte „Body na okraji“ a "
                                            "klikněte alespoň na tři body na okraji disku."));
        diskResidual_->clear();
    } else {
        const image::PictureDisk& d = *facts_.disk;
        diskCentre_->setText(
            QStringLiteral("x = %1, y = %2 px").arg(czechNumber(d.disk.cx, 1), czechNumber(d.disk.cy, 1)));
        diskRadius_->setText(QStringLiteral("%1 px").arg(czechNumber(d.disk.radius, 1)));
        diskSource_->setText(diskSourceText(d.source, choices_.limbPoints.size()));
        diskResidual_->setText(d.rmsPx ? QStringLiteral("Odchylka okraje od kružnice (RMS): %1 px")
                                             .arg(czechNumber(*d.rmsPx, 2))
                                       : QString());
    }
    const std::size_t points = choices_.limbPoints.size();
    if (limbPoints_.active() && points > 0 && points < 3)
        showHint(QStringLiteral("Body na okraji: %1 ze tří potřebných.").arg(points));
    clearLimbPoints_->setEnabled(points > 0);
}

void SunPictureWindow::showOrientation()
{
    const bool fromHeader = facts_.frame.has_value();
    north_->setEnabled(!fromHeader);
    mirrored_->setEnabled(!fromHeader);
    drift_->setEnabled(!fromHeader);
    northMark_->setEnabled(!fromHeader && facts_.disk.has_value());
    orientationNote_->setText(
        fromHeader ? QStringLiteral("Osy snímku jsou osy Slunce (hlavička FITS): severní pól Slunce i zrcadlení "
                                    "jsou dány hlavičkou, P se znovu nepoužije.")
                   : QStringLiteral("Zadejte, kam na snímku ukazuje světový sever, a zda je snímek zrcadlově "
                                    "obrácený. Síť se pak natočí ještě o P."));
    axis_->setText(facts_.inPicture
                       ? QStringLiteral("Severní pól Slunce: %1° od svislice nahoru")
                             .arg(czechNumber(image::axisDirectionDeg(facts_.inPicture->view), 1))
                       : QString());
}
