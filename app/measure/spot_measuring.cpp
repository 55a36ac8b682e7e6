/*
 * Sunspot measuring for the picture window ties together the spots model, the layer over the
 * picture, the undo stack, the panel and the stored measurement. Clicks and drags on the layer and
 * the panel's buttons become measure edits; push checks them and puts a MeasurementEdit on the
 * undo stack, whose callback runs changed, which redraws everything and autosaves. Changes of the
 * picture's facts give the model a new Sun and redraw. The stored measurement, found by the
 * picture's checksum, is loaded once at construction straight into the model, outside the undo
 * stack; a read-only store blocks every edit. File commands throw CommandError, which
 * runFileCommand turns into the error box.
 */
#include "measure/spot_measuring.h"

#include "command/command_error.h"
#include "command/error_box.h"
#include "image/picture_canvas.h"
#include "image/sun_picture_window.h"
#include "measure/csv_export.h"
#include "measure/measurement_commands.h"
#include "measure/measurement_record.h"
#include "measure/measurement_storage.h"
#include "measure/measuring_panel.h"
#include "measure/spot_texts.h"
#include "measure/spots_table_model.h"
#include "nearest_group.h"

#include <QFileInfo>
#include <QUndoStack>

#include <stdexcept>

// Member order matters here: the layer reads model_->measurement() and the panel takes model_ and
// undoStack_, so each must be built first. Of the layer's two tests, both refuse in read-only mode
// or while a window helper is active, and the first also needs a mode.
SpotMeasuring::SpotMeasuring(SunPictureWindow* window)
    : QObject(window)
    , window_(window)
    , model_(new SpotsTableModel(this))
    , layer_(model_->measurement(),
             SpotsLayer::Actions{
                 [this] { return mode_ != Mode::none && !readOnly() && !window_->helperActive(); },
                 [this] { return !readOnly() && !window_->helperActive(); },
                 [this](const image::PicturePoint& p) { placeAt(p); },
                 [this](int group, std::size_t index, const image::PicturePoint& to) { moveSpot(group, index, to); },
                 [this](int group, std::size_t index) { removeSpot(group, index); },
             })
    , undoStack_(new QUndoStack(this))
    , panel_(new MeasuringPanel(model_, undoStack_, window, window->picture().path))
    , store_(measurementStore())
{
    window_->addSection(panel_);
    window_->canvas()->addLayer(&layer_);
    connectControls();
    // The stored measurement is read before factsChanged, so the first redraw already shows the
    // loaded spots with the current Sun.
    openStored();
    factsChanged();
}

SpotMeasuring::~SpotMeasuring() = default;

// Empty when the checksum failed and no Autosave was made.
QString SpotMeasuring::storagePath() const { return autosave_ ? qtPath(autosave_->path()) : QString(); }

void SpotMeasuring::connectControls()
{
    // Unchecking either mode button ends all modes.
    connect(panel_, &MeasuringPanel::groupModeClicked, this, [this](bool on) { setMode(on ? Mode::group : Mode::none); });
    connect(panel_, &MeasuringPanel::spotModeClicked, this, [this](bool on) { setMode(on ? Mode::spot : Mode::none); });
    connect(panel_, &MeasuringPanel::spotGroupChosen, this, &SpotMeasuring::setSpotGroup);
    connect(panel_, &MeasuringPanel::selectionChanged, this, &SpotMeasuring::highlight);
    connect(panel_, &MeasuringPanel::removeRequested, this, &SpotMeasuring::removeSelected);
    connect(panel_, &MeasuringPanel::moveRequested, this, &SpotMeasuring::moveSelected);
    // An empty done text makes a successful open clear the hint under the picture.
    connect(panel_, &MeasuringPanel::openChosen, this,
            [this](const QString& path) { runFileCommand([&] { open(path); }, {}); });
    connect(panel_, &MeasuringPanel::saveChosen, this, [this](const QString& path) {
        // The message is built before the command runs but is shown only if the command throws
        // nothing.
        runFileCommand([&] { saveAs(path); }, QStringLiteral("Měření uloženo do %1").arg(shownPath(path)));
    });
    connect(panel_, &MeasuringPanel::exportChosen, this, [this](const QString& path) {
        runFileCommand([&] { exportCsv(path); },
                       QStringLiteral("Exportováno: %1 a %2").arg(shownPath(path), shownPath(countsPathFor(path))));
    });
    connect(window_, &SunPictureWindow::modesEnded, this, [this] { setMode(Mode::none); });
    connect(window_, &SunPictureWindow::factsChanged, this, &SpotMeasuring::factsChanged);
    connect(window_, &SunPictureWindow::choicesEdited, this, &SpotMeasuring::autosave);
    connect(window_->canvas(), &PictureCanvas::hovered, this, &SpotMeasuring::showPointer);
}

