/*
 * Connects the picture window, the measuring panel and the spots table to the observer's log. The
 * constructor adds the earlier-groups layer, wires the panel's log controls, the window's facts
 * and the undo stack's index, then fills everything once. When the picture's facts change, the
 * marks of earlier groups are predicted from the log to the picture's instant and the proposals
 * are redone. When the measurement changes, only the proposed numbers in the table's column are
 * redone. writeToLog opens one window-modal dialog at a time and refreshes the proposals once the
 * dialog has written.
 */
#include "measure/picture_logging.h"

#include "command/command_error.h"
#include "command/error_box.h"
#include "image/picture_canvas.h"
#include "image/sun_picture_window.h"
#include "logbook/logbook_settings.h"
#include "logbook/picture_log_dialog.h"
#include "measure/measurement_record.h"
#include "measure/measurement_storage.h"
#include "measure/measuring_panel.h"
#include "measure/spots_table_model.h"
#include "picture_observation.h"

#include <QFileInfo>
#include <QUndoStack>

#include <map>

PictureLogging::PictureLogging(SunPictureWindow* window, SpotsTableModel& model, MeasuringPanel& panel,
                               QUndoStack& undo, QObject* parent)
    : QObject(parent)
    , window_(window)
    , model_(model)
    , panel_(panel)
    , log_(logbookFilePath())
{
    // The layer is added before the panel is told its state, so the panel's first view matches
    // what the canvas will draw: the layer's own shown flag and the default of 5 days.
    window_->canvas()->addLayer(&layer_);
    panel_.showEarlierGroups(layer_.shown(), days_);
    connect(&panel_, &MeasuringPanel::writeLogRequested, this, &PictureLogging::writeToLog);
    connect(&panel_, &MeasuringPanel::earlierGroupsToggled, this, &PictureLogging::setEarlierShown);
    connect(&panel_, &MeasuringPanel::earlierDaysChosen, this, &PictureLogging::setEarlierDays);
    // After the measuring's own handlers, which give the table the Sun's
    // new place in the picture and apply the edits.
    connect(window_, &SunPictureWindow::factsChanged, this, &PictureLogging::factsChanged);
    // With the model as the context: the undo stack, cleared as it goes,
    // says its index changed after the model has gone.
    measurementEdited_ = connect(&undo, &QUndoStack::indexChanged, &model_, [this] { showProposals(); });
    // Run once by hand, so the marks and the column are filled for the picture already open,
    // before any signal arrives.
    factsChanged();
}

// The undo connection has the model as its context, not this object, so Qt would not drop it when
// this object goes; cutting it here keeps a later index change from calling showProposals on a
// destroyed object.
PictureLogging::~PictureLogging() { disconnect(measurementEdited_); }

tracking::MatchingSettings PictureLogging::settings() const
{
    tracking::MatchingSettings s;
    // Only the look-back is set, so the predicted marks, the proposals and the written observation
    // all use the same span of days the panel shows.
    s.lookbackDays = days_;
    return s;
}

void PictureLogging::setEarlierShown(bool shown)
{
    // Showing or hiding needs no new marks, only a repaint; the marks stay computed while hidden.
    layer_.setShown(shown);
    panel_.showEarlierGroups(shown, days_);
    window_->canvas()->update();
}

void PictureLogging::setEarlierDays(int days)
{
    days_ = days;
    panel_.showEarlierGroups(layer_.shown(), days_);
    // A new span changes settings(), so both the marks and the proposals are recomputed.
    factsChanged();
}

void PictureLogging::factsChanged()
{
    showEarlierGroups();
    showProposals();
}

void PictureLogging::showEarlierGroups()
{
    std::vector<EarlierGroupMark> marks;
    const SunPictureFacts& facts = window_->facts();
    // The log is read only when the picture has a UTC time and a known disk; otherwise marks stay
    // empty and the layer is cleared below.
    logbook::Logbook* log = facts.time.utc && facts.inPicture ? log_.forShowing() : nullptr;
    if (log) {
        try {
            std::vector<tracking::KnownGroup> known;
            for (const logbook::LoggedGroup& g : log->knownGroupsBefore(*facts.time.utc, days_))
                known.push_back(g.known);
            // Known groups of the last days_ before the picture's time are moved to that instant
            // and then placed in the picture's view.
            marks = earlierGroupMarks(tracking::predictGroups(known, *facts.time.utc, days_, settings().law),
                                      facts.inPicture->view);
        } catch (const std::exception& e) {
            // A log busy for longer than its timeout, or an instant the
            // ephemeris refuses: no marks, and why.
            window_->showHint(QStringLiteral("Skupiny z minulých dní nelze ukázat: %1").arg(QString::fromUtf8(e.what())));
        }
    }
    // Set even when empty, so marks from an earlier time or a failed read do not linger.
    layer_.setMarks(std::move(marks));
    window_->canvas()->update();
}

