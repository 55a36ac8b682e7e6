#pragma once

#include "group_numbering.h"
#include "measure/earlier_groups_layer.h"
#include "measure/picture_log.h"
#include "observation.h"

#include <QObject>
#include <QString>

#include <optional>

class MeasuringPanel;
class PictureLogDialog;
class QUndoStack;
class SpotsTableModel;
class SunPictureWindow;

// The window "Snímek Slunce" and the observer's log: it turns the log's
// controls of the measuring section into their results. "Zapsat do
// deníku…" opens the dialog (PictureLogDialog) for the measured picture's
// observation with the numbers the log proposes for its groups; "Skupiny z
// minulých dní" draws the log's groups of the last 1 to 5 days where they
// are expected at the picture's instant (EarlierGroupsLayer), computed when
// the picture's time, disk or orientation changes; and the measured
// groups' table shows each group's proposed number and the match's
// distance, computed when the measurement changes.
//
// The log is the file the log window uses (PictureLog); reading it for the
// marks and the table never creates it, and a log that cannot be used
// leaves them empty.
class PictureLogging : public QObject {
    Q_OBJECT

public:
    // Builds the logging into the window: the layer over the picture, and
    // the controls of `panel`; shows the proposals in `model`'s column
    // after every change of `undo` (the measurement's edits). Owned by
    // `parent`.
    PictureLogging(SunPictureWindow* window, SpotsTableModel& model, MeasuringPanel& panel, QUndoStack& undo,
                   QObject* parent);
    ~PictureLogging() override;

    // The commands.
    void setEarlierShown(bool shown);
    void setEarlierDays(int days);
    // "Zapsat do deníku…": opens the dialog (window-modal, not waiting for
    // it), or says under the picture why it cannot.
    void writeToLog();

    const EarlierGroupsLayer& earlierGroups() const { return layer_; }
    int earlierDays() const { return days_; }
    // The dialog while it is open.
    PictureLogDialog* dialog() const { return dialog_; }

private:
    // The picture's observation as the log would take it, with the details
    // left empty; nothing, with the reason in `why`, without a time, a
    // disk or the picture's checksum.
    std::optional<logbook::Observation> observation(QString& why) const;
    tracking::MatchingSettings settings() const;
    void factsChanged();
    void showEarlierGroups();
    void showProposals();

    SunPictureWindow* window_;
    SpotsTableModel& model_;
    MeasuringPanel& panel_;
    PictureLog log_;
    EarlierGroupsLayer layer_;
    QMetaObject::Connection measurementEdited_;
    int days_ = 5;
    PictureLogDialog* dialog_ = nullptr;
};
