// The window "Deník pozorování" on Qt's offscreen platform: observations
// typed in the window, written from a measured picture and added by sun-log
// in one month's table and its reports; edits in place with undo and redo;
// removal; refusals named in the error box; log files that cannot be used;
// the plots and their files; and the log file the window and sun-log share.

#include "command/command_error.h"
#include "logbook/logbook_editing.h"
#include "logbook/logbook_settings.h"
#include "logbook/logbook_window.h"
#include "logbook/observation_entry.h"
#include "logbook/observation_table_model.h"
#include "logbook/plot_file.h"
#include "logbook/plot_window.h"
#include "logbook/report_dialog.h"
#include "logbook_fixture.h"
#include "logbook_path.h"
#include "measure/measurement_storage.h"
#include "month_report.h"
#include "picture_observation.h"
#include "window_fixture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

#include <cstdlib>

using namespace logbook_test;

namespace {

// The month every test here writes into and opens the window on, so that each observation dated in
// May 2024 lands in the window's one table.
const logbook::Month may{2024, 5};

// The window on a log file of the test's own, shown.
class LogbookWindowTest : public ::testing::Test {
protected:
    // Each test starts with the window already open and exposed; open() is kept separate so a test
    // can close the window, change the file and open it again.
    void SetUp() override { open(); }

