// The commands: what each does to the drawing state and to what is painted,
// and what a failed command leaves.

#include "window_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <cmath>

namespace {

// The x where a circle's outline crosses a row, on its left half.
int leftOfCircle(double cx, double cy, double r, int y)
{
    return static_cast<int>(std::lround(cx - std::sqrt(r * r - (y - cy) * (y - cy))));
}

// The y where a circle's outline crosses a column, on its upper half.
int topOfCircle(double cx, double cy, double r, int x)
{
    return static_cast<int>(std::lround(cy - std::sqrt(r * r - (x - cx) * (x - cx))));
}

constexpr int previewRow = 1040; // near the bottom of the client area

} // namespace

class CommandTest : public WindowTest {
protected:
    QLineEdit* diameter() { return control<QLineEdit>("Edit2"); }
    QComboBox* lineWidth() { return control<QComboBox>("ComboBox1"); }
    QRadioButton* bItem(int b) { return control<QRadioButton>(qPrintable(QStringLiteral("RadioGroup1_%1").arg(b))); }
    void display() { QTest::mouseClick(control<QWidget>("zobraz"), Qt::LeftButton); }

    // A state compared field by field.
    static void expectState(const grid::DrawingState& s, int radius, int resolution, bool printScale)
    {
        EXPECT_EQ(s.radius, radius);
        EXPECT_EQ(s.resolution, resolution);
        EXPECT_EQ(s.printScale, printScale);
    }
};

TEST_F(CommandTest, AtStartTheDiskOfRadius500StandsAt30And80)
{
    const QImage image = picture();
    EXPECT_EQ(firstInkOnRow(image, 580), 30);
    EXPECT_NEAR(firstInkOnColumn(image, 560, 53), topOfCircle(529.5, 579.5, 499.5, 560), 1);
}

