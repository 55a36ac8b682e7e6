// The save command's dialog: what it proposes, where it opens, what
// cancelling and replacing do, and a diameter that cannot be drawn.

#include "save_fixture.h"

#include <QDir>
#include <QFile>

TEST_F(SaveTest, TheDialogProposesAPdfNamedAfterTheDiameterAndBInTheSaveFolder)
{
    chooseB(3);
    const SaveSession session = pressSave(cancelSaving());
    ASSERT_EQ(session.dialogs.size(), 1u);
    const SaveDialogSeen& seen = session.dialogs.front();
    EXPECT_EQ(seen.folder, QDir(dir.path()).absolutePath());
    EXPECT_EQ(seen.proposal, QStringLiteral("sit-250mm-B3.pdf"));
    EXPECT_EQ(seen.filters, (QStringList{QStringLiteral("PDF (*.pdf)"), QStringLiteral("SVG (*.svg)"),
                                         QStringLiteral("SVG s průhledným pozadím (*.svg)")}));
    EXPECT_EQ(seen.filter, QStringLiteral("PDF (*.pdf)"));
}

TEST_F(SaveTest, CancellingTheDialogWritesNothingAndChangesNothing)
{
    setDiameter(QStringLiteral("100"));
    const grid::DrawingState before = form.drawingState();
    const SaveSession session = pressSave(cancelSaving());
    EXPECT_EQ(session.dialogs.size(), 1u);
    EXPECT_TRUE(session.errorBoxes.empty());
    EXPECT_TRUE(entries(dir.path()).isEmpty());
    expectSameState(form.drawingState(), before);
    EXPECT_EQ(saveFolder(), dir.path());
}

// Every window that saves opens its dialog where the last file was saved.
TEST_F(SaveTest, TheNextDialogOfAnyWindowOpensInTheFolderSavedToLast)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    const QString sub = QDir(file(QStringLiteral("sub"))).absolutePath();
    const SaveSession first = pressSave(saveAs(sub + QStringLiteral("/sit.svg")));
    ASSERT_TRUE(first.errorBoxes.empty());
    ASSERT_TRUE(QFile::exists(sub + QStringLiteral("/sit.svg")));

    TForm1 other;
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    const SaveSession next = answerSaveDialogsDuring(
        [&] { QTest::mouseClick(findControl<QWidget>(other, QStringLiteral("ulozit")), Qt::LeftButton); },
        cancelSaving());
    ASSERT_EQ(next.dialogs.size(), 1u);
    EXPECT_EQ(next.dialogs.front().folder, sub);
}

namespace {

const QString pdfFilter = QStringLiteral("PDF (*.pdf)");
const QString svgFilter = QStringLiteral("SVG (*.svg)");
const QString transparentFilter = QStringLiteral("SVG s průhledným pozadím (*.svg)");

} // namespace

