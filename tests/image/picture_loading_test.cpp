// Opening a picture for a window: the windows keep answering while it runs,
// the user's "Zrušit" ends it at once, and its refusals come through.

#include "image/picture_loading.h"
#include "picture_error.h"

#include <QAbstractButton>
#include <QApplication>
#include <QProgressDialog>
#include <QTimer>
#include <gtest/gtest.h>

#include <poll.h>

namespace {

// An opening that lasts until it is cancelled (a minute at most).
OpenedPicture untilCancelled(const QString&, const image::Cancellation& cancel)
{
    pollfd wait{cancel.descriptor(), POLLIN, 0};
    poll(&wait, 1, 60'000);
    cancel.check();
    return {};
}

QProgressDialog* shownProgress()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QProgressDialog*>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

TEST(PictureLoadingTest, TheUserCancelsWhileTheWindowsKeepAnswering)
{
    QWidget window;
    window.show();
    int ticks = 0;
    QTimer ticking;
    QObject::connect(&ticking, &QTimer::timeout, [&] { ++ticks; });
    ticking.start(10);
    QString shownText;
    // The user presses "Zrušit" once the dialog is shown.
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (QProgressDialog* dialog = shownProgress()) {
            shownText = dialog->labelText();
            for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
                if (button->text() == QStringLiteral("Zrušit"))
                    button->click();
        }
    });
    user.start(20);

    const auto picture = openPictureAnswering(QStringLiteral("/somewhere/sun\x1b[2J.fits"), &window, untilCancelled);
    EXPECT_FALSE(picture);
    EXPECT_GT(ticks, 0);
    EXPECT_EQ(shownText, QStringLiteral("Otevírá se snímek „sun\\x1B[2J.fits“…"));
    EXPECT_FALSE(shownProgress());
}

TEST(PictureLoadingTest, APictureOrARefusalComesBack)
{
    const auto opened = openPictureAnswering(QStringLiteral("sun.png"), nullptr, [](const QString& path, const auto&) {
        OpenedPicture p;
        p.path = path;
        return p;
    });
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->path, QStringLiteral("sun.png"));
    try {
        openPictureAnswering(QStringLiteral("sun.png"), nullptr, [](const QString&, const auto&) -> OpenedPicture {
            throw image::PictureError("soubor JPEG je zkrácený");
        });
        ADD_FAILURE() << "opened";
    } catch (const image::PictureError& e) {
        EXPECT_STREQ(e.what(), "soubor JPEG je zkrácený");
    }
}

} // namespace