void SpotMeasuring::openStored()
{
    try {
        // Without a checksum no Autosave exists: readOnly() is false, autosave() does nothing,
        // open() refuses and storagePath() is empty.
        sha256_ = pictureSha256(window_->picture());
    } catch (const CommandError& e) {
        panel_->showStorage(QStringLiteral("Měření se nebude ukládat: %1").arg(e.message()), true);
        return;
    }
    autosave_ = std::make_unique<measure::Autosave>(store_, sha256_);
    const measure::StoredMeasurement& found = autosave_->found();
    panel_->setReadOnly(readOnly());
    // The model is replaced directly, not through the undo stack, so loading cannot be undone and
    // changed() does not run, which means no save follows.
    if (found.state == measure::StoredMeasurement::State::loaded) {
        // Put in place as it was stored; nothing is saved for it.
        model_->replace(found.record.measurement);
        PictureChoices choices = window_->choices();
        // The third argument tells restoreInto whether the window's facts hold a frame.
        restoreInto(choices, found.record, window_->facts().frame.has_value());
        window_->setChoices(choices);
    }
    bool problematic = false;
    const QString text = storedMeasurementText(*autosave_, problematic);
    panel_->showStorage(text, problematic);
    // The hint repeats a storage problem only when editing is possible; read-only is already shown
    // in the panel.
    if (problematic && !readOnly())
        window_->showHint(text);
}

void SpotMeasuring::setMode(Mode mode)
{
    mode_ = mode;
    panel_->showModes(mode == Mode::group, mode == Mode::spot);
    // Turning a mode on brings the measuring section into view; turning it off leaves the section
    // as it is.
    if (mode != Mode::none)
        window_->showSection(panel_);
    window_->showHint({});
    // Spot mode highlights its target group, so a mode change re-highlights.
    highlight();
}

void SpotMeasuring::setSpotGroup(int group)
{
    spotGroup_ = group;
    panel_->showSpotGroup(group);
    highlight();
}

void SpotMeasuring::placeAt(const image::PicturePoint& point)
{
    const std::optional<measure::SunInPicture>& sun = model_->sun();
    if (!sun) {
        window_->showHint(QStringLiteral("Bez času snímku a disku Slunce nelze polohu určit: nic se nepřidalo."));
        return;
    }
    // spotPosition gives nothing off the disk; the hint then gives the distance in radii, 1.050
    // say, with three decimals.
    if (!measure::spotPosition(*sun, point)) {
        window_->showHint(QStringLiteral("Bod leží mimo disk Slunce (%1 poloměru od středu): nic se nepřidalo.")
                              .arg(czechFixed(image::radiiFromCentre(sun->view, point), shownRadiiDecimals)));
        return;
    }
    const measure::Measurement& m = measurement();
    window_->showHint({});
    if (mode_ == Mode::group) {
        const int number = m.nextGroupNumber();
        // A zero from nextGroupNumber means no free group number is left.
        if (number == 0) {
            window_->showHint(QStringLiteral("Všech %1 čísel skupin je obsazeno: nic se nepřidalo.")
                                  .arg(measure::maxGroupNumber));
            return;
        }
        // The chosen group is reset, so spot mode afterwards falls back to the nearest group.
        spotGroup_ = 0;
        push({measure::addGroup(m, point)}, QStringLiteral("nová skupina %1").arg(number));
    } else if (mode_ == Mode::spot) {
        const std::optional<int> group =
            spotGroup_ != 0 && m.group(spotGroup_) ? std::optional(spotGroup_) : measure::nearestGroup(m, sun->view, point);
        if (!group) {
            window_->showHint(QStringLiteral("Zatím není skupina, do které by skvrna patřila: zvolte režim "
                                             "„Skupina“ a klepněte na první skvrnu nové skupiny."));
            return;
        }
        push({measure::addSpot(m, *group, point)}, QStringLiteral("skvrna ve skupině %1").arg(*group));
    }
}

void SpotMeasuring::moveSpot(int group, std::size_t index, const image::PicturePoint& to)
{
    if (!model_->sun() || !measure::spotPosition(*model_->sun(), to)) {
        window_->showHint(QStringLiteral("Skvrnu nelze přesunout mimo disk Slunce: zůstala, kde byla."));
        // The layer has already dropped its drag, so the repaint puts the spot back at its old
        // place.
        window_->canvas()->update();
        return;
    }
    push({measure::MoveSpot{group, index, to}}, QStringLiteral("posun skvrny"));
}

