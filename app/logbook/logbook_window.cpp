/*
 * Builds the log window around one open Logbook. The month picker and the observer box decide what
 * reload() reads into the table model, and the rows chosen there decide what the groups table
 * below lists. Every edit goes through LogbookEditing: table edits, the entry form and the delete
 * key. Its logChanged signal calls reload(), so the table is always read back from the log rather
 * than patched in place. If the log cannot be opened, log_ stays null, editing_ is never made, and
 * the window shows the problem with its controls disabled. seenChanges_ keeps the log's external
 * change count from the last reload, so activating the window rereads only when something else
 * wrote.
 */
#include "logbook/logbook_window.h"

#include "command/command_error.h"
#include "command/czech_number.h"
#include "command/error_box.h"
#include "day_series.h"
#include "logbook/logbook_editing.h"
#include "logbook/observation_entry.h"
#include "logbook/observation_table_model.h"
#include "logbook/plot_window.h"
#include "logbook/report_dialog.h"
#include "observation_csv.h"
#include "view/named_widget.h"
#include "view/window_placement.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <set>

namespace {

// Eight matches the eight header labels given to the groups table in buildControls and the columns
// 0 to 7 that showSelectedGroups fills.
constexpr int groupColumns = 8;

// Numbers are right-aligned and text is left-aligned. The QTableWidget takes ownership of the item
// once setItem is called with it.
QTableWidgetItem* cell(const QString& text, bool number = true)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(number ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    return item;
}

} // namespace

// buildControls must run first, because showProblem and reload use its widgets. Setting the month
// here emits dateChanged before log_ exists, so that reload only writes the "cannot open" summary.
// The real first read is the reload at the end.
LogbookWindow::LogbookWindow(const QString& path, const logbook::Month& month, QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("LogbookWindow"));
    setWindowTitle(QStringLiteral("Deník pozorování"));
    buildControls();
    month_->setDate(QDate(month.year, month.month, 1));
    try {
        // The path goes through QFile::encodeName to give the std::string the file system's
        // encoding. A LogbookError leaves log_ null, which every later method checks.
        log_ = std::make_unique<logbook::Logbook>(QFile::encodeName(path).toStdString());
    } catch (const logbook::LogbookError& e) {
        showProblem(QString::fromStdString(e.what()));
    }
    // Everything that needs the log is wired only here. Without a log, the undo and redo buttons
    // keep the disabled state given in buildControls, and the entry form's entered signal goes
    // nowhere.
    if (log_) {
        editing_ = new LogbookEditing(*log_, this);
        QUndoStack& undo = editing_->undoStack();
        connect(editing_, &LogbookEditing::logChanged, this, &LogbookWindow::reload);
        connect(editing_, &LogbookEditing::failed, this, [this](const QString& message) { showError(this, message); });
        connect(undo_, &QPushButton::clicked, &undo, &QUndoStack::undo);
        connect(redo_, &QPushButton::clicked, &undo, &QUndoStack::redo);
        // The buttons follow the stack's can-undo and can-redo state, so they enable themselves
        // after the first change and disable when the stack runs out.
        connect(&undo, &QUndoStack::canUndoChanged, undo_, &QPushButton::setEnabled);
        connect(&undo, &QUndoStack::canRedoChanged, redo_, &QPushButton::setEnabled);
        // Written once the table's editor has closed, as the log's answer
        // reloads the table.
        connect(model_, &ObservationTableModel::changeRequested, editing_, &LogbookEditing::change,
                Qt::QueuedConnection);
        // The form is cleared only when add reports success, so a refused observation leaves what
        // the observer typed in place for correcting.
        connect(entry_, &ObservationEntry::entered, this, [this](const logbook::Observation& o) {
            if (editing_->add(o))
                entry_->accepted();
        });
    }
    // These refusals come from parsing typed text, not from the log, so they are wired whether or
    // not the log opened.
    connect(model_, &ObservationTableModel::editRefused, this, [this](const QString& message) { showError(this, message); });
    connect(entry_, &ObservationEntry::refused, this, [this](const QString& message) { showError(this, message); });
    reload();
    // Requests a 1220 by 740 size, passing the frame margins of the parent's top-level window;
    // with no parent the margins are zero.
    placeOnScreen(*this, QSize(1220, 740), parent ? frameMarginsOf(*parent->window()) : QMargins());
}

