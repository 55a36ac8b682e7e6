#include "print/print_service.h"

#include "command/command_error.h"

#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include <cups/cups.h>

#include <memory>
#include <mutex>

namespace {

using Clock = std::chrono::steady_clock;

// How often libcups, waiting for the service, asks whether to go on: after
// the deadline, each request of the question gives up at its next check.
constexpr double checkIntervalSeconds = 0.25;

// One question, shared by the window's thread, which may stop waiting for
// it, and the thread that asks.
struct Question {
    Clock::time_point deadline;
    std::mutex mutex;
    bool done = false;              // guarded by mutex
    PrintServiceReply reply;        // guarded by mutex
    QPointer<QEventLoop> waiting;   // guarded by mutex: the window's wait, while it lasts
    bool gaveUp = false;            // the asking thread's own
};

// libcups's callback while it waits for an answer: whether to go on.
int keepWaiting(http_t*, void* data)
{
    auto* question = static_cast<Question*>(data);
    question->gaveUp = Clock::now() >= question->deadline;
    return question->gaveUp ? 0 : 1;
}

// The service's printers, named as Qt names them.
QStringList printerNames(const cups_dest_t* dests, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i) {
        QString name = QString::fromLocal8Bit(dests[i].name);
        if (dests[i].instance)
            name += u'/' + QString::fromLocal8Bit(dests[i].instance);
        names << name;
    }
    return names;
}

// Asks on a connection of its own, which gives up at the deadline; libcups
// keeps its settings and its last error for each thread.
PrintServiceReply ask(Question& question)
{
    using Status = PrintServiceReply::Status;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(question.deadline - Clock::now());
    int cancel = 0;
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                static_cast<int>(std::max<long long>(left.count(), 1)), &cancel);
    if (!http)
        return {Clock::now() >= question.deadline ? Status::Silent : Status::Unreachable, {}};
    httpSetTimeout(http, checkIntervalSeconds, keepWaiting, &question);
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(http, &dests);
    const ipp_status_t status = cupsLastError();
    PrintServiceReply reply;
    if (question.gaveUp)
        reply.status = Status::Silent;
    else if (count == 0 && (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL))
        reply.status = Status::Unreachable; // the connection broke off
    else
        reply = {Status::Answered, printerNames(dests, count)};
    cupsFreeDests(count, dests);
    httpClose(http);
    return reply;
}

class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

QString silentMessage()
{
    return QStringLiteral("Tiskový server neodpovídá ani po %1 sekundách; tisk nebyl odeslán")
        .arg(std::chrono::duration_cast<std::chrono::seconds>(printServiceTimeout).count());
}

} // namespace

PrintServiceReply askPrintService()
{
    auto question = std::make_shared<Question>();
    question->deadline = Clock::now() + printServiceTimeout;
    QEventLoop loop;
    question->waiting = &loop;
    // The global pool's threads are waited for when the application ends.
    QThreadPool::globalInstance()->start([question] {
        PrintServiceReply reply = ask(*question);
        const std::lock_guard lock(question->mutex);
        question->reply = std::move(reply);
        question->done = true;
        if (question->waiting)
            QMetaObject::invokeMethod(question->waiting, &QEventLoop::quit, Qt::QueuedConnection);
    });

    const BusyCursor busy;
    QTimer::singleShot(printServiceTimeout, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);

    const std::lock_guard lock(question->mutex);
    question->waiting = nullptr;
    if (!question->done)
        return {PrintServiceReply::Status::Silent, {}};
    return question->reply;
}

void requireAnswer(const PrintServiceReply& reply)
{
    if (reply.status == PrintServiceReply::Status::Silent)
        throw CommandError(silentMessage());
}

std::optional<QString> serviceRefusal(const PrintServiceReply& reply, const QString& printer)
{
    switch (reply.status) {
    case PrintServiceReply::Status::Silent:
        return silentMessage();
    case PrintServiceReply::Status::Unreachable:
        return QStringLiteral("Tiskový server není dostupný; tisk nebyl odeslán");
    case PrintServiceReply::Status::Answered:
        break;
    }
    if (!reply.printers.contains(printer))
        return QStringLiteral("Tiskárna „%1“ už neexistuje; tisk nebyl odeslán").arg(printer);
    return std::nullopt;
}
