// The dialog "Sada listů": opened from the dialog "Poloha Slunce" with the
// main window's choices, writing a set through the save dialog with its
// progress, and stopped or failed runs that leave no file.

#include "command/command_error.h"
#include "document_reading.h"
#include "export/save_command.h"
#include "find_control.h"
#include "observation/sun_position_dialog.h"
#include "observation/time_entry.h"
#include "observation/zone_choices.h"
#include "qstring_printing.h"
#include "save_dialog_driver.h"
#include "sheet_files.h"
#include "sheets/sheet_set_dialog.h"
#include "window_fixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimeEdit>

using namespace test_support;

namespace {

// Acts on each modal dialog of the given classes once it is up, in turn;
// a dialog still open after its action is cancelled.
class ModalDialogs : public QObject {
public:
    using Action = std::function<void(QDialog&)>;

    void runDuring(const std::function<void()>& open, std::vector<Action> actions)
    {
        std::size_t next = 0;
        QDialog* last = nullptr;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog == last || next == actions.size())
                return;
            last = dialog;
            actions[next++](*dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
        poll.start();
        open();
        poll.stop();
        EXPECT_EQ(next, actions.size()) << "dialogs acted on";
    }
};

} // namespace

class SheetSetDialogTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(settings.isValid());
        // Qt's file dialog keeps its history in the user's settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
        folderBefore = saveFolder();
        setSaveFolder(dir.path());
    }

    void TearDown() override { setSaveFolder(folderBefore); }

    // A dialog for three days of March 2026 at 100 mm in the zone of
    // Prague, shown.
    std::unique_ptr<SheetSetDialog> threeDays()
    {
        auto dialog = std::make_unique<SheetSetDialog>(QDateTime({2026, 3, 1}, {21, 15}), QStringLiteral("100"), 2,
                                                       &form);
        findControl<QDateEdit>(*dialog, QStringLiteral("to"))->setDate({2026, 3, 3});
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }

    QString file(const QString& name) const { return dir.filePath(name); }

    void writeOld(const QString& path)
    {
        QFile existing(path);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write(old);
    }

    void expectOnlyTheOldFile()
    {
        EXPECT_EQ(folderEntries(dir.path()), QStringList{QStringLiteral("sheets.pdf")});
        QFile existing(file(QStringLiteral("sheets.pdf")));
        ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
        EXPECT_EQ(existing.readAll(), old);
    }

    QTemporaryDir dir;
    QTemporaryDir settings;
    QString folderBefore;
    const QByteArray old{"the sheets that were here"};
};

// The sheets are for the hour on the clocks the time was typed for: UT, the
// desktop's (Prague, in these tests) or another zone's.
TEST_F(SheetSetDialogTest, OpensFromTheSunsPositionWithItsDateAndHourAndTheMainWindowsChoices)
{
    const QDateTime instant({2026, 3, 6}, {20, 15}, Qt::UTC);
    const struct {
        const char* diameter;
        int lineIndex;
        const char* paper; // the smallest that the first sheet fits
        QByteArray typedIn;
        const char* zone;
        QDate from;
        QTime time;
    } rows[] = {
        {"120", 4, "A4", desktopZoneKey, "Místní čas (Europe/Prague)", {2026, 3, 6}, {21, 15}},
        {"250", 0, "A3", universalTimeKey, "UT (světový čas)", {2026, 3, 6}, {20, 15}},
        {"abc", 9, "A4", "Asia/Tokyo", "Asia/Tokyo", {2026, 3, 7}, {5, 15}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.zone);
        findControl<QLineEdit>(form, QStringLiteral("Edit2"))->setText(QString::fromLatin1(row.diameter));
        findControl<QComboBox>(form, QStringLiteral("ComboBox1"))->setCurrentIndex(row.lineIndex);
        ModalDialogs().runDuring(
            [&] { QTest::mouseClick(control<QWidget>("datum"), Qt::LeftButton); },
            {[&](QDialog& position) {
                 ASSERT_TRUE(qobject_cast<SunPositionDialog*>(&position));
                 auto* entry = findControl<TimeEntry>(position, QStringLiteral("time"));
                 entry->setZone(row.typedIn);
                 entry->setInstant(instant);
                 auto* sheets = findControl<QPushButton>(position, QStringLiteral("sheetSet"));
                 EXPECT_EQ(sheets->text(), QStringLiteral("Sada &listů…"));
                 QTest::mouseClick(sheets, Qt::LeftButton);
                 EXPECT_FALSE(position.isVisible());
             },
             [&](QDialog& sheets) {
                 ASSERT_TRUE(qobject_cast<SheetSetDialog*>(&sheets));
                 EXPECT_EQ(sheets.windowTitle(), QStringLiteral("Sada listů"));
                 EXPECT_EQ(findControl<QDateEdit>(sheets, "from")->date(), row.from);
                 EXPECT_EQ(findControl<QDateEdit>(sheets, "to")->date(), row.from.addMonths(1).addDays(-1));
                 EXPECT_EQ(findControl<QSpinBox>(sheets, "every")->value(), 1);
                 EXPECT_EQ(findControl<QTimeEdit>(sheets, "time")->time(), row.time);
                 EXPECT_EQ(findControl<QComboBox>(sheets, "zone")->currentText(), QString::fromUtf8(row.zone));
                 EXPECT_EQ(findControl<QLineEdit>(sheets, "diameter")->text(), QString::fromLatin1(row.diameter));
                 EXPECT_EQ(findControl<QComboBox>(sheets, "lineWidth")->currentIndex(), row.lineIndex);
                 EXPECT_TRUE(findControl<QRadioButton>(sheets, "direct")->isChecked());
                 EXPECT_EQ(findControl<QComboBox>(sheets, "paper")->currentText(), QString::fromLatin1(row.paper));
             }});
    }
}