LogbookWindow::~LogbookWindow()
{
    // The editing and its undo stack go before the log they write to, and
    // without asking the window to read the log again.
    if (editing_)
        editing_->disconnect(this);
    // The log is a member, destroyed right after this body. Qt children are deleted only later, in
    // ~QWidget, so without this explicit delete the editing would outlive the log it points to.
    delete editing_;
}

void LogbookWindow::buildControls()
{
    previous_ = named(new QPushButton(QStringLiteral("◀")), "previousMonth");
    previous_->setToolTip(QStringLiteral("Předchozí měsíc"));
    next_ = named(new QPushButton(QStringLiteral("▶")), "nextMonth");
    next_->setToolTip(QStringLiteral("Následující měsíc"));
    // Each step button is capped at three arrow widths plus 16 pixels, keeping it narrow beside
    // the month field.
    for (QPushButton* step : {previous_, next_})
        step->setMaximumWidth(step->fontMetrics().horizontalAdvance(QStringLiteral("◀")) * 3 + 16);
    month_ = named(new QDateEdit, "month");
    month_->setDisplayFormat(QStringLiteral("MM/yyyy"));
    // Only the month and year are shown, and setMonth always passes day 1, so the range's end at
    // December 2100 still admits the last month.
    month_->setDateRange(QDate(1950, 1, 1), QDate(2100, 12, 1));
    auto* monthLabel = new QLabel(QStringLiteral("&Měsíc:"));
    monthLabel->setBuddy(month_);
    observer_ = named(new QComboBox, "observer");
    observer_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* observerLabel = new QLabel(QStringLiteral("&Pozorovatel:"));
    observerLabel->setBuddy(observer_);
    reports_ = named(new QPushButton(QStringLiteral("&Hlášení…")), "reports");
    reports_->setToolTip(QStringLiteral("Hlášení měsíce pro AAVSO, BAA nebo CSV všech údajů"));
    plots_ = named(new QPushButton(QStringLiteral("&Grafy…")), "plots");
    plots_->setToolTip(QStringLiteral("Relativní číslo, motýlkový diagram a koeficient k vůči SILSO"));
    import_ = named(new QPushButton(QStringLiteral("&Import CSV…")), "import");
    import_->setToolTip(QStringLiteral("Přidá pozorování ze souboru CSV, který deník uložil"));

    problem_ = named(new QLabel, "problem");
    problem_->setWordWrap(true);
    problem_->setStyleSheet(QStringLiteral("QLabel { color: #b00020; font-weight: bold; }"));
    problem_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    problem_->hide();

    model_ = new ObservationTableModel(this);
    table_ = named(new QTableView, "table");
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // AnyKeyPressed lets the observer start typing over a cell without double-clicking first.
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 8);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setAlternatingRowColors(true);

    summary_ = named(new QLabel, "summary");
    remove_ = named(new QPushButton(QStringLiteral("&Smazat")), "remove");
    remove_->setToolTip(QStringLiteral("Smaže vybraná pozorování (Delete)"));
    undo_ = named(new QPushButton(QStringLiteral("Zpět")), "undo");
    undo_->setToolTip(QStringLiteral("Vrátí poslední změnu deníku (Ctrl+Z)"));
    redo_ = named(new QPushButton(QStringLiteral("Znovu")), "redo");
    redo_->setToolTip(QStringLiteral("Provede vrácenou změnu znovu (Ctrl+Shift+Z)"));
    undo_->setEnabled(false);
    redo_->setEnabled(false);

    // Starts with no rows and never allows editing; showSelectedGroups rebuilds it on each
    // selection change.
    groups_ = named(new QTableWidget(0, groupColumns), "groups");
    groups_->setHorizontalHeaderLabels({QStringLiteral("Skupina"), QStringLiteral("Poloha"), QStringLiteral("Šířka"),
                                        QStringLiteral("CMD"), QStringLiteral("Carrington"), QStringLiteral("Skvrny"),
                                        QStringLiteral("Plocha (MSH)"), QStringLiteral("Třída")});
    groups_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    groups_->verticalHeader()->hide();
    groups_->verticalHeader()->setDefaultSectionSize(groups_->fontMetrics().height() + 8);
    groups_->horizontalHeader()->setStretchLastSection(true);
    groups_->setToolTip(QStringLiteral("Skupiny vybraného pozorování ze snímku"));
    entry_ = named(new ObservationEntry, "entry");

    auto* top = new QHBoxLayout;
    top->addWidget(monthLabel);
    top->addWidget(previous_);
    top->addWidget(month_);
    top->addWidget(next_);
    top->addSpacing(16);
    top->addWidget(observerLabel);
    top->addWidget(observer_);
    top->addStretch(1);
    top->addWidget(reports_);
    top->addWidget(plots_);
    top->addWidget(import_);
    auto* underTable = new QHBoxLayout;
    underTable->addWidget(summary_, 1);
    underTable->addWidget(remove_);
    underTable->addWidget(undo_);
    underTable->addWidget(redo_);
    // The observation table gets four shares of height to the groups table's one. Neither pane can
    // be collapsed away by dragging.
    auto* splitter = named(new QSplitter(Qt::Vertical), "split");
    splitter->addWidget(table_);
    splitter->addWidget(groups_);
    splitter->setStretchFactor(0, 4);
    splitter->setStretchFactor(1, 1);
    splitter->setChildrenCollapsible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(problem_);
    layout->addWidget(splitter, 1);
    layout->addLayout(underTable);
    layout->addWidget(entry_);

    auto* undoKey = new QAction(this);
    undoKey->setShortcuts({QKeySequence::Undo});
    auto* redoKey = new QAction(this);
    redoKey->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // WidgetShortcut makes Delete act only while the table has focus, so pressing Delete in the
    // entry form's fields edits text instead of removing observations.
    auto* deleteKey = new QAction(table_);
    deleteKey->setShortcut(QKeySequence::Delete);
    deleteKey->setShortcutContext(Qt::WidgetShortcut);
    table_->addAction(deleteKey);
    addActions({undoKey, redoKey});
    connect(undoKey, &QAction::triggered, undo_, &QPushButton::click);
    connect(redoKey, &QAction::triggered, redo_, &QPushButton::click);
    connect(deleteKey, &QAction::triggered, this, &LogbookWindow::removeSelected);

    // The arrows only set the date; the actual reread happens through the dateChanged connection
    // below.
    connect(previous_, &QPushButton::clicked, this, [this] { setMonth(month().previous()); });
    connect(next_, &QPushButton::clicked, this, [this] { setMonth(month().next()); });
    connect(month_, &QDateEdit::dateChanged, this, &LogbookWindow::reload);
    connect(observer_, &QComboBox::currentIndexChanged, this, &LogbookWindow::reload);
    connect(remove_, &QPushButton::clicked, this, &LogbookWindow::removeSelected);
    connect(reports_, &QPushButton::clicked, this, &LogbookWindow::openReports);
    connect(plots_, &QPushButton::clicked, this, &LogbookWindow::openPlots);
    connect(import_, &QPushButton::clicked, this, &LogbookWindow::chooseImport);
    // The selection model exists only after setModel, which buildControls calls earlier.
    // Connecting before that would attach to nothing.
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &LogbookWindow::showSelectedGroups);
}

