/*
 * Gathers a request for a set of sheets from its controls and saves the set as a PDF. The
 * constructor fills the controls from an instant, a diameter and a line width. suggestPaper then
 * lays out a one-day set on A4 and then A3 to preselect the smallest paper that fits, until the
 * user picks one. Saving prepares the set before asking for a file, then writes it with a progress
 * callback that processes events, so the stop button and the window's close, which only set
 * stopAsked_, take effect between sheets. writing_ records a running write, during which
 * setWriting disables the inputs.
 */
#include "sheets/sheet_set_dialog.h"

#include "command/command_error.h"
#include "command/command_runner.h"
#include "command/diameter_refusal.h"
#include "export/export_target.h"
#include "export/save_command.h"
#include "export/save_dialog.h"
#include "image/grid_style.h"
#include "observation/zone_choices.h"
#include "paint/fonts.h"
#include "sheets/sheet_set.h"
#include "sheets/sheet_set_writer.h"
#include "view/named_widget.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The item used when the caller's line index is outside the box.
constexpr int defaultLineIndex = 2;
// The longest step offered: a sheet a year.
constexpr int longestStepDays = 366;

QDateEdit* dateEdit(const char* name)
{
    auto* edit = named(new QDateEdit, name);
    edit->setDisplayFormat(QStringLiteral("d. M. yyyy"));
    // The edits can hold only days that checkSheetDays accepts.
    edit->setDateRange(firstSheetDate, lastSheetDate);
    edit->setCalendarPopup(true);
    return edit;
}

// "1 list", "3 listy", "365 listů".
QString sheetCount(int n)
{
    if (n == 1)
        return QStringLiteral("1 list");
    // Czech plural: 2 to 4 take listy, and every other count but 1 takes listů, 0 included.
    return (n >= 2 && n <= 4 ? QStringLiteral("%1 listy") : QStringLiteral("%1 listů")).arg(n);
}

// The proposed file name: the days, the diameter and a projection, e.g.
// "listy-2027-01-01-2027-12-31-150mm".
QString fileBaseName(const SheetSetRequest& request)
{
    const QString format = QStringLiteral("yyyy-MM-dd");
    // Direct view adds nothing, so the name ends at the diameter.
    return QStringLiteral("listy-%1-%2-%3mm%4")
        .arg(request.from.toString(format), request.to.toString(format))
        .arg(request.diameterMm)
        .arg(request.mirror ? QStringLiteral("-projekce") : QString());
}

} // namespace

SheetSetDialog::SheetSetDialog(const QDateTime& instant, const QString& diameterText, int lineIndex, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SheetSetDialog"));
    setWindowTitle(QStringLiteral("Sada listů"));
    setFont(uiFont(14));
    buildControls();
    from_->setDate(instant.date());
    // A month of sheets, ending the day before the same date a month on (the 15th gives the 14th
    // of the next month), cut at lastSheetDate.
    to_->setDate(std::min(instant.date().addMonths(1).addDays(-1), lastSheetDate));
    // Seconds are dropped, as the request's time is whole minutes.
    time_->setTime(QTime(instant.time().hour(), instant.time().minute()));
    // The instant's zone: UT, the desktop's for local time, or its own
    // (added where the list leaves it out, such as "CET").
    const QByteArray zone = zoneKeyOf(instant);
    // A zone the list lacks is added under its own key, so findData below finds it.
    if (zone_->findData(zone) < 0)
        zone_->addItem(QString::fromUtf8(zone), zone);
    zone_->setCurrentIndex(zone_->findData(zone));
    // setText may already run suggestPaper through textChanged, before the line width is set.
    diameter_->setText(diameterText);
    lineWidth_->setCurrentIndex(lineIndex >= 0 && lineIndex < lineIndexCount ? lineIndex : defaultLineIndex);
    // Run again with every control filled.
    suggestPaper();
}

