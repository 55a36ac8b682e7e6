#pragma once

#include <QString>

#include <cstdint>

// Reads a whole signed 32-bit integer from text: leading blanks, then either
// an optional sign and decimal digits within the signed 32-bit range, or,
// without a sign, one to eight hexadecimal digits after "$", "x", "X", "0x"
// or "0X" (eight digits may give a negative value, as "$FFFFFFFF" gives -1).
// Nothing may follow, not even a blank. Anything else throws CommandError
// "'text' is not a valid integer value".
std::int32_t StrToInt(const QString& text);

// The same reading for the windows beside the main window, whose messages
// are Czech: anything else throws CommandError "„text“ není platné celé
// číslo", and an empty or blank text "Pole je prázdné".
std::int32_t czechStrToInt(const QString& text);
