// The print button against a real CUPS scheduler: the dialog, the job, and
// the page that comes out of the cups-pdf queue, measured on paper.

#include "print_support.h"
#include "tform1.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

using namespace print_test;

namespace {

const QString defaultQueue = QStringLiteral(PRINT_TEST_DEFAULT_QUEUE);
const QString otherQueue = QStringLiteral(PRINT_TEST_OTHER_QUEUE);

// The time a page may take through the scheduler, its filters and cups-pdf.
constexpr int jobTimeoutMs = 60000;

const QString schedulerLogs = QStringLiteral(PRINT_TEST_CUPS_DIR "/log");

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

} // namespace

class QueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The scheduler of the ctest fixture, with its two queues.
        const QStringList printers = QPrinterInfo::availablePrinterNames();
        ASSERT_TRUE(printers.contains(defaultQueue) && printers.contains(otherQueue))
            << "the private scheduler is not running; run these tests through ctest. Printers seen: "
            << printers.join(u", ").toStdString();
        ASSERT_EQ(QPrinterInfo::defaultPrinterName(), defaultQueue);

        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    template <class W>
    W* control(const QString& name)
    {
        return findControl<W>(form, name);
    }

    DialogsSeen clickPrint(const std::function<bool(QPrintDialog&)>& handler)
    {
        return answerDialogsDuring([&] { QTest::mouseClick(control<QWidget>(QStringLiteral("tisk")), Qt::LeftButton); },
                                   handler);
    }

    // Waits until the scheduler has finished a job on the queue beyond those
    // listed, and cups-pdf has written its page; returns the page's file.
    QString waitForPage(const QString& queue, const QStringList& jobsBefore, const FolderSnapshot& pdfs)
    {
        QStringList finished;
        const bool done = waitUntil(
            [&] {
                finished = completedJobs(queue);
                return finished.size() > jobsBefore.size() && pendingJobs().isEmpty();
            },
            jobTimeoutMs);
        EXPECT_TRUE(done) << "no job finished on " << queue.toStdString() << "; pending: "
                          << pendingJobs().join(u' ').toStdString();
        EXPECT_EQ(finished.size(), jobsBefore.size() + 1) << "one print, one job";
        for (const QString& job : finished)
            if (!jobsBefore.contains(job))
                newJobs << job;
        QStringList pages;
        waitUntil([&] { return !(pages = pdfs.newFiles()).isEmpty(); }, 5000);
        EXPECT_EQ(pages.size(), 1) << pages.join(u' ').toStdString() << "\nThe scheduler's log ends:\n"
                                   << lastLines(schedulerLogs + QStringLiteral("/error_log"), 30).toStdString();
        printed << pages;
        return pages.value(0);
    }

    // The pages this test printed go again, unless it failed: then they
    // stay for a look.
    void TearDown() override
    {
        if (HasFailure()) {
            for (const QString& page : printed)
                std::cerr << "printed: " << page.toStdString() << '\n';
        } else {
            for (const QString& page : printed)
                QFile::remove(page);
        }
    }

    QStringList printed; // pages
    QStringList newJobs; // of the scheduler

    TForm1 form;
};

TEST_F(QueueTest, PrintsTheDiskAtTrueSizeEightMillimetresFromTheCornerOfThePage)
{
    control<QLineEdit>(QStringLiteral("Edit2"))->setText(QStringLiteral("100"));
    QTest::mouseClick(control<QRadioButton>(QStringLiteral("RadioGroup1_3")), Qt::LeftButton);
    const grid::DrawingState before = form.drawingState();
    const QStringList jobsBefore = completedJobs(defaultQueue);
    const FolderSnapshot pdfs(cupsPdfFolder());

    const DialogsSeen seen = clickPrint([](QPrintDialog& dialog) {
        // The dialog offers printer, page size and copies, but no page
        // range, selection or printing to a file.
        EXPECT_FALSE(dialog.testOption(QAbstractPrintDialog::PrintToFile));
        EXPECT_FALSE(dialog.testOption(QAbstractPrintDialog::PrintSelection));
        EXPECT_FALSE(dialog.testOption(QAbstractPrintDialog::PrintPageRange));
        return true;
    });
    EXPECT_TRUE(seen.errorBoxes.empty()) << seen.errorBoxes.front().text.toStdString();
    ASSERT_EQ(seen.printDialogs.size(), 1u);
    EXPECT_EQ(seen.printDialogs[0].printer, defaultQueue) << "the dialog opens on the default printer";

    const QString page = waitForPage(defaultQueue, jobsBefore, pdfs);
    ASSERT_FALSE(page.isEmpty());
    // One page in a job without a document name.
    ASSERT_EQ(newJobs.size(), 1);
    EXPECT_EQ(pageLogOf(newJobs[0]), QStringList({QStringLiteral("1"), QString()}));
    EXPECT_EQ(pageCount(page), 1);
    const QSizeF a4 = pageSizePoints(page);
    EXPECT_NEAR(a4.width(), 595.3, 1.0);
    EXPECT_NEAR(a4.height(), 841.9, 1.0);
    EXPECT_TRUE(pdfText(page).contains(QStringLiteral("B =3°"))) << pdfText(page).toStdString();

    // The queue's printable area is the whole page, so the disk's bounding
    // box starts 8 mm from the page's left and top edges. Measured between
    // the centres of the outline's stroke, Round(n / 600 × 3) printer pixels
    // wide at the printer's n dpi.
    constexpr int dpi = 600;
    const int printerDpi = form.printing().printer()->logicalDpiX();
    const double halfPen = pixelsToMm(qRound(printerDpi / 600.0 * 3), printerDpi) / 2;
    const QImage image = renderPage(page, dpi);
    ASSERT_FALSE(image.isNull());
    const auto outline = measureOutline(image, QPointF(mmToPixels(58, dpi), mmToPixels(58, dpi)), mmToPixels(2, dpi));
    ASSERT_TRUE(outline);
    EXPECT_NEAR(pixelsToMm(outline->right - outline->left, dpi) - 2 * halfPen, 100.0, 0.2);
    EXPECT_NEAR(pixelsToMm(outline->bottom - outline->top, dpi) - 2 * halfPen, 100.0, 0.2);
    EXPECT_NEAR(pixelsToMm(outline->left, dpi) + halfPen, 8.0, 0.3);
    EXPECT_NEAR(pixelsToMm(outline->top, dpi) + halfPen, 8.0, 0.3);

    // The window keeps its state; only the resolution is the printer's.
    const grid::DrawingState after = form.drawingState();
    EXPECT_EQ(after.radius, before.radius);
    EXPECT_FALSE(after.printScale);
    EXPECT_EQ(after.resolution, form.printing().printer()->logicalDpiX());
}

