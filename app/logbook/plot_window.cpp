/*
 * The window keeps a plot kind, a span of months and a SILSO day series, and turns them into one
 * figure in replot. A change to the kind box or either month edit calls replot. replot passes the
 * log, the span, the observer selection and the SILSO days to logPlot and hands the result to the
 * PlotView. A failure becomes the figure's empty text instead of a plot. Loading a SILSO file
 * stores its days in silso_, remembers the path for the next window, and replots. Saving writes
 * the figure the view holds, so the file matches the screen.
 */
#include "logbook/plot_window.h"

#include "command/command_error.h"
#include "command/error_box.h"
#include "export/save_command.h"
#include "logbook/logbook_settings.h"
#include "logbook/plot_file.h"
#include "logbook/plot_view.h"
#include "view/named_widget.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// QDateEdit holds whole dates, so a month is stored as its first day; monthOf drops the day again.
QDate dateOf(const logbook::Month& month) { return QDate(month.year, month.month, 1); }
logbook::Month monthOf(const QDate& date) { return {date.year(), date.month()}; }

// Only month and year are shown, so the day set through dateOf, the 1st, never changes from the
// edit.
QDateEdit* monthEdit(const char* name)
{
    auto* edit = named(new QDateEdit, name);
    edit->setDisplayFormat(QStringLiteral("MM/yyyy"));
    edit->setDateRange(QDate(1950, 1, 1), QDate(2100, 12, 1));
    return edit;
}

} // namespace

PlotWindow::PlotWindow(logbook::Logbook& log, const logbook::Selection& selection, const PlotSpan& span,
                       QWidget* owner)
    : QWidget(owner, Qt::Window)
    , log_(log)
    , selection_(selection)
{
    setObjectName(QStringLiteral("PlotWindow"));
    // With Qt::Window the widget is a top-level window even though it has an owner, and
    // WA_DeleteOnClose frees it when it is closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Grafy deníku") +
                   (selection.observer ? QStringLiteral(" – ") + QString::fromStdString(*selection.observer)
                                       : QString()));
    // Each entry carries its PlotKind as int data; replot, setKind and proposedName look the kind
    // up by that data rather than by the entry's position.
    kind_ = named(new QComboBox, "kind");
    kind_->addItem(QStringLiteral("Relativní číslo R"), static_cast<int>(PlotKind::r));
    kind_->addItem(QStringLiteral("Motýlkový diagram"), static_cast<int>(PlotKind::butterfly));
    kind_->addItem(QStringLiteral("Koeficient k vůči SILSO"), static_cast<int>(PlotKind::k));
    from_ = monthEdit("from");
    to_ = monthEdit("to");
    // These dates are set before the signals are connected, so they cause no replot; the single
    // replot at the end draws the first figure.
    from_->setDate(dateOf(span.from));
    to_->setDate(dateOf(span.to));
    silsoButton_ = named(new QPushButton(QStringLiteral("Soubor S&ILSO…")), "silso");
    silsoButton_->setToolTip(QStringLiteral("Denní mezinárodní číslo SN_d_tot_V2.0.csv, jak ho vydává SILSO"));
    silsoLabel_ = named(new QLabel(QStringLiteral("bez souboru SILSO")), "silsoFile");
    save_ = named(new QPushButton(QStringLiteral("&Uložit…")), "save");
    view_ = named(new PlotView, "plot");

    auto* controls = new QHBoxLayout;
    // The buddy lets the label's mnemonic, such as Alt+G, move focus to its field.
    const auto labelled = [&](const QString& text, QWidget* field) {
        auto* label = new QLabel(text);
        label->setBuddy(field);
        controls->addWidget(label);
        controls->addWidget(field);
    };
    labelled(QStringLiteral("&Graf:"), kind_);
    labelled(QStringLiteral("&Od:"), from_);
    labelled(QStringLiteral("&Do:"), to_);
    controls->addWidget(silsoButton_);
    // A stretch of 1 gives the file label the spare width of the row.
    controls->addWidget(silsoLabel_, 1);
    controls->addWidget(save_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(view_, 1);
    resize(1000, 680);

    connect(kind_, &QComboBox::currentIndexChanged, this, &PlotWindow::replot);
    connect(from_, &QDateEdit::dateChanged, this, &PlotWindow::replot);
    connect(to_, &QDateEdit::dateChanged, this, &PlotWindow::replot);
    connect(silsoButton_, &QPushButton::clicked, this, &PlotWindow::chooseSilso);
    connect(save_, &QPushButton::clicked, this, &PlotWindow::save);

    // The SILSO file loaded last time, when it still reads.
    if (const QString last = rememberedSilsoFile(); !last.isEmpty() && QFileInfo::exists(last)) {
        try {
            loadSilso(last);
        } catch (const CommandError&) {
            // At opening a bad remembered file only resets the label; no error box is shown.
            silsoLabel_->setText(QStringLiteral("bez souboru SILSO"));
        }
    }
    // This covers the case with no SILSO file; a successful loadSilso has already replotted once.
    replot();
}

