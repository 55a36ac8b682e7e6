#pragma once

// Runs the GoogleTest tests of a program with a QApplication set up as the
// program sets up its own, on a machine of the tests' own: no printing
// service in reach, a home folder in the build folder, and the given locale
// (as LANG and LC_ALL would give it, e.g. "C.UTF-8" or "cs_CZ.UTF-8"),
// whatever the user's environment says. An argument --qt-test-locale=NAME
// runs them in the locale NAME instead, as ctest does for the tests that
// run a second time on a Czech desktop; the locale must be installed. The
// programs the tests start get the same locale. Listing the tests needs no
// application.
int runQtTests(int argc, char** argv, const char* locale);