TEST_F(QueueTest, CancellingTheDialogPrintsNothingAndChangesNothing)
{
    control<QLineEdit>(QStringLiteral("Edit2"))->setText(QStringLiteral("100"));
    QTest::mouseClick(control<QWidget>(QStringLiteral("zobraz")), Qt::LeftButton);
    const grid::DrawingState before = form.drawingState();
    const QStringList defaultJobs = completedJobs(defaultQueue);
    const QStringList otherJobs = completedJobs(otherQueue);
    const FolderSnapshot pdfs(cupsPdfFolder());

    // A printer chosen in a cancelled dialog is not kept either.
    const DialogsSeen seen = clickPrint([](QPrintDialog& dialog) {
        EXPECT_TRUE(choosePrinter(dialog, otherQueue));
        return false;
    });
    EXPECT_TRUE(seen.errorBoxes.empty());
    ASSERT_EQ(seen.printDialogs.size(), 1u);

    // Nothing was sent: give a stray job the time a real one takes.
    QTest::qWait(3000);
    EXPECT_TRUE(pendingJobs().isEmpty());
    EXPECT_EQ(completedJobs(defaultQueue), defaultJobs);
    EXPECT_EQ(completedJobs(otherQueue), otherJobs);
    EXPECT_TRUE(pdfs.newFiles().isEmpty()) << pdfs.newFiles().join(u' ').toStdString();

    const grid::DrawingState after = form.drawingState();
    EXPECT_EQ(after.radius, before.radius);
    EXPECT_EQ(after.resolution, before.resolution);
    EXPECT_EQ(after.printScale, before.printScale);
    ASSERT_NE(form.printing().printer(), nullptr);
    EXPECT_EQ(form.printing().printer()->printerName(), defaultQueue);

    const DialogsSeen again = clickPrint([](QPrintDialog&) { return false; });
    ASSERT_EQ(again.printDialogs.size(), 1u);
    EXPECT_EQ(again.printDialogs[0].printer, defaultQueue);
}

TEST_F(QueueTest, APrinterChosenInTheDialogIsOfferedAtTheNextPrint)
{
    control<QLineEdit>(QStringLiteral("Edit2"))->setText(QStringLiteral("50"));
    const QStringList defaultJobs = completedJobs(defaultQueue);
    const QStringList otherJobs = completedJobs(otherQueue);
    const FolderSnapshot pdfs(cupsPdfFolder());

    const DialogsSeen first = clickPrint([](QPrintDialog& dialog) {
        EXPECT_TRUE(choosePrinter(dialog, otherQueue));
        return true;
    });
    EXPECT_TRUE(first.errorBoxes.empty()) << first.errorBoxes.front().text.toStdString();
    ASSERT_EQ(first.printDialogs.size(), 1u);
    EXPECT_EQ(first.printDialogs[0].printer, defaultQueue);

    // The page went to the chosen queue.
    EXPECT_FALSE(waitForPage(otherQueue, otherJobs, pdfs).isEmpty());
    EXPECT_EQ(completedJobs(defaultQueue), defaultJobs);
    EXPECT_EQ(form.printing().printer()->printerName(), otherQueue);

    const DialogsSeen second = clickPrint([](QPrintDialog&) { return false; });
    ASSERT_EQ(second.printDialogs.size(), 1u);
    EXPECT_EQ(second.printDialogs[0].printer, otherQueue);
}
