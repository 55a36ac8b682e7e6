#pragma once

#include <QByteArray>
#include <QString>

// Writes a file whole or not at all: into a temporary file in the same
// folder, which replaces the file only once every byte of it has reached the
// disk, so that a failure (a full disk among them) never leaves a
// half-written or emptied file behind. Throws CommandError naming the file
// and the reason in Czech when it cannot; the file and its folder are then as
// they were. A symbolic link stays; the file it leads to is replaced.
void saveFile(const QString& path, const QByteArray& contents);
