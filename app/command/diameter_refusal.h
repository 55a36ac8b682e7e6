#pragma once

#include "command/command_error.h"

#include <QString>

#include <cstdint>

// The refusal of a diameter whose drawing would compute pixel coordinates
// beyond 32 bits, which would wrap around; every window words it alike.
inline CommandError diameterOutOfRange(std::int32_t diameterMm)
{
    return CommandError(QStringLiteral("Průměr %1 mm se nevejde do rozsahu kreslení").arg(diameterMm));
}

// The whole millimetres of a field "Průměr mm" of a window beside the main
// one, read as czechStrToInt reads; throws CommandError in Czech naming the
// field when the text is empty or not a whole number. (The main window
// reads its own with StrToInt, whose English message is its own.)
std::int32_t diameterOf(const QString& text);
