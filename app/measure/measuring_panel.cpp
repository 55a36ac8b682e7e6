/*
 * Builds the measuring section. It contains the spots table over the model, Undo and Redo actions
 * bound to the undo stack, group and day choices, counts and file dialogs. The panel holds no
 * measuring logic: user actions leave as signals, and the window feeds state back through the show
 * methods. The model's inserts, removals and resets keep groups expanded and the edit buttons'
 * enabled state current. readOnly_ disables every control except the storage line, the pointer
 * lines and the table.
 */
#include "measure/measuring_panel.h"

#include "measure/class_delegate.h"
#include "measure/measurement_storage.h"
#include "measure/spots_table_model.h"
#include "ui_measuring_panel.h"

#include <QAction>
#include <QCheckBox>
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
// The log's groups are drawn from 1 to this many days back.
constexpr int maxEarlierDays = 5;

// "1 den", "2 dny", "5 dní".
QString daysText(int days)
{
    // Czech plural forms: 1 takes "den", 2 to 4 take "dny", and 5 or more take "dní".
    return days == 1 ? QStringLiteral("1 den") : days <= 4 ? QStringLiteral("%1 dny").arg(days)
                                                           : QStringLiteral("%1 dní").arg(days);
}

} // namespace

MeasuringPanel::MeasuringPanel(SpotsTableModel* model, QUndoStack* undo, QWidget* window, const QString& picturePath)
    : ui_(std::make_unique<Ui::MeasuringPanel>())
    , model_(model)
    , window_(window)
    , picturePath_(picturePath)
{
    // setupUi must come first, because it creates every ui_ widget used below.
    ui_->setupUi(this);
    ui_->pointerPosition->setLines(pointerLines);
    QTreeView* table = ui_->spotsTable;
    table->setModel(model_);
    table->header()->setStretchLastSection(false);
    table->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Example: with a font height of 16 px, the table is at least 16 × 14 = 224 px high.
    table->setMinimumHeight(table->fontMetrics().height() * (tableRows + 2));
    // The table is the delegate's Qt parent and so owns it.
    table->setItemDelegateForColumn(SpotsTableModel::classColumn, new ClassDelegate(table));
    // Every group shows its spots: a group is expanded as it comes.
    connect(model_, &QAbstractItemModel::rowsInserted, table, [table, model](const QModelIndex& parent, int first, int last) {
        // Only rows inserted at the top level (invalid parent) are groups. Each one from first to
        // last, inclusive, is expanded.
        if (!parent.isValid())
            for (int row = first; row <= last; ++row)
                table->expand(model->index(row, 0));
    });
    // The groups' rows alone: QTreeView::expandAll keeps a persistent index
    // of every row, spots too, and their hashes crowd together, so closing a
    // window of 20,000 spots took minutes.
    const auto expandGroups = [table, model] {
        for (int row = 0; row < model->rowCount(); ++row)
            if (const QModelIndex group = model->index(row, 0); model->hasChildren(group))
                table->expand(group);
    };
    // A reset loses all expansion, so the groups are expanded again. The direct call covers groups
    // already in the model when the panel is built.
    connect(model_, &QAbstractItemModel::modelReset, table, expandGroups);
    expandGroups();

    // The buttons keep their short names; what they would undo or redo is
    // in their tooltips.
    auto* undoAction = new QAction(QStringLiteral("Zpět"), this);
    undoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    auto* redoAction = new QAction(QStringLiteral("Znovu"), this);
    redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    for (QAction* action : {undoAction, redoAction}) {
        // Both actions start disabled and then follow canUndoChanged and canRedoChanged. They are
        // added to the window, so their shortcuts act anywhere in it.
        action->setEnabled(false);
        window->addAction(action);
    }
    connect(undoAction, &QAction::triggered, undo, &QUndoStack::undo);
    connect(redoAction, &QAction::triggered, undo, &QUndoStack::redo);
    connect(undo, &QUndoStack::canUndoChanged, undoAction, &QAction::setEnabled);
    connect(undo, &QUndoStack::canRedoChanged, redoAction, &QAction::setEnabled);
    // The tooltip carries the command's text, for example "Zpět: " followed by the text given to
    // the command.
    connect(undo, &QUndoStack::undoTextChanged, undoAction,
            [undoAction](const QString& text) { undoAction->setToolTip(QStringLiteral("Zpět: %1 (Ctrl+Z)").arg(text)); });
    connect(undo, &QUndoStack::redoTextChanged, redoAction, [redoAction](const QString& text) {
        redoAction->setToolTip(QStringLiteral("Znovu: %1 (Ctrl+Shift+Z)").arg(text));
    });
    // The tool buttons take over the actions' text, tooltip and enabled state.
    ui_->undo->setDefaultAction(undoAction);
    ui_->redo->setDefaultAction(redoAction);

    connect(ui_->groupMode, &QPushButton::clicked, this, &MeasuringPanel::groupModeClicked);
    connect(ui_->spotMode, &QPushButton::clicked, this, &MeasuringPanel::spotModeClicked);
    // activated fires only on the user's choice, not when showGroupChoices or showSpotGroup set
    // the index, so the window's own updates emit nothing.
    connect(ui_->spotGroup, &QComboBox::activated, this,
            [this] { emit spotGroupChosen(ui_->spotGroup->currentData().toInt()); });
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this, &MeasuringPanel::selectionChanged);
    connect(ui_->removeSelected, &QPushButton::clicked, this, &MeasuringPanel::removeRequested);
    connect(ui_->moveToGroup, &QPushButton::clicked, this, &MeasuringPanel::moveRequested);
    // Each item's data is its day count, which earlierDaysChosen emits and showEarlierGroups looks
    // up.
    for (int days = 1; days <= maxEarlierDays; ++days)
        ui_->earlierDays->addItem(daysText(days), days);
    connect(ui_->writeLog, &QPushButton::clicked, this, &MeasuringPanel::writeLogRequested);
    connect(ui_->earlierGroups, &QCheckBox::clicked, this, &MeasuringPanel::earlierGroupsToggled);
    connect(ui_->earlierDays, &QComboBox::activated, this,
            [this] { emit earlierDaysChosen(ui_->earlierDays->currentData().toInt()); });
    chooseFiles();
    // Ctrl+G and Ctrl+K press and release the modes' buttons.
    for (QPushButton* mode : {ui_->groupMode, ui_->spotMode}) {
        // The shortcut calls click, so a checkable mode button toggles and emits clicked exactly
        // as a mouse click does.
        auto* key = new QShortcut(QKeySequence(Qt::CTRL | (mode == ui_->groupMode ? Qt::Key_G : Qt::Key_K)), window);
        connect(key, &QShortcut::activated, mode, &QPushButton::click);
    }
    // As WidgetShortcut, Delete, Return and Enter act only while the table has focus, so typing in
    // other fields is unaffected.
    auto* del = new QShortcut(QKeySequence::Delete, table, nullptr, nullptr, Qt::WidgetShortcut);
    connect(del, &QShortcut::activated, this, &MeasuringPanel::removeRequested);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* accept = new QShortcut(QKeySequence(key), table, nullptr, nullptr, Qt::WidgetShortcut);
        connect(accept, &QShortcut::activated, this, &MeasuringPanel::acceptRequested);
    }
    connect(ui_->findSpots, &QPushButton::clicked, this, &MeasuringPanel::findRequested);
    connect(ui_->acceptAll, &QPushButton::clicked, this, &MeasuringPanel::acceptAllRequested);
    // Inserts, removals and resets all change which of remove, move and accept-all may be used.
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
    // The target group is kept by its data across the clear. Example: with groups {3, 7}, a target
    // of 7 stays at index 1, while a vanished 5 gives findData -1, which max turns into index 0.
    const QVariant target = ui_->targetGroup->currentData();
    ui_->spotGroup->clear();
    ui_->targetGroup->clear();
    // Only spotGroup gets the entry with data 0, which means the nearest group; targetGroup lists
    // real groups alone.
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
    // A group number not in the list falls back to entry 0, the nearest.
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
    // findChildren searches recursively, so the table's own children (header, viewport, editors)
    // are found too; isAncestorOf keeps them enabled.
    for (QWidget* control : findChildren<QWidget*>())
        if (control != ui_->storage && control != ui_->spotsTable && control != ui_->pointerPosition &&
            !ui_->spotsTable->isAncestorOf(control))
            control->setEnabled(!readOnly);
    // The loop just enabled every button regardless of rows, so enableEditing must run after it to
    // apply the row and proposal conditions.
    enableEditing();
}

