#pragma once

#include "day_counts.h"

#include <QGroupBox>

#include <memory>
#include <optional>
#include <vector>

class QUndoStack;
class QWidget;
class SpotsTableModel;
namespace Ui {
class MeasuringPanel;
}

// The section "Měření skvrn" of the window "Snímek Slunce" (laid out in
// measuring_panel.ui): it shows what it is given and says what the user
// did with its controls; what that does is SpotMeasuring's.
class MeasuringPanel : public QGroupBox {
    Q_OBJECT

public:
    // A row of the table: a group (spot -1) or one of its spots.
    struct Row {
        int group = 0;
        int spot = -1;
    };

    // The panel with the table over `model`, and Undo and Redo of `undo`
    // (also as Ctrl+Z and Ctrl+Shift+Z in `window`); the files it offers to
    // save are named after the picture at `picturePath`.
    MeasuringPanel(SpotsTableModel* model, QUndoStack* undo, QWidget* window, const QString& picturePath);
    ~MeasuringPanel() override;

    void showModes(bool group, bool spot);
    void showCounts(const measure::DayCounts& counts);
    // The groups to choose from, and the one chosen for new spots (0 for
    // the nearest).
    void showGroupChoices(const std::vector<int>& groups, int spotGroup);
    void showSpotGroup(int spotGroup);
    void showPointer(const QString& text);
    // Where the measurement is saved, or why it is not: a problem in
    // colour. The line keeps the last of these; other news goes under the
    // picture.
    void showStorage(const QString& text, bool problem);
    // Nothing changes a measurement shown read-only; the table and the
    // lines stay.
    void setReadOnly(bool readOnly);
    std::optional<Row> selectedRow() const;
    // The group chosen beside "Přesunout do skupiny".
    int targetGroup() const;

signals:
    void groupModeClicked(bool on);
    void spotModeClicked(bool on);
    void spotGroupChosen(int group);
    void selectionChanged();
    void removeRequested();
    void moveRequested();
    // A file chosen for "Otevřít měření…", "Uložit měření…" and "Export
    // CSV…" (the positions' file).
    void openChosen(const QString& path);
    void saveChosen(const QString& path);
    void exportChosen(const QString& path);

private:
    void enableEditing();
    void chooseFiles();

    std::unique_ptr<Ui::MeasuringPanel> ui_;
    SpotsTableModel* model_;
    QWidget* window_;
    QString picturePath_;
    bool readOnly_ = false;
};
