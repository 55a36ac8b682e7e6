#pragma once

// One case of fuzzing the measurement file's reader, for libFuzzer's entry
// point and for the driver of the tests.

#include <string_view>

// The checksum of the picture the cases are read for.
inline constexpr std::string_view fuzzSha256 = "3f79bb7b435b05321651daefd374cdc681dc06faa65e374e38337b88ca046dea";

// Reads the bytes as a measurement file: true when they read as a record
// (which must then write and read back to the same bytes), false when they
// are refused. Aborts on any fault, so that a sanitizer or the test sees it.
bool fuzzMeasurementFile(std::string_view bytes);