void SpotMeasuring::removeSpot(int group, std::size_t index)
{
    // leavingNoEmptyGroup adds the group's removal when its last spot goes, so both are one undo
    // step.
    push(measure::leavingNoEmptyGroup(measurement(), measure::RemoveSpot{group, index}),
         QStringLiteral("smazání skvrny"));
}

void SpotMeasuring::removeGroup(int number)
{
    push({measure::RemoveGroup{number}}, QStringLiteral("smazání skupiny %1").arg(number));
}

void SpotMeasuring::transferSpot(int from, std::size_t index, int to)
{
    // The transfer is built as edits against the current measurement and gets the same empty-group
    // handling as a removal.
    push(measure::leavingNoEmptyGroup(measurement(), measure::moveSpotToGroup(measurement(), from, index, to)),
         QStringLiteral("skvrna do skupiny %1").arg(to));
}

void SpotMeasuring::undo() { undoStack_->undo(); }
void SpotMeasuring::redo() { undoStack_->redo(); }

void SpotMeasuring::push(std::vector<measure::Edit> edits, const QString& text)
{
    // In read-only mode every edit is dropped silently; the panel already says why.
    if (readOnly())
        return;
    // The window offers only edits that fit; one that does not is a fault
    // of the window, said rather than half done.
    if (!fits(measurement(), edits)) {
        window_->showHint(QStringLiteral("Tuto změnu nelze provést."));
        return;
    }
    // QUndoStack::push runs the command's redo at once, so the edit is applied here and its
    // callback redraws and saves.
    undoStack_->push(new MeasurementEdit(*model_, std::move(edits), text, [this] { changed(); }));
}

void SpotMeasuring::changed()
{
    // Redraw first, so the panel is current even when saving fails.
    showAll();
    autosave();
}

void SpotMeasuring::factsChanged()
{
    const SunPictureFacts& facts = window_->facts();
    // Without the Sun in the picture the model has no Sun, which blocks placing and moving spots
    // and zeroes the counts.
    model_->setSun(facts.inPicture ? std::optional(measure::SunInPicture{facts.inPicture->view, facts.inPicture->l0Deg,
                                                                         facts.inPicture->carringtonRotation})
                                   : std::nullopt);
    showAll();
}

void SpotMeasuring::showAll()
{
    const std::optional<measure::SunInPicture>& sun = model_->sun();
    panel_->showCounts(sun ? measure::dayCounts(measurement(), sun->view) : measure::DayCounts{});
    // A chosen group that an undo or removal took away falls back to 0, the nearest group.
    if (spotGroup_ != 0 && !measurement().group(spotGroup_))
        spotGroup_ = 0;
    std::vector<int> groups;
    for (const measure::Group& group : measurement().groups())
        groups.push_back(group.number);
    // The choice list is rebuilt only when the set of groups changes; moving a spot within groups
    // 1 and 2 leaves it alone.
    if (groups != offeredGroups_) {
        offeredGroups_ = std::move(groups);
        panel_->showGroupChoices(offeredGroups_, spotGroup_);
    }
    panel_->showSpotGroup(spotGroup_);
    highlight();
}

void SpotMeasuring::highlight()
{
    std::optional<int> lit;
    // In spot mode the target wins: the chosen group, or with 0 the group nearest the pointer;
    // otherwise the group of the row selected in the table.
    if (mode_ == Mode::spot)
        lit = spotGroup_ != 0 ? std::optional(spotGroup_) : proposedGroup_;
    if (const std::optional<MeasuringPanel::Row> row = panel_->selectedRow(); !lit && row)
        lit = row->group;
    layer_.setHighlighted(lit);
    window_->canvas()->update();
}

void SpotMeasuring::showPointer(const image::PicturePoint& point)
{
    const std::optional<measure::SunInPicture>& sun = model_->sun();
    const std::optional<measure::SpotPosition> p = sun ? measure::spotPosition(*sun, point) : std::nullopt;
    // The nearest group is kept on every pointer move, so highlight() has it, but it is shown only
    // in spot mode with no chosen group.
    proposedGroup_ = p ? measure::nearestGroup(measurement(), sun->view, point) : std::nullopt;
    const bool nearestShown = mode_ == Mode::spot && spotGroup_ == 0;
    panel_->showPointer(pointerText(sun, point, p, nearestShown ? proposedGroup_ : std::nullopt));
    // Repainting on every move is limited to the case where the highlight follows the pointer.
    if (mode_ == Mode::spot && spotGroup_ == 0)
        highlight();
}

