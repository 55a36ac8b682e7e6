#include "measure/spot_measuring.h"

#include "command/command_error.h"
#include "command/error_box.h"
#include "day_counts.h"
#include "export/save_file.h"
#include "image/sun_picture_window.h"
#include "location_text.h"
#include "measure/measurement_commands.h"
#include "measure/measurement_storage.h"
#include "measure/spot_texts.h"
#include "measurement_csv.h"
#include "nearest_group.h"
#include "view/named_widget.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QTreeWidget>
#include <QUndoStack>
#include <QVBoxLayout>

#include <cmath>
#include <stdexcept>

namespace {

// The table's least height, in rows: enough for a day's groups and spots
// without scrolling on most days.
constexpr int tableRows = 12;
// The table's columns.
enum Column { nameColumn, latColumn, cmdColumn, carrColumn, radiiColumn, paColumn, locationColumn, columnCount };
// Where a row of the table keeps its group's number and its spot's place
// (-1 on a group's row).
constexpr int groupRole = Qt::UserRole;
constexpr int spotRole = Qt::UserRole + 1;

QLabel* countLabel(const char* name)
{
    auto* label = named(new QLabel(QStringLiteral("0")), name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// "2 skvrny", Czech plural.
QString spotsText(std::size_t n)
{
    if (n == 1)
        return QStringLiteral("1 skvrna");
    if (n >= 2 && n <= 4)
        return QStringLiteral("%1 skvrny").arg(n);
    return QStringLiteral("%1 skvrn").arg(n);
}

void fillPosition(QTreeWidgetItem* row, const measure::SpotPosition& p)
{
    row->setText(latColumn, czechSigned(p.latDeg, shownAngleDecimals));
    row->setText(cmdColumn, czechSigned(p.cmdDeg, shownAngleDecimals));
    row->setText(carrColumn, czechAngle360(p.carringtonDeg, shownAngleDecimals));
    row->setText(radiiColumn, czechFixed(p.radii, shownRadiiDecimals));
    row->setText(paColumn, czechAngle360(p.positionAngleDeg, shownPositionAngleDecimals));
    row->setText(locationColumn, QString::fromStdString(measure::locationText(p.latDeg, p.cmdDeg)));
}

// Every measuring of this process, to find two on one picture.
QList<SpotMeasuring*>& liveMeasurings()
{
    static QList<SpotMeasuring*> all;
    return all;
}

} // namespace

SpotMeasuring::~SpotMeasuring() { liveMeasurings().removeOne(this); }

SpotMeasuring::SpotMeasuring(SunPictureWindow* window)
    : QObject(window)
    , window_(window)
    , layer_(measurement_,
             SpotsLayer::Actions{
                 [this] { return mode_ != Mode::none && !readOnly_ && !window_->helperActive(); },
                 [this] { return !readOnly_ && !window_->helperActive(); },
                 [this](const image::PicturePoint& p) { placeAt(p); },
                 [this](int group, std::size_t index, const image::PicturePoint& to) { moveSpot(group, index, to); },
                 [this](int group, std::size_t index) { removeSpot(group, index); },
             })
    , undoStack_(new QUndoStack(this))
{
    window_->addSection(buildSection());
    window_->canvas()->addLayer(&layer_);
    connectControls();
    if (window_->facts().inPicture)
        sun_ = measure::SunInPicture{window_->facts().inPicture->view, window_->facts().inPicture->l0Deg,
                                     window_->facts().inPicture->carringtonRotation};
    liveMeasurings().append(this);
    loadStored();
    showAll();
}

QGroupBox* SpotMeasuring::buildSection()
{
    auto* panel = section_ = named(new QGroupBox(QStringLiteral("Měření skvrn")), "measuringSection");

    groupMode_ = named(new QPushButton(QStringLiteral("Skupina")), "groupMode");
    groupMode_->setCheckable(true);
    groupMode_->setToolTip(QStringLiteral("Klepnutí na disk založí novou skupinu s první skvrnou v tom místě (Ctrl+G)"));
    spotMode_ = named(new QPushButton(QStringLiteral("Skvrna")), "spotMode");
    spotMode_->setCheckable(true);
    spotMode_->setToolTip(QStringLiteral("Klepnutí na disk přidá skvrnu do zvolené skupiny, nebo do nejbližší (Ctrl+K)"));
    spotGroupBox_ = named(new QComboBox, "spotGroup");
    spotGroupBox_->setToolTip(QStringLiteral("Skupina, do které se přidávají skvrny"));
    auto* modes = new QHBoxLayout;
    modes->addWidget(groupMode_);
    modes->addWidget(spotMode_);
    modes->addWidget(new QLabel(QStringLiteral("do skupiny:")));
    modes->addWidget(spotGroupBox_, 1);

    pointer_ = named(new QLabel, "pointerPosition");
    pointer_->setWordWrap(true);
    pointer_->setMinimumHeight(pointer_->fontMetrics().height() * 2);

    countG_ = countLabel("countG");
    countF_ = countLabel("countF");
    countR_ = countLabel("countR");
    countGn_ = countLabel("countGn");
    countGs_ = countLabel("countGs");
    countFn_ = countLabel("countFn");
    countFs_ = countLabel("countFs");
    auto* counts = new QGridLayout;
    counts->addWidget(new QLabel(QStringLiteral("celkem")), 0, 1, Qt::AlignRight);
    counts->addWidget(new QLabel(QStringLiteral("sever")), 0, 2, Qt::AlignRight);
    counts->addWidget(new QLabel(QStringLiteral("jih")), 0, 3, Qt::AlignRight);
    counts->addWidget(new QLabel(QStringLiteral("skupiny g")), 1, 0);
    counts->addWidget(countG_, 1, 1);
    counts->addWidget(countGn_, 1, 2);
    counts->addWidget(countGs_, 1, 3);
    counts->addWidget(new QLabel(QStringLiteral("skvrny f")), 2, 0);
    counts->addWidget(countF_, 2, 1);
    counts->addWidget(countFn_, 2, 2);
    counts->addWidget(countFs_, 2, 3);
    counts->addWidget(new QLabel(QStringLiteral("R = 10 g + f")), 3, 0);
    counts->addWidget(countR_, 3, 1);
    counts->setColumnStretch(4, 1);

    table_ = named(new QTreeWidget, "spotsTable");
    table_->setColumnCount(columnCount);
    table_->setHeaderLabels({QStringLiteral("Skupina"), QStringLiteral("Šířka"), QStringLiteral("CMD"),
                             QStringLiteral("Carr."), QStringLiteral("r/R"), QStringLiteral("PA"),
                             QStringLiteral("Poloha")});
    table_->headerItem()->setToolTip(latColumn, QStringLiteral("Heliografická šířka, + sever"));
    table_->headerItem()->setToolTip(cmdColumn, QStringLiteral("Délka od centrálního meridiánu, + západ, − východ"));
    table_->headerItem()->setToolTip(carrColumn, QStringLiteral("Carringtonova délka"));
    table_->headerItem()->setToolTip(radiiColumn, QStringLiteral("Vzdálenost od středu disku v poloměrech disku"));
    table_->headerItem()->setToolTip(paColumn, QStringLiteral("Poziční úhel od světového severu přes východ"));
    table_->setRootIsDecorated(true);
    table_->setUniformRowHeights(true);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->header()->setStretchLastSection(false);
    table_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->setMinimumHeight(table_->fontMetrics().height() * (tableRows + 2));

    remove_ = named(new QPushButton(QStringLiteral("Smazat")), "removeSelected");
    remove_->setToolTip(QStringLiteral("Smaže vybranou skvrnu, nebo vybranou skupinu se všemi jejími skvrnami (Delete)"));
    targetGroup_ = named(new QComboBox, "targetGroup");
    moveTo_ = named(new QPushButton(QStringLiteral("Přesunout do skupiny")), "moveToGroup");
    moveTo_->setToolTip(QStringLiteral("Přesune vybranou skvrnu do skupiny zvolené vedle"));
    auto* editing = new QHBoxLayout;
    editing->addWidget(remove_);
    editing->addStretch(1);
    editing->addWidget(moveTo_);
    editing->addWidget(targetGroup_);

    // The buttons keep their short names; what they would undo or redo is
    // in their tooltips.
    auto* undoButton = named(new QToolButton, "undo");
    auto* redoButton = named(new QToolButton, "redo");
    auto* undoAction = new QAction(QStringLiteral("Zpět"), this);
    undoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    auto* redoAction = new QAction(QStringLiteral("Znovu"), this);
    redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    for (QAction* action : {undoAction, redoAction}) {
        action->setEnabled(false);
        window_->addAction(action);
    }
    connect(undoAction, &QAction::triggered, undoStack_, &QUndoStack::undo);
    connect(redoAction, &QAction::triggered, undoStack_, &QUndoStack::redo);
    connect(undoStack_, &QUndoStack::canUndoChanged, undoAction, &QAction::setEnabled);
    connect(undoStack_, &QUndoStack::canRedoChanged, redoAction, &QAction::setEnabled);
    connect(undoStack_, &QUndoStack::undoTextChanged, undoAction,
            [undoAction](const QString& text) { undoAction->setToolTip(QStringLiteral("Zpět: %1 (Ctrl+Z)").arg(text)); });
    connect(undoStack_, &QUndoStack::redoTextChanged, redoAction, [redoAction](const QString& text) {
        redoAction->setToolTip(QStringLiteral("Znovu: %1 (Ctrl+Shift+Z)").arg(text));
    });
    undoButton->setDefaultAction(undoAction);
    redoButton->setDefaultAction(redoAction);
    auto* openButton = named(new QPushButton(QStringLiteral("Otevřít měření…")), "openMeasurement");
    auto* saveButton = named(new QPushButton(QStringLiteral("Uložit měření…")), "saveMeasurement");
    auto* exportButton = named(new QPushButton(QStringLiteral("Export CSV…")), "exportCsv");
    auto* undoRow = new QHBoxLayout;
    undoRow->addWidget(undoButton);
    undoRow->addWidget(redoButton);
    undoRow->addStretch(1);
    auto* files = new QHBoxLayout;
    files->addWidget(openButton);
    files->addWidget(saveButton);
    files->addWidget(exportButton);

    storage_ = named(new QLabel, "storage");
    storage_->setWordWrap(true);
    storage_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* layout = new QVBoxLayout(panel);
    layout->addLayout(modes);
    layout->addWidget(pointer_);
    layout->addLayout(counts);
    layout->addWidget(table_, 1);
    layout->addLayout(editing);
    layout->addLayout(undoRow);
    layout->addLayout(files);
    layout->addWidget(storage_);

    connect(openButton, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(window_, QStringLiteral("Otevřít měření"), measurementFolder(),
                                                          QStringLiteral("Měření (*.json);;Všechny soubory (*)"));
        if (path.isEmpty())
            return;
        try {
            open(path);
        } catch (const CommandError& e) {
            showError(window_, e.message());
        }
    });
    connect(saveButton, &QPushButton::clicked, this, [this] {
        const QFileInfo picture(window_->picture().path);
        const QString suggested = picture.dir().filePath(picture.completeBaseName() + QStringLiteral("-mereni.json"));
        const QString path = QFileDialog::getSaveFileName(window_, QStringLiteral("Uložit měření"), suggested,
                                                          QStringLiteral("Měření (*.json)"));
        if (path.isEmpty())
            return;
        try {
            saveAs(path);
        } catch (const CommandError& e) {
            showError(window_, e.message());
        }
    });
    connect(exportButton, &QPushButton::clicked, this, [this] {
        const QFileInfo picture(window_->picture().path);
        const QString suggested = picture.dir().filePath(picture.completeBaseName() + QStringLiteral("-polohy.csv"));
        const QString path = QFileDialog::getSaveFileName(
            window_, QStringLiteral("Export CSV – polohy (počty se uloží vedle jako …-pocty.csv)"), suggested,
            QStringLiteral("CSV (*.csv)"));
        if (path.isEmpty())
            return;
        try {
            exportCsv(path);
            showStorage(QStringLiteral("Exportováno: %1 a %2").arg(path, countsPathFor(path)), false);
        } catch (const CommandError& e) {
            showError(window_, e.message());
        }
    });
    return panel;
}

void SpotMeasuring::connectControls()
{
    connect(groupMode_, &QPushButton::clicked, this,
            [this](bool on) { setMode(on ? Mode::group : Mode::none); });
    connect(spotMode_, &QPushButton::clicked, this, [this](bool on) { setMode(on ? Mode::spot : Mode::none); });
    connect(spotGroupBox_, &QComboBox::activated, this,
            [this] { setSpotGroup(spotGroupBox_->currentData().toInt()); });
    connect(table_, &QTreeWidget::itemSelectionChanged, this, &SpotMeasuring::highlight);
    connect(remove_, &QPushButton::clicked, this, &SpotMeasuring::removeSelected);
    connect(moveTo_, &QPushButton::clicked, this, &SpotMeasuring::moveSelected);
    auto* groupKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_G), window_);
    connect(groupKey, &QShortcut::activated, this,
            [this] { setMode(mode_ == Mode::group ? Mode::none : Mode::group); });
    auto* spotKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_K), window_);
    connect(spotKey, &QShortcut::activated, this, [this] { setMode(mode_ == Mode::spot ? Mode::none : Mode::spot); });
    auto* del = new QShortcut(QKeySequence::Delete, table_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(del, &QShortcut::activated, this, &SpotMeasuring::removeSelected);
    connect(window_, &SunPictureWindow::factsChanged, this, &SpotMeasuring::factsChanged);
    connect(window_->canvas(), &PictureCanvas::hovered, this, &SpotMeasuring::showPointer);
}

