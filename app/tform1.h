#pragma once

#include "canvas.h"
#include "drawing_state.h"
#include "paint/paper.h"
#include "print/printing.h"

#include <QWidget>

#include <functional>

class DateGridWindow;
class LogbookWindow;
class QButtonGroup;
class QComboBox;
class QDateTime;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class SunPictureWindow;

// The program's main window: a tool bar with the commands, and the grid
// painted on the window's own surface beneath it. The commands change the
// shared drawing state and repaint at once; the paint handler only draws.
//
// This window is the program's established interface and is kept as it is on
// purpose: its class and component names (Form1, RadioGroup1, Edit2, zobraz …)
// and handler names, its geometry, its texts and hints as they are written
// (the print button's hint "Tiskne aktuaální nastavení" included) and its
// English error messages ("'12a' is not a valid integer value."). Users,
// their notes and the tests know them by these; do not rename, translate or
// correct them. The windows added beside it speak Czech throughout.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    // The commands. Each throws CommandError when it fails, leaving the
    // drawing state as it was; the window's controls run them through the
    // error box.
    void zobrazClick();
    void RadioGroup1Click();
    void ComboBox1Change();
    void FormKeyPress(const QString& text);
    void tiskClick();
    // Opens the dialog "Poloha Slunce" at the current time; its buttons
    // check a B radio item here, or close it and open the window "Síť pro
    // datum" for its instant, or the dialog "Sada listů" from its date and
    // hour.
    void datumClick();
    // Opens a window "Síť pro datum" for an instant, starting with this
    // window's diameter and line width; throws CommandError, and opens
    // nothing, when the diameter cannot be read or drawn.
    DateGridWindow* openDateGrid(const QDateTime& instant);
    // Opens the dialog "Sada listů" from an instant's date and hour, with
    // this window's diameter text and line width; returns when it closes.
    void openSheetSet(const QDateTime& instant);
    // Asks for a picture file and opens it in a window "Snímek Slunce".
    void openPictureClick();
    // Opens the window "Deník pozorování" at the month of an instant (UT),
    // or raises it at that month when it is open already.
    LogbookWindow* openLogbook(const QDateTime& instant);
    // Opens a picture file in a window "Snímek Slunce"; a file that cannot
    // be opened is reported in the error box. Pictures dropped on this
    // window and on the windows it opens are opened so too.
    SunPictureWindow* openPicture(const QString& path);
    void ulozitClick();

    // Prints one page on a printer that has been chosen already, without
    // the dialog or the question for a drawing larger than the paper.
    void printOn(QPrinter& printer);

    // The grid with the window's current selections and diameter, laid out
    // for paper at a resolution, without a scale bar, as the window prints
    // it; throws CommandError when the diameter cannot be read or is too
    // large to draw at that resolution.
    PaperDrawing paperDrawing(std::int32_t resolution) const;

    // Draws the grid on a canvas with the window's current selections.
    void kresli(grid::Canvas& canvas);

    const grid::DrawingState& drawingState() const { return state_; }
    // The B radio group's selected index, 0 to 7.
    int bIndex() const;
    // The line-width box's item whose text is the box's text, or -1.
    int lineIndex() const;
    // The print command, with the printer that the print dialog offers and
    // keeps; another window may print through it too.
    Printing& printing() { return printing_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    bool stepsBSelection(QObject* watched, const QKeyEvent* key);
    void FormCreate();
    std::int32_t diameter() const;
    PaperLayout paperLayout() const;
    // Runs a command; its error goes to the error box. Returns whether it
    // succeeded.
    bool run(const std::function<void()>& command);

    grid::DrawingState state_;
    Printing printing_;

    QWidget* ToolBar1 = nullptr;
    QWidget* Splitter1 = nullptr;
    QFrame* Panel1 = nullptr;
    QPushButton* zobraz = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    QButtonGroup* RadioGroup1Items = nullptr;
    QPushButton* tisk = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QPushButton* datum = nullptr;
    QPushButton* ulozit = nullptr;
};
