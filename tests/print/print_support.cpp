#include "print_support.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImageReader>
#include <QMessageBox>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>


namespace print_test {

QString runTool(const QString& program, const QStringList& args, int timeoutMs)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForStarted()) {
        ADD_FAILURE() << program.toStdString() << " did not start: " << process.errorString().toStdString();
        return {};
    }
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << program.toStdString() << " " << args.join(u' ').toStdString() << " ran over "
                      << timeoutMs << " ms";
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " " << args.join(u' ').toStdString() << " failed: "
                      << process.readAllStandardError().toStdString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return condition();
        QTest::qWait(50);
    }
    return true;
}

// ---- Dialogs ----

QComboBox* printerBox(QPrintDialog& dialog)
{
    return dialog.findChild<QComboBox*>(QStringLiteral("printers"));
}

namespace {

// The dialog's own Print and Cancel buttons; the printer properties dialog
// inside it has a button box of its own.
QDialogButtonBox* ownButtons(QPrintDialog& dialog)
{
    for (auto* box : dialog.findChildren<QDialogButtonBox*>())
        if (box->window() == &dialog)
            return box;
    return nullptr;
}

} // namespace

namespace {

void readErrorBox(QMessageBox& box, DialogsSeen& seen)
{
    seen.errorBoxes.push_back({box.windowTitle(), box.text()});
    box.button(QMessageBox::Ok)->click();
}

void answerQuestion(QMessageBox& box, const QString& answer, DialogsSeen& seen)
{
    QuestionSeen question{box.windowTitle(), box.text(), {}};
    QAbstractButton* chosen = nullptr;
    for (QAbstractButton* button : box.buttons()) {
        question.buttons << button->text();
        if (button->text() == answer)
            chosen = button;
    }
    seen.questions.push_back(question);
    if (chosen) {
        chosen->click();
    } else {
        ADD_FAILURE() << "a question without the answer \"" << answer.toStdString() << "\": "
                      << box.text().toStdString();
        box.reject();
    }
}

void answerPrintDialog(QPrintDialog& dialog, const std::function<bool(QPrintDialog&)>& handler, DialogsSeen& seen)
{
    PrintDialogSeen shown;
    if (QComboBox* printers = printerBox(dialog)) {
        shown.printer = printers->currentText();
        for (int i = 0; i < printers->count(); ++i)
            shown.printers << printers->itemText(i);
    } else {
        ADD_FAILURE() << "the print dialog has no printer box";
    }
    seen.printDialogs.push_back(shown);
    const bool print = handler(dialog);
    QDialogButtonBox* buttons = ownButtons(dialog);
    QPushButton* button = buttons ? buttons->button(print ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel) : nullptr;
    if (button) {
        button->click();
    } else {
        ADD_FAILURE() << "the print dialog has no " << (print ? "Print" : "Cancel") << " button";
        print ? dialog.accept() : dialog.reject();
    }
}

} // namespace

DialogsSeen answerDialogsDuring(const std::function<void()>& action,
                                const std::function<bool(QPrintDialog&)>& handler, const QString& answer)
{
    DialogsSeen seen;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // Answer each dialog once, after it has come up.
        if (!modal || !modal->isVisible() || modal->property("answered").toBool())
            return;
        modal->setProperty("answered", true);
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (box->button(QMessageBox::Ok))
                readErrorBox(*box, seen);
            else
                answerQuestion(*box, answer, seen);
        } else if (auto* dialog = qobject_cast<QPrintDialog*>(modal)) {
            answerPrintDialog(*dialog, handler, seen);
        } else if (auto* other = qobject_cast<QDialog*>(modal)) {
            // Nothing else is expected to open; closing it keeps the test
            // from waiting on it for ever.
            ADD_FAILURE() << "an unexpected dialog opened: " << other->metaObject()->className() << " "
                          << other->windowTitle().toStdString();
            other->reject();
        }
    });
    poll.start();
    action();
    poll.stop();
    return seen;
}