void SpotMeasuring::removeSelected()
{
    const std::optional<MeasuringPanel::Row> row = panel_->selectedRow();
    if (!row) {
        window_->showHint(QStringLiteral("Vyberte v tabulce skvrnu nebo skupinu, kterou chcete smazat."));
        return;
    }
    window_->showHint({});
    // A negative spot index marks a group row, so the whole group is removed.
    if (row->spot < 0)
        removeGroup(row->group);
    else
        removeSpot(row->group, static_cast<std::size_t>(row->spot));
}

void SpotMeasuring::moveSelected()
{
    const std::optional<MeasuringPanel::Row> row = panel_->selectedRow();
    if (!row || row->spot < 0) {
        window_->showHint(QStringLiteral("Vyberte v tabulce skvrnu, kterou chcete přesunout do jiné skupiny."));
        return;
    }
    const int to = panel_->targetGroup();
    // The target must exist and differ from the spot's own group; otherwise nothing is pushed.
    if (to == row->group || !measurement().group(to)) {
        window_->showHint(QStringLiteral("Zvolte vedle tlačítka jinou skupinu, než ve které skvrna je."));
        return;
    }
    window_->showHint({});
    transferSpot(row->group, static_cast<std::size_t>(row->spot), to);
}

std::optional<measure::MeasurementRecord> SpotMeasuring::record(QString& why) const
{
    if (sha256_.empty()) {
        why = QStringLiteral("kontrolní součet snímku není znám");
        return std::nullopt;
    }
    return recordFor(QFileInfo(window_->picture().path).fileName(), sha256_, window_->facts(), window_->choices(),
                     measurement(), why);
}

void SpotMeasuring::autosave()
{
    // Nothing is saved without a checksum or when the store is not saving.
    if (!autosave_ || !autosave_->saving())
        return;
    QString why;
    const std::optional<measure::MeasurementRecord> r = record(why);
    try {
        if (!r) {
            // Only a measurement that would be saved says so.
            if (!measurement().groups().empty() || store_.holds(sha256_))
                panel_->showStorage(QStringLiteral("Měření zatím nelze uložit: %1.").arg(why), true);
        } else if (autosave_->save(*r)) {
            panel_->showStorage(QStringLiteral("Uloženo do %1").arg(shownPath(autosave_->path())), false);
        }
    } catch (const std::invalid_argument& e) {
        panel_->showStorage(QStringLiteral("Měření nelze uložit: %1").arg(QString::fromUtf8(e.what())), true);
    } catch (const std::exception& e) {
        panel_->showStorage(QStringLiteral("Měření se nepodařilo uložit: %1").arg(QString::fromUtf8(e.what())), true);
    }
}

void SpotMeasuring::saveAs(const QString& path)
{
    QString why;
    const std::optional<measure::MeasurementRecord> r = record(why);
    // The reason is thrown before any file is touched.
    if (!r)
        throw CommandError(QStringLiteral("Měření nelze uložit: %1").arg(why));
    writeMeasurementFile(store_, path, *r);
}

void SpotMeasuring::open(const QString& path)
{
    // Opening is refused in read-only mode and without a checksum, before the file is read.
    if (readOnly())
        throw CommandError(QStringLiteral("Tento snímek se měří v jiném okně; měření otevřete tam"));
    if (sha256_.empty())
        throw CommandError(QStringLiteral("Kontrolní součet snímku není znám, měření k němu nelze přiřadit"));
    measure::MeasurementRecord r = readMeasurementFile(path, sha256_);
    PictureChoices choices = window_->choices();
    restoreInto(choices, r, window_->facts().frame.has_value());
    // The measurement and the restored choices go in as one undoable step, and its callback
    // redraws and saves like any edit.
    undoStack_->push(new MeasurementOpening(*model_, std::move(r.measurement), *window_, std::move(choices),
                                            QStringLiteral("otevření měření %1").arg(QFileInfo(path).fileName()),
                                            [this] { changed(); }));
}

// The global qualifier reaches the free function of the same name instead of this member.
QString SpotMeasuring::countsPathFor(const QString& positionsPath) { return ::countsPathFor(positionsPath); }

void SpotMeasuring::exportCsv(const QString& positionsPath)
{
    // The positions need both a Sun and a UTC time.
    if (!model_->sun() || !window_->facts().time.utc)
        throw CommandError(QStringLiteral("Bez času snímku a disku Slunce nelze polohy spočítat"));
    exportMeasurementCsv(measurement(), *model_->sun(), *window_->facts().time.utc, positionsPath);
}

void SpotMeasuring::runFileCommand(const std::function<void()>& command, const QString& done)
{
    // Only CommandError is caught; any other exception leaves this function.
    try {
        command();
        window_->showHint(done);
    } catch (const CommandError& e) {
        showError(window_, e.message());
    }
}
