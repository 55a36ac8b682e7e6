/*
 * Reads a diameter field, reporting a blank field on its own and prefixing other czechStrToInt
 * messages with the field's name.
 */
#include "command/diameter_refusal.h"

#include "command/str_to_int.h"

std::int32_t diameterOf(const QString& text)
{
    if (text.trimmed().isEmpty())
        throw CommandError(QStringLiteral("Průměr není zadán: pole Průměr mm je prázdné"));
    try {
        return czechStrToInt(text);
    } catch (const CommandError& e) {
        throw CommandError(QStringLiteral("Průměr mm: %1").arg(e.message()));
    }
}
