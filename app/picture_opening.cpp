/*
 * Opens picture files in windows of their own and lets windows take dropped files.
 * openSunPictureWindow reads the file under a wait cursor and reports failures in an error box. On
 * success it builds the window, attaches spot measuring and drop handling, and shows it.
 * acceptPictureDrops installs a DropFilter whose drops call openSunPictureWindow for each local
 * file that droppedFiles finds.
 */
#include "picture_opening.h"

#include "command/command_error.h"
#include "command/error_box.h"
#include "image/picture_file.h"
#include "image/picture_loading.h"
#include "image/sun_picture_window.h"
#include "measure/spot_measuring.h"
#include "picture_error.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QUrl>

namespace {

// Watches a window for drags and drops of files.
class DropFilter : public QObject {
public:
    // The filter is parented to the watched window and goes with it. The owner is held through a
    // QPointer, so drops after the owner is gone open nothing.
    DropFilter(QWidget* window, QWidget* owner)
        : QObject(window)
        , owner_(owner)
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto* drag = static_cast<QDropEvent*>(event);
            // A drag with no local files is passed on unaccepted, so the window handles it as
            // before.
            if (droppedFiles(drag->mimeData()).isEmpty())
                return false;
            drag->acceptProposedAction();
            return true;
        }
        if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            const QStringList files = droppedFiles(drop->mimeData());
            if (files.isEmpty())
                return false;
            drop->acceptProposedAction();
            for (const QString& file : files)
                if (owner_)
                    openSunPictureWindow(file, owner_);
            return true;
        }
        return false;
    }

private:
    QPointer<QWidget> owner_;
};

} // namespace

SunPictureWindow* openSunPictureWindow(const QString& path, QWidget* parent)
{
    std::optional<OpenedPicture> picture;
    {
        // Reading a large picture and finding its disk take a moment.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            picture = openPictureAnswering(path, parent);
        } catch (const image::PictureError& e) {
            // Each early return restores the override cursor set above. Overrides stack, and an
            // unmatched one would leave the wait cursor showing.
            QGuiApplication::restoreOverrideCursor();
            showError(parent, pictureErrorText(path, QString::fromUtf8(e.what())));
            return nullptr;
        } catch (const CommandError& e) {
            // A module that reading pictures needs is missing.
            QGuiApplication::restoreOverrideCursor();
            showError(parent, e.message());
            return nullptr;
        }
        if (!picture) { // cancelled
            QGuiApplication::restoreOverrideCursor();
            return nullptr;
        }
    }
    auto* window = new SunPictureWindow(std::move(*picture), parent);
    new SpotMeasuring(window);
    // The cursor is restored only after the window and its measuring are built, so building them
    // still shows the wait.
    QGuiApplication::restoreOverrideCursor();
    acceptPictureDrops(window, parent);
    window->show();
    return window;
}

QStringList droppedFiles(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    return files;
}

void acceptPictureDrops(QWidget* window, QWidget* owner)
{
    window->setAcceptDrops(true);
    window->installEventFilter(new DropFilter(window, owner));
}
