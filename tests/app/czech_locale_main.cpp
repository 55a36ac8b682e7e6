// GoogleTest's main for tests on a Czech desktop.
#include "qt_test_run.h"

int main(int argc, char** argv) { return runQtTests(argc, argv, "cs_CZ.UTF-8"); }
