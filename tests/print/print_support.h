#pragma once

// What the print tests share: driving the print dialog and the message
// boxes, waiting on the scheduler's jobs, and reading printed pages back:
// PDFs with poppler's tools, PostScript with Ghostscript.

#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <vector>

class QComboBox;
class QDialog;
class QPrintDialog;

// GoogleTest shows strings as text rather than as UTF-16 code units.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

// A control of the window by its name; a missing one fails the test.
template <class W>
W* findControl(QWidget& window, const QString& name)
{
    W* w = window.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}

namespace print_test {

// Runs a program and returns its standard output. A program that cannot be
// started, fails or runs over the time fails the calling test.
QString runTool(const QString& program, const QStringList& args, int timeoutMs = 60000);

// Waits, while the event loop runs, until the condition holds or the time is
// up; returns the condition's last value.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs);

// ---- The dialogs of a print command ----

// The printer combo box of a print dialog.
QComboBox* printerBox(QPrintDialog& dialog);

struct PrintDialogSeen {
    QString printer;        // the printer selected when it opened
    QStringList printers;   // the printers it offered
};

struct ErrorBoxSeen {
    QString title;
    QString text;
};

struct QuestionSeen {
    QString title;
    QString text;
    QStringList buttons; // their texts
};

// What opened while an action ran.
struct DialogsSeen {
    std::vector<PrintDialogSeen> printDialogs;
    std::vector<ErrorBoxSeen> errorBoxes;
    std::vector<QuestionSeen> questions;
};

// Runs an action, answering every print dialog that opens meanwhile: the
// handler may change the dialog's settings and returns whether to press
// Print (true) or Cancel (false). Every error box (a message box with an OK
// button) is read and closed with OK. Every other message box is a question,
// read and answered with the button whose text is the given answer; a
// question without such a button, and any other dialog, fails the test and
// is closed.
DialogsSeen answerDialogsDuring(const std::function<void()>& action,
                                const std::function<bool(QPrintDialog&)>& handler,
                                const QString& answer = {});

// Selects a printer in a print dialog as the user would, by its combo box.
// Returns false when the dialog does not offer it.
bool choosePrinter(QPrintDialog& dialog, const QString& name);

// Sets up the printer's properties, as the user would through the print
// dialog's Properties button: the setter gets the properties dialog and
// returns whether to press OK. Returns false when no properties dialog
// opened.
bool setPrinterProperties(QPrintDialog& dialog, const std::function<bool(QDialog&)>& setter);

// ---- The scheduler's jobs (lpstat on the scheduler that CUPS_SERVER names) ----

// The ids of a queue's jobs: finished, and still to finish.
QStringList completedJobs(const QString& queue);
QStringList pendingJobs(const QString& queue);

// ---- Reading a PDF ----

int pageCount(const QString& pdf);
// The first page's size in points.
QSizeF pageSizePoints(const QString& pdf);
QString pdfText(const QString& pdf);

struct Word {
    QString text;
    QRectF box; // in points, from the page's top-left corner
};
std::vector<Word> pdfWords(const QString& pdf);

// The first page in grey levels at a resolution. Without anti-aliasing every
// pixel that a line touches is black, which finds lines however thin; with
// it, a pixel's darkness is the part of it that a line covers, which
// measures a line's width.
enum class Antialias { Off, On };
QImage renderPage(const QString& pdf, int dpi, Antialias antialias = Antialias::Off);

// ---- Reading PostScript ----

// Every page in grey levels at a resolution, rendered by Ghostscript without
// anti-aliasing.
std::vector<QImage> renderPostScript(const QString& ps, int dpi);
// The text, as Ghostscript reads it, with runs of white space made single
// spaces.
QString postScriptText(const QString& ps);

// ---- Measuring a rendered page ----

inline bool isDark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

// A run of dark pixels along a row or a column.
struct Run {
    int start;
    int length;
};
std::vector<Run> darkRunsOnRow(const QImage& image, int y);
std::vector<Run> darkRunsOnColumn(const QImage& image, int x);

// The ink on a stretch of a row or a column of an anti-aliased page, in
// pixels: the width of a line that crosses it square on.
double inkOnRow(const QImage& image, int y, int fromX, int toX);
double inkOnColumn(const QImage& image, int x, int fromY, int toY);

inline double pixelsToMm(double pixels, int dpi) { return pixels * 25.4 / dpi; }
inline int mmToPixels(double mm, int dpi) { return static_cast<int>(mm * dpi / 25.4 + 0.5); }

// Where the disk's outline lies on a page: the outer edges of its stroke on
// the row and the column through the disk's centre, in pixels from the
// page's top-left corner (left and top are the first dark pixel, right and
// bottom lie just past the last). The stroke's centre lies half a pen width
// inside.
struct Outline {
    double left = 0, right = 0, top = 0, bottom = 0;
    double centreX() const { return (left + right) / 2; }
    double centreY() const { return (top + bottom) / 2; }
};

// Finds the outline of the disk whose centre lies near a guessed point, as
// the leftmost and rightmost dark pixels on the row through its centre, and
// the topmost and bottommost on a column a little beside its centre, where
// the axis marks do not cross it (corrected for the curve between there and
// the centre column). Inside the disk, near its left and right
// edges, the parallels and their ticks crowd against the outline, so only
// its outer edge can be told apart there; above and below the disk the page
// must be blank but for the axis marks. Fails the calling test when nothing
// is found.
std::optional<Outline> measureOutline(const QImage& image, QPointF centreGuess, int besideCentre);

} // namespace print_test