// The paper offered is the smallest the sheet fits, as the diameter is
// typed, until the user picks one: then it stays.
TEST_F(SheetSetDialogTest, ThePaperFollowsTheDiameterUntilOneIsChosen)
{
    const auto dialog = threeDays();
    auto* diameter = findControl<QLineEdit>(*dialog, "diameter");
    auto* paper = findControl<QComboBox>(*dialog, "paper");
    EXPECT_EQ(paper->currentText(), QStringLiteral("A4"));
    diameter->setText(QStringLiteral("250"));
    EXPECT_EQ(paper->currentText(), QStringLiteral("A3"));
    diameter->setText(QStringLiteral("150"));
    EXPECT_EQ(paper->currentText(), QStringLiteral("A4"));
    // A diameter being typed that is no number yet leaves the paper as it is.
    diameter->setText(QStringLiteral("1"));
    diameter->setText(QStringLiteral("1x"));
    EXPECT_EQ(paper->currentText(), QStringLiteral("A4"));
    // Chosen by the user, as the list's item is picked.
    paper->setCurrentIndex(paper->findText(QStringLiteral("Letter")));
    emit paper->activated(paper->currentIndex());
    diameter->setText(QStringLiteral("250"));
    EXPECT_EQ(paper->currentText(), QStringLiteral("Letter"));
}

// One list of zones in one set of words: the dialog offers what the time
// entry of "Poloha Slunce" offers, UT and the desktop's zone first, and no
// fixed offsets or old names beside the places.
TEST_F(SheetSetDialogTest, OffersTheZonesOfTheTimeEntryInItsWords)
{
    const auto dialog = threeDays();
    const auto* sheets = findControl<QComboBox>(*dialog, "zone");
    TimeEntry entry;
    const auto* times = entry.findChild<QComboBox*>(QStringLiteral("zone"));
    ASSERT_NE(times, nullptr);
    ASSERT_EQ(sheets->count(), times->count());
    for (int i = 0; i < sheets->count(); ++i) {
        EXPECT_EQ(sheets->itemText(i), times->itemText(i));
        EXPECT_EQ(sheets->itemData(i), times->itemData(i));
    }
    EXPECT_EQ(sheets->itemText(0), QStringLiteral("UT (světový čas)"));
    EXPECT_EQ(sheets->itemText(1), QStringLiteral("Místní čas (Europe/Prague)"));
    for (const char* id : {"Etc/GMT+1", "CET", "UTC", "Europe/Prague"})
        EXPECT_EQ(sheets->findData(QByteArray(id)), -1) << id;
    EXPECT_GE(sheets->findData(QByteArray("Asia/Tokyo")), 2);
}

// The dialog writes through the code the tool runs: the same choices give
// the same sheets.
TEST_F(SheetSetDialogTest, SavesTheSetThroughTheSaveDialogShowingItsProgress)
{
    const auto dialog = threeDays();
    const SaveSession session = answerSaveDialogsDuring(
        [&] { QTest::mouseClick(findControl<QWidget>(*dialog, "save"), Qt::LeftButton); },
        saveAs(QStringLiteral("brezen")));
    ASSERT_EQ(session.dialogs.size(), 1u);
    EXPECT_TRUE(session.errorBoxes.empty());
    EXPECT_EQ(session.dialogs[0].title, QStringLiteral("Uložit sadu listů"));
    EXPECT_EQ(session.dialogs[0].proposal, QStringLiteral("listy-2026-03-01-2026-03-03-100mm.pdf"));
    EXPECT_EQ(session.dialogs[0].filters, QStringList{QStringLiteral("PDF (*.pdf)")});

    const QString pdf = file(QStringLiteral("brezen.pdf"));
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(pageCount(pdf), 3);
    auto* progress = findControl<QProgressBar>(*dialog, "progress");
    EXPECT_EQ(progress->maximum(), 3);
    EXPECT_EQ(progress->value(), 3);
    EXPECT_EQ(findControl<QLabel>(*dialog, "status")->text(), QStringLiteral("Uloženo: 3 listy do „brezen.pdf“."));
    EXPECT_TRUE(findControl<QWidget>(*dialog, "save")->isEnabled());
    EXPECT_FALSE(findControl<QWidget>(*dialog, "stop")->isEnabled());

    const ToolRun run = runGridSheets({"--from", "2026-03-01", "--to", "2026-03-03", "--time", "21:15", "--zone",
                                       "Europe/Prague", "--diameter", "100", "-o", file(QStringLiteral("tool.pdf"))});
    ASSERT_EQ(run.status, 0) << run.errors.toStdString();
    EXPECT_EQ(pdfText(pdf), pdfText(file(QStringLiteral("tool.pdf"))));
}