    void open()
    {
        window = std::make_unique<LogbookWindow>(QString::fromStdString(path), may);
        window->show();
        // An ASSERT in a void helper only ends open() itself, so a window that never shows is
        // reported as a failure here and the test goes on with it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    template <class W>
    W* control(const char* name)
    {
        // Controls are found by object name; a missing one gives a non-fatal failure naming it,
        // and the null pointer is still returned.
        W* w = window->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    ObservationTableModel& model()
    {
        // The table's model is taken to be the window's ObservationTableModel, and the static_cast
        // relies on that.
        return *static_cast<ObservationTableModel*>(control<QTableView>("table")->model());
    }

    // A column's texts, row by row.
    QStringList column(int column)
    {
        QStringList texts;
        // model() is looked up again for each row and cell, so the texts follow whatever the table
        // shows at that moment.
        for (int row = 0; row < model().rowCount(); ++row)
            texts << model().data(model().index(row, column)).toString();
        return texts;
    }

    // Types a count into the form and presses "Zapsat"; returns what the
    // error box said, if it opened.
    std::optional<ShownBox> typeObservation(const QString& time, int gn, int fn, int gs, int fs)
    {
        control<QLineEdit>("entryTime")->setText(time);
        control<QLineEdit>("entryObserver")->setText(QStringLiteral("HUZR"));
        control<QComboBox>("entryAavso")->setCurrentText(QStringLiteral("G"));
        control<QSpinBox>("entryGNorth")->setValue(gn);
        control<QSpinBox>("entryFNorth")->setValue(fn);
        control<QSpinBox>("entryGSouth")->setValue(gs);
        control<QSpinBox>("entryFSouth")->setValue(fs);
        // The click runs inside closeBoxDuring, so an error box that opens is closed and its text
        // returned instead of blocking the test; nullopt means no box opened.
        return closeBoxDuring([&] { control<QPushButton>("entryWrite")->click(); });
    }

    // Edits a cell as the table's editor would, and lets the write happen.
    std::optional<ShownBox> editCell(int row, int column, const QString& text)
    {
        return closeBoxDuring([&] {
            // setData is called on the model directly, as the view's delegate would after editing,
            // so the model's own checks of the text run.
            model().setData(model().index(row, column), text);
            QCoreApplication::processEvents();
        });
    }

    // The folder must be declared before path, since path's initializer calls folder.file() and
    // members are built in declaration order; window, declared last, is destroyed first, before
    // the folder goes.
    TempFolder folder;
    std::string path = folder.file("denik.sqlite");
    std::unique_ptr<LogbookWindow> window;
};

TEST_F(LogbookWindowTest, TypedPictureAndSunLogObservationsAllShowInTheTableAndReports)
{
    // Typed in the window.
    EXPECT_EQ(typeObservation(QStringLiteral("12. 5. 2024 9:30"), 2, 8, 3, 15), std::nullopt);
    // Written from a measured picture, as "Zapsat do deníku" will.
    window->log()->writePicture(fromPicture(utc(2024, 5, 13, 8, 1, 27.0), std::string(64, 'a')));
    // Added by sun-log, another program on the same file.
    QProcess tool;
    // SUN_LOG_PROGRAM is the sun-log binary; it is given the same file through --db, and the
    // window has the file open meanwhile.
    tool.start(QStringLiteral(SUN_LOG_PROGRAM),
               {QStringLiteral("--db"), QString::fromStdString(path), QStringLiteral("add"), QStringLiteral("--utc"),
                QStringLiteral("2024-05-14T10:00"), QStringLiteral("--gn"), QStringLiteral("1"),
                QStringLiteral("--gs"), QStringLiteral("0"), QStringLiteral("--fn"), QStringLiteral("4"),
                QStringLiteral("--fs"), QStringLiteral("0"), QStringLiteral("--observer"), QStringLiteral("HUZR"),
                QStringLiteral("--seeing-aavso"), QStringLiteral("F")});
    // Up to 60 seconds for sun-log; on a timeout the test stops, since its exit code and output
    // would mean nothing.
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    // sun-log confirms an addition with a line that starts "ADDED ".
    EXPECT_TRUE(tool.readAllStandardOutput().startsWith("ADDED "));
    // Without reload the model keeps the rows it read before, and sun-log's addition would not
    // show.
    window->reload();

    EXPECT_EQ(column(ObservationTableModel::dateColumn),
              (QStringList{"12. 5. 2024", "13. 5. 2024", "14. 5. 2024"}));
    EXPECT_EQ(column(ObservationTableModel::utColumn), (QStringList{"9:30", "8:01:27", "10:00"}));
    // R is 10·g + f: typed 2+3 groups and 8+15 spots give 10·5 + 23 = 73; sun-log's 1 group and 4
    // spots give 14.
    EXPECT_EQ(column(ObservationTableModel::rColumn), (QStringList{"73", "25", "14"}));
    EXPECT_EQ(column(ObservationTableModel::sourceColumn), (QStringList{"ručně", "snímek", "ručně"}));
    // The mean is over the three days' R: (73 + 25 + 14) / 3 = 37.33, shown to one decimal with
    // the Czech decimal comma.
    EXPECT_EQ(control<QLabel>("summary")->text(), QStringLiteral("Průměr R za měsíc: 37,3   ·   pozorovacích dní: 3"));

    // The reports hold all three; the picture's observation has no AAVSO
    // letter and is named as left out of that one.
    ReportDialog reports(may, model().observations());
    // Each AAVSO line reads day, seeing letter, UT as hhmm, g, f, R, then gN, gS, fN, fS and the
    // observer, e.g. 12 G 0930 5 23 73 2 3 8 15 HUZR.
    EXPECT_EQ(reports.reportText(), QStringLiteral("12 G 0930 5 23 73 2 3 8 15 HUZR\n14 F 1000 1 4 14 1 0 4 0 HUZR\n"));
    EXPECT_NE(reports.findChild<QLabel*>(QStringLiteral("leftOut"))->text().indexOf(QStringLiteral("13. 5. 2024 8:01:27 UT (HUZR): nemá seeing AAVSO")), -1);
    // Format index 1 holds day, gN, gS, g, fN, fS, f and R, with no seeing letter, so the
    // picture's day 13 is included here.
    reports.findChild<QComboBox*>(QStringLiteral("format"))->setCurrentIndex(1);
    EXPECT_EQ(reports.reportText(), QStringLiteral("12 2 3 5 8 15 23 73\n13 1 1 2 3 2 5 25\n14 1 0 1 4 0 4 14\n"));
    EXPECT_EQ(reports.proposedName(), QStringLiteral("baa-2024-05.txt"));
    const QString saved = QString::fromStdString(folder.file("baa.txt"));
    reports.saveTo(saved);
    EXPECT_EQ(fileBytes(saved.toStdString()), reports.reportText().toStdString());

    // The observer and instrument are remembered for the next run; the form
    // is ready for the next count.
    EXPECT_EQ(rememberedObserver(), QStringLiteral("HUZR"));
    // After a written observation the counts are reset to 0 while the observer is kept.
    EXPECT_EQ(control<QSpinBox>("entryFNorth")->value(), 0);
}

TEST_F(LogbookWindowTest, ARefusedObservationIsNamedAndWritesNothing)
{
    // Each row gives counts or a time that the window refuses, and a part of the text the error
    // box must contain.
    const struct {
        const char* name;
        QString time;
        int gn, fn, gs, fs;
        const char* message;
    } rows[] = {
        {"fewer spots than groups", QStringLiteral("12. 5. 2024 9:30"), 3, 2, 0, 0, "fN (skvrny na severu): 2 skvrn na 3 skupin"},
        {"spots without a group", QStringLiteral("12. 5. 2024 9:30"), 0, 0, 0, 4, "fS (skvrny na jihu): 4 skvrn bez jediné skupiny"},
        {"a time that is no time", QStringLiteral("12. 5. 2024"), 1, 1, 0, 0, "Čas pozorování (UT):"},
        {"the future", QStringLiteral("1. 1. 2099 0:00"), 1, 1, 0, 0, "je v budoucnosti"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<ShownBox> box = typeObservation(row.time, row.gn, row.fn, row.gs, row.fs);
        ASSERT_TRUE(box);
        EXPECT_NE(box->text.indexOf(QString::fromUtf8(row.message)), -1) << box->text.toStdString();
        // Refusals leave the table empty, and nothing is pushed onto the undo stack, so a refused
        // write cannot be undone.
        EXPECT_EQ(model().rowCount(), 0);
        EXPECT_FALSE(window->editing()->undoStack().canUndo());
    }
}

TEST_F(LogbookWindowTest, EditsInPlaceAreWrittenAndUndone)
{
    ASSERT_EQ(typeObservation(QStringLiteral("12. 5. 2024 9:30"), 2, 8, 3, 15), std::nullopt);
    // The id stays the same across the edits, undos and redos below, so each step can be checked
    // against the log itself.
    const std::int64_t id = model().observations().front().id;
    EXPECT_EQ(editCell(0, ObservationTableModel::fNorthColumn, QStringLiteral("10")), std::nullopt);
    EXPECT_EQ(window->log()->observation(id)->counts.fNorth, 10);
    // R is recomputed from the edited count: 10·(2+3) + (10+15) = 75.
    EXPECT_EQ(model().data(model().index(0, ObservationTableModel::rColumn)).toString(), QStringLiteral("75"));
    // A point between hour and minute is read as a time of day, moving the observation to 9:45.
    EXPECT_EQ(editCell(0, ObservationTableModel::utColumn, QStringLiteral("9.45")), std::nullopt);
    EXPECT_EQ(window->log()->observation(id)->utc.minute, 45);

    // Refused by the form of the text, or by the log's rules: named, and the
    // log and the undo stack stay as they were.
    const struct {
        const char* name;
        int column;
        QString text;
        const char* message;
    } refused[] = {
        {"a count with a decimal", ObservationTableModel::gNorthColumn, QStringLiteral("2,5"), "gN: „2,5“ není celé číslo"},
        {"fewer spots than groups", ObservationTableModel::gSouthColumn, QStringLiteral("16"), "fS (skvrny na jihu): 15 skvrn na 16 skupin"},
        {"an hour of 25", ObservationTableModel::utColumn, QStringLiteral("25:00"), "UT: „25:00“ není čas dne"},
        {"klid 7", ObservationTableModel::calmColumn, QStringLiteral("7"), "Klid: 7 leží mimo stupnici 1 až 5"},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.name);
        // Each refusal comes either from parsing the cell text or from the log's rules on counts
        // and scales.
        const std::optional<ShownBox> box = editCell(0, row.column, row.text);
        ASSERT_TRUE(box);
        EXPECT_NE(box->text.indexOf(QString::fromUtf8(row.message)), -1) << box->text.toStdString();
        // fNorth is checked whatever column was edited, as a sign that the log still holds the
        // last accepted state.
        EXPECT_EQ(window->log()->observation(id)->counts.fNorth, 10);
        // Three commands stay on the stack: the typed addition, the fNorth edit and the UT edit.
        EXPECT_EQ(window->editing()->undoStack().count(), 3);
    }

    // Undo goes back through the changes to the empty log, redo forward.
    QUndoStack& undo = window->editing()->undoStack();
    undo.undo();
    EXPECT_EQ(window->log()->observation(id)->utc.minute, 30);
    undo.undo();
    EXPECT_EQ(window->log()->observation(id)->counts.fNorth, 8);
    undo.undo();
    // Undoing the third command removes the typed observation itself, so the log no longer has
    // that id.
    EXPECT_EQ(window->log()->observation(id), std::nullopt);
    EXPECT_EQ(model().rowCount(), 0);
    undo.redo();
    // Two redos bring back the addition and the fNorth edit, leaving the UT edit undone.
    undo.redo();
    EXPECT_EQ(window->log()->observation(id)->counts.fNorth, 10);
    EXPECT_EQ(model().rowCount(), 1);
}

TEST_F(LogbookWindowTest, RemovedObservationsComeBackWithTheirGroups)
{
    window->log()->writePicture(fromPicture(utc(2024, 5, 13), std::string(64, 'a')));
    window->log()->add(typed(utc(2024, 5, 14), 1, 1, 0, 0));
    window->reload();
    const std::vector<logbook::Observation> before = model().observations();
    // Both rows are selected, so the removal covers the picture's observation and the typed one at
    // once.
    control<QTableView>("table")->selectAll();
    control<QPushButton>("remove")->click();
    EXPECT_EQ(model().rowCount(), 0);
    EXPECT_TRUE(window->log()->month(may, {}).empty());
    control<QPushButton>("undo")->click();
    // Undo brings the observations back equal to those read before, with the picture observation
    // first by date and still carrying its groups.
    EXPECT_EQ(model().observations(), before);
    EXPECT_EQ(model().observations().front().groups.size(), 2u);
}

TEST_F(LogbookWindowTest, ALogFileThatCannotBeUsedIsReportedAndLeftAsItWas)
{
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } rows[] = {
        {"not a database", std::string(4096, 'x'), "je poškozený nebo to není databáze"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The window is destroyed before the file is overwritten, so it does not hold the old
        // database open while its bytes are replaced.
        window.reset();
        writeBytes(path, row.bytes);
        open();
        const QLabel* problem = control<QLabel>("problem");
        EXPECT_TRUE(problem->isVisible());
        EXPECT_NE(problem->text().indexOf(QString::fromUtf8(row.message)), -1) << problem->text().toStdString();
        EXPECT_FALSE(control<QTableView>("table")->isEnabled());
        EXPECT_FALSE(control<ObservationEntry>("entry")->isEnabled());
        // With an unusable file the window keeps no log, and the table and the entry form are
        // disabled.
        EXPECT_EQ(window->log(), nullptr);
        // The unreadable file's bytes must be exactly what was written, so opening it never
        // changes or replaces it.
        EXPECT_EQ(fileBytes(path), row.bytes);
    }
}

TEST_F(LogbookWindowTest, ThePlotsAreShownAndSavedAsPngSvgAndPdf)
{
    window->log()->writePicture(fromPicture(utc(2024, 5, 13), std::string(64, 'a')));
    window->log()->add(typed(utc(2024, 5, 14), 1, 1, 0, 0));
    // The plot window reads from the window's log over the range May to May.
    PlotWindow plots(*window->log(), {}, {may, may}, window.get());
    EXPECT_EQ(plots.figure().panels.size(), 1u);
    EXPECT_EQ(plots.figure().panels[0].clouds[0].points.size(), 2u);
    plots.setKind(PlotKind::butterfly);
    // The butterfly kind splits the points into two clouds; together they still hold the same two
    // observations.
    EXPECT_EQ(plots.figure().panels[0].clouds[0].points.size() + plots.figure().panels[0].clouds[1].points.size(), 2u);
    plots.setKind(PlotKind::k);
    EXPECT_TRUE(plots.figure().panels.empty());
    // With no SILSO data loaded the k plot has no panels and its empty-state text names SILSO.
    EXPECT_NE(plots.figure().emptyText.indexOf(QStringLiteral("SILSO")), -1);
    const std::string silso = folder.file("SN_d_tot_V2.0.csv");
    // Two rows in SILSO's daily format, semicolon-separated, with the sunspot number in the fifth
    // field: 15 on the 13th and 6.6 on the 14th.
    writeBytes(silso, "2024;05;13;2024.362;  15; 2.0;  30;0\n2024;05;14;2024.365; 6.6; 1.0;  30;0\n");
    plots.loadSilso(QString::fromStdString(silso));
    ASSERT_EQ(plots.figure().panels.size(), 2u);
    // Against the typed day 14, R = 10·1 + 1 = 11, and 6.6 / 11 = 0.6, matching the note's value.
    EXPECT_NE(plots.figure().panels[0].note.indexOf(QStringLiteral("k = 0,6")), -1)
        << plots.figure().panels[0].note.toStdString();
    // The proposed name is made from the plot kind and the first and last months of the range.
    EXPECT_EQ(plots.proposedName(), QStringLiteral("graf-k-2024-05-2024-05.png"));

    const struct {
        const char* file;
        QByteArray magic;
    } files[] = {{"k.png", "\x89PNG"}, {"k.svg", "<?xml"}, {"k.PDF", "%PDF"}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        const QString file = QString::fromStdString(folder.file(f.file));
        savePlot(file, plots.figure());
        EXPECT_TRUE(QByteArray::fromStdString(fileBytes(file.toStdString())).startsWith(f.magic));
    }
    // An extension outside PNG, SVG and PDF is refused with CommandError, and no file is left
    // behind.
    EXPECT_THROW(savePlot(QString::fromStdString(folder.file("k.jpg")), plots.figure()), CommandError);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(folder.file("k.jpg"))));
}

// The window finds the log through Qt; sun-log through the XDG rule without
// Qt: both must name the same file, also as the measurements find their
// folder beside it.
TEST(LogbookPathsTest, TheWindowAndSunLogFindTheSameFile)
{
    const QByteArray home = qgetenv("HOME");
    const QByteArray xdg = qgetenv("XDG_DATA_HOME");
    // Whether the variable was set at all is kept apart from its value, so that an unset variable
    // is restored as unset rather than as empty.
    const bool hadXdg = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    const QString name = QCoreApplication::applicationName();
    // The application name is fixed for every row and restored after the loop, so tests run
    // afterwards see the usual name.
    QCoreApplication::setApplicationName(QStringLiteral("tarmelova-sit"));
    const struct {
        const char* name;
        const char* xdgDataHome; // nullptr: not set
    } rows[] = {
        {"XDG_DATA_HOME not set", nullptr},
        {"XDG_DATA_HOME set", "/srv/data"},
        {"XDG_DATA_HOME with a slash at its end", "/srv/data/"},
        {"a relative XDG_DATA_HOME", "srv/data"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.xdgDataHome)
            qputenv("XDG_DATA_HOME", row.xdgDataHome);
        else
            qunsetenv("XDG_DATA_HOME");
        // The path sun-log would use is worked out without Qt, from the environment just set.
        const std::optional<std::string> tool = logbook::defaultLogbookPath();
        ASSERT_TRUE(tool);
        // cleanPath takes out doubled slashes, such as those from the trailing slash in
        // "/srv/data/", before the two paths are compared.
        EXPECT_EQ(QDir::cleanPath(logbookFilePath()).toStdString(), *tool);
        // The log file must lie in the parent of the measurements' folder.
        EXPECT_EQ(QDir::cleanPath(measurementFolder() + QStringLiteral("/../") +
                                  QString::fromLatin1(logbook::logbookFileName))
                      .toStdString(),
                  *tool);
    }
    QCoreApplication::setApplicationName(name);
    if (hadXdg)
        qputenv("XDG_DATA_HOME", xdg);
    else
        qunsetenv("XDG_DATA_HOME");
    qputenv("HOME", home);
}

} // namespace