// A problem found while the log is open, such as a failed reload, only shows the message and
// leaves the controls usable. Only a missing log disables them.
void LogbookWindow::showProblem(const QString& message)
{
    problem_->setText(errorBoxText(message));
    problem_->show();
    if (log_)
        return;
    // Nothing to edit without a log.
    for (QWidget* w : std::initializer_list<QWidget*>{table_, entry_, remove_, reports_, plots_, import_, observer_})
        w->setEnabled(false);
}

// The day of month_ is ignored; setMonth and the constructor always store day 1.
logbook::Month LogbookWindow::month() const { return {month_->date().year(), month_->date().month()}; }

void LogbookWindow::setMonth(const logbook::Month& month) { month_->setDate(QDate(month.year, month.month, 1)); }

// Item 0, "všichni", carries no data, so its invalid QVariant yields a default-constructed
// Selection. Every other item carries its code, including the empty code shown as "(bez kódu)".
logbook::Selection LogbookWindow::selection() const
{
    const QVariant code = observer_->currentData();
    return code.isValid() ? logbook::Selection{code.toString().toStdString()} : logbook::Selection{};
}

// Reads the observer list and the month's rows, keeping the chosen observer and chosen rows where
// they still exist. It then refreshes the summary and the groups table. A LogbookError stops it
// after showing the problem, leaving the previous rows in the table.
void LogbookWindow::reload()
{
    if (!log_) {
        summary_->setText(QStringLiteral("Deník nelze otevřít."));
        return;
    }
    // The rows chosen stay chosen.
    std::set<std::int64_t> chosen;
    for (const logbook::Observation& o : selectedObservations())
        chosen.insert(o.id);
    try {
        // The change count is taken before reading, so changeEvent later compares against the
        // state this reload actually saw.
        seenChanges_ = log_->externalChanges();
        const std::vector<std::string> codes = log_->observers();
        {
            // Without the blocker, clearing and refilling the box would emit currentIndexChanged
            // and call reload from inside reload.
            const QSignalBlocker quiet(observer_);
            const QVariant current = observer_->currentData();
            observer_->clear();
            observer_->addItem(QStringLiteral("všichni"));
            for (const std::string& code : codes)
                observer_->addItem(code.empty() ? QStringLiteral("(bez kódu)") : QString::fromStdString(code),
                                   QString::fromStdString(code));
            // The previous choice is found again by its code. If it was "všichni" (invalid data),
            // index 0 is used. If an observer "ABC" no longer has observations in the log,
            // findData gives -1 and the box falls back to index 0. No signal fires for that, but
            // the month read below already uses the new choice.
            const int found = current.isValid() ? observer_->findData(current) : 0;
            observer_->setCurrentIndex(found >= 0 ? found : 0);
        }
        model_->setObservations(log_->month(month(), selection()));
        problem_->hide();
    } catch (const logbook::LogbookError& e) {
        showProblem(QString::fromStdString(e.what()));
        return;
    }
    // The summary covers only the rows shown, so it follows the observer filter. Zero observing
    // days gives the empty-month message instead of a mean.
    const logbook::MonthSummary summary = logbook::monthSummary(model_->observations());
    summary_->setText(summary.days == 0 ? QStringLiteral("V tomto měsíci deník nemá žádné pozorování.")
                                        : QStringLiteral("Průměr R za měsíc: %1   ·   pozorovacích dní: %2")
                                              .arg(czechFixed(summary.meanR, 1))
                                              .arg(summary.days));
    // For example, with ids 5 and 9 selected before and only 9 still in the month after an edit,
    // only the row holding id 9 is selected again.
    for (int row = 0; row < model_->rowCount(); ++row)
        if (chosen.contains(model_->observations()[static_cast<std::size_t>(row)].id))
            table_->selectionModel()->select(model_->index(row, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    table_->resizeColumnsToContents();
    // Called even when no row was reselected, so the groups of an observation that vanished are
    // cleared.
    showSelectedGroups();
}

// Copies rows out of the model by their index in the selection model, in the order selectedRows
// returns them.
std::vector<logbook::Observation> LogbookWindow::selectedObservations() const
{
    std::vector<logbook::Observation> selected;
    for (const QModelIndex& row : table_->selectionModel()->selectedRows())
        selected.push_back(model_->observations()[static_cast<std::size_t>(row.row())]);
    return selected;
}

// Groups are listed only when exactly one observation is selected. With none or several, the table
// is left empty.
void LogbookWindow::showSelectedGroups()
{
    const std::vector<logbook::Observation> selected = selectedObservations();
    groups_->setRowCount(0);
    if (selected.size() != 1)
        return;
    const std::vector<logbook::GroupDay>& groups = selected.front().groups;
    groups_->setRowCount(static_cast<int>(groups.size()));
    for (int row = 0; row < static_cast<int>(groups.size()); ++row) {
        const logbook::GroupDay& g = groups[static_cast<std::size_t>(row)];
        groups_->setItem(row, 0, cell(QString::number(g.number)));
        groups_->setItem(row, 1, cell(QString::fromStdString(g.location), false));
        groups_->setItem(row, 2, cell(czechSigned(g.latDeg, 2)));
        groups_->setItem(row, 3, cell(czechSigned(g.cmdDeg, 2)));
        groups_->setItem(row, 4, cell(czechAngle360(g.carringtonDeg, 2)));
        groups_->setItem(row, 5, cell(QString::number(g.spots)));
        // A group without a known area gets an empty cell rather than zero.
        groups_->setItem(row, 6, cell(g.areaMsh ? czechFixed(*g.areaMsh, 0) : QString()));
        groups_->setItem(row, 7, cell(QString::fromStdString(g.zurichClass.value_or("")), false));
    }
    groups_->resizeColumnsToContents();
}

void LogbookWindow::removeSelected()
{
    if (editing_)
        editing_->remove(selectedObservations());
}

// The dialog is modal and gets the rows currently shown, so an observer filter also applies to the
// reports.
void LogbookWindow::openReports()
{
    ReportDialog dialog(month(), model_->observations(), this);
    dialog.exec();
}

void LogbookWindow::openPlots()
{
    if (!log_)
        return;
    // The year up to the month shown.
    logbook::Month from = month();
    for (int i = 0; i < 11; ++i)
        from = from.previous();
    // The plot window is parented to this window and shown without being kept, so it lives until
    // closed or until the log window goes.
    auto* window = new PlotWindow(*log_, selection(), {from, month()}, this);
    window->show();
}

void LogbookWindow::importCsv(const QString& path)
{
    if (!log_)
        return;
    try {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw CommandError(QStringLiteral("Soubor „%1“ nelze otevřít: %2").arg(path, file.errorString()));
        // One byte past maxObservationsCsvBytes is read, so a file longer than the limit does not
        // arrive cut off exactly at it.
        const QByteArray bytes = file.read(static_cast<qint64>(logbook::maxObservationsCsvBytes) + 1);
        const logbook::ImportResult result = log_->importObservations(
            logbook::readObservationsCsv(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
        // The table is reread before the message box opens, so the new rows are already visible
        // behind it.
        reload();
        QMessageBox::information(this, applicationTitle(),
                                 QStringLiteral("Ze souboru „%1“ přibylo %2 pozorování, %3 už v deníku bylo.")
                                     .arg(QFileInfo(path).fileName())
                                     .arg(result.added)
                                     .arg(result.alreadyThere));
    } catch (const CommandError& e) {
        showError(this, e.message());
    } catch (const logbook::LogbookError& e) {
        // Log errors from reading or storing the CSV are prefixed with the file's path; open
        // failures above already name it.
        showError(this, QStringLiteral("Soubor „%1“: %2").arg(path, QString::fromStdString(e.what())));
    }
}

void LogbookWindow::chooseImport()
{
    const QString path =
        QFileDialog::getOpenFileName(this, QStringLiteral("Import CSV deníku"), QString(),
                                     QStringLiteral("CSV (*.csv);;Všechny soubory (*)"), nullptr,
                                     QFileDialog::DontUseNativeDialog);
    // An empty path means the dialog was cancelled.
    if (!path.isEmpty())
        importCsv(path);
}

void LogbookWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // What sun-log or another window wrote meanwhile shows when the window
    // is turned to again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && log_) {
        // A log error while checking for changes is ignored here; the window keeps its current
        // table, and a later activation tries again.
        try {
            if (log_->externalChanges() != seenChanges_)
                reload();
        } catch (const logbook::LogbookError&) {
        }
    }
}