void SpotMeasuring::setMode(Mode mode)
{
    mode_ = mode;
    groupMode_->setChecked(mode == Mode::group);
    spotMode_->setChecked(mode == Mode::spot);
    if (mode != Mode::none)
        window_->showSection(section_);
    window_->showHint({});
    highlight();
}

void SpotMeasuring::setSpotGroup(int group)
{
    spotGroup_ = group;
    showGroupChoices();
    highlight();
}

void SpotMeasuring::placeAt(const image::PicturePoint& point)
{
    if (!sun_) {
        window_->showHint(QStringLiteral("Bez času snímku a disku Slunce nelze polohu určit: nic se nepřidalo."));
        return;
    }
    if (!measure::spotPosition(*sun_, point)) {
        window_->showHint(QStringLiteral("Bod leží mimo disk Slunce (%1 poloměru od středu): nic se nepřidalo.")
                              .arg(czechFixed(image::radiiFromCentre(sun_->view, point), shownRadiiDecimals)));
        return;
    }
    if (mode_ == Mode::group) {
        const int number = measurement_.nextGroupNumber();
        if (number == 0) {
            window_->showHint(QStringLiteral("Všech %1 čísel skupin je obsazeno: nic se nepřidalo.")
                                  .arg(measure::maxGroupNumber));
            return;
        }
        push(measure::addGroup(measurement_, point), QStringLiteral("nová skupina %1").arg(number));
        spotGroup_ = 0;
    } else if (mode_ == Mode::spot) {
        std::optional<int> group;
        if (spotGroup_ != 0 && measurement_.group(spotGroup_))
            group = spotGroup_;
        else
            group = measure::nearestGroup(measurement_, sun_->view, point);
        if (!group) {
            window_->showHint(QStringLiteral("Zatím není skupina, do které by skvrna patřila: zvolte režim "
                                             "„Skupina“ a klepněte na první skvrnu nové skupiny."));
            return;
        }
        push(measure::addSpot(measurement_, *group, point), QStringLiteral("skvrna ve skupině %1").arg(*group));
    } else {
        return;
    }
    window_->showHint({});
}

