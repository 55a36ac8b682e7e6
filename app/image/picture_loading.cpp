/*
 * Runs a picture opener on a thread of its own while a local event loop keeps the windows running,
 * under a window-modal progress dialog whose cancel button sets the shared Cancellation. The
 * thread stores either the picture or its exception, then ends the loop by a queued call. The
 * caller joins the thread and closes the dialog; a cancellation becomes an empty result, and any
 * other exception is thrown again.
 */
#include "image/picture_loading.h"

#include "picture_error.h"
#include "printable_text.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>

#include <exception>
#include <thread>

std::optional<OpenedPicture> openPictureAnswering(const QString& path, QWidget* parent, const PictureOpener& open)
{
    const PictureOpener opener =
        open ? open : [](const QString& p, const image::Cancellation& cancel) { return openPicture(p, &cancel); };
    image::Cancellation cancel;
    const QString name =
        QString::fromStdString(image::printableText(QFile::encodeName(QFileInfo(path).fileName()).toStdString()));
    QProgressDialog dialog(QStringLiteral("Otevírá se snímek „%1“…").arg(name), QStringLiteral("Zrušit"), 0, 0,
                           parent);
    dialog.setWindowTitle(QStringLiteral("Snímek Slunce"));
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumWidth(420);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumDuration(500);
    // Starts the dialog's clock: it shows once the opening has taken that
    // long.
    dialog.setValue(0);
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&cancel] { cancel.cancel(); });

    QEventLoop loop;
    std::optional<OpenedPicture> picture;
    std::exception_ptr failure;
    // The lambda captures locals of this frame by reference, so the thread must be joined before
    // they go; picture and failure are read only after join, which orders the thread's writes
    // before those reads.
    std::thread opening([&] {
        try {
            picture = opener(path, cancel);
        } catch (...) {
            failure = std::current_exception();
        }
        // Queued: the loop ends once it runs, also when it starts after this.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    opening.join();
    dialog.close();

    if (failure) {
        try {
            // Only OpeningCancelled is caught here; any other exception, such as
            // image::PictureError, leaves this function.
            std::rethrow_exception(failure);
        } catch (const image::OpeningCancelled&) {
            return std::nullopt;
        }
    }
    return picture;
}
