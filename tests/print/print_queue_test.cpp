// The print button against a real CUPS scheduler: the dialog, the questions
// and errors, the job, and the page that comes out of the queue's filters,
// measured on paper.

#include "observation/date_grid_window.h"
#include "print_support.h"
#include "tform1.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <iostream>
#include <optional>

#include <sys/types.h>

using namespace print_test;

namespace {

const QString defaultQueue = QStringLiteral(PRINT_TEST_DEFAULT_QUEUE);
const QString otherQueue = QStringLiteral(PRINT_TEST_OTHER_QUEUE);
const QString scalingQueue = QStringLiteral(PRINT_TEST_SCALING_QUEUE);
const QString rejectingQueue = QStringLiteral(PRINT_TEST_REJECTING_QUEUE);
const QString pausedQueue = QStringLiteral(PRINT_TEST_PAUSED_QUEUE);
const QStringList allQueues = {defaultQueue, otherQueue, scalingQueue, rejectingQueue, pausedQueue};

// The time a page may take through the scheduler and its filters.
constexpr int jobTimeoutMs = 60000;

const QString schedulerLogs = QStringLiteral(PRINT_TEST_CUPS_DIR "/log");

// Each queue's device is a file that its latest job replaces.
QString outputOf(const QString& queue) { return QStringLiteral(PRINT_TEST_CUPS_DIR "/output/") + queue; }

// The queues' generic PostScript driver puts the printable area of A4 12 pt
// inside the sheet's left and top edges.
constexpr double printableCornerMm = 12 * 25.4 / 72;

// The dialog's answers to the question for a drawing larger than the paper.
const QString printAnyway = QStringLiteral("Vytisknout i tak");
const QString goBack = QStringLiteral("Zpět");

QString lastLines(const QString& file, int count)
{
    QFile log(file);
    if (!log.open(QIODevice::ReadOnly))
        return QStringLiteral("(no %1)").arg(file);
    const QStringList lines = QString::fromUtf8(log.readAll()).split(u'\n');
    return lines.mid(std::max<qsizetype>(0, lines.size() - count)).join(u'\n');
}

// What the scheduler's page log says of a finished job ("queue-17"): its
// line "queue|17|total|pages|job name", as the scheduler is set up to write
// it, split into its fields after the job id.
QStringList pageLogOf(const QString& job)
{
    QFile log(schedulerLogs + QStringLiteral("/page_log"));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    const QString queue = job.section(u'-', 0, -2);
    const QString id = job.section(u'-', -1);
    QStringList found;
    for (const QString& line : QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(u'|');
        if (fields.size() == 5 && fields[0] == queue && fields[1] == id && fields[2] == u"total")
            found = fields.mid(3);
    }
    return found;
}

void expectSameState(const grid::DrawingState& after, const grid::DrawingState& before)
{
    EXPECT_EQ(after.radius, before.radius);
    EXPECT_EQ(after.resolution, before.resolution);
    EXPECT_EQ(after.printScale, before.printScale);
}

// Where the outline of a disk lies on a page rendered at a resolution, in
// millimetres from the printable area's corner, between the centres of its
// stroke, Round(n / 600 × 3) printer pixels wide at the printer's n dpi.
struct DiskOnPaper {
    double left, top, width, height;
};

std::optional<DiskOnPaper> measureDisk(const QImage& page, int dpi, double diameterMm, int printerDpi)
{
    const double halfPen = pixelsToMm(qRound(printerDpi / 600.0 * 3), printerDpi) / 2;
    const double centre = printableCornerMm + 8 + diameterMm / 2;
    const auto outline =
        measureOutline(page, QPointF(mmToPixels(centre, dpi), mmToPixels(centre, dpi)), mmToPixels(2, dpi));
    if (!outline)
        return std::nullopt;
    return DiskOnPaper{pixelsToMm(outline->left, dpi) + halfPen - printableCornerMm,
                       pixelsToMm(outline->top, dpi) + halfPen - printableCornerMm,
                       pixelsToMm(outline->right - outline->left, dpi) - 2 * halfPen,
                       pixelsToMm(outline->bottom - outline->top, dpi) - 2 * halfPen};
}

// The scheduler of the ctest fixture, by the process id its script
// recorded; 0 when there is none.
pid_t schedulerPid()
{
    QFile file(QStringLiteral(PRINT_TEST_CUPS_DIR "/cupsd.pid"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toInt() : 0;
}

// Whether a process exists and has not ended (a zombie has).
bool processAlive(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return false;
    // "pid (command) state ...": the command may hold spaces and parentheses.
    const QByteArray fields = stat.readAll();
    const qsizetype end = fields.lastIndexOf(')');
    return end >= 0 && fields.size() > end + 2 && fields[end + 2] != 'Z';
}

// While it lives, the scheduler is stopped (SIGSTOP): it keeps its socket
// and takes connections, but answers nothing, as a hung scheduler does.
class StoppedScheduler {
public:
    StoppedScheduler()
        : pid_(schedulerPid())
    {
        stopped_ = pid_ > 0 && kill(pid_, SIGSTOP) == 0;
        EXPECT_TRUE(stopped_) << "the scheduler could not be stopped";
    }
    ~StoppedScheduler() { resume(); }
    StoppedScheduler(const StoppedScheduler&) = delete;
    StoppedScheduler& operator=(const StoppedScheduler&) = delete;

    void resume()
    {
        if (stopped_)
            kill(pid_, SIGCONT);
        stopped_ = false;
    }

private:
    pid_t pid_;
    bool stopped_ = false;
};

// Ends the scheduler as a shutdown does (SIGTERM) and waits until it has
// gone; restartScheduler() brings it back with its queues.
void endScheduler()
{
    const pid_t pid = schedulerPid();
    ASSERT_TRUE(processAlive(pid));
    // A stopped scheduler would not end.
    kill(pid, SIGCONT);
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    ASSERT_TRUE(waitUntil([&] { return !processAlive(pid); }, 10000)) << "the scheduler did not end";
}

void restartScheduler()
{
    runTool(QStringLiteral("bash"),
            {QStringLiteral(PRINT_TEST_SCHEDULER), QStringLiteral("restart"), QStringLiteral(PRINT_TEST_CUPS_DIR)});
}

// Counts the window's paints while the program waits for the printing
// service, under its busy cursor, asking for a paint every 100 ms.
class PaintsWhileWaiting : public QObject {
public:
    explicit PaintsWhileWaiting(QWidget& window)
    {
        window.installEventFilter(this);
        QObject::connect(&ask_, &QTimer::timeout, &window, qOverload<>(&QWidget::update));
        ask_.start(100);
    }

    int count() const { return count_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && QGuiApplication::overrideCursor() &&
            QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor)
            ++count_;
        return false;
    }

private:
    QTimer ask_;
    int count_ = 0;
};

const QString silentService = QStringLiteral("Tiskový server neodpovídá ani po 5 sekundách; tisk nebyl odeslán.");

} // namespace

class QueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The scheduler of the ctest fixture, with its queues.
        const QStringList printers = QPrinterInfo::availablePrinterNames();
        for (const QString& queue : allQueues) {
            ASSERT_TRUE(printers.contains(queue))
                << "the private scheduler is not running; run these tests through ctest. Printers seen: "
                << printers.join(u", ").toStdString();
        }
        ASSERT_EQ(QPrinterInfo::defaultPrinterName(), defaultQueue);
        // Only the pages of this test are there afterwards.
        for (const QString& queue : allQueues)
            QFile::remove(outputOf(queue));

        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    // A page of a failed test is kept beside the queues' files, under the
    // test's name; a job held in the paused queue goes.
    void TearDown() override
    {
        if (HasFailure()) {
            const QString test = QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name());
            for (const QString& queue : allQueues) {
                const QString kept = outputOf(QStringLiteral("%1-%2.ps").arg(test, queue));
                QFile::remove(kept);
                if (QFile::copy(outputOf(queue), kept))
                    std::cerr << "printed: " << kept.toStdString() << '\n';
            }
        }
        if (!pendingJobs(pausedQueue).isEmpty())
            runTool(QStringLiteral("cancel"), {QStringLiteral("-a"), pausedQueue});
    }

    template <class W>
    W* control(const QString& name)
    {
        return findControl<W>(form, name);
    }

    void setDiameter(const QString& text) { control<QLineEdit>(QStringLiteral("Edit2"))->setText(text); }

    DialogsSeen clickPrint(const std::function<bool(QPrintDialog&)>& handler, const QString& answer = {},
                           const std::function<void()>& beforeAnswer = {})
    {
        return answerDialogsDuring([&] { QTest::mouseClick(control<QWidget>(QStringLiteral("tisk")), Qt::LeftButton); },
                                   handler, answer, beforeAnswer);
    }

    int printerDpi() { return form.printing().printer() ? form.printing().printer()->logicalDpiX() : 0; }

    // Waits until the scheduler has finished a job on the queue beyond those
    // listed; returns the page it printed.
    QString waitForPage(const QString& queue, const QStringList& jobsBefore)
    {
        QStringList finished;
        const bool done = waitUntil(
            [&] {
                finished = completedJobs(queue);
                return finished.size() > jobsBefore.size() && pendingJobs(queue).isEmpty();
            },
            jobTimeoutMs);
        EXPECT_TRUE(done) << "no job finished on " << queue.toStdString() << "; pending: "
                          << pendingJobs(queue).join(u' ').toStdString();
        EXPECT_EQ(finished.size(), jobsBefore.size() + 1) << "one print, one job";
        for (const QString& job : finished)
            if (!jobsBefore.contains(job))
                newJobs << job;
        const QString page = outputOf(queue);
        EXPECT_TRUE(QFile::exists(page)) << "no page from " << queue.toStdString()
                                         << "\nThe scheduler's log ends:\n"
                                         << lastLines(schedulerLogs + QStringLiteral("/error_log"), 30).toStdString();
        return QFile::exists(page) ? page : QString();
    }

    // Nothing was sent to the queue. Qt hands a job to the scheduler in
    // QPainter::end(), before the print command returns, and the scheduler
    // lists a job from the moment it takes it, so the lists tell at once.
    void expectNothingPrinted(const QString& queue, const QStringList& jobsBefore)
    {
        EXPECT_TRUE(pendingJobs(queue).isEmpty());
        EXPECT_EQ(completedJobs(queue), jobsBefore);
        EXPECT_FALSE(QFile::exists(outputOf(queue)));
    }

    // A print accepted in the dialog as it opens goes to the default queue
    // and comes out: the program prints again after a failed command.
    void expectAPrintOnTheDefaultQueue()
    {
        const QStringList jobsBefore = completedJobs(defaultQueue);
        const DialogsSeen later = clickPrint([](QPrintDialog&) { return true; });
        EXPECT_TRUE(later.errorBoxes.empty()) << later.errorBoxes.front().text.toStdString();
        ASSERT_EQ(later.printDialogs.size(), 1u);
        EXPECT_EQ(later.printDialogs[0].printer, defaultQueue);
        EXPECT_FALSE(waitForPage(defaultQueue, jobsBefore).isEmpty());
    }

    QStringList newJobs; // of the scheduler

    TForm1 form;
};

