#pragma once

#include <QByteArray>
#include <QByteArrayList>

// The PDF document `first` with the pages of each of `more` after its own,
// in order: its catalog, with its viewer preferences, and its document
// information are those of `first`; each page comes with everything it uses
// (its content, fonts and resources), whose compressed streams are copied as
// they are. Throws CommandError "PDF nelze dokončit: …" when a document
// cannot be read, and MissingModuleError when the module of PDF files is
// missing.
QByteArray withPagesAppended(const QByteArray& first, const QByteArrayList& more);
