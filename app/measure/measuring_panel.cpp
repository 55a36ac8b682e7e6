#include "measure/measuring_panel.h"

#include "measure/measurement_storage.h"
#include "measure/spots_table_model.h"
#include "ui_measuring_panel.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QShortcut>
#include <QUndoStack>

#include <algorithm>

namespace {

// The table's least height, in rows: enough for a day's groups and spots
// without scrolling on most days.
constexpr int tableRows = 12;
// The lines kept for the position under the mouse: the position, the
// nearest group, and one to spare for a narrow panel.
constexpr int pointerLines = 3;

} // namespace

MeasuringPanel::MeasuringPanel(SpotsTableModel* model, QUndoStack* undo, QWidget* window, const QString& picturePath)
    : ui_(std::make_unique<Ui::MeasuringPanel>())
    , model_(model)
    , window_(window)
    , picturePath_(picturePath)
{
    ui_->setupUi(this);
    ui_->pointerPosition->setLines(pointerLines);
    QTreeView* table = ui_->spotsTable;
    table->setModel(model_);
    table->header()->setStretchLastSection(false);
    table->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->setMinimumHeight(table->fontMetrics().height() * (tableRows + 2));
    // Every group shows its spots: a group is expanded as it comes.
    connect(model_, &QAbstractItemModel::rowsInserted, table, [table, model](const QModelIndex& parent, int first, int last) {
        if (!parent.isValid())
            for (int row = first; row <= last; ++row)
                table->expand(model->index(row, 0));
    });
    connect(model_, &QAbstractItemModel::modelReset, table, &QTreeView::expandAll);
    table->expandAll();

    // The buttons keep their short names; what they would undo or redo is
    // in their tooltips.
    auto* undoAction = new QAction(QStringLiteral("Zpět"), this);
    undoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    auto* redoAction = new QAction(QStringLiteral("Znovu"), this);
    redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    for (QAction* action : {undoAction, redoAction}) {
        action->setEnabled(false);
        window->addAction(action);
    }
    connect(undoAction, &QAction::triggered, undo, &QUndoStack::undo);
    connect(redoAction, &QAction::triggered, undo, &QUndoStack::redo);
    connect(undo, &QUndoStack::canUndoChanged, undoAction, &QAction::setEnabled);
    connect(undo, &QUndoStack::canRedoChanged, redoAction, &QAction::setEnabled);
    connect(undo, &QUndoStack::undoTextChanged, undoAction,
            [undoAction](const QString& text) { undoAction->setToolTip(QStringLiteral("Zpět: %1 (Ctrl+Z)").arg(text)); });
    connect(undo, &QUndoStack::redoTextChanged, redoAction, [redoAction](const QString& text) {
        redoAction->setToolTip(QStringLiteral("Znovu: %1 (Ctrl+Shift+Z)").arg(text));
    });
    ui_->undo->setDefaultAction(undoAction);
    ui_->redo->setDefaultAction(redoAction);

    connect(ui_->groupMode, &QPushButton::clicked, this, &MeasuringPanel::groupModeClicked);
    connect(ui_->spotMode, &QPushButton::clicked, this, &MeasuringPanel::spotModeClicked);
    connect(ui_->spotGroup, &QComboBox::activated, this,
            [this] { emit spotGroupChosen(ui_->spotGroup->currentData().toInt()); });
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this, &MeasuringPanel::selectionChanged);
    connect(ui_->removeSelected, &QPushButton::clicked, this, &MeasuringPanel::removeRequested);
    connect(ui_->moveToGroup, &QPushButton::clicked, this, &MeasuringPanel::moveRequested);
    chooseFiles();
    // Ctrl+G and Ctrl+K press and release the modes' buttons.
    for (QPushButton* mode : {ui_->groupMode, ui_->spotMode}) {
        auto* key = new QShortcut(QKeySequence(Qt::CTRL | (mode == ui_->groupMode ? Qt::Key_G : Qt::Key_K)), window);
        connect(key, &QShortcut::activated, mode, &QPushButton::click);
    }
    auto* del = new QShortcut(QKeySequence::Delete, table, nullptr, nullptr, Qt::WidgetShortcut);
    connect(del, &QShortcut::activated, this, &MeasuringPanel::removeRequested);
    connect(model_, &QAbstractItemModel::rowsInserted, this, &MeasuringPanel::enableEditing);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, &MeasuringPanel::enableEditing);
    connect(model_, &QAbstractItemModel::modelReset, this, &MeasuringPanel::enableEditing);
    enableEditing();
}

