#pragma once

// Runs the GoogleTest tests of a program with a QApplication set up as the
// program sets up its own, on a machine of the tests' own: no printing
// service in reach, a home folder in the build folder, and the given locale
// (as LANG and LC_ALL would give it, e.g. "C.UTF-8" or "cs_CZ.UTF-8"),
// whatever the user's environment says. Listing the tests needs no
// application.
int runQtTests(int argc, char** argv, const char* locale);
