#pragma once

#include "on_demand/printing_calls.h"

#include <QString>

#include <chrono>
#include <optional>

// Asking the printing service (CUPS), with a deadline.
//
// libcups waits for a scheduler that has stopped answering (a stopped or
// hung cupsd) for minutes, and Qt's print dialog calls it on the window's
// thread. So before each step that makes Qt ask the service (listing the
// printers, taking the dialog's choice), the service is asked here first; a
// service that does not answer within the deadline is reported, and the step
// is not taken. The job itself is sent from here too, never by Qt. Each
// request goes through the module of printing (printing_calls.h) on a thread
// of its own, while the window's events other than the user's input (its
// paints among them) go on, under a busy cursor; input waits until the
// answer is in. The first request loads the module, and throws
// MissingModuleError when it cannot.

// How long the window waits for the printing service to answer a request.
inline constexpr std::chrono::milliseconds printServiceTimeout{5000};

// Asks the printing service for its printers, waiting at most
// printServiceTimeout.
PrintServiceReply askPrintService();

// Throws CommandError when the service did not answer in time.
void requireAnswer(const PrintServiceReply& reply);

// Why no job can be sent to the printer after this reply, in Czech: the
// service silent or unreachable, or the printer no longer among its
// printers; nothing when one can.
std::optional<QString> serviceRefusal(const PrintServiceReply& reply, const QString& printer);

// Sends a job, waiting for each of its requests at most printServiceTimeout.
PrintJobReply sendToPrintService(PrintJob job);

// Why a job was not printed, in Czech, as serviceRefusal says it; nothing
// when the service took it. A job the service refused gives its reason.
std::optional<QString> jobRefusal(const PrintJobReply& reply, const QString& printer);