TEST_F(SheetSetDialogTest, StoppingOrClosingWhileItWritesLeavesNoFile)
{
    const struct {
        const char* name;
        std::function<void(SheetSetDialog&)> stop;
    } rows[] = {
        {"Zrušit", [](SheetSetDialog& d) { QTest::mouseClick(findControl<QWidget>(d, "stop"), Qt::LeftButton); }},
        {"Esc", [](SheetSetDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto dialog = threeDays();
        findControl<QDateEdit>(*dialog, "to")->setDate({2026, 3, 31});
        writeOld(file(QStringLiteral("sheets.pdf")));
        auto* progress = findControl<QProgressBar>(*dialog, "progress");
        // The progress may step by more than one sheet, as two parts of the
        // set are drawn at once.
        bool stopped = false;
        QObject::connect(progress, &QProgressBar::valueChanged, dialog.get(), [&](int done) {
            if (done >= 2 && !stopped) {
                stopped = true;
                row.stop(*dialog);
            }
        });
        EXPECT_FALSE(dialog->writeTo(file(QStringLiteral("sheets.pdf"))));
        EXPECT_TRUE(stopped);
        expectOnlyTheOldFile();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(findControl<QLabel>(*dialog, "status")->text(), QStringLiteral("Zrušeno, nic nebylo uloženo."));
        EXPECT_EQ(progress->value(), 0);
        EXPECT_TRUE(findControl<QWidget>(*dialog, "save")->isEnabled());
        EXPECT_TRUE(findControl<QWidget>(*dialog, "diameter")->isEnabled());
    }
}

TEST_F(SheetSetDialogTest, AFileThatCannotBeWrittenIsReportedAndNothingIsLeft)
{
    const auto dialog = threeDays();
    try {
        dialog->writeTo(file(QStringLiteral("missing/sheets.pdf")));
        ADD_FAILURE() << "written";
    } catch (const CommandError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("neexistuje"))) << e.message().toStdString();
    }
    EXPECT_TRUE(folderEntries(dir.path()).isEmpty());
    EXPECT_EQ(findControl<QLabel>(*dialog, "status")->text(), QStringLiteral("Nic nebylo uloženo."));
    EXPECT_TRUE(findControl<QWidget>(*dialog, "save")->isEnabled());
}

// What cannot be made is reported before a file is asked for.
TEST_F(SheetSetDialogTest, ASetThatCannotBeMadeIsReportedBeforeTheSaveDialog)
{
    const struct {
        const char* diameter;
        const char* paper;
        const char* says;
    } rows[] = {
        {"200", "A4", "Listy s diskem o průměru 200 mm se nevejdou na papír A4"},
        // The dialog's messages are Czech and name the field; the main
        // window's English "is not a valid integer value" is its own.
        {"1O0", "A4", "Průměr mm: „1O0“ není platné celé číslo"},
        {"", "A4", "pole Průměr mm je prázdné"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.diameter);
        const auto dialog = threeDays();
        findControl<QLineEdit>(*dialog, "diameter")->setText(QString::fromLatin1(row.diameter));
        findControl<QComboBox>(*dialog, "paper")->setCurrentText(QString::fromLatin1(row.paper));
        const SaveSession session = answerSaveDialogsDuring(
            [&] { QTest::mouseClick(findControl<QWidget>(*dialog, "save"), Qt::LeftButton); }, saveProposal());
        EXPECT_TRUE(session.dialogs.empty());
        ASSERT_EQ(session.errorBoxes.size(), 1u);
        EXPECT_TRUE(session.errorBoxes[0].text.contains(QString::fromUtf8(row.says))) << session.errorBoxes[0].text.toStdString();
        EXPECT_TRUE(folderEntries(dir.path()).isEmpty());
    }
}