void SpotMeasuring::moveSpot(int group, std::size_t index, const image::PicturePoint& to)
{
    if (!sun_ || !measure::spotPosition(*sun_, to)) {
        window_->showHint(QStringLiteral("Skvrnu nelze přesunout mimo disk Slunce: zůstala, kde byla."));
        window_->canvas()->update();
        return;
    }
    push(measure::MoveSpot{group, index, to}, QStringLiteral("posun skvrny"));
}

void SpotMeasuring::removeSpot(int group, std::size_t index)
{
    push(measure::RemoveSpot{group, index}, QStringLiteral("smazání skvrny"));
}

void SpotMeasuring::removeGroup(int number)
{
    push(measure::RemoveGroup{number}, QStringLiteral("smazání skupiny %1").arg(number));
}

void SpotMeasuring::transferSpot(int from, std::size_t index, int to)
{
    push(measure::moveSpotToGroup(measurement_, from, index, to), QStringLiteral("skvrna do skupiny %1").arg(to));
}

void SpotMeasuring::undo() { undoStack_->undo(); }
void SpotMeasuring::redo() { undoStack_->redo(); }

void SpotMeasuring::push(const measure::Edit& edit, const QString& text)
{
    if (readOnly_)
        return;
    // The window offers only edits that fit; one that does not is a fault
    // of the window, said rather than half done.
    if (!fits(measurement_, edit)) {
        window_->showHint(QStringLiteral("Tuto změnu nelze provést."));
        return;
    }
    undoStack_->push(new MeasurementEdit(measurement_, edit, text, [this] { changed(); }));
}