bool setPrinterProperties(QPrintDialog& dialog, const std::function<bool(QDialog&)>& setter)
{
    auto* button = dialog.findChild<QPushButton*>(QStringLiteral("properties"));
    if (!button) {
        ADD_FAILURE() << "the print dialog has no Properties button";
        return false;
    }
    // The button runs the properties dialog modally and returns when it has
    // closed.
    bool opened = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* properties = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (opened || !properties || properties == &dialog || !properties->isVisible())
            return;
        opened = true;
        setter(*properties) ? properties->accept() : properties->reject();
    });
    poll.start();
    button->click();
    poll.stop();
    return opened;
}

bool choosePrinter(QPrintDialog& dialog, const QString& name)
{
    QComboBox* printers = printerBox(dialog);
    if (!printers)
        return false;
    const int index = printers->findText(name, Qt::MatchExactly);
    if (index < 0)
        return false;
    // As a choice from the list: the dialog follows the box's activation.
    printers->setCurrentIndex(index);
    emit printers->activated(index);
    return printers->currentText() == name;
}

// ---- Jobs ----

namespace {

// The job ids of lpstat -o's lines ("queue-17  user  size  date").
QStringList jobIds(const QString& listing)
{
    QStringList ids;
    for (const QString& line : listing.split(u'\n', Qt::SkipEmptyParts))
        ids << line.section(u' ', 0, 0, QString::SectionSkipEmpty);
    return ids;
}

} // namespace

QStringList completedJobs(const QString& queue)
{
    return jobIds(runTool(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("completed"),
                                                     QStringLiteral("-o"), queue}));
}

QStringList pendingJobs(const QString& queue)
{
    return jobIds(runTool(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("not-completed"),
                                                     QStringLiteral("-o"), queue}));
}

// ---- Reading a PDF ----

namespace {

// Reads a whole sheet at 600 dpi, beyond QImageReader's default limit.
QImage readLargeImage(const QString& file)
{
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(1024);
    QImage image(file);
    QImageReader::setAllocationLimit(limit);
    return image;
}

QString pdfInfoField(const QString& pdf, const QString& field)
{
    const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(field), QRegularExpression::MultilineOption);
    const auto match = line.match(info);
    if (!match.hasMatch())
        ADD_FAILURE() << "pdfinfo shows no " << field.toStdString() << " for " << pdf.toStdString();
    return match.captured(1).trimmed();
}

} // namespace

int pageCount(const QString& pdf) { return pdfInfoField(pdf, QStringLiteral("Pages")).toInt(); }

QSizeF pageSizePoints(const QString& pdf)
{
    // "595.276 x 841.89 pts (A4)"
    const QRegularExpression size(QStringLiteral("^([0-9.]+) x ([0-9.]+) pts"));
    const auto match = size.match(pdfInfoField(pdf, QStringLiteral("Page size")));
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) : QSizeF();
}

QString pdfText(const QString& pdf)
{
    return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                                 QStringLiteral("-")});
}

std::vector<Word> pdfWords(const QString& pdf)
{
    // <word xMin="1.0" yMin="2.0" xMax="3.0" yMax="4.0">text</word>
    const QString html = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"),
                                                               QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">([^<]*)</word>"));
    std::vector<Word> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        words.push_back({m.captured(5), QRectF(topLeft, bottomRight)});
    }
    return words;
}

QImage renderPage(const QString& pdf, int dpi, Antialias antialias)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    const QString aa = antialias == Antialias::On ? QStringLiteral("yes") : QStringLiteral("no");
    runTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), QStringLiteral("-aa"), aa,
             QStringLiteral("-aaVector"), aa, QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-singlefile"),
             pdf, prefix});
    const QImage image = readLargeImage(prefix + QStringLiteral(".pgm"));
    if (image.isNull())
        ADD_FAILURE() << "pdftoppm made no image of " << pdf.toStdString();
    return image.convertToFormat(QImage::Format_Grayscale8);
}

// ---- Reading PostScript ----

namespace {

QString runGhostscript(const QString& ps, const QString& device, const QString& output,
                       const QStringList& options = {})
{
    return runTool(QStringLiteral("gs"), QStringList{QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"),
                                                     QStringLiteral("-dBATCH"), QStringLiteral("-dSAFER"),
                                                     QStringLiteral("-sDEVICE=") + device,
                                                     QStringLiteral("-sOutputFile=") + output}
                                             + options + QStringList{ps});
}

} // namespace

