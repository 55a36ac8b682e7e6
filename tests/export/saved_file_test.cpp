// Files saved with the button, read back: the page, the text and what the
// file tells its viewers. (Their measures on the rendered page are in
// saved_page_test.cpp.)

#include "document_reading.h"
#include "paint/fonts.h"
#include "pdf_maker.h"
#include "save_fixture.h"

#include <QFile>
#include <QFontInfo>
#include <QRegularExpression>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

using namespace test_support;

namespace {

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

TEST_F(SavedFileTest, APdfHoldsTheGridOnA4WithItsLegendAndScaleBarAsText)
{
    save(saveProposal());
    const QString pdf = file(QStringLiteral("sit-100mm-B3.pdf"));
    ASSERT_TRUE(QFile::exists(pdf));

    EXPECT_EQ(pageCount(pdf), 1);
    // Qt's A4, in whole points.
    EXPECT_EQ(pageSizePoints(pdf), QSizeF(595, 842));
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("B =3°")));
    EXPECT_TRUE(text.contains(QStringLiteral("100 mm · průměr disku 100 mm")));
}

TEST_F(SavedFileTest, APdfAsksViewersToPrintAt100PercentAndHasATitleAndTheProgramsVersion)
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
    expectMadeByThisVersion(document);
}

// Its texts are outlines, so that it shows them without the font; what
// font-family it names is the one they were drawn in, not the program's
// wish "MS Sans Serif", which print shops do not have.
TEST_F(SavedFileTest, AnSvgIsSizedInMillimetresWithItsTextsAsOutlinesAndATitle)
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
    EXPECT_FALSE(text.contains(QStringLiteral("<text")));
    EXPECT_FALSE(text.contains(QStringLiteral("MS Sans Serif")));
    const QString family = QStringLiteral("font-family=\"%1\"").arg(QFontInfo(paperFont(1200)).family());
    EXPECT_EQ(text.count(QStringLiteral("font-family=")), text.count(family)) << family.toStdString();
}