void SpotMeasuring::changed()
{
    showAll();
    autosave();
}

void SpotMeasuring::factsChanged()
{
    const SunPictureFacts& facts = window_->facts();
    if (facts.inPicture)
        sun_ = measure::SunInPicture{facts.inPicture->view, facts.inPicture->l0Deg,
                                     facts.inPicture->carringtonRotation};
    else
        sun_.reset();
    showAll();
    autosave();
}

void SpotMeasuring::showAll()
{
    showCounts();
    showGroupChoices();
    showTable();
    highlight();
}

void SpotMeasuring::showCounts()
{
    const measure::DayCounts counts = sun_ ? measure::dayCounts(measurement_, sun_->view) : measure::DayCounts{};
    countG_->setText(QString::number(counts.g));
    countF_->setText(QString::number(counts.f));
    countR_->setText(QString::number(counts.r));
    countGn_->setText(QString::number(counts.gNorth));
    countGs_->setText(QString::number(counts.gSouth));
    countFn_->setText(QString::number(counts.fNorth));
    countFs_->setText(QString::number(counts.fSouth));
}

void SpotMeasuring::showGroupChoices()
{
    if (spotGroup_ != 0 && !measurement_.group(spotGroup_))
        spotGroup_ = 0;
    const QVariant target = targetGroup_->currentData();
    spotGroupBox_->clear();
    targetGroup_->clear();
    spotGroupBox_->addItem(QStringLiteral("nejbližší"), 0);
    for (const measure::Group& group : measurement_.groups()) {
        spotGroupBox_->addItem(QString::number(group.number), group.number);
        targetGroup_->addItem(QString::number(group.number), group.number);
    }
    spotGroupBox_->setCurrentIndex(std::max(0, spotGroupBox_->findData(spotGroup_)));
    targetGroup_->setCurrentIndex(std::max(0, targetGroup_->findData(target)));
}

