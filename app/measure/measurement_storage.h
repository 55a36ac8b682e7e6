#pragma once

// The measurement store of the windows: measure::MeasurementStore in the
// user's data folder, saving through the program's atomic save, and the
// checksum a picture's measurement is kept under.

#include "image/picture_file.h"
#include "measurement_store.h"

#include <QString>

#include <filesystem>
#include <string>

// The folder of measurement files: "mereni" in the program's data folder
// (QStandardPaths::AppDataLocation; on Linux $XDG_DATA_HOME/tarmelova-sit,
// by default ~/.local/share/tarmelova-sit).
QString measurementFolder();

// The store in that folder (as it is now: a test sets its own), writing
// through saveFile.
measure::MeasurementStore measurementStore();

// The measurement file of the picture with this checksum in that folder.
QString measurementPathFor(const QString& sha256);

// The checksum a picture's measurement is kept under: the SHA-256 of the
// very bytes that were decoded, as the opened picture carries it, so that a
// file replaced while it opened cannot lend its checksum. Throws
// CommandError (Czech) for a picture opened without one.
std::string pictureSha256(const OpenedPicture& picture);

// "Uložit měření…" and "Otevřít měření…": a measurement file anywhere,
// written through the store's writer, and read for the picture whose
// checksum is `sha256`. Each throws CommandError (Czech, naming the file)
// when it cannot.
void writeMeasurementFile(const measure::MeasurementStore& store, const QString& path,
                          const measure::MeasurementRecord& record);
measure::MeasurementRecord readMeasurementFile(const QString& path, const std::string& sha256);

// What the window says of a picture's stored measurement when it opens:
// where it is saved, or why it cannot be; `problem` is set when that is
// something the user must know (a file set aside, in the way or of a newer
// program, or the picture measured in another window).
QString storedMeasurementText(const measure::Autosave& autosave, bool& problem);

// A path as the window shows it: native separators, and the home folder
// written "~", which keeps the data folder's long paths short.
QString shownPath(const QString& path);
QString shownPath(const std::filesystem::path& path);

// A path of the file system for a QString path, and back.
std::filesystem::path filePath(const QString& path);
QString qtPath(const std::filesystem::path& path);
