// The window "Síť pro datum" saves its own drawing through the save command:
// the name it proposes, the page, the legend and the title. (Their measures
// on the rendered page are in saved_page_test.cpp.)

#include "document_reading.h"
#include "observation/date_grid_window.h"
#include "observation/observation_time.h"
#include "observation/sun_position_text.h"
#include "save_fixture.h"
#include "sun_orientation.h"

#include <QFile>
#include <QRegularExpression>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

using namespace test_support;

namespace {

// A fixed instant at midnight UTC, so the proposed names read 0000UT and the legend's text can be
// built from it.
const QDateTime march6(QDate(2026, 3, 6), QTime(0, 0), Qt::UTC);

} // namespace

class DateGridSaveTest : public SaveTest {
protected:
    // The base setup runs first; the window is then opened for the instant, and the test waits
    // until it is shown so that clicks reach it.
    void SetUp() override
    {
        SaveTest::SetUp();
        window = form.openDateGrid(march6);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // Uložit… reads the diameter field, as the main window's does.
        findControl<QLineEdit>(*window, QStringLiteral("diameter"))->setText(QStringLiteral("100"));
    }

    // Clicks Uložit… while every save dialog it opens is answered with the given answer, and
    // returns the dialogs and error boxes that were seen.
    SaveSession pressWindowSave(const SaveAnswer& answer)
    {
        return answerSaveDialogsDuring(
            [&] { QTest::mouseClick(findControl<QWidget>(*window, QStringLiteral("ulozit")), Qt::LeftButton); },
            answer);
    }

    void chooseProjection()
    {
        QTest::mouseClick(findControl<QWidget>(*window, QStringLiteral("projection")), Qt::LeftButton);
    }

    // A save passes only when it asks exactly once and shows no error box; otherwise the first
    // box's text is printed.
    void save(const SaveAnswer& answer)
    {
        const SaveSession session = pressWindowSave(answer);
        EXPECT_EQ(session.dialogs.size(), 1u);
        ASSERT_TRUE(session.errorBoxes.empty()) << session.errorBoxes.front().text.toStdString();
    }

    DateGridWindow* window = nullptr;
};

TEST_F(DateGridSaveTest, TheDialogProposesANameThatSaysTheInstantTheDiameterAndAProjection)
{
    const struct {
        const char* name;
        bool projection;
        const char* proposal;
    } rows[] = {
        {"direct view", false, "sit-2026-03-06-0000UT-100mm.pdf"},
        {"projection", true, "sit-2026-03-06-0000UT-100mm-projekce.pdf"},
    };
    // The rows share one window: the first leaves it in direct view, and the second chooses the
    // projection before pressing save.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.projection)
            chooseProjection();
        const SaveSession session = pressWindowSave(cancelSaving());
        ASSERT_EQ(session.dialogs.size(), 1u);
        EXPECT_EQ(session.dialogs[0].proposal, QString::fromLatin1(row.proposal));
        // The dialog opens in the fixture's folder.
        EXPECT_EQ(session.dialogs[0].folder, QDir(dir.path()).absolutePath());
    }
}

TEST_F(DateGridSaveTest, APdfHoldsTheLegendInTheDialogsFormsAndATitle)
{
    save(saveProposal());
    const QString pdf = file(QStringLiteral("sit-2026-03-06-0000UT-100mm.pdf"));
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(pageCount(pdf), 1);
    EXPECT_EQ(pageSizePoints(pdf), QSizeF(595, 842)) << "A4";
    // The legend writes the instant and the orientation as the dialog
    // "Poloha Slunce" and the window's title do.
    const QString text = pdfText(pdf);
    const ephemeris::SunOrientation sun = ephemeris::sunOrientation(utcInstantOf(march6));
    // Each expected line is made by the same text functions the dialog and the title use, so a
    // change of their format changes the test's expectations with them.
    for (const QString& line : {universalTimeText(march6), QStringLiteral("B₀ ") + signedDegreesText(sun.b0),
                                QStringLiteral("P ") + signedDegreesText(sun.p),
                                QStringLiteral("L₀ ") + longitudeText(sun.l0), QStringLiteral("průměr 100 mm")})
        EXPECT_TRUE(text.contains(line)) << line.toStdString() << " in " << text.toStdString();

    QPDF document;
    document.processFile(pdf.toLocal8Bit().constData());
    // The title is read from the document's Info dictionary as UTF-8, since it holds Czech
    // letters.
    QPDFObjectHandle title = document.getTrailer().getKey("/Info").getKey("/Title");
    ASSERT_TRUE(title.isString());
    EXPECT_EQ(QString::fromStdString(title.getUTF8Value()),
              QStringLiteral("Tarmelová síť: 6. 3. 2026 0:00 UT, průměr 100 mm, přímý pohled"));
}

TEST_F(DateGridSaveTest, AnSvgOfTheProjectionIsSizedInMillimetresWithATitle)
{
    chooseProjection();
    save(saveAs(QStringLiteral("projekce"), QStringLiteral("SVG (*.svg)")));
    const QString svg = file(QStringLiteral("projekce.svg"));
    QFile in(svg);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(in.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("<title>Tarmelová síť: 6. 3. 2026 0:00 UT, průměr 100 mm, projekce</title>")));
    // Width and height in millimetres; 210 by 297 within 0.02 mm is an upright A4 page.
    const QRegularExpression size(QStringLiteral("<svg width=\"([0-9.]+)mm\" height=\"([0-9.]+)mm\""));
    const auto match = size.match(text);
    ASSERT_TRUE(match.hasMatch());
    EXPECT_NEAR(match.captured(1).toDouble(), 210.0, 0.02);
    EXPECT_NEAR(match.captured(2).toDouble(), 297.0, 0.02);
}