std::optional<logbook::Observation> PictureLogging::observation(QString& why) const
{
    std::string sha256;
    try {
        sha256 = pictureSha256(window_->picture());
    } catch (const CommandError& e) {
        why = e.message();
        return std::nullopt;
    }
    const std::optional<measure::MeasurementRecord> record =
        recordFor(QFileInfo(window_->picture().path).fileName(), sha256, window_->facts(), window_->choices(),
                  model_.measurement(), why);
    // recordFor may already have put its own reason in why; the generic reason covers only a
    // missing Sun with no reason given.
    if (!record || !model_.sun()) {
        if (why.isEmpty())
            why = QStringLiteral("bez času snímku a disku Slunce nelze polohy skupin určit");
        return std::nullopt;
    }
    // The empty braces leave the observation's details empty.
    return logbook::pictureObservation(*record, *model_.sun(), {});
}

void PictureLogging::showProposals()
{
    std::map<int, QString> texts;
    QString why;
    const std::optional<logbook::Observation> o = observation(why);
    // With no measured groups the log is not read at all, and the empty map clears the column.
    logbook::Logbook* log = o && !o->groups.empty() ? log_.forShowing() : nullptr;
    if (log) {
        try {
            // The proposals are read in the order of the observation's groups, and each text is
            // keyed by that group's number, so groups 3 and 7 fill the rows of 3 and 7.
            const std::vector<logbook::GroupNumber> numbers = logbook::proposeGroupNumbers(*log, *o, settings());
            // The observation's groups carry their numbers in the
            // measurement still.
            for (std::size_t i = 0; i < numbers.size(); ++i)
                texts[o->groups[i].number] = proposedNumberText(numbers[i].proposal);
        } catch (const std::exception&) {
            // The column stays empty; "Zapsat do deníku…" says why.
            texts.clear();
        }
    }
    // Always set, so a failure or a missing log clears earlier proposals.
    model_.setLogNumbers(std::move(texts));
}

void PictureLogging::writeToLog()
{
    // While a dialog is open, further requests are ignored.
    if (dialog_)
        return;
    QString why;
    std::optional<logbook::Observation> o = observation(why);
    if (!o) {
        window_->showHint(QStringLiteral("Do deníku nelze zapisovat: %1.").arg(why));
        return;
    }
    std::vector<logbook::GroupNumber> numbers;
    try {
        // Errors are split so that a CommandError shows its own message and any other exception
        // its what() text.
        logbook::Logbook& log = log_.forWriting();
        numbers = logbook::proposeGroupNumbers(log, *o, settings());
    } catch (const CommandError& e) {
        showError(window_, e.message());
        return;
    } catch (const std::exception& e) {
        showError(window_, QString::fromUtf8(e.what()));
        return;
    }
    // Captured by value when the dialog opens, so a change of days while it is open does not
    // change what gets written.
    const tracking::MatchingSettings matching = settings();
    dialog_ = new PictureLogDialog(
        std::move(*o), std::move(numbers),
        [this, matching](const logbook::Observation& chosen) {
            return logbook::writeNumberedObservation(log_.forWriting(), chosen, matching);
        },
        window_);
    // The dialog deletes itself on close; the destroyed handler below resets dialog_, which lets
    // the next request open a new one.
    dialog_->setAttribute(Qt::WA_DeleteOnClose);
    dialog_->setWindowModality(Qt::WindowModal);
    connect(dialog_, &QDialog::accepted, this, [this] {
        // The result is read in the accepted handler, before the close deletes the dialog;
        // proposals are redone because the log now holds this observation.
        const logbook::PictureWrite& w = dialog_->written();
        window_->showHint(w.updated
                              ? QStringLiteral("Pozorování snímku v deníku bylo přepsáno (pozorování č. %1).").arg(w.id)
                              : QStringLiteral("Zapsáno do deníku jako pozorování č. %1.").arg(w.id));
        showProposals();
    });
    connect(dialog_, &QObject::destroyed, this, [this] { dialog_ = nullptr; });
    // open() returns at once; the dialog is window-modal, not waited for.
    dialog_->open();
}