// The next dialog opens with the format a drawing was saved in last, as the
// file's name decided it, and proposes a name with its suffix; a cancelled
// dialog or a file that could not be written leaves it as it was.
TEST_F(SaveTest, TheNextDialogOpensWithTheFormatSavedInLast)
{
    struct Row {
        const char* name;
        SaveAnswer answer;
        std::size_t errors;
        const QString& filter; // of the next dialog
        const char* proposal;
    };
    const Row rows[] = {
        {"SVG chosen", saveAs(QStringLiteral("a"), svgFilter), 0, svgFilter, "sit-100mm-B0.svg"},
        {"a cancelled dialog", cancelSaving(), 0, svgFilter, "sit-100mm-B0.svg"},
        {"a file that cannot be written", saveAs(QStringLiteral("missing/b.pdf")), 1, svgFilter, "sit-100mm-B0.svg"},
        {"transparent SVG chosen", saveAs(QStringLiteral("c"), transparentFilter), 0, transparentFilter,
         "sit-100mm-B0.svg"},
        {"a PDF's name typed with the SVG filter", saveAs(QStringLiteral("d.pdf"), svgFilter), 0, pdfFilter,
         "sit-100mm-B0.pdf"},
        {"an SVG's name typed with the PDF filter", saveAs(QStringLiteral("e.svg"), pdfFilter), 0, svgFilter,
         "sit-100mm-B0.svg"},
    };
    setDiameter(QStringLiteral("100"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(pressSave(row.answer).errorBoxes.size(), row.errors);
        const SaveSession next = pressSave(cancelSaving());
        ASSERT_EQ(next.dialogs.size(), 1u);
        EXPECT_EQ(next.dialogs.front().filter, row.filter);
        EXPECT_EQ(next.dialogs.front().proposal, QString::fromLatin1(row.proposal));
    }
}

// Choosing another type in the list changes the proposed name's suffix to
// its own, so that the file is of the type chosen.
TEST_F(SaveTest, ChoosingAnotherFileTypeChangesTheProposedSuffix)
{
    struct Row {
        const char* name;
        ExportFormat start;
        const QString& filter;
        const char* file;
        const char* startsWith;
    };
    const Row rows[] = {
        {"PDF to SVG", ExportFormat::Pdf, svgFilter, "sit-100mm-B0.svg", "<?xml"},
        {"PDF to transparent SVG", ExportFormat::Pdf, transparentFilter, "sit-100mm-B0.svg", "<?xml"},
        {"SVG to PDF", ExportFormat::Svg, pdfFilter, "sit-100mm-B0.pdf", "%PDF"},
    };
    setDiameter(QStringLiteral("100"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (const QString& name : entries(dir.path()))
            QFile::remove(file(name));
        setSaveFormat(row.start);
        const SaveSession session = pressSave({row.filter, std::nullopt, true, true});
        ASSERT_TRUE(session.errorBoxes.empty()) << session.errorBoxes.front().text.toStdString();
        EXPECT_EQ(entries(dir.path()), QStringList{QString::fromLatin1(row.file)});
        EXPECT_TRUE(contentsOf(file(QString::fromLatin1(row.file))).startsWith(row.startsWith));
    }
}

// The question names the file that would be replaced, with the suffix that
// the filter adds; keeping it leaves it as it was.
TEST_F(SaveTest, ReplacingAFileIsAskedFirstUnderTheNameWithItsSuffix)
{
    struct Row {
        const char* name;
        bool replace;
    };
    const Row rows[] = {{"replaced", true}, {"kept", false}};
    setDiameter(QStringLiteral("100"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString svg = file(QStringLiteral("sit.svg"));
        writeFile(svg, "old");
        const SaveSession session =
            pressSave(saveAs(QStringLiteral("sit"), QStringLiteral("SVG (*.svg)"), row.replace));
        ASSERT_EQ(session.questions.size(), 1u);
        EXPECT_EQ(session.questions.front().text, QStringLiteral("Soubor „sit.svg“ už existuje.\nChcete ho nahradit?"));
        EXPECT_TRUE(session.errorBoxes.empty());
        if (row.replace)
            EXPECT_TRUE(contentsOf(svg).startsWith("<?xml"));
        else
            EXPECT_EQ(contentsOf(svg), "old");
        EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("sit.svg")});
    }
}

// The diameter is read as the print command reads it, before any dialog.
TEST_F(SaveTest, ADiameterThatCannotBeDrawnShowsTheErrorAndNoDialog)
{
    struct Row {
        const char* diameter;
        const char* message;
    };
    const Row rows[] = {
        {"x", "'x' is not a valid integer value."},
        {"250 ", "'250 ' is not a valid integer value."},
        {"1000000000", "Průměr 1000000000 mm se nevejde do rozsahu kreslení."},
    };
    const grid::DrawingState before = form.drawingState();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.diameter);
        setDiameter(QString::fromLatin1(row.diameter));
        const SaveSession session = pressSave(cancelSaving());
        EXPECT_TRUE(session.dialogs.empty());
        ASSERT_EQ(session.errorBoxes.size(), 1u);
        EXPECT_EQ(session.errorBoxes.front().title, QStringLiteral("Tarmelová síť"));
        EXPECT_EQ(session.errorBoxes.front().text, QString::fromUtf8(row.message));
        expectSameState(form.drawingState(), before);
    }
    EXPECT_TRUE(entries(dir.path()).isEmpty());
}
