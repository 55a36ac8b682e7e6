/*
 * Opens the observer's log only when it is needed and keeps it open. If the log cannot be opened,
 * its error message is kept instead. Also formats the log's number proposals as the window's Czech
 * texts, with distances to one decimal and a degree sign.
 */
#include "measure/picture_log.h"

#include "command/command_error.h"
#include "command/czech_number.h"

#include <QFile>
#include <QFileInfo>

namespace {

// A tenth of a degree: matching's limit is some degrees, and a picture's
// positions are good to a few hundredths.
constexpr int distanceDecimals = 1;

QString degrees(double value) { return czechFixed(value, distanceDecimals) + QStringLiteral("°"); }

} // namespace

PictureLog::PictureLog(QString path)
    : path_(std::move(path))
{
}

PictureLog::~PictureLog() = default;

void PictureLog::open()
{
    try {
        log_ = std::make_unique<logbook::Logbook>(QFile::encodeName(path_).toStdString());
        // A successful open clears an earlier failure's message, so problem() is empty again.
        problem_.clear();
    } catch (const logbook::LogbookError& e) {
        // log_ stays null on failure; the message is what problem() returns and forWriting throws.
        problem_ = QString::fromStdString(e.what());
    }
}

logbook::Logbook* PictureLog::forShowing()
{
    // Opens only if nothing is open, no failure is recorded and the file exists. So showing never
    // creates the file, and a failed log is not retried on each call.
    if (!log_ && problem_.isEmpty() && QFileInfo::exists(path_))
        open();
    return log_.get();
}

logbook::Logbook& PictureLog::forWriting()
{
    // Writing tries to open again even after a failure, which replaces or clears problem_.
    if (!log_)
        open();
    if (!log_)
        throw CommandError(problem_);
    return *log_;
}

QString proposalText(const tracking::NumberProposal& proposal)
{
    // New leaves the switch for the shared return. Only Match and Return name the earlier group
    // and the distance.
    switch (proposal.kind) {
    case tracking::ProposalKind::Match:
        return QStringLiteral("shoda se skupinou %1 (%2)").arg(proposal.earlier).arg(degrees(proposal.distanceDeg));
    case tracking::ProposalKind::Return:
        return QStringLiteral("možný návrat skupiny %1 (%2)").arg(proposal.earlier).arg(degrees(proposal.distanceDeg));
    case tracking::ProposalKind::New:
        break;
    }
    return QStringLiteral("nová skupina");
}

QString proposedNumberText(const tracking::NumberProposal& proposal)
{
    switch (proposal.kind) {
    case tracking::ProposalKind::Match:
        return QStringLiteral("%1 (%2)").arg(proposal.number).arg(degrees(proposal.distanceDeg));
    case tracking::ProposalKind::Return:
        return QStringLiteral("%1 (možný návrat skupiny %2, %3)")
            .arg(proposal.number)
            .arg(proposal.earlier)
            .arg(degrees(proposal.distanceDeg));
    case tracking::ProposalKind::New:
        break;
    }
    return QStringLiteral("%1 (nová)").arg(proposal.number);
}