TEST_F(CommandTest, DisplayButtonSetsTwiceTheDiameterAsRadius)
{
    struct Row {
        const char* name;
        const char* text;
        int radius;
    };
    const Row rows[] = {
        {"plain", "100", 200},
        {"leading blanks", "  250", 500},
        {"hexadecimal", "$FA", 500},
        {"zero puts the disk on a point", "0", 0},
        {"negative accepted", "-100", -200},
        {"largest that fits", "536870000", 1073740000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        diameter()->setText(QString::fromLatin1(row.text));
        display();
        expectState(form.drawingState(), row.radius, 600, false);
    }
}

TEST_F(CommandTest, DisplayedDiameter100DrawsTheBox30To430)
{
    diameter()->setText(QStringLiteral("100"));
    display();
    const QImage image = picture();
    EXPECT_EQ(firstInkOnRow(image, 280), 30);
    EXPECT_NEAR(firstInkOnColumn(image, 245, 53), topOfCircle(229.5, 279.5, 199.5, 245), 1);
    // Nothing is drawn right of the disk.
    EXPECT_EQ(firstInkOnRow(image, 280, 432), -1);
}

TEST_F(CommandTest, EditingTheDiameterAloneChangesNothing)
{
    PaintCounter paints(&form);
    const QImage before = picture();
    diameter()->setText(QStringLiteral("100"));
    // A repaint that the edit asked for would be among the posted events.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    expectState(form.drawingState(), 500, 600, false);
    EXPECT_EQ(paints.count, 0);
}

TEST_F(CommandTest, NewBSelectionRepaintsOnceAndTheSelectedOneNever)
{
    PaintCounter paints(&form);
    const QImage b0 = picture();
    QTest::mouseClick(bItem(0), Qt::LeftButton);
    EXPECT_EQ(paints.count, 0);

    QTest::mouseClick(bItem(3), Qt::LeftButton);
    EXPECT_EQ(paints.count, 1);
    EXPECT_EQ(form.bIndex(), 3);
    EXPECT_NE(picture(), b0);

    bItem(3)->setFocus();
    QTest::keyClick(bItem(3), Qt::Key_Right);
    EXPECT_EQ(form.bIndex(), 4);
    EXPECT_EQ(paints.count, 2);
}

TEST_F(CommandTest, LineWidthBoxRepaintsOnSelectionAndOnText)
{
    PaintCounter paints(&form);
    lineWidth()->setCurrentIndex(5);
    EXPECT_EQ(paints.count, 1);
    EXPECT_EQ(form.drawingState().lineFactor, 6);

    // Text that names no item is no selection; typed text never becomes an
    // item.
    lineWidth()->setFocus();
    lineWidth()->lineEdit()->selectAll();
    QTest::keyClicks(lineWidth(), QStringLiteral("12"));
    QTest::keyClick(lineWidth(), Qt::Key_Return);
    EXPECT_EQ(form.lineIndex(), -1);
    EXPECT_EQ(form.drawingState().lineFactor, 0);
    EXPECT_EQ(lineWidth()->count(), 10);
    EXPECT_GE(paints.count, 3);

    lineWidth()->lineEdit()->selectAll();
    QTest::keyClicks(lineWidth(), QStringLiteral("7"));
    EXPECT_EQ(form.lineIndex(), 6);
}

TEST_F(CommandTest, KeyWPreviewsAt600DpiOnce)
{
    PaintCounter paints(&form);
    typeKey('w');
    EXPECT_EQ(paints.count, 1);
    expectState(form.drawingState(), 2953, 600, false);

    // The preview: margins of 189 pixels and the main pen 3 pixels wide.
    QImage image = picture();
    const int x = firstInkOnRow(image, previewRow, 1000);
    EXPECT_NEAR(x, leftOfCircle(3141.5, 3141.5, 2952.5, previewRow), 3);
    EXPECT_GE(inkRun(image, previewRow, x), 3);

    // A later repaint draws the large disk with the screen's margins and
    // hairlines.
    form.repaint();
    image = picture();
    const int screenX = firstInkOnRow(image, previewRow, 700);
    EXPECT_NEAR(screenX, leftOfCircle(2982.5, 3032.5, 2952.5, previewRow), 2);
    EXPECT_LE(inkRun(image, previewRow, screenX), 2);

    // The display button brings the screen radius back.
    display();
    expectState(form.drawingState(), 500, 600, false);
}

TEST_F(CommandTest, OtherKeysDoNothing)
{
    PaintCounter paints(&form);
    for (char key : {'W', 'q', '1'})
        typeKey(key);
    QTest::keyClick(&form, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(paints.count, 0);
    expectState(form.drawingState(), 500, 600, false);
}

TEST_F(CommandTest, KeyWInTheDiameterFieldIsTypedThereAfterThePreview)
{
    diameter()->setFocus();
    diameter()->end(false);
    PaintCounter paints(&form);
    typeKey('w');
    EXPECT_EQ(paints.count, 1);
    EXPECT_EQ(diameter()->text(), QStringLiteral("250w"));
    expectState(form.drawingState(), 2953, 600, false);

    const auto box = closeBoxDuring([&] { display(); });
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, QStringLiteral("'250w' is not a valid integer value."));
    expectState(form.drawingState(), 2953, 600, false);
}

TEST_F(CommandTest, KeyWInTheLineWidthBoxIsReplacedByAScreenScaleRepaint)
{
    lineWidth()->setFocus();
    lineWidth()->lineEdit()->end(false);
    PaintCounter paints(&form);
    typeKey('w');
    EXPECT_EQ(lineWidth()->currentText(), QStringLiteral("3w"));
    EXPECT_EQ(paints.count, 2);
    const QImage image = picture();
    EXPECT_NEAR(firstInkOnRow(image, previewRow, 700), leftOfCircle(2982.5, 3032.5, 2952.5, previewRow), 2);
}

// A failed command shows its error, repaints nothing, leaves the drawing
// state as it was and keeps the key from the control.
TEST_F(CommandTest, FailedCommandsLeaveTheStateAsItWas)
{
    struct Row {
        const char* name;
        const char* text;
        bool byKey; // the key "w" in the diameter field, else the display button
        const char* message;
    };
    const Row rows[] = {
        {"display, letters", "abc", false, "'abc' is not a valid integer value."},
        {"display, empty field", "", false, "'' is not a valid integer value."},
        {"display, radius beyond 32 bits", "1073741824", false,
         "Průměr 1073741824 mm se nevejde do rozsahu kreslení."},
        {"display, disk box beyond 32 bits", "1073741800", false,
         "Průměr 1073741800 mm se nevejde do rozsahu kreslení."},
        {"display, negative radius beyond 32 bits", "-1073741824", false,
         "Průměr -1073741824 mm se nevejde do rozsahu kreslení."},
        // Once left the print-scale flag raised for every later repaint.
        {"key w, unreadable diameter keeps the screen scale", "abc", true, "'abc' is not a valid integer value."},
        {"key w, print radius beyond 32 bits", "200000000", true,
         "Průměr 200000000 mm se nevejde do rozsahu kreslení."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        diameter()->setText(QString::fromLatin1(row.text));
        diameter()->setFocus();
        const grid::DrawingState before = form.drawingState();
        PaintCounter paints(&form);
        const auto box = closeBoxDuring([&] {
            if (row.byKey)
                typeKey('w');
            else
                display();
        });
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text, QString::fromUtf8(row.message));
        EXPECT_EQ(paints.count, 0);
        expectState(form.drawingState(), before.radius, before.resolution, before.printScale);
        EXPECT_EQ(diameter()->text(), QString::fromLatin1(row.text));
    }
    // The next repaint is still at screen scale.
    form.repaint();
    EXPECT_EQ(firstInkOnRow(picture(), 580), 30);
}
