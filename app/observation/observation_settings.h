#pragma once

#include <QByteArray>
#include <QString>

// What the windows beside the main window remember from one run of the
// program to the next, in the file tarmelova-sit/tarmelova-sit.conf of the
// user's configuration folder ($XDG_CONFIG_HOME, else ~/.config). The main
// window keeps nothing.

// The file itself, named at each use: a test or a user that sets
// XDG_CONFIG_HOME while the program runs gets the file there.
QString observationSettingsFile();

// The zone the dialog "Poloha Slunce" last read times in, as zoneChoices keys
// them; desktopZoneKey when none is remembered.
QByteArray rememberedZone();

// Remembers a zone for the next run. A file that cannot be written only
// means the choice is not remembered, so it is not reported.
void rememberZone(const QByteArray& zone);
