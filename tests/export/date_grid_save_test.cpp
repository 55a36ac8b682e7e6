// The window "Síť pro datum" saves its own drawing through the save command:
// the name it proposes, and the files at true size, with the letters E and W
// beside the disk and the legend below it.

#include "document_reading.h"
#include "observation/date_grid_window.h"
#include "page_measuring.h"
#include "save_fixture.h"

#include <QFile>
#include <QRegularExpression>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

using namespace test_support;

namespace {

constexpr int renderDpi = 600;
// The main pen for the line width "3" at the 1200 dpi of a saved file.
constexpr double penMm = 6 * 25.4 / 1200;

// The disk of a 100 mm drawing on a page rendered at renderDpi, measured on
// the row and the column through its centre: the letters N, E, S and W and
// the slanted axis marks stand close around it.
void expectDateGridDiskAt8Mm(const QImage& page)
{
    ASSERT_FALSE(page.isNull());
    const QRectF expected(mmToPixels(8, renderDpi), mmToPixels(8, renderDpi), mmToPixels(100, renderDpi),
                          mmToPixels(100, renderDpi));
    const auto outline = measureOutlineNear(page, expected, mmToPixels(2, renderDpi));
    ASSERT_TRUE(outline);
    test_support::expectHundredMillimetreDiskAt8Mm(*outline, renderDpi, penMm);
}

} // namespace

class DateGridSaveTest : public SaveTest {
protected:
    void SetUp() override
    {
        SaveTest::SetUp();
        window = form.openDateGrid(QDateTime(QDate(2026, 3, 6), QTime(0, 0), Qt::UTC));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // Uložit… reads the diameter field, as the main window's does.
        findControl<QLineEdit>(*window, QStringLiteral("diameter"))->setText(QStringLiteral("100"));
    }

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
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.projection)
            chooseProjection();
        const SaveSession session = pressWindowSave(cancelSaving());
        ASSERT_EQ(session.dialogs.size(), 1u);
        EXPECT_EQ(session.dialogs[0].proposal, QString::fromLatin1(row.proposal));
        EXPECT_EQ(session.dialogs[0].folder, QDir(dir.path()).absolutePath());
    }
}

TEST_F(DateGridSaveTest, APdfHoldsTheDiskAtTrueSizeWithItsLegendAndTitle)
{
    save(saveProposal());
    const QString pdf = file(QStringLiteral("sit-2026-03-06-0000UT-100mm.pdf"));
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(pageCount(pdf), 1);
    EXPECT_EQ(pageSizePoints(pdf), QSizeF(595, 842)) << "A4";
    const QString text = pdfText(pdf);
    for (const char* line : {"2026-03-06 00:00 UT", "B0 = -7,25°", "P = -22,67°", "průměr 100 mm"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << " in " << text.toStdString();
    expectDateGridDiskAt8Mm(renderPage(pdf, renderDpi));

    QPDF document;
    document.processFile(pdf.toLocal8Bit().constData());
    QPDFObjectHandle title = document.getTrailer().getKey("/Info").getKey("/Title");
    ASSERT_TRUE(title.isString());
    EXPECT_EQ(QString::fromStdString(title.getUTF8Value()),
              QStringLiteral("Tarmelová síť: 2026-03-06 00:00 UT, průměr 100 mm, přímý pohled"));
}

TEST_F(DateGridSaveTest, AnSvgOfTheProjectionHoldsTheDiskAtTrueSize)
{
    chooseProjection();
    save(saveAs(QStringLiteral("projekce"), QStringLiteral("SVG (*.svg)")));
    const QString svg = file(QStringLiteral("projekce.svg"));
    QFile in(svg);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(in.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("<title>Tarmelová síť: 2026-03-06 00:00 UT, průměr 100 mm, projekce</title>")));
    const QRegularExpression size(QStringLiteral("<svg width=\"([0-9.]+)mm\" height=\"([0-9.]+)mm\""));
    const auto match = size.match(text);
    ASSERT_TRUE(match.hasMatch());
    EXPECT_NEAR(match.captured(1).toDouble(), 210.0, 0.02);
    EXPECT_NEAR(match.captured(2).toDouble(), 297.0, 0.02);
    expectDateGridDiskAt8Mm(renderSvg(svg, renderDpi));
}
