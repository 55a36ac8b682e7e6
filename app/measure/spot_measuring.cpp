#include "measure/spot_measuring.h"

#include "command/command_error.h"
#include "command/error_box.h"
#include "detect/spot_finding.h"
#include "image/picture_canvas.h"
#include "image/sun_picture_window.h"
#include "measure/csv_export.h"
#include "measure/measurement_commands.h"
#include "measure/measurement_record.h"
#include "measure/measurement_storage.h"
#include "measure/measuring_panel.h"
#include "measure/picture_logging.h"
#include "measure/spot_texts.h"
#include "measure/spots_table_model.h"
#include "nearest_group.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QUndoStack>

#include <algorithm>

#include <stdexcept>

SpotMeasuring::SpotMeasuring(SunPictureWindow* window)
    : QObject(window)
    , window_(window)
    , model_(new SpotsTableModel(this))
    , proposalsLayer_(model_->proposals(),
                      ProposalsLayer::Actions{
                          [this] { return !readOnly() && !window_->helperActive(); },
                          [this](int number) { chooseProposal(number); },
                          [this](int number) { rejectProposal(number); },
                      })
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
    // Under the marks: a press on a mark, or one that places a spot, is
    // theirs.
    window_->canvas()->addLayer(&proposalsLayer_);
    window_->canvas()->addLayer(&layer_);
    model_->setClassEditor([this](int group, std::optional<char> zurichClass) { setGroupClass(group, zurichClass); });
    connectControls();
    openStored();
    factsChanged();
    // The log's controls of the section, and its groups over the picture.
    new PictureLogging(window_, *model_, *panel_, *undoStack_, this);
}

SpotMeasuring::~SpotMeasuring() = default;

QString SpotMeasuring::storagePath() const { return autosave_ ? qtPath(autosave_->path()) : QString(); }