// Moving the selection emits currentIndexChanged, which replots.
void PlotWindow::setKind(PlotKind kind) { kind_->setCurrentIndex(kind_->findData(static_cast<int>(kind))); }

// Each setDate that changes a date emits dateChanged, so this can replot twice. The span in
// between may run backwards, which span() reorders.
void PlotWindow::setSpan(const PlotSpan& span)
{
    from_->setDate(dateOf(span.from));
    to_->setDate(dateOf(span.to));
}

PlotSpan PlotWindow::span() const
{
    const logbook::Month from = monthOf(from_->date());
    const logbook::Month to = monthOf(to_->date());
    // Reversed edits are swapped. For example, from 05/2024 and to 01/2023 give the span 2023-01
    // to 2024-05.
    return to < from ? PlotSpan{to, from} : PlotSpan{from, to};
}

const Figure& PlotWindow::figure() const { return view_->figure(); }

void PlotWindow::replot()
{
    const auto kind = static_cast<PlotKind>(kind_->currentData().toInt());
    Figure figure;
    // The k plot needs SILSO days; without them the figure holds only an instruction, and logPlot
    // is not called.
    if (kind == PlotKind::k && silso_.empty()) {
        figure.emptyText = QStringLiteral("Načtěte denní mezinárodní číslo SILSO (soubor SN_d_tot_V2.0.csv) "
                                          "tlačítkem „Soubor SILSO…“.");
    } else {
        try {
            // A LogbookError from logPlot becomes the figure's text, so the window shows the
            // message in place of the plot.
            figure = logPlot(log_, kind, span(), selection_, silso_);
        } catch (const logbook::LogbookError& e) {
            figure.emptyText = QString::fromStdString(e.what());
        }
    }
    view_->setFigure(std::move(figure));
}

void PlotWindow::loadSilso(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw CommandError(QStringLiteral("Soubor „%1“ nelze otevřít: %2").arg(path, file.errorString()));
    // Reading one byte past logbook::maxSilsoBytes bounds the memory taken. It also hands
    // readSilsoDaily more bytes than the limit whenever the file exceeds it.
    const QByteArray bytes = file.read(static_cast<qint64>(logbook::maxSilsoBytes) + 1);
    try {
        // silso_ is replaced only if parsing succeeds, so after an error the days loaded before
        // stay.
        silso_ = logbook::readSilsoDaily(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    } catch (const logbook::LogbookError& e) {
        throw CommandError(QStringLiteral("Soubor „%1“: %2").arg(path, QString::fromStdString(e.what())));
    }
    // The path is remembered only after a successful read, so a file that fails is not retried at
    // the next opening.
    rememberSilsoFile(QFileInfo(path).absoluteFilePath());
    // The label shows the file's name and the number of days read. A file of 3 days, for example,
    // shows "name.csv (3 dní)".
    silsoLabel_->setText(QStringLiteral("%1 (%2 dní)").arg(QFileInfo(path).fileName()).arg(silso_.size()));
    replot();
}

void PlotWindow::chooseSilso()
{
    // The dialog starts in the folder of the remembered file.
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Denní číslo SILSO"), QFileInfo(rememberedSilsoFile()).absolutePath(),
        QStringLiteral("SILSO (*.csv);;Všechny soubory (*)"), nullptr, QFileDialog::DontUseNativeDialog);
    // An empty path means the user cancelled.
    if (path.isEmpty())
        return;
    try {
        loadSilso(path);
    } catch (const CommandError& e) {
        // Unlike the reload at construction, a file chosen by hand that fails is reported in an
        // error box.
        showError(this, e.message());
    }
}

QString PlotWindow::proposedName() const
{
    const PlotSpan s = span();
    return QStringLiteral("graf-%1-%2-%3.png")
        .arg(plotKindName(static_cast<PlotKind>(kind_->currentData().toInt())),
             QString::fromStdString(logbook::monthText(s.from)), QString::fromStdString(logbook::monthText(s.to)));
}

void PlotWindow::save()
{
    QString filter;
    // The proposed name always ends in .png; the chosen filter matters only when the typed name
    // lacks a format's suffix.
    QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Uložit graf"), QDir(saveFolder()).filePath(proposedName()),
        QStringLiteral("PNG (*.png);;SVG (*.svg);;PDF (*.pdf)"), &filter, QFileDialog::DontUseNativeDialog);
    if (path.isEmpty())
        return;
    // A name without the suffix of a format gets the chosen filter's.
    if (!plotFormatOf(path))
        path += filter.startsWith(QStringLiteral("SVG"))   ? QStringLiteral(".svg")
                : filter.startsWith(QStringLiteral("PDF")) ? QStringLiteral(".pdf")
                                                           : QStringLiteral(".png");
    try {
        // figure() is the view's figure, so the file holds exactly what is shown.
        savePlot(path, figure());
        // The folder is remembered only after a successful save.
        setSaveFolder(QFileInfo(path).absolutePath());
    } catch (const CommandError& e) {
        showError(this, e.message());
    }
}