TEST_F(QueueTest, PrintsTheDiskAtTrueSizeEightMillimetresFromThePrintableAreasCorner)
{
    setDiameter(QStringLiteral("100"));
    QTest::mouseClick(control<QRadioButton>(QStringLiteral("RadioGroup1_3")), Qt::LeftButton);
    const grid::DrawingState before = form.drawingState();
    const QStringList jobsBefore = completedJobs(defaultQueue);

    const DialogsSeen seen = clickPrint([](QPrintDialog&) { return true; });
    EXPECT_TRUE(seen.errorBoxes.empty()) << seen.errorBoxes.front().text.toStdString();
    EXPECT_TRUE(seen.questions.empty()) << "a drawing that fits is printed without a question";
    ASSERT_EQ(seen.printDialogs.size(), 1u);
    EXPECT_EQ(seen.printDialogs[0].printer, defaultQueue) << "the dialog opens on the default printer";

    const QString page = waitForPage(defaultQueue, jobsBefore);
    ASSERT_FALSE(page.isEmpty());
    // One page in a job without a document name.
    ASSERT_EQ(newJobs.size(), 1);
    EXPECT_EQ(pageLogOf(newJobs[0]), QStringList({QStringLiteral("1"), QString()}));
    EXPECT_TRUE(postScriptText(page).contains(QStringLiteral("B =3°"))) << postScriptText(page).toStdString();

    constexpr int dpi = 600;
    const std::vector<QImage> sheets = renderPostScript(page, dpi);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_NEAR(pixelsToMm(sheets[0].width(), dpi), 210.0, 0.5) << "A4";
    EXPECT_NEAR(pixelsToMm(sheets[0].height(), dpi), 297.0, 0.5) << "A4";
    const auto disk = measureDisk(sheets[0], dpi, 100, printerDpi());
    ASSERT_TRUE(disk);
    EXPECT_NEAR(disk->width, 100.0, 0.2);
    EXPECT_NEAR(disk->height, 100.0, 0.2);
    EXPECT_NEAR(disk->left, 8.0, 0.3);
    EXPECT_NEAR(disk->top, 8.0, 0.3);

    // The window keeps its state; only the resolution is the printer's.
    const grid::DrawingState after = form.drawingState();
    EXPECT_EQ(after.radius, before.radius);
    EXPECT_FALSE(after.printScale);
    EXPECT_EQ(after.resolution, printerDpi());
}