void SpotMeasuring::showTable()
{
    // The row selected stays selected when it is still there.
    int selectedGroupNumber = 0, selectedSpot = -2;
    if (const QList<QTreeWidgetItem*> rows = table_->selectedItems(); !rows.isEmpty()) {
        selectedGroupNumber = rows.front()->data(0, groupRole).toInt();
        selectedSpot = rows.front()->data(0, spotRole).toInt();
    }
    const QSignalBlocker quiet(table_);
    table_->clear();
    QTreeWidgetItem* reselect = nullptr;
    for (const measure::Group& group : measurement_.groups()) {
        auto* groupRow = new QTreeWidgetItem(table_);
        groupRow->setText(nameColumn, QStringLiteral("%1 (%2)").arg(group.number).arg(spotsText(group.spots.size())));
        groupRow->setData(0, groupRole, group.number);
        groupRow->setData(0, spotRole, -1);
        // The group's own row: the mean position of its spots on the disk.
        double latSum = 0.0, cmdSum = 0.0;
        int onDisk = 0;
        for (std::size_t i = 0; i < group.spots.size(); ++i) {
            auto* spotRow = new QTreeWidgetItem(groupRow);
            spotRow->setText(nameColumn, QStringLiteral("%1.%2").arg(group.number).arg(i + 1));
            spotRow->setData(0, groupRole, group.number);
            spotRow->setData(0, spotRole, static_cast<int>(i));
            const std::optional<measure::SpotPosition> p =
                sun_ ? measure::spotPosition(*sun_, group.spots[i]) : std::nullopt;
            if (p) {
                fillPosition(spotRow, *p);
                latSum += p->latDeg;
                cmdSum += p->cmdDeg;
                ++onDisk;
            } else {
                spotRow->setText(latColumn, sun_ ? QStringLiteral("mimo disk") : QStringLiteral("–"));
            }
            if (group.number == selectedGroupNumber && static_cast<int>(i) == selectedSpot)
                reselect = spotRow;
        }
        if (onDisk > 0) {
            const double lat = latSum / onDisk, cmd = cmdSum / onDisk;
            groupRow->setText(latColumn, czechSigned(lat, shownAngleDecimals));
            groupRow->setText(cmdColumn, czechSigned(cmd, shownAngleDecimals));
            groupRow->setText(carrColumn,
                              czechAngle360(measure::normalized360(sun_->l0Deg + cmd), shownAngleDecimals));
            groupRow->setText(locationColumn, QString::fromStdString(measure::locationText(lat, cmd)));
        }
        if (group.number == selectedGroupNumber && selectedSpot == -1)
            reselect = groupRow;
    }
    table_->expandAll();
    if (reselect)
        table_->setCurrentItem(reselect);
    const bool any = !measurement_.groups().empty();
    remove_->setEnabled(any && !readOnly_);
    moveTo_->setEnabled(measurement_.groups().size() > 1 && !readOnly_);
}

