/*
 * Tests the error box: when errorBoxText adds a full stop, the modal box that a failed display
 * raises, and an OK button that keeps no icon under a style giving icons.
 */
#include "command/error_box.h"
#include "window_fixture.h"

#include <QLineEdit>
#include <QProxyStyle>
#include <QStyleFactory>

TEST(ErrorBoxText, EndsWithAFullStopWhenTheLastCharacterSortsAfterIt)
{
    struct Row {
        const char* message;
        const char* shown;
    };
    // Each expected text comes from comparing the last character with '.'. Characters sorting at
    // or before it are left alone, later ones get a stop, and an empty message stays empty.
    const Row rows[] = {
        {"'x' is not a valid integer value", "'x' is not a valid integer value."},
        {"Already ends.", "Already ends."},
        {"Printing in progress", "Printing in progress."},
        {"ends in a quote'", "ends in a quote'"}, // "'" sorts before "."
        {"ends in a dash-", "ends in a dash-"},   // so does "-"
        {"ends in a slash/", "ends in a slash/."},
        {"ends in a digit 5", "ends in a digit 5."},
        {"", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        EXPECT_EQ(errorBoxText(QString::fromLatin1(row.message)), QString::fromLatin1(row.shown));
    }
}

TEST_F(WindowTest, ErrorBoxIsModalWithOkAndErrorIconAndTheProgramGoesOn)
{
    control<QLineEdit>("Edit2")->setText(QStringLiteral("x"));
    const auto box = closeBoxDuring([&] { QTest::mouseClick(control<QWidget>("zobraz"), Qt::LeftButton); });
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title, QStringLiteral("Tarmelová síť"));
    EXPECT_EQ(box->text, QStringLiteral("'x' is not a valid integer value."));
    EXPECT_EQ(box->icon, QMessageBox::Critical);
    EXPECT_EQ(box->buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

    // A valid diameter right after the box shows the window still takes commands: 100 gives radius
    // 200.
    control<QLineEdit>("Edit2")->setText(QStringLiteral("100"));
    QTest::mouseClick(control<QWidget>("zobraz"), Qt::LeftButton);
    EXPECT_EQ(form.drawingState().radius, 200);
}

namespace {

// A desktop style of the kind that gives the buttons of dialogs icons.
class IconButtonsStyle : public QProxyStyle {
public:
    // Fusion is wrapped so that every hint except the one forced below comes from a real style.
    IconButtonsStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

} // namespace

TEST_F(WindowTest, ErrorBoxOkButtonShowsItsTextAloneInAStyleThatGivesIcons)
{
    const QString styleBefore = QApplication::style()->name();
    QApplication::setStyle(new IconButtonsStyle);
    // Starts true, so the check fails unless the poll actually saw the button.
    bool iconShown = true;
    QString text;
    // showError blocks in the box's own event loop, so a timer polling every 5 ms is what inspects
    // the box and clicks OK.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Ticks before the box opens find no modal widget and return.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        iconShown = !ok->icon().isNull();
        text = ok->text();
        ok->click();
    });
    poll.start();
    showError(&form, QStringLiteral("x"));
    poll.stop();
    // The earlier style is restored by name so later tests run under the style they started with.
    QApplication::setStyle(QStyleFactory::create(styleBefore));

    EXPECT_FALSE(iconShown);
    EXPECT_EQ(text.remove(u'&'), QStringLiteral("OK"));
}
