#pragma once

// Where the window keeps the measurement of each picture: one file per
// picture in the user's data folder, named by the SHA-256 of the picture's
// bytes, so that the picture opened again under any name finds it.

#include <QString>

// The folder of measurement files: "mereni" in the program's data folder
// (QStandardPaths::AppDataLocation; on Linux $XDG_DATA_HOME/tarmelova-sit,
// by default ~/.local/share/tarmelova-sit).
QString measurementFolder();

// The measurement file of the picture with this checksum in that folder.
QString measurementPathFor(const QString& sha256);

// The SHA-256 of a file's bytes, 64 lowercase hexadecimal digits. Throws
// CommandError (Czech, naming the file) when the file cannot be read.
QString fileSha256(const QString& path);

// A file's bytes, at most `limit` of them. Throws CommandError (Czech,
// naming the file) when it cannot be read or is larger.
QByteArray readSmallFile(const QString& path, qint64 limit);

// Moves a file that cannot be used out of the way, so that nothing is
// written over it: to "NAME.TAG.json" beside it (NAME being its name less
// ".json"), or "NAME.TAG-2.json" and on when that is taken. Returns the new
// path; throws CommandError (Czech) when the file cannot be renamed.
QString setAside(const QString& path, const QString& tag);

// A path as the window shows it: native separators, and the home folder
// written "~", which keeps the data folder's long paths short.
QString shownPath(const QString& path);