// The queue's defaults ask for fit-to-page, print-scaling fit and two pages
// per sheet, and the user picks two pages per sheet in the printer's
// properties too; the page still comes out as it is.
TEST_F(QueueTest, AQueueOrPropertiesThatScalePagesStillPrintTheDiskAtTrueSize)
{
    setDiameter(QStringLiteral("100"));
    const QStringList jobsBefore = completedJobs(scalingQueue);

    const DialogsSeen seen = clickPrint([](QPrintDialog& dialog) {
        EXPECT_TRUE(choosePrinter(dialog, scalingQueue));
        EXPECT_TRUE(setPrinterProperties(dialog, [](QDialog& properties) {
            auto* perSheet = properties.findChild<QComboBox*>(QStringLiteral("pagesPerSheetCombo"));
            EXPECT_NE(perSheet, nullptr) << "the properties offer no pages per sheet";
            if (!perSheet)
                return false;
            perSheet->setCurrentIndex(perSheet->findText(QStringLiteral("2"), Qt::MatchStartsWith));
            return perSheet->currentText().startsWith(u'2');
        }));
        return true;
    });
    EXPECT_TRUE(seen.errorBoxes.empty()) << seen.errorBoxes.front().text.toStdString();

    const QString page = waitForPage(scalingQueue, jobsBefore);
    ASSERT_FALSE(page.isEmpty());
    constexpr int dpi = 600;
    const std::vector<QImage> sheets = renderPostScript(page, dpi);
    ASSERT_EQ(sheets.size(), 1u);
    const auto disk = measureDisk(sheets[0], dpi, 100, printerDpi());
    ASSERT_TRUE(disk);
    EXPECT_NEAR(disk->width, 100.0, 0.2);
    EXPECT_NEAR(disk->height, 100.0, 0.2);
    EXPECT_NEAR(disk->left, 8.0, 0.3);
    EXPECT_NEAR(disk->top, 8.0, 0.3);
}

