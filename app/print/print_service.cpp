#include "print/print_service.h"

#include "command/command_error.h"

#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include <functional>
#include <memory>
#include <mutex>

namespace {

// How long the window waits for a request's reply after the watch has run
// out: the request gives up at its next check (printing_calls.h), and a
// reply that comes meanwhile says truly what became of it, such as a job the
// service took at the last moment.
constexpr std::chrono::milliseconds lateReplyGrace{1000};

// One request, shared by the window's thread, which may stop waiting for
// it, and the thread that makes it.
template <class Reply>
struct Request {
    Request()
        : watch(printServiceTimeout)
    {
    }

    ServiceWatch watch;
    std::mutex mutex;
    std::optional<Reply> reply;   // guarded by mutex
    QPointer<QEventLoop> waiting; // guarded by mutex: the window's wait, while it lasts
};

class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Makes the request on a thread of the global pool, whose threads are
// waited for when the application ends, and waits for its reply until the
// watch has run out and lateReplyGrace has passed: nothing then. The
// request ends on its own thread, whether the service answers or not.
template <class Reply>
std::optional<Reply> waitFor(const std::function<Reply(ServiceWatch&)>& ask)
{
    // Loaded here, so that a missing module is reported on this thread.
    printing::calls();
    auto request = std::make_shared<Request<Reply>>();
    QEventLoop loop;
    request->waiting = &loop;
    QThreadPool::globalInstance()->start([request, ask] {
        Reply reply = ask(request->watch);
        const std::lock_guard lock(request->mutex);
        request->reply = std::move(reply);
        if (request->waiting)
            QMetaObject::invokeMethod(request->waiting, &QEventLoop::quit, Qt::QueuedConnection);
    });

    const BusyCursor busy;
    // Wakes when the watch has run out and the request has had the time to
    // give up; the watch's deadline moves on whenever the service answers
    // one of the request's steps.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    const auto untilGivingUp = [&] {
        const auto left = request->watch.deadline() + lateReplyGrace - ServiceWatch::Clock::now();
        return std::max(std::chrono::ceil<std::chrono::milliseconds>(left), std::chrono::milliseconds(0));
    };
    QObject::connect(&giveUp, &QTimer::timeout, &loop, [&] {
        if (untilGivingUp() == std::chrono::milliseconds(0))
            loop.quit();
        else
            giveUp.start(untilGivingUp());
    });
    giveUp.start(untilGivingUp());
    loop.exec(QEventLoop::ExcludeUserInputEvents);

    const std::lock_guard lock(request->mutex);
    request->waiting = nullptr;
    return request->reply;
}

QString silentMessage()
{
    return QStringLiteral("Tiskový server neodpovídá ani po %1 sekundách; tisk nebyl odeslán")
        .arg(std::chrono::duration_cast<std::chrono::seconds>(printServiceTimeout).count());
}

QString unreachableMessage() { return QStringLiteral("Tiskový server není dostupný; tisk nebyl odeslán"); }

QString goneMessage(const QString& printer)
{
    return QStringLiteral("Tiskárna „%1“ už neexistuje; tisk nebyl odeslán").arg(printer);
}

QString failedMessage(const QString& reason)
{
    return QStringLiteral("Modul tisku selhal (%1); tisk nebyl odeslán").arg(reason);
}

} // namespace

PrintServiceReply askPrintService()
{
    const std::optional<PrintServiceReply> reply =
        waitFor<PrintServiceReply>([](ServiceWatch& watch) { return printing::askPrinters(watch); });
    return reply ? *reply : PrintServiceReply{PrintServiceReply::Status::Silent, {}, {}};
}

void requireAnswer(const PrintServiceReply& reply)
{
    if (reply.status == PrintServiceReply::Status::Silent)
        throw CommandError(silentMessage());
    if (reply.status == PrintServiceReply::Status::Failed)
        throw CommandError(failedMessage(reply.reason));
}

std::optional<QString> serviceRefusal(const PrintServiceReply& reply, const QString& printer)
{
    switch (reply.status) {
    case PrintServiceReply::Status::Silent:
        return silentMessage();
    case PrintServiceReply::Status::Unreachable:
        return unreachableMessage();
    case PrintServiceReply::Status::Failed:
        return failedMessage(reply.reason);
    case PrintServiceReply::Status::Answered:
        break;
    }
    if (!reply.printers.contains(printer))
        return goneMessage(printer);
    return std::nullopt;
}

PrintJobReply sendToPrintService(PrintJob job)
{
    auto shared = std::make_shared<const PrintJob>(std::move(job));
    const std::optional<PrintJobReply> reply = waitFor<PrintJobReply>(
        [shared](ServiceWatch& watch) { return printing::sendPrintJob(*shared, watch); });
    return reply ? *reply : PrintJobReply{PrintJobReply::Status::Silent, {}};
}

std::optional<QString> jobRefusal(const PrintJobReply& reply, const QString& printer)
{
    switch (reply.status) {
    case PrintJobReply::Status::Taken:
        return std::nullopt;
    case PrintJobReply::Status::Refused:
        return reply.reason;
    case PrintJobReply::Status::Gone:
        return goneMessage(printer);
    case PrintJobReply::Status::Unreachable:
        return unreachableMessage();
    case PrintJobReply::Status::Silent:
        return silentMessage();
    case PrintJobReply::Status::Failed:
        return failedMessage(reply.reason);
    }
    return std::nullopt;
}
