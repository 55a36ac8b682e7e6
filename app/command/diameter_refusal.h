#pragma once

#include "command/command_error.h"

#include <cstdint>

// The refusal of a diameter whose drawing would compute pixel coordinates
// beyond 32 bits, which would wrap around; every window words it alike.
inline CommandError diameterOutOfRange(std::int32_t diameterMm)
{
    return CommandError(QStringLiteral("Průměr %1 mm se nevejde do rozsahu kreslení").arg(diameterMm));
}