void MeasuringPanel::enableEditing()
{
    const int rows = model_->rowCount();
    ui_->removeSelected->setEnabled(rows > 0 && !readOnly_);
    // Moving needs more than one row and at least one group in the measurement.
    ui_->moveToGroup->setEnabled(rows > 1 && !model_->measurement().groups().empty() && !readOnly_);
    ui_->acceptAll->setEnabled(!model_->proposals().empty() && !readOnly_);
}

std::optional<MeasuringPanel::Row> MeasuringPanel::selectedRow() const
{
    // selectedRows gives the column-0 index of each fully selected row; only the first one is
    // read, however many are selected.
    const QModelIndexList rows = ui_->spotsTable->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return std::nullopt;
    return Row{rows.front().data(SpotsTableModel::groupRole).toInt(), rows.front().data(SpotsTableModel::spotRole).toInt(),
               rows.front().data(SpotsTableModel::proposalRole).toBool()};
}

void MeasuringPanel::selectProposal(int number)
{
    // An unknown proposal number gives an invalid index, and nothing changes.
    const QModelIndex row = model_->proposalIndex(number);
    if (!row.isValid())
        return;
    ui_->spotsTable->setCurrentIndex(row);
    ui_->spotsTable->scrollTo(row);
    // Focus goes to the table so that its table-only shortcuts (Enter, Delete) act on the proposal
    // at once.
    ui_->spotsTable->setFocus(Qt::MouseFocusReason);
}

int MeasuringPanel::targetGroup() const { return ui_->targetGroup->currentData().toInt(); }

void MeasuringPanel::showEarlierGroups(bool shown, int days)
{
    ui_->earlierGroups->setChecked(shown);
    // A day count not offered selects the first entry, 1 day.
    ui_->earlierDays->setCurrentIndex(std::max(0, ui_->earlierDays->findData(days)));
}

void MeasuringPanel::chooseFiles()
{
    const QFileInfo picture(picturePath_);
    // Example: /data/sun.r1.fits with "-mereni.json" gives /data/sun.r1-mereni.json;
    // completeBaseName drops only the last suffix.
    const auto beside = [picture](const char* ending) {
        return picture.dir().filePath(picture.completeBaseName() + QString::fromUtf8(ending));
    };
    connect(ui_->openMeasurement, &QPushButton::clicked, this, [this] {
        // Opening starts in the store's folder, while saving and export start next to the picture.
        const QString path = QFileDialog::getOpenFileName(window_, QStringLiteral("Otevřít měření"), measurementFolder(),
                                                          QStringLiteral("Měření (*.json);;Všechny soubory (*)"));
        // An empty path is a cancelled dialog, and no signal is emitted.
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
