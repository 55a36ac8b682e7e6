#pragma once

#include "sheets/sheet_request.h"

#include <QDateTime>
#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimeEdit;

// The dialog "Sada listů": the choices of a set of sheets (the days, the
// step, the hour and its zone, the diameter, the line width, the view, the
// grid's lines or a plain disk, and the paper), and the PDF written with a
// progress bar and a button that stops it. A stopped or failed run leaves no
// file behind. The paper follows the diameter, the smallest that the sheet
// fits, until the user chooses one.
class SheetSetDialog : public QDialog {
    Q_OBJECT

public:
    // Starts with the date and hour of an instant (a valid QDateTime) on
    // its own clocks, UTC's, the desktop's or a zone's, and that zone; a month
    // of daily sheets, the given diameter text and line-width item (0 to 9;
    // another index starts at 3), the lines the window "Síť pro datum"
    // last had, and the smallest paper that the first sheet fits.
    SheetSetDialog(const QDateTime& instant, const QString& diameterText, int lineIndex, QWidget* parent = nullptr);

    // The request the controls make; throws CommandError when the diameter
    // is not a whole number.
    SheetSetRequest request() const;

    // The commands; each throws CommandError when it fails, and the
    // dialog's buttons run them through the error box.
    // Checks the request, asks where to save it and writes it there.
    void saveClick();
    // Writes the set of the controls to a file, showing the progress; returns
    // whether it was written (false when stopped).
    bool writeTo(const QString& path);
    // Stops a writing in progress; nothing is written.
    void stopClick();

    // While the set is written, closing the dialog stops the writing instead.
    void reject() override;

private:
    void buildControls();
    bool run(const std::function<void()>& command);
    // Locks the choices while a set is written, and unlocks them after.
    void setWriting(bool writing);
    bool showProgress(int done, int total);
    // Chooses the smallest paper the first sheet fits, A4 when none does,
    // unless the user has chosen one.
    void suggestPaper();

    bool writing_ = false;
    bool stopAsked_ = false;
    bool paperChosen_ = false;

    QDateEdit* from_ = nullptr;
    QDateEdit* to_ = nullptr;
    QSpinBox* every_ = nullptr;
    QTimeEdit* time_ = nullptr;
    QComboBox* zone_ = nullptr;
    QLineEdit* diameter_ = nullptr;
    QComboBox* lineWidth_ = nullptr;
    QButtonGroup* viewItems_ = nullptr;
    QRadioButton* direct_ = nullptr;
    QRadioButton* projection_ = nullptr;
    QComboBox* spacing_ = nullptr;
    QCheckBox* carrington_ = nullptr;
    QComboBox* content_ = nullptr;
    QComboBox* paper_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* close_ = nullptr;
};