MeasuringPanel::~MeasuringPanel() = default;

void MeasuringPanel::showModes(bool group, bool spot)
{
    ui_->groupMode->setChecked(group);
    ui_->spotMode->setChecked(spot);
}

void MeasuringPanel::showCounts(const measure::DayCounts& counts)
{
    ui_->countG->setText(QString::number(counts.g));
    ui_->countF->setText(QString::number(counts.f));
    ui_->countR->setText(QString::number(counts.r));
    ui_->countGn->setText(QString::number(counts.gNorth));
    ui_->countGs->setText(QString::number(counts.gSouth));
    ui_->countFn->setText(QString::number(counts.fNorth));
    ui_->countFs->setText(QString::number(counts.fSouth));
}

void MeasuringPanel::showGroupChoices(const std::vector<int>& groups, int spotGroup)
{
    const QVariant target = ui_->targetGroup->currentData();
    ui_->spotGroup->clear();
    ui_->targetGroup->clear();
    ui_->spotGroup->addItem(QStringLiteral("nejbližší"), 0);
    for (const int group : groups) {
        ui_->spotGroup->addItem(QString::number(group), group);
        ui_->targetGroup->addItem(QString::number(group), group);
    }
    showSpotGroup(spotGroup);
    ui_->targetGroup->setCurrentIndex(std::max(0, ui_->targetGroup->findData(target)));
}

void MeasuringPanel::showSpotGroup(int spotGroup)
{
    ui_->spotGroup->setCurrentIndex(std::max(0, ui_->spotGroup->findData(spotGroup)));
}

void MeasuringPanel::showPointer(const QString& text) { ui_->pointerPosition->setText(text); }

void MeasuringPanel::showStorage(const QString& text, bool problem)
{
    ui_->storage->setText(text);
    ui_->storage->setStyleSheet(problem ? QStringLiteral("QLabel { color: #b03000; font-weight: bold; }") : QString());
}

void MeasuringPanel::setReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    for (QWidget* control : findChildren<QWidget*>())
        if (control != ui_->storage && control != ui_->spotsTable && control != ui_->pointerPosition &&
            !ui_->spotsTable->isAncestorOf(control))
            control->setEnabled(!readOnly);
    enableEditing();
}

void MeasuringPanel::enableEditing()
{
    const int groups = model_->rowCount();
    ui_->removeSelected->setEnabled(groups > 0 && !readOnly_);
    ui_->moveToGroup->setEnabled(groups > 1 && !readOnly_);
}

std::optional<MeasuringPanel::Row> MeasuringPanel::selectedRow() const
{
    const QModelIndexList rows = ui_->spotsTable->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return std::nullopt;
    return Row{rows.front().data(SpotsTableModel::groupRole).toInt(), rows.front().data(SpotsTableModel::spotRole).toInt()};
}

int MeasuringPanel::targetGroup() const { return ui_->targetGroup->currentData().toInt(); }

void MeasuringPanel::chooseFiles()
{
    const QFileInfo picture(picturePath_);
    const auto beside = [picture](const char* ending) {
        return picture.dir().filePath(picture.completeBaseName() + QString::fromUtf8(ending));
    };
    connect(ui_->openMeasurement, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(window_, QStringLiteral("Otevřít měření"), measurementFolder(),
                                                          QStringLiteral("Měření (*.json);;Všechny soubory (*)"));
        if (!path.isEmpty())
            emit openChosen(path);
    });
    connect(ui_->saveMeasurement, &QPushButton::clicked, this, [this, beside] {
        const QString path = QFileDialog::getSaveFileName(window_, QStringLiteral("Uložit měření"), beside("-mereni.json"),
                                                          QStringLiteral("Měření (*.json)"));
        if (!path.isEmpty())
            emit saveChosen(path);
    });
    connect(ui_->exportCsv, &QPushButton::clicked, this, [this, beside] {
        const QString path = QFileDialog::getSaveFileName(
            window_, QStringLiteral("Export CSV – polohy (počty se uloží vedle jako …-pocty.csv)"),
            beside("-polohy.csv"), QStringLiteral("CSV (*.csv)"));
        if (!path.isEmpty())
            emit exportChosen(path);
    });
}