std::optional<int> SpotMeasuring::selectedGroup() const
{
    const QList<QTreeWidgetItem*> rows = table_->selectedItems();
    if (rows.isEmpty())
        return std::nullopt;
    return rows.front()->data(0, groupRole).toInt();
}

void SpotMeasuring::highlight()
{
    std::optional<int> lit;
    if (mode_ == Mode::spot)
        lit = spotGroup_ != 0 ? std::optional(spotGroup_) : proposedGroup_;
    if (!lit)
        lit = selectedGroup();
    layer_.setHighlighted(lit);
    window_->canvas()->update();
}

void SpotMeasuring::showPointer(const image::PicturePoint& point)
{
    const std::optional<measure::SpotPosition> p = sun_ ? measure::spotPosition(*sun_, point) : std::nullopt;
    proposedGroup_ = p ? measure::nearestGroup(measurement_, sun_->view, point) : std::nullopt;
    if (!sun_)
        pointer_->setText(QStringLiteral("Bez času snímku a disku nelze polohy určit."));
    else if (!p)
        pointer_->setText(QStringLiteral("Pod myší: mimo disk (r/R %1)")
                              .arg(czechFixed(image::radiiFromCentre(sun_->view, point), shownRadiiDecimals)));
    else if (mode_ == Mode::spot && spotGroup_ == 0 && proposedGroup_)
        pointer_->setText(QStringLiteral("Pod myší: %1\nnejbližší skupina %2")
                              .arg(positionSummary(*p))
                              .arg(*proposedGroup_));
    else
        pointer_->setText(QStringLiteral("Pod myší: %1").arg(positionSummary(*p)));
    if (mode_ == Mode::spot && spotGroup_ == 0)
        highlight();
}

void SpotMeasuring::removeSelected()
{
    const QList<QTreeWidgetItem*> rows = table_->selectedItems();
    if (rows.isEmpty()) {
        window_->showHint(QStringLiteral("Vyberte v tabulce skvrnu nebo skupinu, kterou chcete smazat."));
        return;
    }
    const int group = rows.front()->data(0, groupRole).toInt();
    const int spot = rows.front()->data(0, spotRole).toInt();
    if (spot < 0)
        removeGroup(group);
    else
        removeSpot(group, static_cast<std::size_t>(spot));
}

void SpotMeasuring::moveSelected()
{
    const QList<QTreeWidgetItem*> rows = table_->selectedItems();
    const int spot = rows.isEmpty() ? -1 : rows.front()->data(0, spotRole).toInt();
    if (spot < 0) {
        window_->showHint(QStringLiteral("Vyberte v tabulce skvrnu, kterou chcete přesunout do jiné skupiny."));
        return;
    }
    const int from = rows.front()->data(0, groupRole).toInt();
    const int to = targetGroup_->currentData().toInt();
    if (to == from || !measurement_.group(to)) {
        window_->showHint(QStringLiteral("Zvolte vedle tlačítka jinou skupinu, než ve které skvrna je."));
        return;
    }
    transferSpot(from, static_cast<std::size_t>(spot), to);
}

void SpotMeasuring::showStorage(const QString& text, bool problem)
{
    storage_->setText(text);
    storage_->setStyleSheet(problem ? QStringLiteral("QLabel { color: #b03000; font-weight: bold; }") : QString());
}

