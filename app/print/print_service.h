#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

// Asking the printing service (CUPS) whether it answers, with a deadline.
//
// libcups waits for a scheduler that has stopped answering (a stopped or
// hung cupsd) for minutes, and Qt's printing calls it on the window's
// thread. So before each step that makes Qt ask the service (listing the
// printers, taking the dialog's choice, sending the job), the service is
// asked here first, on a thread of its own and a connection of its own; a
// service that does not answer within the deadline is reported, and the step
// is not taken. A service that stops in the moment between this question and
// Qt's own still blocks Qt's call.

// How long the window waits for the printing service.
inline constexpr std::chrono::milliseconds printServiceTimeout{5000};

// What the printing service said when asked for its printers.
struct PrintServiceReply {
    enum class Status {
        Answered,    // with its printers
        Unreachable, // no service listens (none installed, or it has ended)
        Silent,      // it took the connection but did not answer in time
    };
    Status status = Status::Unreachable;
    QStringList printers; // as QPrinterInfo names them: "queue" or "queue/instance"
};

// Asks the printing service for its printers, waiting at most
// printServiceTimeout. The window's events other than the user's input (its
// paints among them) go on meanwhile, under a busy cursor; input waits until
// the answer is in. The question ends on its own thread shortly after the
// deadline, whether the service answers or not.
PrintServiceReply askPrintService();

// Throws CommandError when the service did not answer in time.
void requireAnswer(const PrintServiceReply& reply);

// Why no job can be sent to the printer after this reply, in Czech: the
// service silent or unreachable, or the printer no longer among its
// printers; nothing when one can.
std::optional<QString> serviceRefusal(const PrintServiceReply& reply, const QString& printer);