void SheetSetDialog::suggestPaper()
{
    // Once the user has picked a paper, the diameter no longer changes it.
    if (paperChosen_)
        return;
    SheetPaper suggested = SheetPaper::A4;
    try {
        SheetSetRequest first = request();
        // Only the first day's sheet is laid out, so the suggestion does not build the whole set.
        first.to = first.from;
        // Smallest first, and Letter is never suggested. When neither fits, or the diameter is
        // refused, A4 stays and saving reports the error.
        for (const SheetPaper paper : {SheetPaper::A4, SheetPaper::A3}) {
            first.paper = paper;
            try {
                prepareSheetSet(first);
                suggested = paper;
                break;
            } catch (const CommandError&) {
            }
        }
    } catch (const CommandError&) {
        // A diameter that cannot be read is reported when the set is saved.
        return;
    }
    // The item's data is the paper's enum value, as buildControls stores it.
    paper_->setCurrentIndex(paper_->findData(static_cast<int>(suggested)));
}

void SheetSetDialog::buildControls()
{
    from_ = dateEdit("from");
    to_ = dateEdit("to");
    every_ = named(new QSpinBox, "every");
    // From one sheet a day to one sheet a year.
    every_->setRange(1, longestStepDays);
    every_->setToolTip(QStringLiteral("List pro každý n-tý den: 1 pro každý den, 7 pro jeden den v týdnu"));
    time_ = named(new QTimeEdit, "time");
    time_->setDisplayFormat(QStringLiteral("H:mm"));
    zone_ = named(new QComboBox, "zone");
    addZoneChoices(*zone_);
    zone_->setToolTip(QStringLiteral("Časové pásmo hodin, podle nichž se pozoruje; UT pro světový čas"));
    diameter_ = named(new QLineEdit, "diameter");
    diameter_->setFixedWidth(80);
    lineWidth_ = named(new QComboBox, "lineWidth");
    // Items 0 to 9 read 1 to 10, so the current index is the request's lineIndex.
    for (int w = 1; w <= lineIndexCount; ++w)
        lineWidth_->addItem(QString::number(w));
    direct_ = named(new QRadioButton(QStringLiteral("Přímý pohled")), "direct");
    direct_->setToolTip(QStringLiteral("Slunce, jak je vidět v dalekohledu: východ vlevo"));
    projection_ = named(new QRadioButton(QStringLiteral("Projekce")), "projection");
    projection_->setToolTip(QStringLiteral("Obraz Slunce promítnutý na stínítko: východ vpravo"));
    // Owned by the dialog; it makes the two views exclusive.
    viewItems_ = new QButtonGroup(this);
    viewItems_->addButton(direct_);
    viewItems_->addButton(projection_);
    direct_->setChecked(true);
    spacing_ = named(new QComboBox, "spacing");
    for (const int degrees : grid::lineSpacings)
        spacing_->addItem(QStringLiteral("%1°").arg(degrees), degrees);
    spacing_->setToolTip(QStringLiteral("Rozestup rovnoběžek a poledníků"));
    carrington_ = named(new QCheckBox(QStringLiteral("Carringtonovy délky")), "carrington");
    carrington_->setToolTip(QStringLiteral("Poledníky v Carringtonových délkách (0 až 359°); jinak ve vzdálenosti "
                                           "od centrálního poledníku"));
    const grid::GridLines remembered = rememberedGridStyle().lines;
    // Spacing and longitudes start as the remembered grid style has them.
    spacing_->setCurrentIndex(spacing_->findData(remembered.spacingDeg));
    carrington_->setChecked(remembered.longitudes == grid::Longitudes::Carrington);
    content_ = named(new QComboBox, "content");
    // Each item's data is its DateGridContent as an int.
    content_->addItem(QStringLiteral("Síť se stupni"), static_cast<int>(grid::DateGridContent::Grid));
    content_->addItem(QStringLiteral("Disk k zakreslení: osa a světlá síť po 10°"),
                      static_cast<int>(grid::DateGridContent::LightGrid));
    content_->addItem(QStringLiteral("Disk k zakreslení: jen disk"), static_cast<int>(grid::DateGridContent::DiskOnly));
    content_->setToolTip(QStringLiteral("Síť pro čtení poloh, nebo prázdný disk pro kreslení u okuláru"));
    paper_ = named(new QComboBox, "paper");
    for (const SheetPaper paper : sheetPapers)
        paper_->addItem(paperName(paper), static_cast<int>(paper));
    paper_->setToolTip(QStringLiteral("Nejmenší papír, na který se list vejde, dokud papír nezvolíte"));

    auto* days = new QHBoxLayout;
    days->addWidget(from_);
    days->addWidget(new QLabel(QStringLiteral("až")));
    days->addWidget(to_);
    days->addStretch(1);
    auto* hour = new QHBoxLayout;
    hour->addWidget(time_);
    hour->addWidget(zone_, 1);
    auto* views = new QHBoxLayout;
    views->addWidget(direct_);
    views->addWidget(projection_);
    views->addStretch(1);
    auto* lines = new QHBoxLayout;
    lines->addWidget(spacing_);
    lines->addWidget(carrington_);
    lines->addStretch(1);

    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->addRow(QStringLiteral("&Dny:"), days);
    form->addRow(QStringLiteral("&Krok ve dnech:"), every_);
    form->addRow(QStringLiteral("&Čas:"), hour);
    form->addRow(QStringLiteral("&Průměr mm:"), diameter_);
    form->addRow(QStringLiteral("Šířka čár&y:"), lineWidth_);
    form->addRow(QStringLiteral("Pohled:"), views);
    form->addRow(QStringLiteral("&Obsah listu:"), content_);
    form->addRow(QStringLiteral("&Síť po:"), lines);
    form->addRow(QStringLiteral("P&apír:"), paper_);
    // The labels' shortcuts lead to the first control of their row.
    static_cast<QLabel*>(form->labelForField(days))->setBuddy(from_);
    static_cast<QLabel*>(form->labelForField(hour))->setBuddy(time_);
    static_cast<QLabel*>(form->labelForField(lines))->setBuddy(spacing_);

    progress_ = named(new QProgressBar, "progress");
    progress_->setValue(0);
    status_ = named(new QLabel, "status");
    status_->setWordWrap(true);

    save_ = named(new QPushButton(QStringLiteral("&Uložit…")), "save");
    save_->setDefault(true);
    save_->setToolTip(QStringLiteral("Zeptá se na soubor a uloží do něj sadu listů jako PDF"));
    stop_ = named(new QPushButton(QStringLiteral("Z&rušit")), "stop");
    stop_->setToolTip(QStringLiteral("Zastaví ukládání; nic se neuloží"));
    stop_->setEnabled(false);
    close_ = named(new QPushButton(QStringLiteral("Zavřít")), "close");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save_);
    buttons->addWidget(stop_);
    buttons->addStretch(1);
    buttons->addWidget(close_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(progress_);
    layout->addWidget(status_);
    layout->addLayout(buttons);

    // The paper follows the diameter until the user picks one.
    connect(diameter_, &QLineEdit::textChanged, this, [this] { suggestPaper(); });
    // activated comes only from the user's choice, not from setCurrentIndex, so suggestPaper's own
    // changes leave the paper free to follow.
    connect(paper_, &QComboBox::activated, this, [this] { paperChosen_ = true; });
    // A plain disk has no lines to choose.
    connect(content_, &QComboBox::currentIndexChanged, this, [this] {
        const bool grid = content_->currentData().toInt() == static_cast<int>(grid::DateGridContent::Grid);
        // While writing, both stay off whatever the content.
        spacing_->setEnabled(grid && !writing_);
        carrington_->setEnabled(grid && !writing_);
    });
    // Both commands go through run, that is runCommand with the dialog.
    connect(save_, &QPushButton::clicked, this, [this] { run([this] { saveClick(); }); });
    connect(stop_, &QPushButton::clicked, this, [this] { run([this] { stopClick(); }); });
    // Close goes through reject, which during writing only asks for a stop.
    connect(close_, &QPushButton::clicked, this, &SheetSetDialog::reject);
}