std::optional<measure::MeasurementRecord> SpotMeasuring::record(QString& why) const
{
    const SunPictureFacts& facts = window_->facts();
    if (pictureSha256_.isEmpty()) {
        why = QStringLiteral("kontrolní součet snímku není znám");
        return std::nullopt;
    }
    if (!facts.time.utc || !facts.disk) {
        why = QStringLiteral("snímek zatím nemá čas nebo disk");
        return std::nullopt;
    }
    measure::MeasurementRecord r;
    r.pictureName = QFileInfo(window_->picture().path).fileName().toStdString();
    r.pictureSha256 = pictureSha256_.toStdString();
    r.time = *facts.time.utc;
    r.timeSource = facts.time.source;
    r.disk = facts.disk->disk;
    r.diskSource = facts.disk->source;
    if (r.diskSource == image::DiskSource::LimbPoints)
        r.limbPoints = window_->choices().limbPoints;
    // A FITS picture's orientation is its header's; a photo's the user's.
    if (facts.frame && facts.inPicture) {
        r.northDeg = std::remainder(facts.inPicture->view.northDeg, 360.0);
        r.mirrored = facts.inPicture->view.mirrored;
    } else {
        r.northDeg = window_->choices().sky.northDeg;
        r.mirrored = window_->choices().sky.mirrored;
    }
    r.measurement = measurement_;
    return r;
}

void SpotMeasuring::restoreChoices(const measure::MeasurementRecord& r)
{
    loading_ = true;
    if (!window_->facts().frame) {
        window_->setNorth(r.northDeg);
        window_->setMirrored(r.mirrored);
    }
    if (r.diskSource == image::DiskSource::LimbPoints)
        window_->setLimbPoints(r.limbPoints);
    if (r.timeSource == image::TimeSource::Given) {
        const QDate date(r.time.year, r.time.month, r.time.day);
        const QTime time = QTime(r.time.hour, r.time.minute).addMSecs(std::llround(r.time.second * 1000.0));
        window_->enterGivenTime(QDateTime(date, time, Qt::UTC));
    }
    loading_ = false;
}

void SpotMeasuring::loadStored()
{
    try {
        pictureSha256_ = fileSha256(window_->picture().path);
    } catch (const CommandError& e) {
        showStorage(QStringLiteral("Měření se nebude ukládat: %1").arg(e.message()), true);
        return;
    }
    storagePath_ = measurementPathFor(pictureSha256_);
    // Two windows on one picture would each write their own measurement
    // over the other's: the first measures, a later one only shows.
    for (const SpotMeasuring* other : liveMeasurings())
        if (other != this && other->storagePath_ == storagePath_ && !other->readOnly_) {
            readOnly_ = true;
            break;
        }
    if (readOnly_) {
        // What the file holds is shown; nothing here changes it.
        for (QWidget* control : section_->findChildren<QWidget*>())
            if (control != storage_ && control != table_ && control != pointer_)
                control->setEnabled(false);
        showStorage(QStringLiteral("Tento snímek je otevřen i v jiném okně a měří se tam; zde se měření jen "
                                   "ukazuje, jak bylo uloženo při otevření okna."),
                    true);
    }
    if (!QFileInfo::exists(storagePath_)) {
        if (!readOnly_)
            showStorage(QStringLiteral("Měření se po každé změně uloží do %1").arg(shownPath(storagePath_)), false);
        return;
    }
    QString problem;
    QString tag;
    try {
        const QByteArray bytes = readSmallFile(storagePath_, measure::maxMeasurementFileBytes);
        const measure::MeasurementRecord r = measure::readMeasurementFile(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), pictureSha256_.toStdString());
        measurement_ = r.measurement;
        restoreChoices(r);
        if (readOnly_)
            return;
        showStorage(QStringLiteral("Měření načteno z %1 a po každé změně se tam uloží")
                        .arg(shownPath(storagePath_)),
                    false);
        return;
    } catch (const measure::MeasurementFileError& e) {
        problem = QString::fromUtf8(e.what());
        tag = e.fault() == measure::MeasurementFileError::Fault::otherPicture ? QStringLiteral("jiny-snimek")
                                                                               : QStringLiteral("poskozeny");
    } catch (const CommandError& e) {
        problem = e.message();
        tag = QStringLiteral("poskozeny");
    }
    if (readOnly_) {
        showStorage(QStringLiteral("Uložené měření tohoto snímku nelze použít (%1).").arg(problem), true);
        return;
    }
    // The file is kept, out of the way of the new measurement's saves.
    try {
        const QString aside = setAside(storagePath_, tag);
        const QString text = QStringLiteral("Uložené měření tohoto snímku nelze použít (%1). Soubor byl odložen "
                                            "jako %2; měří se znovu.")
                                 .arg(problem, shownPath(aside));
        showStorage(text, true);
        window_->showHint(text);
    } catch (const CommandError& e) {
        storageBlocked_ = true;
        const QString text = QStringLiteral("Uložené měření tohoto snímku nelze použít (%1) ani odložit (%2); nové "
                                            "měření se neukládá, aby je nepřepsalo.")
                                 .arg(problem, e.message());
        showStorage(text, true);
        window_->showHint(text);
    }
}

