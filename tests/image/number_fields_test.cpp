// The number fields of the window "Snímek Slunce" under the desktop's
// locale: built twice, run under C.UTF-8 and under cs_CZ.UTF-8 (whose own
// spin box read "35.5" as 355, the point being its digit group separator).
// A comma and a point are the same decimal sign, the value is shown with a
// comma, and what is not a number is refused with a message, never read as
// another number.

#include "image/sun_picture_window.h"
#include "sun_pictures.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(NUMBER_FIELDS_SUITE, NorthTakesACommaOrAPointAndRefusesTheRest)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("photo.jpg"));
    sun_pictures::writeJpeg(path, sun_pictures::photo({800, 600}, {400.0, 300.0, 250.0}), "2015:03:06 10:30:00",
                            "+01:00");
    SunPictureWindow window(openPicture(path), nullptr);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* north = window.findChild<QDoubleSpinBox*>(QStringLiteral("north"));
    ASSERT_TRUE(north);
    const struct {
        const char* name;
        const char* typed;
        double value;
        const char* shown; // the field after Enter
        const char* said;  // a part of the line under the picture; none when taken
    } rows[] = {
        {"a decimal comma", "35,5", 35.5, "35,5°", nullptr},
        {"a decimal point", "35.5", 35.5, "35,5°", nullptr},
        {"a negative value with a point", "-7.5", -7.5, "−7,5°", nullptr},
        {"a whole number", "90", 90.0, "90,0°", nullptr},
        {"letters", "abc", 10.0, "10,0°", "„abc“ není číslo"},
        {"two decimal signs", "35,5.1", 10.0, "10,0°", "„35,5.1“ není číslo"},
        {"a digit group separator", "3 5", 10.0, "10,0°", "„3 5“ není číslo"},
        {"more than a turn", "400", 10.0, "10,0°", "„400“ je mimo rozsah"},
        {"nothing", "", 10.0, "10,0°", "je prázdné"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        window.setNorth(10.0);
        window.showHint({});
        north->setFocus();
        north->selectAll();
        QTest::keyClick(north, Qt::Key_Delete);
        QTest::keyClicks(north, QString::fromUtf8(row.typed));
        QTest::keyClick(north, Qt::Key_Return);
        EXPECT_EQ(north->value(), row.value);
        EXPECT_EQ(window.choices().sky.northDeg, row.value);
        EXPECT_EQ(north->text(), QString::fromUtf8(row.shown));
        const QString hint = window.findChild<QLabel*>(QStringLiteral("hint"))->text();
        if (row.said)
            EXPECT_TRUE(hint.contains(QString::fromUtf8(row.said))) << hint.toStdString();
        else
            EXPECT_TRUE(hint.isEmpty()) << hint.toStdString();
    }
}

} // namespace