bool SheetSetDialog::run(const std::function<void()>& command) { return runCommand(this, command); }

SheetSetRequest SheetSetDialog::request() const
{
    SheetSetRequest r;
    r.from = from_->date();
    r.to = to_->date();
    r.everyDays = every_->value();
    r.time = time_->time();
    r.zone = zoneOfKey(zone_->currentData().toByteArray());
    // A diameter that cannot be read ends request() with a CommandError; suggestPaper catches it,
    // and saving reports it.
    r.diameterMm = diameterOf(diameter_->text());
    r.lineIndex = lineWidth_->currentIndex();
    r.mirror = projection_->isChecked();
    r.paper = static_cast<SheetPaper>(paper_->currentData().toInt());
    r.lines = {spacing_->currentData().toInt(),
               carrington_->isChecked() ? grid::Longitudes::Carrington : grid::Longitudes::FromCentralMeridian};
    r.content = static_cast<grid::DateGridContent>(content_->currentData().toInt());
    return r;
}

void SheetSetDialog::saveClick()
{
    // A set that cannot be made is reported before a file is asked for.
    const SheetSetRequest r = request();
    // Its errors reach run before any file dialog opens; the set is built again in writeTo.
    prepareSheetSet(r);
    SaveDrawingDialog dialog(this, saveFolder(), fileBaseName(r));
    dialog.setWindowTitle(QStringLiteral("Uložit sadu listů"));
    dialog.setNameFilters({exportFilter(ExportFormat::Pdf)});
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The filter offers only PDF, but the target's format is checked against it.
    if (dialog.target().format != ExportFormat::Pdf)
        throw CommandError(QStringLiteral("Sada listů se ukládá jen do PDF"));
    // The folder is remembered only when the set was written, not when it was stopped.
    if (writeTo(dialog.target().path))
        setSaveFolder(QFileInfo(dialog.target().path).absolutePath());
}

