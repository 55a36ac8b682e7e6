#pragma once

#include <QByteArray>

// The PDF document `first` with the pages of `second` after its own: its
// catalog, with its viewer preferences, and its document information are
// those of `first`; each page of `second` comes with everything it uses
// (its content, fonts and resources), whose compressed streams are copied as
// they are. Throws CommandError when either document cannot be read.
QByteArray withPagesAppended(const QByteArray& first, const QByteArray& second);