std::vector<QImage> renderPostScript(const QString& ps, int dpi)
{
    QTemporaryDir dir;
    runGhostscript(ps, QStringLiteral("pgmraw"), dir.filePath(QStringLiteral("page-%d.pgm")),
                   {QStringLiteral("-r%1").arg(dpi), QStringLiteral("-dGraphicsAlphaBits=1"),
                    QStringLiteral("-dTextAlphaBits=1")});
    std::vector<QImage> pages;
    for (int n = 1;; ++n) {
        const QString file = dir.filePath(QStringLiteral("page-%1.pgm").arg(n));
        if (!QFileInfo::exists(file))
            break;
        const QImage page = readLargeImage(file);
        if (page.isNull())
            ADD_FAILURE() << "Ghostscript made no readable image of page " << n << " of " << ps.toStdString();
        pages.push_back(page.convertToFormat(QImage::Format_Grayscale8));
    }
    return pages;
}

QString postScriptText(const QString& ps)
{
    return runGhostscript(ps, QStringLiteral("txtwrite"), QStringLiteral("-")).simplified();
}

// ---- Measuring ----

namespace {

template <class Dark>
std::vector<Run> darkRuns(int length, Dark dark)
{
    std::vector<Run> runs;
    for (int i = 0; i < length;) {
        if (!dark(i)) {
            ++i;
            continue;
        }
        const int start = i;
        while (i < length && dark(i))
            ++i;
        runs.push_back({start, i - start});
    }
    return runs;
}

} // namespace

std::vector<Run> darkRunsOnRow(const QImage& image, int y)
{
    if (y < 0 || y >= image.height())
        return {};
    return darkRuns(image.width(), [&](int x) { return isDark(image, x, y); });
}

std::vector<Run> darkRunsOnColumn(const QImage& image, int x)
{
    if (x < 0 || x >= image.width())
        return {};
    return darkRuns(image.height(), [&](int y) { return isDark(image, x, y); });
}

double inkOnRow(const QImage& image, int y, int fromX, int toX)
{
    double ink = 0;
    for (int x = std::max(fromX, 0); x <= std::min(toX, image.width() - 1); ++x)
        ink += (255 - qGray(image.pixel(x, y))) / 255.0;
    return ink;
}

double inkOnColumn(const QImage& image, int x, int fromY, int toY)
{
    double ink = 0;
    for (int y = std::max(fromY, 0); y <= std::min(toY, image.height() - 1); ++y)
        ink += (255 - qGray(image.pixel(x, y))) / 255.0;
    return ink;
}

std::optional<Outline> measureOutline(const QImage& image, QPointF centreGuess, int besideCentre)
{
    Outline outline;
    int row = qRound(centreGuess.y());
    // Twice: the second time on the row and column through the centre that
    // the first found.
    for (int pass = 0; pass < 2; ++pass) {
        const auto across = darkRunsOnRow(image, row);
        if (across.empty()) {
            ADD_FAILURE() << "no outline on row " << row;
            return std::nullopt;
        }
        outline.left = across.front().start;
        outline.right = across.back().start + across.back().length;
        const int column = qRound(outline.centreX()) + besideCentre;
        const auto down = darkRunsOnColumn(image, column);
        if (down.empty()) {
            ADD_FAILURE() << "no outline on column " << column;
            return std::nullopt;
        }
        // Beside the centre the outline lies nearer to the centre than at
        // its top and bottom, by as much as a circle of the width found
        // across bends away over that distance.
        const double radius = (outline.right - outline.left) / 2;
        const double dx = column - outline.centreX();
        const double sag = radius > std::abs(dx) ? radius - std::sqrt(radius * radius - dx * dx) : 0;
        outline.top = down.front().start - sag;
        outline.bottom = down.back().start + down.back().length + sag;
        row = qRound(outline.centreY());
    }
    return outline;
}

} // namespace print_test
