// Reaching the commands by keyboard: Return and Enter on the buttons and in
// the diameter field, Up and Down in the B group, beside the key "w".

#include "window_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

struct KeyRow {
    const char* name;
    const char* focus;    // the control that has the focus
    const char* diameter; // the diameter field's text
    Qt::Key key;
    // What follows: the radius, the B index, the repaints, and the error
    // box's text (nullptr for none).
    int radius;
    int bIndex;
    int paints;
    const char* error;
};

} // namespace

TEST_F(WindowTest, KeysReachTheCommands)
{
    const KeyRow rows[] = {
        {"Return on Zobraz displays", "zobraz", "100", Qt::Key_Return, 200, 0, 1, nullptr},
        {"Enter on Zobraz displays", "zobraz", "120", Qt::Key_Enter, 240, 0, 1, nullptr},
        {"Space on Zobraz still displays", "zobraz", "110", Qt::Key_Space, 220, 0, 1, nullptr},
        // With no printing service in reach the print command stops at once
        // with its first error, which shows the button was pressed.
        {"Return on Tisk prints", "tisk", "100", Qt::Key_Return, 500, 0, 0,
         "There is no default printer currently selected."},
        {"Enter on Tisk prints", "tisk", "100", Qt::Key_Enter, 500, 0, 0,
         "There is no default printer currently selected."},
        {"Return in the diameter field displays", "Edit2", "100", Qt::Key_Return, 200, 0, 1, nullptr},
        {"Enter in the diameter field displays", "Edit2", "$FA", Qt::Key_Enter, 500, 0, 1, nullptr},
        {"Return with a bad diameter gives the conversion error", "Edit2", "12x", Qt::Key_Return, 500, 0, 0,
         "'12x' is not a valid integer value."},
        {"Enter with a diameter too large gives the refusal", "Edit2", "1073741824", Qt::Key_Enter, 500, 0, 0,
         "Průměr 1073741824 mm se nevejde do rozsahu kreslení."},
        {"Up in the B group moves left", "RadioGroup1_3", "250", Qt::Key_Up, 500, 2, 1, nullptr},
        {"Down in the B group moves right", "RadioGroup1_3", "250", Qt::Key_Down, 500, 4, 1, nullptr},
        {"Left in the B group still moves left", "RadioGroup1_3", "250", Qt::Key_Left, 500, 2, 1, nullptr},
        {"Return in the line-width box displays nothing", "ComboBox1", "100", Qt::Key_Return, 500, 0, 0, nullptr},
    };
    for (const KeyRow& row : rows) {
        SCOPED_TRACE(row.name);
        // An error box of the row before took the activation with it.
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        // Start from the defaults: radius 500, B of 3 where the focus is in
        // the B group, else 0.
        control<QLineEdit>("Edit2")->setText(QStringLiteral("250"));
        QTest::mouseClick(control<QWidget>("zobraz"), Qt::LeftButton);
        auto* focus = control<QWidget>(row.focus);
        const bool inBGroup = qobject_cast<QRadioButton*>(focus) != nullptr;
        QTest::mouseClick(control<QRadioButton>(inBGroup ? "RadioGroup1_3" : "RadioGroup1_0"), Qt::LeftButton);
        control<QLineEdit>("Edit2")->setText(QString::fromLatin1(row.diameter));
        focus->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), focus);

        PaintCounter paints(&form);
        const auto box = closeBoxDuring([&] { QTest::keyClick(focus, row.key); });
        EXPECT_EQ(form.drawingState().radius, row.radius);
        EXPECT_EQ(form.bIndex(), row.bIndex);
        EXPECT_EQ(paints.count, row.paints);
        EXPECT_FALSE(form.drawingState().printScale);
        EXPECT_EQ(box ? box->text : QString(), row.error ? QString::fromUtf8(row.error) : QString());
        // The field keeps its text: Return and Enter type nothing.
        EXPECT_EQ(control<QLineEdit>("Edit2")->text(), QString::fromLatin1(row.diameter));
    }
}

TEST_F(WindowTest, KeyWInTheDiameterFieldStillPreviewsAndIsTyped)
{
    auto* field = control<QLineEdit>("Edit2");
    field->setFocus();
    field->end(false);
    QTest::keyClick(field, 'w');
    EXPECT_EQ(form.drawingState().radius, 2953);
    EXPECT_EQ(field->text(), QStringLiteral("250w"));
}

TEST_F(WindowTest, WindowCarriesTheProgramsIcon)
{
    const QIcon icon = form.windowIcon();
    ASSERT_FALSE(icon.isNull());
    const QImage image = icon.pixmap(32, 32).toImage();
    ASSERT_FALSE(image.isNull());
    // The sun in the middle of the icon is drawn, not transparent.
    EXPECT_GT(qAlpha(image.pixel(16, 16)), 0);
}