void SpotMeasuring::autosave()
{
    if (loading_ || readOnly_ || storagePath_.isEmpty() || storageBlocked_)
        return;
    // A picture only looked at leaves no file behind.
    if (measurement_.groups().empty() && !QFileInfo::exists(storagePath_))
        return;
    QString why;
    const std::optional<measure::MeasurementRecord> r = record(why);
    if (!r) {
        showStorage(QStringLiteral("Měření zatím nelze uložit: %1.").arg(why), true);
        return;
    }
    try {
        QDir().mkpath(measurementFolder());
        saveFile(storagePath_, QByteArray::fromStdString(measure::measurementFileBytes(*r)));
        showStorage(QStringLiteral("Uloženo do %1").arg(shownPath(storagePath_)), false);
    } catch (const CommandError& e) {
        showStorage(QStringLiteral("Měření se nepodařilo uložit: %1").arg(e.message()), true);
    } catch (const std::invalid_argument& e) {
        showStorage(QStringLiteral("Měření nelze uložit: %1").arg(QString::fromUtf8(e.what())), true);
    }
}

void SpotMeasuring::saveAs(const QString& path)
{
    QString why;
    const std::optional<measure::MeasurementRecord> r = record(why);
    if (!r)
        throw CommandError(QStringLiteral("Měření nelze uložit: %1").arg(why));
    std::string bytes;
    try {
        bytes = measure::measurementFileBytes(*r);
    } catch (const std::invalid_argument& e) {
        throw CommandError(QStringLiteral("Měření nelze uložit: %1").arg(QString::fromUtf8(e.what())));
    }
    saveFile(path, QByteArray::fromStdString(bytes));
}

void SpotMeasuring::open(const QString& path)
{
    if (readOnly_)
        throw CommandError(QStringLiteral("Tento snímek se měří v jiném okně; měření otevřete tam"));
    if (pictureSha256_.isEmpty())
        throw CommandError(QStringLiteral("Kontrolní součet snímku není znám, měření k němu nelze přiřadit"));
    const QByteArray bytes = readSmallFile(path, measure::maxMeasurementFileBytes);
    measure::MeasurementRecord r;
    try {
        r = measure::readMeasurementFile(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                                         pictureSha256_.toStdString());
    } catch (const measure::MeasurementFileError& e) {
        throw CommandError(QStringLiteral("Soubor měření „%1“ nelze otevřít: %2")
                               .arg(QFileInfo(path).fileName(), QString::fromUtf8(e.what())));
    }
    restoreChoices(r);
    undoStack_->push(new MeasurementReplacement(measurement_, r.measurement,
                                                QStringLiteral("otevření měření %1").arg(QFileInfo(path).fileName()),
                                                [this] { changed(); }));
}

QString SpotMeasuring::countsPathFor(const QString& positionsPath)
{
    QString base = positionsPath;
    if (base.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        base.chop(4);
    if (base.endsWith(QStringLiteral("-polohy")))
        base.chop(7);
    return base + QStringLiteral("-pocty.csv");
}

void SpotMeasuring::exportCsv(const QString& positionsPath)
{
    const SunPictureFacts& facts = window_->facts();
    if (!sun_ || !facts.time.utc)
        throw CommandError(QStringLiteral("Bez času snímku a disku Slunce nelze polohy spočítat"));
    const QString countsPath = countsPathFor(positionsPath);
    if (QFileInfo(countsPath).absoluteFilePath() == QFileInfo(positionsPath).absoluteFilePath())
        throw CommandError(QStringLiteral("Soubor „%1“ nelze použít pro polohy i počty").arg(positionsPath));
    saveFile(positionsPath, QByteArray::fromStdString(measure::positionsCsv(measurement_, *sun_, *facts.time.utc)));
    saveFile(countsPath, QByteArray::fromStdString(measure::countsCsv(measurement_, *sun_, *facts.time.utc)));
}
