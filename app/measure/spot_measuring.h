#pragma once

#include "measure/spots_layer.h"
#include "measurement.h"
#include "measurement_file.h"
#include "spot_position.h"

#include <QObject>
#include <QString>

#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QUndoStack;
class QWidget;
class SunPictureWindow;

// Measuring sunspots in the window "Snímek Slunce": a click on the disk
// places a point, as the first spot of a new group (mode "Skupina") or as a
// spot of a group (mode "Skvrna": the group chosen, or the one nearest on
// the Sun); points are dragged, removed (right button, or from the table)
// and moved to another group, and every change can be undone and redone.
// A section of the side panel shows the position of the point under the
// mouse, the day's counts and the table of groups and spots; all of it is
// computed anew when the time, the disk or the orientation change.
//
// Nothing is lost: after every change the measurement, with what its
// positions were read with, is saved whole (saveFile) to the picture's
// measurement file in the user's data folder (measurement_storage.h), and
// the window opened on the same picture again, under any name, reads it
// back. A file there that is damaged or of another picture is set aside
// under a name of its own and said so, never written over. A second window
// on a picture that one already measures shows its measurement and changes
// nothing, as the two would write over each other's.
class SpotMeasuring : public QObject {
    Q_OBJECT

public:
    enum class Mode { none, group, spot };

    // Builds the measuring into the window (its column, its layer over the
    // picture, its keys) and reads the picture's measurement file if there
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
    // chosen. Opening replaces the measurement (undoably) and brings back
    // the orientation, the limb points and a typed time of the file. The
    // CSV export writes the positions to `positionsPath` and the counts
    // beside it (countsPathFor). Each throws CommandError (Czech) when it
    // cannot, and then changes nothing.
    void saveAs(const QString& path);
    void open(const QString& path);
    void exportCsv(const QString& positionsPath);

    const measure::Measurement& measurement() const { return measurement_; }
    Mode mode() const { return mode_; }
    // The picture's measurement file in the data folder; empty when the
    // picture's checksum could not be taken.
    const QString& storagePath() const { return storagePath_; }
    QUndoStack* undoStack() const { return undoStack_; }
    // The group drawn highlighted.
    std::optional<int> highlightedGroup() const { return layer_.highlighted(); }

    // The counts file beside a positions file: "NAME-polohy.csv" and
    // "NAME.csv" give "NAME-pocty.csv".
    static QString countsPathFor(const QString& positionsPath);

private:
    QGroupBox* buildSection();
    void connectControls();
    void push(const measure::Edit& edit, const QString& text);
    // The measurement changed (an edit, its undoing, a file opened): shown
    // and saved.
    void changed();
    void factsChanged();
    void showAll();
    void showCounts();
    void showTable();
    void showGroupChoices();
    void showPointer(const image::PicturePoint& point);
    void showStorage(const QString& text, bool problem);
    void highlight();
    std::optional<int> selectedGroup() const;
    void removeSelected();
    void moveSelected();

    // The record of the measurement as it stands; nothing, with the reason
    // in `why`, when there is no time or disk to write.
    std::optional<measure::MeasurementRecord> record(QString& why) const;
    void restoreChoices(const measure::MeasurementRecord& record);
    void loadStored();
    void autosave();

    SunPictureWindow* window_;
    measure::Measurement measurement_;
    std::optional<measure::SunInPicture> sun_;
    SpotsLayer layer_;
    QUndoStack* undoStack_;
    Mode mode_ = Mode::none;
    int spotGroup_ = 0;
    std::optional<int> proposedGroup_;

    QString pictureSha256_;
    QString storagePath_;
    // Set while the file's choices are brought back, when saving would
    // write the measurement before it is in place; and when a file in the
    // way could not be set aside, so that it is never written over.
    bool loading_ = false;
    bool storageBlocked_ = false;
    // Set when another window measures the same picture: this one shows the
    // file as it was and changes nothing.
    bool readOnly_ = false;

    QGroupBox* section_ = nullptr;
    QPushButton* groupMode_ = nullptr;
    QPushButton* spotMode_ = nullptr;
    QComboBox* spotGroupBox_ = nullptr;
    QLabel* pointer_ = nullptr;
    QLabel* countG_ = nullptr;
    QLabel* countF_ = nullptr;
    QLabel* countR_ = nullptr;
    QLabel* countGn_ = nullptr;
    QLabel* countGs_ = nullptr;
    QLabel* countFn_ = nullptr;
    QLabel* countFs_ = nullptr;
    QTreeWidget* table_ = nullptr;
    QPushButton* remove_ = nullptr;
    QComboBox* targetGroup_ = nullptr;
    QPushButton* moveTo_ = nullptr;
    QLabel* storage_ = nullptr;
};
