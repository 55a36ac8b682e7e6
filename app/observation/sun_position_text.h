#pragma once

#include <QString>

// The Sun's orientation as the dialog writes it: degrees with two decimals
// and a Czech decimal comma.

// B0 or P, whose sign matters to the observer: "+0,16°", "−7,25°" (with a
// true minus sign); a value that rounds to zero has no sign.
QString signedDegreesText(double degrees);

// L0, 0 to 360: "176,32°"; a value that rounds up to 360 is written 0,00°.
QString longitudeText(double degrees);

// The Carrington rotation number with three decimals: "2308,510".
QString rotationText(double rotation);
