// The module tarmelova-printing.so: the program's requests to the printing
// service through libcups's public calls (see printing_calls.h).

#include "on_demand/printing_calls.h"

#include <cups/cups.h>

#include <memory>

namespace {

// How often libcups, waiting for the service, asks whether to go on: after
// the watch's deadline, each request gives up at its next check.
constexpr double checkIntervalSeconds = 0.25;

// libcups's callback while it waits for an answer: whether to go on.
int keepWaiting(http_t*, void* data) { return static_cast<const ServiceWatch*>(data)->expired() ? 0 : 1; }

struct CloseConnection {
    void operator()(http_t* http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, CloseConnection>;

struct FreeDest {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
struct FreeDestInfo {
    void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};

// A connection of its own to the service that the environment names
// (CUPS_SERVER, client.conf), which gives up when the watch runs out;
// libcups keeps its settings and its last error for each thread.
Connection connect(ServiceWatch& watch)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(watch.deadline() - ServiceWatch::Clock::now());
    int cancel = 0;
    Connection http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                 static_cast<int>(std::max<long long>(left.count(), 1)), &cancel));
    if (http) {
        httpSetTimeout(http.get(), checkIntervalSeconds, keepWaiting, &watch);
        watch.answered();
    }
    return http;
}

// Whether the thread's last request failed because the connection broke off.
bool connectionLost(ipp_status_t status)
{
    return status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL;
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

// The thread's last request failed: how, and why in the service's words.
PrintJobReply failed(const ServiceWatch& watch, PrintJobReply::Status otherwise)
{
    using Status = PrintJobReply::Status;
    if (watch.expired())
        return {Status::Silent, {}};
    const ipp_status_t status = cupsLastError();
    if (connectionLost(status))
        return {Status::Unreachable, {}};
    QString reason = QString::fromUtf8(cupsLastErrorString());
    if (reason.isEmpty())
        reason = QString::fromUtf8(ippErrorString(status));
    return {otherwise, reason};
}

// Any status of the successful class means the request was done.
bool succeeded(ipp_status_t status) { return status < IPP_STATUS_REDIRECTION_OTHER_SITE; }

} // namespace

PrintServiceReply printing::module::askPrinters(ServiceWatch& watch)
{
    using Status = PrintServiceReply::Status;
    const Connection http = connect(watch);
    if (!http)
        return {watch.expired() ? Status::Silent : Status::Unreachable, {}, {}};
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(http.get(), &dests);
    const ipp_status_t status = cupsLastError();
    PrintServiceReply reply;
    if (watch.expired())
        reply.status = Status::Silent;
    else if (count == 0 && connectionLost(status))
        reply.status = Status::Unreachable;
    else
        reply = {Status::Answered, printerNames(dests, count), {}};
    cupsFreeDests(count, dests);
    return reply;
}

PrintJobReply printing::module::sendPrintJob(const PrintJob& job, ServiceWatch& watch)
{
    using Status = PrintJobReply::Status;
    const Connection http = connect(watch);
    if (!http)
        return {watch.expired() ? Status::Silent : Status::Unreachable, {}};

    // The queue's own name and the instance, whose saved options
    // (lpoptions) the destination carries.
    const QByteArray queue = job.printer.section(u'/', 0, 0).toLocal8Bit();
    const QByteArray instance = job.printer.section(u'/', 1).toLocal8Bit();
    const std::unique_ptr<cups_dest_t, FreeDest> dest(
        cupsGetNamedDest(http.get(), queue.constData(), instance.isEmpty() ? nullptr : instance.constData()));
    if (!dest) {
        if (!watch.expired() && cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND)
            return {Status::Gone, {}};
        return failed(watch, Status::Refused);
    }
    watch.answered();
    const std::unique_ptr<cups_dinfo_t, FreeDestInfo> info(cupsCopyDestInfo(http.get(), dest.get()));
    if (!info)
        return failed(watch, Status::Refused);
    watch.answered();

    cups_option_t* options = nullptr;
    int optionCount = 0;
    for (const auto& [name, value] : job.options)
        optionCount = cupsAddOption(name.constData(), value.constData(), optionCount, &options);
    int id = 0;
    const QByteArray title = job.title.toUtf8();
    const ipp_status_t created =
        cupsCreateDestJob(http.get(), dest.get(), info.get(), &id, title.constData(), optionCount, options);
    cupsFreeOptions(optionCount, options);
    if (!succeeded(created))
        return failed(watch, Status::Refused);
    watch.answered();

    // The job is the service's now: a document that does not arrive whole
    // cancels it, so that nothing half sent is printed.
    const auto send = [&]() -> bool {
        if (cupsStartDestDocument(http.get(), dest.get(), info.get(), id, title.constData(), CUPS_FORMAT_PDF, 0,
                                  nullptr, 1) != HTTP_STATUS_CONTINUE)
            return false;
        if (cupsWriteRequestData(http.get(), job.pdf.constData(), static_cast<std::size_t>(job.pdf.size())) !=
            HTTP_STATUS_CONTINUE)
            return false;
        return succeeded(cupsFinishDestDocument(http.get(), dest.get(), info.get()));
    };
    if (send())
        return {Status::Taken, {}};
    const PrintJobReply reply = failed(watch, Status::Refused);
    if (reply.status != Status::Silent)
        cupsCancelDestJob(http.get(), dest.get(), id);
    return reply;
}

TARMELOVA_DEFINE_SEAM_MODULE(printing, TARMELOVA_PRINTING_CALLS)
