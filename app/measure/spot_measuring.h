#pragma once

#include "measure/spots_layer.h"
#include "measure/spots_table_model.h"
#include "measurement.h"
#include "measurement_file.h"
#include "measurement_store.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MeasuringPanel;
class QUndoStack;
class SunPictureWindow;

// Measuring sunspots in the window "Snímek Slunce": it turns the user's
// clicks, drags, keys and buttons into edits of the measurement. A click on
// the disk places a point, as the first spot of a new group (mode
// "Skupina") or as a spot of a group (mode "Skvrna": the group chosen, or
// the one nearest on the Sun); points are dragged, removed (right button,
// or from the table) and moved to another group, a group left without
// spots goes with its last one, Esc ends a mode, and every change can be
// undone and redone.
//
// The parts it drives: the measurement in the table's model
// (SpotsTableModel), which the panel's table (MeasuringPanel) and the marks
// over the picture (SpotsLayer) show; the picture's stored measurement
// (measure::Autosave in the store of measurement_storage.h), read when the
// window opens and saved after every change of the undo stack and every
// choice the user makes in the window; and the record of a measurement
// (measurement_record.h). Only the user's changes are saved: what a
// measurement brings back into the window (its orientation, limb points and
// time) is put there without a save.
class SpotMeasuring : public QObject {
    Q_OBJECT

public:
    enum class Mode { none, group, spot };

    // Builds the measuring into the window (its section, its layer over the
    // picture, its keys) and reads the picture's stored measurement if there
    // is one. Owned by the window.
    explicit SpotMeasuring(SunPictureWindow* window);
    ~SpotMeasuring() override;

    // The commands; each shows the result at once and saves it.
    void setMode(Mode mode);
    // The group that mode "Skvrna" adds to; 0 for the one nearest to each
    // click.
    void setSpotGroup(int group);
    // A click on the picture in the current mode. Off the disk, or without
    // a position to read (no time, no disk), nothing is placed and the
    // window says why.
    void placeAt(const image::PicturePoint& point);
    void moveSpot(int group, std::size_t index, const image::PicturePoint& to);
    void removeSpot(int group, std::size_t index);
    void removeGroup(int number);
    void transferSpot(int from, std::size_t index, int to);
    void undo();
    void redo();

    // "Uložit měření…", "Otevřít měření…" and "Export CSV…" with the file
    // chosen. Opening replaces the measurement and brings back the
    // orientation, the limb points and a typed time of the file, as one
    // undoable step. The CSV export writes the positions to `positionsPath`
    // and the counts beside it (countsPathFor). Each throws CommandError
    // (Czech) when it cannot, and then changes nothing.
    void saveAs(const QString& path);
    void open(const QString& path);
    void exportCsv(const QString& positionsPath);

    const measure::Measurement& measurement() const { return model_->measurement(); }
    Mode mode() const { return mode_; }
    // The picture's measurement file in the data folder; empty when the
    // picture's checksum could not be taken.
    QString storagePath() const;
    QUndoStack* undoStack() const { return undoStack_; }
    // The group drawn highlighted.
    std::optional<int> highlightedGroup() const { return layer_.highlighted(); }

    // The counts file beside a positions file (see csv_export.h).
    static QString countsPathFor(const QString& positionsPath);

private:
    void connectControls();
    void openStored();
    bool readOnly() const { return autosave_ && autosave_->readOnly(); }
    void push(std::vector<measure::Edit> edits, const QString& text);
    // After every change of the undo stack: shown and saved.
    void changed();
    void factsChanged();
    void showAll();
    void showPointer(const image::PicturePoint& point);
    void highlight();
    void removeSelected();
    void moveSelected();
    std::optional<measure::MeasurementRecord> record(QString& why) const;
    void autosave();
    // Runs a command of the files, saying `done` under the picture when it
    // did, and why not in the error box when it did not.
    void runFileCommand(const std::function<void()>& command, const QString& done);

    SunPictureWindow* window_;
    SpotsTableModel* model_;
    SpotsLayer layer_;
    QUndoStack* undoStack_;
    MeasuringPanel* panel_;
    measure::MeasurementStore store_;
    // The picture's checksum and its stored measurement; empty and none
    // when the checksum could not be taken.
    std::string sha256_;
    std::unique_ptr<measure::Autosave> autosave_;
    Mode mode_ = Mode::none;
    int spotGroup_ = 0;
    std::optional<int> proposedGroup_;
    // The group numbers the panel offers, rebuilt only when they change.
    std::vector<int> offeredGroups_;
};
