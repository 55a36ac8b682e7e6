// On a Czech desktop Qt's own dialogs speak Czech, and the program's own
// texts stay exactly as they are.

#include "window_fixture.h"

#include "export/save_dialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>

namespace {

// A button's text without the mnemonic's ampersand.
QString shownText(const QAbstractButton* button) { return button ? button->text().remove(u'&') : QString(); }

} // namespace

TEST_F(WindowTest, QtDialogsSpeakCzech)
{
    QMessageBox question(QMessageBox::Question, QStringLiteral("?"), QStringLiteral("?"),
                         QMessageBox::Ok | QMessageBox::Cancel, &form);
    EXPECT_EQ(shownText(question.button(QMessageBox::Cancel)), QStringLiteral("Zrušit"));

    QPrinter printer;
    QPrintDialog dialog(&printer, &form);
    QDialogButtonBox* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(shownText(buttons->button(QDialogButtonBox::Ok)), QStringLiteral("Tisk"));
    EXPECT_EQ(shownText(buttons->button(QDialogButtonBox::Cancel)), QStringLiteral("Zrušit"));

    SaveDrawingDialog save(&form, QDir::tempPath(), QStringLiteral("sit"));
    EXPECT_EQ(save.labelText(QFileDialog::Accept).remove(u'&'), QStringLiteral("Uložit"));
    EXPECT_EQ(save.labelText(QFileDialog::Reject).remove(u'&'), QStringLiteral("Zrušit"));
    EXPECT_EQ(save.labelText(QFileDialog::FileName).remove(u'&'), QStringLiteral("Název souboru:"));
}

TEST_F(WindowTest, TheProgramsOwnTextsStayAsTheyAre)
{
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Tarmelová síť"));
    EXPECT_EQ(shownText(control<QAbstractButton>("zobraz")), QStringLiteral("Zobraz"));
    EXPECT_EQ(shownText(control<QAbstractButton>("tisk")), QStringLiteral("Tisk"));

    // The conversion error is the program's own message, in English as ever.
    control<QLineEdit>("Edit2")->setText(QStringLiteral("x"));
    const auto box = closeBoxDuring([&] { QTest::mouseClick(control<QWidget>("zobraz"), Qt::LeftButton); });
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title, QStringLiteral("Tarmelová síť"));
    EXPECT_EQ(box->text, QStringLiteral("'x' is not a valid integer value."));
}