// The paper and the number of copies chosen in the dialog go with the job:
// the page comes out on that paper, as many times, at true size from the
// printable area's corner (the driver's 12 pt on Letter too).
TEST_F(QueueTest, ThePaperAndTheCopiesChosenInTheDialogGoWithTheJob)
{
    struct Row {
        const char* name;
        const char* paper; // as the dialog's list names it, or nothing for the queue's A4
        int copies;
        QSizeF sheetMm;
    };
    const Row rows[] = {
        {"US Letter", "US Letter", 1, {215.9, 279.4}},
        {"two copies on A4", nullptr, 2, {210.0, 297.0}},
    };
    setDiameter(QStringLiteral("100"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QStringList jobsBefore = completedJobs(defaultQueue);
        newJobs.clear();
        const DialogsSeen seen = clickPrint([&](QPrintDialog& dialog) {
            if (row.paper) {
                EXPECT_TRUE(setPrinterProperties(dialog, [&](QDialog& properties) {
                    auto* papers = properties.findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
                    EXPECT_NE(papers, nullptr) << "the properties offer no paper";
                    if (!papers)
                        return false;
                    const int paper = papers->findText(QString::fromLatin1(row.paper));
                    EXPECT_GE(paper, 0) << "the properties offer no " << row.paper;
                    papers->setCurrentIndex(paper);
                    return paper >= 0;
                }));
            }
            auto* copies = dialog.findChild<QSpinBox*>(QStringLiteral("copies"));
            EXPECT_NE(copies, nullptr) << "the dialog offers no number of copies";
            if (copies)
                copies->setValue(row.copies);
            return true;
        });
        EXPECT_TRUE(seen.errorBoxes.empty()) << seen.errorBoxes.front().text.toStdString();
        ASSERT_EQ(seen.printDialogs.size(), 1u);

        const QString page = waitForPage(defaultQueue, jobsBefore);
        ASSERT_FALSE(page.isEmpty());
        ASSERT_EQ(newJobs.size(), 1);
        EXPECT_EQ(pageLogOf(newJobs[0]), QStringList({QString::number(row.copies), QString()}));
        constexpr int dpi = 600;
        const std::vector<QImage> sheets = renderPostScript(page, dpi);
        ASSERT_FALSE(sheets.empty());
        EXPECT_NEAR(pixelsToMm(sheets[0].width(), dpi), row.sheetMm.width(), 0.5);
        EXPECT_NEAR(pixelsToMm(sheets[0].height(), dpi), row.sheetMm.height(), 0.5);
        const auto disk = measureDisk(sheets[0], dpi, 100, printerDpi());
        ASSERT_TRUE(disk);
        EXPECT_NEAR(disk->width, 100.0, 0.2);
        EXPECT_NEAR(disk->height, 100.0, 0.2);
        EXPECT_NEAR(disk->left, 8.0, 0.3);
        EXPECT_NEAR(disk->top, 8.0, 0.3);
    }
}

TEST_F(QueueTest, TheDialogOffersNoPageRangeSelectionOrPrintingToAFile)
{
    const DialogsSeen seen = clickPrint([](QPrintDialog& dialog) {
        EXPECT_FALSE(dialog.testOption(QAbstractPrintDialog::PrintToFile));
        EXPECT_FALSE(dialog.testOption(QAbstractPrintDialog::PrintSelection));
        EXPECT_FALSE(dialog.testOption(QAbstractPrintDialog::PrintPageRange));
        EXPECT_FALSE(dialog.testOption(QAbstractPrintDialog::PrintCurrentPage));

        // Qt's dialog for CUPS has its own print range group, with a
        // "Pages" field and odd or even pages, whatever its options say.
        // With the dialog's options shown, no tab shows any of it.
        QPushButton* more = nullptr;
        for (auto* box : dialog.findChildren<QDialogButtonBox*>())
            for (QAbstractButton* button : box->buttons())
                if (box->buttonRole(button) != QDialogButtonBox::AcceptRole &&
                    box->buttonRole(button) != QDialogButtonBox::RejectRole && box->window() == &dialog)
                    more = qobject_cast<QPushButton*>(button);
        EXPECT_NE(more, nullptr) << "the dialog has no Options button";
        if (more)
            more->click();
        auto* tabs = dialog.findChild<QTabWidget*>();
        EXPECT_NE(tabs, nullptr);
        EXPECT_NE(dialog.findChild<QLineEdit*>(QStringLiteral("pagesLineEdit")), nullptr)
            << "the dialog's widgets have new names; look again at what it offers";
        const char* rangeWidgets[] = {"gbPrintRange", "printRange",   "pagesRadioButton", "pagesLineEdit",
                                      "pageSetCombo", "printSelection", "printCurrentPage", "filename"};
        for (int tab = 0; tabs && tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            for (const char* name : rangeWidgets) {
                if (auto* widget = dialog.findChild<QWidget*>(QString::fromLatin1(name))) {
                    EXPECT_FALSE(widget->isVisibleTo(&dialog)) << name << " on the tab " << tab;
                }
            }
        }
        return false;
    });
    ASSERT_EQ(seen.printDialogs.size(), 1u);
    EXPECT_FALSE(seen.printDialogs[0].printers.isEmpty());
    for (const QString& printer : seen.printDialogs[0].printers)
        EXPECT_TRUE(allQueues.contains(printer)) << "the dialog offers " << printer.toStdString();
}

TEST_F(QueueTest, CancellingTheDialogPrintsNothingAndChangesNothing)
{
    setDiameter(QStringLiteral("100"));
    QTest::mouseClick(control<QWidget>(QStringLiteral("zobraz")), Qt::LeftButton);
    const grid::DrawingState before = form.drawingState();
    const QStringList defaultJobs = completedJobs(defaultQueue);
    const QStringList otherJobs = completedJobs(otherQueue);

    // A printer chosen in a cancelled dialog is not kept either.
    const DialogsSeen seen = clickPrint([](QPrintDialog& dialog) {
        EXPECT_TRUE(choosePrinter(dialog, otherQueue));
        return false;
    });
    EXPECT_TRUE(seen.errorBoxes.empty());
    ASSERT_EQ(seen.printDialogs.size(), 1u);

    expectNothingPrinted(defaultQueue, defaultJobs);
    expectNothingPrinted(otherQueue, otherJobs);
    expectSameState(form.drawingState(), before);
    ASSERT_NE(form.printing().printer(), nullptr);
    EXPECT_EQ(form.printing().printer()->printerName(), defaultQueue);

    const DialogsSeen again = clickPrint([](QPrintDialog&) { return false; });
    ASSERT_EQ(again.printDialogs.size(), 1u);
    EXPECT_EQ(again.printDialogs[0].printer, defaultQueue);
}

TEST_F(QueueTest, APrinterChosenInTheDialogIsOfferedAtTheNextPrint)
{
    setDiameter(QStringLiteral("50"));
    const QStringList defaultJobs = completedJobs(defaultQueue);
    const QStringList otherJobs = completedJobs(otherQueue);

    const DialogsSeen first = clickPrint([](QPrintDialog& dialog) {
        EXPECT_TRUE(choosePrinter(dialog, otherQueue));
        return true;
    });
    EXPECT_TRUE(first.errorBoxes.empty()) << first.errorBoxes.front().text.toStdString();
    ASSERT_EQ(first.printDialogs.size(), 1u);
    EXPECT_EQ(first.printDialogs[0].printer, defaultQueue);

    // The page went to the chosen queue.
    EXPECT_FALSE(waitForPage(otherQueue, otherJobs).isEmpty());
    EXPECT_EQ(completedJobs(defaultQueue), defaultJobs);
    EXPECT_EQ(form.printing().printer()->printerName(), otherQueue);

    const DialogsSeen second = clickPrint([](QPrintDialog&) { return false; });
    ASSERT_EQ(second.printDialogs.size(), 1u);
    EXPECT_EQ(second.printDialogs[0].printer, otherQueue);
}

// The default diameter, 250 mm, with its 8 mm margin and labels is wider
// than A4's printable area.
TEST_F(QueueTest, ADrawingLargerThanThePaperIsPrintedOnlyWhenTheUserSaysSo)
{
    struct Row {
        const char* name;
        const QString& answer;
        bool printed;
    };
    const Row rows[] = {
        {"going back", goBack, false},
        {"printing anyway", printAnyway, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const grid::DrawingState before = form.drawingState();
        const QString printerBefore = form.printing().printer() ? form.printing().printer()->printerName() : defaultQueue;
        const QStringList jobsBefore = completedJobs(otherQueue);
        QFile::remove(outputOf(otherQueue));

        const DialogsSeen seen = clickPrint(
            [](QPrintDialog& dialog) {
                EXPECT_TRUE(choosePrinter(dialog, otherQueue));
                return true;
            },
            row.answer);
        EXPECT_TRUE(seen.errorBoxes.empty()) << seen.errorBoxes.front().text.toStdString();
        ASSERT_EQ(seen.questions.size(), 1u);
        EXPECT_EQ(seen.questions[0].title, QStringLiteral("Tarmelová síť"));
        EXPECT_EQ(seen.questions[0].text, QStringLiteral("Kresba o průměru 250 mm se nevejde na papír A4."));
        EXPECT_EQ(seen.questions[0].buttons, QStringList({printAnyway, goBack}));

        if (!row.printed) {
            expectNothingPrinted(otherQueue, jobsBefore);
            expectSameState(form.drawingState(), before);
            EXPECT_EQ(form.printing().printer()->printerName(), printerBefore);
            continue;
        }
        // The part that fits, at true size: the disk's whole height.
        const QString page = waitForPage(otherQueue, jobsBefore);
        ASSERT_FALSE(page.isEmpty());
        EXPECT_EQ(form.drawingState().resolution, printerDpi());
        constexpr int dpi = 600;
        const std::vector<QImage> sheets = renderPostScript(page, dpi);
        ASSERT_EQ(sheets.size(), 1u);
        const int column = mmToPixels(printableCornerMm + 8 + 125 + 2, dpi);
        const auto down = darkRunsOnColumn(sheets[0], column);
        ASSERT_FALSE(down.empty());
        const double halfPen = pixelsToMm(qRound(printerDpi() / 600.0 * 3), printerDpi()) / 2;
        const double top = pixelsToMm(down.front().start, dpi) + halfPen;
        const double bottom = pixelsToMm(down.back().start + down.back().length, dpi) - halfPen;
        EXPECT_NEAR(top - printableCornerMm, 8.0, 0.3);
        EXPECT_NEAR(bottom - top, 250.0, 0.2);
    }
}

TEST_F(QueueTest, AJobTheServiceDoesNotTakeIsAnErrorAndChangesNothing)
{
    setDiameter(QStringLiteral("100"));
    QTest::mouseClick(control<QWidget>(QStringLiteral("zobraz")), Qt::LeftButton);
    const grid::DrawingState before = form.drawingState();
    const QStringList jobsBefore = completedJobs(rejectingQueue);

    const DialogsSeen seen = clickPrint([](QPrintDialog& dialog) {
        EXPECT_TRUE(choosePrinter(dialog, rejectingQueue));
        return true;
    });
    ASSERT_EQ(seen.errorBoxes.size(), 1u);
    EXPECT_EQ(seen.errorBoxes[0].title, QStringLiteral("Tarmelová síť"));
    // The printing service's own reason.
    EXPECT_EQ(seen.errorBoxes[0].text,
              QStringLiteral("Destination \"%1\" is not accepting jobs.").arg(rejectingQueue));

    expectNothingPrinted(rejectingQueue, jobsBefore);
    expectSameState(form.drawingState(), before);
}

TEST_F(QueueTest, AJobWaitingInAPausedQueueIsNoError)
{
    setDiameter(QStringLiteral("100"));
    const QStringList jobsBefore = completedJobs(pausedQueue);

    const DialogsSeen seen = clickPrint([](QPrintDialog& dialog) {
        EXPECT_TRUE(choosePrinter(dialog, pausedQueue));
        return true;
    });
    EXPECT_TRUE(seen.errorBoxes.empty()) << seen.errorBoxes.front().text.toStdString();
    EXPECT_EQ(pendingJobs(pausedQueue).size(), 1);
    EXPECT_EQ(completedJobs(pausedQueue), jobsBefore);
    EXPECT_EQ(form.drawingState().resolution, printerDpi());
}

// The window "Síť pro datum" prints its own drawing through the same print
// command: the disk at true size from the printable area's corner, though
// the letters E and W stand beside it and the legend below.
TEST_F(QueueTest, TheDateGridWindowPrintsItsDiskAtTrueSize)
{
    DateGridWindow* window = form.openDateGrid(QDateTime(QDate(2026, 3, 6), QTime(0, 0), Qt::UTC));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // Tisk reads the diameter field, as the main window's does.
    findControl<QLineEdit>(*window, QStringLiteral("diameter"))->setText(QStringLiteral("100"));
    const QStringList jobsBefore = completedJobs(defaultQueue);

    const DialogsSeen seen = answerDialogsDuring(
        [&] { QTest::mouseClick(findControl<QWidget>(*window, QStringLiteral("tisk")), Qt::LeftButton); },
        [](QPrintDialog&) { return true; });
    EXPECT_TRUE(seen.errorBoxes.empty()) << seen.errorBoxes.front().text.toStdString();
    EXPECT_TRUE(seen.questions.empty()) << "a drawing that fits is printed without a question";
    ASSERT_EQ(seen.printDialogs.size(), 1u);

    const QString page = waitForPage(defaultQueue, jobsBefore);
    ASSERT_FALSE(page.isEmpty());
    EXPECT_TRUE(postScriptText(page).contains(QStringLiteral("6. 3. 2026 0:00 UT"))) << postScriptText(page).toStdString();

    constexpr int dpi = 600;
    const std::vector<QImage> sheets = renderPostScript(page, dpi);
    ASSERT_EQ(sheets.size(), 1u);
    const double corner = printableCornerMm + 8;
    const QRectF expected(mmToPixels(corner, dpi), mmToPixels(corner, dpi), mmToPixels(100, dpi),
                          mmToPixels(100, dpi));
    const auto outline = measureOutlineNear(sheets[0], expected, mmToPixels(2, dpi));
    ASSERT_TRUE(outline);
    // Between the centres of the outline's stroke.
    const double pen = pixelsToMm(qRound(printerDpi() / 600.0 * 3), printerDpi());
    EXPECT_NEAR(pixelsToMm(outline->right - outline->left, dpi) - pen, 100.0, 0.2);
    EXPECT_NEAR(pixelsToMm(outline->bottom - outline->top, dpi) - pen, 100.0, 0.2);
    EXPECT_NEAR(pixelsToMm(outline->left, dpi) + pen / 2 - printableCornerMm, 8.0, 0.3);
    EXPECT_NEAR(pixelsToMm(outline->top, dpi) + pen / 2 - printableCornerMm, 8.0, 0.3);
}

// A scheduler that takes connections but answers nothing (stopped with
// SIGSTOP) when Tisk is pressed, while the dialog is open or while the
// question waits: the print command ends within 10 s with the message, the
// window repaints meanwhile, nothing is printed and the printer is as it
// was; once the scheduler goes on, printing works again.
TEST_F(QueueTest, ASilentPrintServiceCostsAtMostTenSecondsAndAMessage)
{
    struct Row {
        const char* name;
        const char* diameter;
        bool stopFirst;      // before Tisk is pressed
        bool stopInDialog;   // after choosing the other queue in the dialog, before Print
        bool stopAtQuestion; // when the drawing does not fit, before "Vytisknout i tak"
    };
    const Row rows[] = {
        {"stopped before Tisk", "100", true, false, false},
        {"stopped while the dialog is open", "100", false, true, false},
        {"stopped while the question waits", "250", false, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setDiameter(QString::fromLatin1(row.diameter));
        const grid::DrawingState before = form.drawingState();
        const QStringList defaultJobs = completedJobs(defaultQueue);
        const QStringList otherJobs = completedJobs(otherQueue);

        std::optional<StoppedScheduler> stopped;
        if (row.stopFirst)
            stopped.emplace();
        const PaintsWhileWaiting paints(form);
        QElapsedTimer clock;
        clock.start();
        const DialogsSeen seen = clickPrint(
            [&](QPrintDialog& dialog) {
                if (row.stopInDialog) {
                    EXPECT_TRUE(choosePrinter(dialog, otherQueue));
                    stopped.emplace();
                }
                return true;
            },
            printAnyway, [&] {
                if (row.stopAtQuestion)
                    stopped.emplace();
            });
        const qint64 elapsedMs = clock.elapsed();
        stopped.reset();

        EXPECT_LT(elapsedMs, 10000);
        ASSERT_EQ(seen.errorBoxes.size(), 1u);
        EXPECT_EQ(seen.errorBoxes[0].text, silentService);
        EXPECT_GE(paints.count(), 10) << "the window did not repaint while it waited";
        expectNothingPrinted(defaultQueue, defaultJobs);
        expectNothingPrinted(otherQueue, otherJobs);
        expectSameState(form.drawingState(), before);
    }

    // The printer chosen in the dialog that could not print is not kept.
    setDiameter(QStringLiteral("100"));
    expectAPrintOnTheDefaultQueue();
}

// What was chosen in the dialog goes before Print is pressed: the print is
// not sent, and the message says why.
TEST_F(QueueTest, APrintThatCannotBeSentSaysWhy)
{
    const QString doomedQueue = QStringLiteral("tarmelova-doomed");
    // Whatever happens to the test, the queue goes.
    auto removeDoomed = [&] {
        if (runTool(QStringLiteral("lpstat"), {QStringLiteral("-e")}).split(u'\n').contains(doomedQueue))
            runTool(QStringLiteral("lpadmin"), {QStringLiteral("-x"), doomedQueue});
    };
    struct Row {
        const char* name;
        std::function<void()> setUp;
        std::function<void(QPrintDialog&)> whileOpen;
        std::function<void()> tearDown;
        QString message;
    };
    const Row rows[] = {
        {"the scheduler ended", [] {}, [](QPrintDialog&) { endScheduler(); }, restartScheduler,
         QStringLiteral("Tiskový server není dostupný; tisk nebyl odeslán.")},
        {"the chosen printer deleted",
         [&] {
             runTool(QStringLiteral("lpadmin"), {QStringLiteral("-p"), doomedQueue, QStringLiteral("-v"),
                                                 QStringLiteral("file:///dev/null"), QStringLiteral("-m"),
                                                 QStringLiteral("drv:///sample.drv/generic.ppd"), QStringLiteral("-E")});
         },
         [&](QPrintDialog& dialog) {
             EXPECT_TRUE(choosePrinter(dialog, doomedQueue));
             runTool(QStringLiteral("lpadmin"), {QStringLiteral("-x"), doomedQueue});
         },
         removeDoomed, QStringLiteral("Tiskárna „%1“ už neexistuje; tisk nebyl odeslán.").arg(doomedQueue)},
    };
    setDiameter(QStringLiteral("100"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.setUp();
        const grid::DrawingState before = form.drawingState();
        const QStringList jobsBefore = completedJobs(defaultQueue);
        const DialogsSeen seen = clickPrint([&](QPrintDialog& dialog) {
            row.whileOpen(dialog);
            return true;
        });
        row.tearDown();
        ASSERT_EQ(seen.errorBoxes.size(), 1u);
        EXPECT_EQ(seen.errorBoxes[0].text, row.message);
        expectNothingPrinted(defaultQueue, jobsBefore);
        expectSameState(form.drawingState(), before);
    }

    // The scheduler that came back prints.
    expectAPrintOnTheDefaultQueue();
}
