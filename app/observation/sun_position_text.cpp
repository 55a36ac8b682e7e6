/*
 * Formats the Sun's orientation values through the Czech number helpers, adding degree signs to
 * angles.
 */
#include "observation/sun_position_text.h"

#include "command/czech_number.h"

QString signedDegreesText(double degrees) { return czechSigned(degrees, 2) + u'°'; }

QString longitudeText(double degrees) { return czechAngle360(degrees, 2) + u'°'; }

QString rotationText(double rotation) { return czechFixed(rotation, 3); }
