// Files saved with the button, read back: true size on the rendered page, the
// page, the text and what the file tells its viewers.

#include "document_reading.h"
#include "page_measuring.h"
#include "save_fixture.h"

#include <QFile>
#include <QRegularExpression>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

using namespace test_support;

namespace {

constexpr int renderDpi = 600;
// The main pen for the line-width box's "3" at 1200 dpi: Round(1200 / 600 × 3)
// pixels.
constexpr double penMm = 6 * 25.4 / 1200;

// The disk of a 100 mm drawing on a page rendered at renderDpi, measured
// beside the column through its centre, where the upright axis marks cross
// the outline.
void expectMainGridDiskAt8Mm(const QImage& page)
{
    ASSERT_FALSE(page.isNull());
    const int centre = mmToPixels(8 + 50, renderDpi);
    const auto outline = measureOutline(page, QPointF(centre, centre), mmToPixels(5, renderDpi));
    ASSERT_TRUE(outline);
    test_support::expectHundredMillimetreDiskAt8Mm(*outline, renderDpi, penMm);
}

QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class SavedFileTest : public SaveTest {
protected:
    void SetUp() override
    {
        SaveTest::SetUp();
        setDiameter(QStringLiteral("100"));
        chooseB(3);
    }

    // Saves; fails the test unless the dialog opened once and nothing went
    // wrong.
    void save(const SaveAnswer& answer)
    {
        const SaveSession session = pressSave(answer);
        EXPECT_EQ(session.dialogs.size(), 1u);
        EXPECT_TRUE(session.questions.empty());
        ASSERT_TRUE(session.errorBoxes.empty()) << session.errorBoxes.front().text.toStdString();
    }
};

TEST_F(SavedFileTest, APdfHoldsTheGridAtTrueSizeOnA4WithItsLegendAsText)
{
    save(saveProposal());
    const QString pdf = file(QStringLiteral("sit-100mm-B3.pdf"));
    ASSERT_TRUE(QFile::exists(pdf));

    EXPECT_EQ(pageCount(pdf), 1);
    // Qt's A4, in whole points.
    EXPECT_EQ(pageSizePoints(pdf), QSizeF(595, 842));
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("B =3°")));
    expectMainGridDiskAt8Mm(renderPage(pdf, renderDpi));
}

TEST_F(SavedFileTest, APdfAsksViewersToPrintAt100PercentAndHasATitle)
{
    save(saveProposal());
    QPDF document;
    document.processFile(file(QStringLiteral("sit-100mm-B3.pdf")).toLocal8Bit().constData());

    QPDFObjectHandle scaling = document.getRoot().getKey("/ViewerPreferences").getKey("/PrintScaling");
    ASSERT_TRUE(scaling.isName());
    EXPECT_EQ(scaling.getName(), "/None");
    // The preference is read by viewers from PDF 1.6 on.
    EXPECT_EQ(document.getPDFVersion(), "1.6");
    QPDFObjectHandle title = document.getTrailer().getKey("/Info").getKey("/Title");
    ASSERT_TRUE(title.isString());
    EXPECT_EQ(QString::fromStdString(title.getUTF8Value()), QStringLiteral("Tarmelová síť: průměr 100 mm, B = 3°"));
}

TEST_F(SavedFileTest, AnSvgHoldsTheGridAtTrueSizeInMillimetresWithTextAndTitle)
{
    save(saveAs(QStringLiteral("sit"), QStringLiteral("SVG (*.svg)")));
    const QString svg = file(QStringLiteral("sit.svg"));
    const QString text = readText(svg);
    ASSERT_FALSE(text.isEmpty());

    // A4, to the nearest pixel at 1200 dpi.
    const QRegularExpression size(QStringLiteral("<svg width=\"([0-9.]+)mm\" height=\"([0-9.]+)mm\""));
    const auto match = size.match(text);
    ASSERT_TRUE(match.hasMatch());
    EXPECT_NEAR(match.captured(1).toDouble(), 210.0, 0.02);
    EXPECT_NEAR(match.captured(2).toDouble(), 297.0, 0.02);
    EXPECT_TRUE(text.contains(QStringLiteral("<title>Tarmelová síť: průměr 100 mm, B = 3°</title>")));
    EXPECT_TRUE(text.contains(QStringLiteral(">B =3°</text>")));

    const QImage page = renderSvg(svg, renderDpi);
    EXPECT_EQ(page.width(), mmToPixels(210, renderDpi));
    expectMainGridDiskAt8Mm(page);
}