bool SheetSetDialog::writeTo(const QString& path)
{
    // Every sheet is built before writing starts; the progress comes from the writing alone.
    const SheetSet set = prepareSheetSet(request());
    // Reset for each write, so a stop asked for during an earlier one does not end this one.
    stopAsked_ = false;
    status_->clear();
    setWriting(true);
    bool written = false;
    try {
        // A false return from writeSheetSet is taken below as a stopped set, with nothing saved.
        written = writeSheetSet(set, path, [this](int done, int total) { return showProgress(done, total); });
    } catch (...) {
        // Any exception first puts the controls and the status back, so the dialog is not left
        // disabled, then goes on to run.
        setWriting(false);
        progress_->setValue(0);
        status_->setText(QStringLiteral("Nic nebylo uloženo."));
        throw;
    }
    setWriting(false);
    if (!written) {
        progress_->setValue(0);
        status_->setText(QStringLiteral("Zrušeno, nic nebylo uloženo."));
        return false;
    }
    status_->setText(QStringLiteral("Uloženo: %1 do „%2“.")
                         .arg(sheetCount(static_cast<int>(set.sheets.size())), QFileInfo(path).fileName()));
    return true;
}

bool SheetSetDialog::showProgress(int done, int total)
{
    // The range is set on each call, as only the writer knows the total.
    progress_->setRange(0, total);
    progress_->setValue(done);
    // The stop button and the window's close work between sheets.
    QCoreApplication::processEvents();
    // False once stop or close has been asked for, during the events just processed or before
    // them.
    return !stopAsked_;
}

void SheetSetDialog::stopClick() { stopAsked_ = true; }

void SheetSetDialog::setWriting(bool writing)
{
    writing_ = writing;
    // Every input and the save and close buttons are off while writing; stop is on only then.
    for (QWidget* w : std::initializer_list<QWidget*>{from_, to_, every_, time_, zone_, diameter_, lineWidth_,
                                                      direct_, projection_, content_, paper_, save_, close_})
        w->setEnabled(!writing);
    // Spacing and longitudes are also off for content other than a grid, as the content handler
    // keeps them.
    const bool grid = content_->currentData().toInt() == static_cast<int>(grid::DateGridContent::Grid);
    spacing_->setEnabled(grid && !writing);
    carrington_->setEnabled(grid && !writing);
    stop_->setEnabled(writing);
    // So that Space on the focused button stops the writing.
    if (writing)
        stop_->setFocus();
}

void SheetSetDialog::reject()
{
    // Escape and the window's close come here too. While writing they only ask for a stop, taken
    // up at the next progress call, and the dialog stays open.
    if (writing_) {
        stopAsked_ = true;
        return;
    }
    QDialog::reject();
}
