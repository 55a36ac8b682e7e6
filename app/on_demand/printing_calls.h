#pragma once

// The seam of printing: the program's requests to the printing service
// (CUPS), in the module tarmelova-printing.so with libcups (see seam.h).
//
// libcups waits for a service that has stopped answering (a stopped or hung
// cupsd) for minutes. Each call is made on a thread of its own and a
// connection of its own, and gives up once the service has been silent for
// longer than its ServiceWatch allows; the window waits for the call with
// the same watch (see print/print_service.h).

#include "on_demand/seam.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <utility>
#include <vector>

// How long the printing service may keep a request waiting. The watch is
// shared by the thread that asks and the window's thread that waits for it.
class ServiceWatch {
public:
    using Clock = std::chrono::steady_clock;

    explicit ServiceWatch(Clock::duration patience)
        : patience_(patience)
        , deadline_((Clock::now() + patience).time_since_epoch().count())
    {
    }

    // The service has answered: it may take its patience again for the next
    // request.
    void answered() { deadline_ = (Clock::now() + patience_).time_since_epoch().count(); }

    Clock::time_point deadline() const { return Clock::time_point(Clock::duration(deadline_.load())); }
    bool expired() const { return Clock::now() >= deadline(); }

private:
    Clock::duration patience_;
    std::atomic<Clock::rep> deadline_;
};

// What the printing service said when asked for its printers.
struct PrintServiceReply {
    enum class Status {
        Answered,    // with its printers
        Unreachable, // no service listens (none installed, or it has ended)
        Silent,      // it took the connection but did not answer in time
        Failed,      // the module failed, saying why in `reason`
    };
    Status status = Status::Unreachable;
    QStringList printers; // as QPrinterInfo names them: "queue" or "queue/instance"
    QString reason;

    static PrintServiceReply failure(const char* why) { return {Status::Failed, {}, QString::fromLocal8Bit(why)}; }
};

// A job of one PDF document for a printer of the service.
struct PrintJob {
    QString printer; // "queue" or "queue/instance", as in PrintServiceReply
    QString title;   // the job's name in the service's lists; may be empty
    QByteArray pdf;
    std::vector<std::pair<QByteArray, QByteArray>> options; // CUPS's job options, names and values
};

// What became of a job.
struct PrintJobReply {
    enum class Status {
        Taken,       // the service has the job (it may wait in a paused queue)
        Refused,     // the service refused it, saying why in `reason`
        Gone,        // the printer is no longer among the service's printers
        Unreachable, // as for PrintServiceReply
        Silent,
        Failed,
    };
    Status status = Status::Failed;
    QString reason;

    static PrintJobReply failure(const char* why) { return {Status::Failed, QString::fromLocal8Bit(why)}; }
};

// askPrinters: the service's printers, asked within the watch.
// sendPrintJob: creates the job and sends its document, each request within
// the watch, which it restarts whenever the service answers. A job that the
// service created but whose document could not be sent is cancelled.
#define TARMELOVA_PRINTING_CALLS(CALL, SEAM)                                                                    \
    CALL(SEAM, PrintServiceReply, askPrinters, (ServiceWatch & watch), (watch))                                  \
    CALL(SEAM, PrintJobReply, sendPrintJob, (const PrintJob& job, ServiceWatch& watch), (job, watch))

TARMELOVA_DECLARE_SEAM(printing, TARMELOVA_PRINTING_CALLS)