void SpotMeasuring::connectControls()
{
    connect(panel_, &MeasuringPanel::groupModeClicked, this, [this](bool on) { setMode(on ? Mode::group : Mode::none); });
    connect(panel_, &MeasuringPanel::spotModeClicked, this, [this](bool on) { setMode(on ? Mode::spot : Mode::none); });
    connect(panel_, &MeasuringPanel::spotGroupChosen, this, &SpotMeasuring::setSpotGroup);
    connect(panel_, &MeasuringPanel::selectionChanged, this, &SpotMeasuring::highlight);
    connect(panel_, &MeasuringPanel::removeRequested, this, &SpotMeasuring::removeSelected);
    connect(panel_, &MeasuringPanel::moveRequested, this, &SpotMeasuring::moveSelected);
    connect(panel_, &MeasuringPanel::findRequested, this, &SpotMeasuring::findSpots);
    connect(panel_, &MeasuringPanel::acceptAllRequested, this, &SpotMeasuring::acceptAllProposals);
    connect(panel_, &MeasuringPanel::acceptRequested, this, &SpotMeasuring::acceptSelected);
    connect(panel_, &MeasuringPanel::openChosen, this,
            [this](const QString& path) { runFileCommand([&] { open(path); }, {}); });
    connect(panel_, &MeasuringPanel::saveChosen, this, [this](const QString& path) {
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
        sha256_ = pictureSha256(window_->picture());
    } catch (const CommandError& e) {
        panel_->showStorage(QStringLiteral("Měření se nebude ukládat: %1").arg(e.message()), true);
        return;
    }
    autosave_ = std::make_unique<measure::Autosave>(store_, sha256_);
    const measure::StoredMeasurement& found = autosave_->found();
    panel_->setReadOnly(readOnly());
    if (found.state == measure::StoredMeasurement::State::loaded) {
        // Put in place as it was stored; nothing is saved for it.
        model_->replace(found.record.measurement);
        PictureChoices choices = window_->choices();
        restoreInto(choices, found.record, window_->facts().frame.has_value());
        window_->setChoices(choices);
    }
    bool problematic = false;
    const QString text = storedMeasurementText(*autosave_, problematic);
    panel_->showStorage(text, problematic);
    if (problematic && !readOnly())
        window_->showHint(text);
}

void SpotMeasuring::setMode(Mode mode)
{
    mode_ = mode;
    panel_->showModes(mode == Mode::group, mode == Mode::spot);
    if (mode != Mode::none)
        window_->showSection(panel_);
    window_->showHint({});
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
    if (!measure::spotPosition(*sun, point)) {
        window_->showHint(QStringLiteral("Bod leží mimo disk Slunce (%1 poloměru od středu): nic se nepřidalo.")
                              .arg(czechFixed(image::radiiFromCentre(sun->view, point), shownRadiiDecimals)));
        return;
    }
    const measure::Measurement& m = measurement();
    window_->showHint({});
    if (mode_ == Mode::group) {
        const int number = m.nextGroupNumber();
        if (number == 0) {
            window_->showHint(QStringLiteral("Všech %1 čísel skupin je obsazeno: nic se nepřidalo.")
                                  .arg(measure::maxGroupNumber));
            return;
        }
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
        window_->canvas()->update();
        return;
    }
    push({measure::MoveSpot{group, index, to}}, QStringLiteral("posun skvrny"));
}

void SpotMeasuring::removeSpot(int group, std::size_t index)
{
    push(measure::leavingNoEmptyGroup(measurement(), measure::RemoveSpot{group, index}),
         QStringLiteral("smazání skvrny"));
}

void SpotMeasuring::removeGroup(int number)
{
    push({measure::RemoveGroup{number}}, QStringLiteral("smazání skupiny %1").arg(number));
}

void SpotMeasuring::transferSpot(int from, std::size_t index, int to)
{
    push(measure::leavingNoEmptyGroup(measurement(), measure::moveSpotToGroup(measurement(), from, index, to)),
         QStringLiteral("skvrna do skupiny %1").arg(to));
}

void SpotMeasuring::findSpots()
{
    const std::optional<measure::SunInPicture>& sun = model_->sun();
    if (!sun) {
        window_->showHint(QStringLiteral("Bez času snímku a disku Slunce nelze skvrny hledat."));
        return;
    }
    window_->showSection(panel_);
    // On this thread, under a wait cursor: a 24-megapixel photo takes some
    // 0.2 s, less than the window would spend keeping a worker in step with
    // edits made meanwhile.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    SpotFinding found = ::findSpots(window_->picture(), *sun, measurement());
    QGuiApplication::restoreOverrideCursor();
    if (!found.proposals.empty() || !proposals().empty())
        pushProposals({}, std::move(found.proposals), QStringLiteral("hledání skvrn"), -1);
    window_->showHint(found.message);
}

std::vector<detect::Proposal> SpotMeasuring::proposalsWithout(int number) const
{
    std::vector<detect::Proposal> left = proposals();
    std::erase_if(left, [number](const detect::Proposal& p) { return p.group.number == number; });
    return left;
}

void SpotMeasuring::acceptProposal(int number)
{
    const detect::Proposal* p = model_->proposal(number);
    if (!p)
        return;
    std::vector<measure::Edit> edits = detect::acceptingEdits(measurement(), {p});
    if (edits.empty()) {
        window_->showHint(QStringLiteral("Všech %1 čísel skupin je obsazeno: návrh nelze přijmout.")
                              .arg(measure::maxGroupNumber));
        return;
    }
    pushProposals(std::move(edits), proposalsWithout(number), QStringLiteral("přijetí návrhu %1").arg(number), number);
}

void SpotMeasuring::acceptProposalInto(int number, int group)
{
    const detect::Proposal* p = model_->proposal(number);
    if (!p || !measurement().group(group))
        return;
    pushProposals(detect::acceptingInto(measurement(), *p, group), proposalsWithout(number),
                  QStringLiteral("návrh %1 do skupiny %2").arg(number).arg(group), number);
}

void SpotMeasuring::rejectProposal(int number)
{
    if (!model_->proposal(number))
        return;
    pushProposals({}, proposalsWithout(number), QStringLiteral("odmítnutí návrhu %1").arg(number), number);
}

void SpotMeasuring::acceptAllProposals()
{
    if (proposals().empty())
        return;
    std::vector<const detect::Proposal*> all;
    for (const detect::Proposal& p : proposals())
        all.push_back(&p);
    std::vector<measure::Edit> edits = detect::acceptingEdits(measurement(), all);
    // Those that found no number left stay proposed.
    std::vector<detect::Proposal> left(proposals().begin() + static_cast<std::ptrdiff_t>(edits.size()),
                                       proposals().end());
    pushProposals(std::move(edits), std::move(left), QStringLiteral("přijetí všech návrhů"));
}

void SpotMeasuring::setGroupClass(int group, std::optional<char> zurichClass)
{
    const measure::Group* g = measurement().group(group);
    if (!g || g->zurichClass == zurichClass)
        return;
    push({measure::SetGroupClass{group, zurichClass}}, QStringLiteral("třída skupiny %1").arg(group));
}

void SpotMeasuring::pushProposals(std::vector<measure::Edit> edits, std::vector<detect::Proposal> left,
                                  const QString& text, std::optional<int> chosen)
{
    if (readOnly())
        return;
    if (!fits(measurement(), edits)) {
        window_->showHint(QStringLiteral("Tuto změnu nelze provést."));
        return;
    }
    // The proposal that comes into the place of the one chosen, so that
    // Enter and Delete go on through the list; -1 chooses the first.
    std::optional<int> next;
    if (chosen) {
        const auto it = std::find_if(proposals().begin(), proposals().end(),
                                     [&](const detect::Proposal& p) { return p.group.number == *chosen; });
        const std::size_t place = it == proposals().end() ? 0 : static_cast<std::size_t>(it - proposals().begin());
        if (!left.empty())
            next = left[std::min(place, left.size() - 1)].group.number;
    }
    window_->showHint({});
    undoStack_->push(new ProposalsChange(*model_, std::move(edits), std::move(left), text, [this] { changed(); }));
    if (next)
        chooseProposal(*next);
}

void SpotMeasuring::chooseProposal(int number)
{
    panel_->selectProposal(number);
    window_->showHint(QStringLiteral("Návrh %1: Enter jej přijme jako skupinu, Delete (nebo pravé tlačítko na obrysu) "
                                     "odmítne, „Přesunout do skupiny“ přidá jeho skvrny do zvolené skupiny.")
                          .arg(number));
    highlight();
}

void SpotMeasuring::acceptSelected()
{
    const std::optional<MeasuringPanel::Row> row = panel_->selectedRow();
    if (!row || !row->proposal) {
        window_->showHint(QStringLiteral("Vyberte v tabulce nebo na snímku návrh, který chcete přijmout."));
        return;
    }
    acceptProposal(row->group);
}

void SpotMeasuring::undo() { undoStack_->undo(); }
void SpotMeasuring::redo() { undoStack_->redo(); }

void SpotMeasuring::push(std::vector<measure::Edit> edits, const QString& text)
{
    if (readOnly())
        return;
    // The window offers only edits that fit; one that does not is a fault
    // of the window, said rather than half done.
    if (!fits(measurement(), edits)) {
        window_->showHint(QStringLiteral("Tuto změnu nelze provést."));
        return;
    }
    undoStack_->push(new MeasurementEdit(*model_, std::move(edits), text, [this] { changed(); }));
}

void SpotMeasuring::changed()
{
    showAll();
    autosave();
}

void SpotMeasuring::factsChanged()
{
    const SunPictureFacts& facts = window_->facts();
    model_->setSun(facts.inPicture ? std::optional(measure::SunInPicture{facts.inPicture->view, facts.inPicture->l0Deg,
                                                                         facts.inPicture->carringtonRotation})
                                   : std::nullopt);
    showAll();
}

void SpotMeasuring::showAll()
{
    const std::optional<measure::SunInPicture>& sun = model_->sun();
    panel_->showCounts(sun ? measure::dayCounts(measurement(), sun->view) : measure::DayCounts{});
    if (spotGroup_ != 0 && !measurement().group(spotGroup_))
        spotGroup_ = 0;
    std::vector<int> groups;
    for (const measure::Group& group : measurement().groups())
        groups.push_back(group.number);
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
    if (mode_ == Mode::spot)
        lit = spotGroup_ != 0 ? std::optional(spotGroup_) : proposedGroup_;
    const std::optional<MeasuringPanel::Row> row = panel_->selectedRow();
    if (!lit && row && !row->proposal)
        lit = row->group;
    layer_.setHighlighted(lit);
    proposalsLayer_.setChosen(row && row->proposal ? std::optional(row->group) : std::nullopt);
    window_->canvas()->update();
}

void SpotMeasuring::showPointer(const image::PicturePoint& point)
{
    const std::optional<measure::SunInPicture>& sun = model_->sun();
    const std::optional<measure::SpotPosition> p = sun ? measure::spotPosition(*sun, point) : std::nullopt;
    proposedGroup_ = p ? measure::nearestGroup(measurement(), sun->view, point) : std::nullopt;
    const bool nearestShown = mode_ == Mode::spot && spotGroup_ == 0;
    panel_->showPointer(pointerText(sun, point, p, nearestShown ? proposedGroup_ : std::nullopt));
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
    if (row->proposal)
        rejectProposal(row->group);
    else if (row->spot < 0)
        removeGroup(row->group);
    else
        removeSpot(row->group, static_cast<std::size_t>(row->spot));
}

void SpotMeasuring::moveSelected()
{
    const std::optional<MeasuringPanel::Row> row = panel_->selectedRow();
    if (row && row->proposal) {
        if (!measurement().group(panel_->targetGroup())) {
            window_->showHint(QStringLiteral("Zvolte vedle tlačítka skupinu, do které návrh patří."));
            return;
        }
        acceptProposalInto(row->group, panel_->targetGroup());
        return;
    }
    if (!row || row->spot < 0) {
        window_->showHint(QStringLiteral("Vyberte v tabulce skvrnu, kterou chcete přesunout do jiné skupiny."));
        return;
    }
    const int to = panel_->targetGroup();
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
    if (!r)
        throw CommandError(QStringLiteral("Měření nelze uložit: %1").arg(why));
    writeMeasurementFile(store_, path, *r);
}

void SpotMeasuring::open(const QString& path)
{
    if (readOnly())
        throw CommandError(QStringLiteral("Tento snímek se měří v jiném okně; měření otevřete tam"));
    if (sha256_.empty())
        throw CommandError(QStringLiteral("Kontrolní součet snímku není znám, měření k němu nelze přiřadit"));
    measure::MeasurementRecord r = readMeasurementFile(path, sha256_);
    PictureChoices choices = window_->choices();
    restoreInto(choices, r, window_->facts().frame.has_value());
    undoStack_->push(new MeasurementOpening(*model_, std::move(r.measurement), *window_, std::move(choices),
                                            QStringLiteral("otevření měření %1").arg(QFileInfo(path).fileName()),
                                            [this] { changed(); }));
}

QString SpotMeasuring::countsPathFor(const QString& positionsPath) { return ::countsPathFor(positionsPath); }

void SpotMeasuring::exportCsv(const QString& positionsPath)
{
    if (!model_->sun() || !window_->facts().time.utc)
        throw CommandError(QStringLiteral("Bez času snímku a disku Slunce nelze polohy spočítat"));
    exportMeasurementCsv(measurement(), *model_->sun(), *window_->facts().time.utc, positionsPath);
}

void SpotMeasuring::runFileCommand(const std::function<void()>& command, const QString& done)
{
    try {
        command();
        window_->showHint(done);
    } catch (const CommandError& e) {
        showError(window_, e.message());
    }
}
