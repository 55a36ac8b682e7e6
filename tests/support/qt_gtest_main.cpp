// GoogleTest's main for tests of the window and the Qt canvas.
#include "qt_test_run.h"

int main(int argc, char** argv) { return runQtTests(argc, argv, "C.UTF-8"); }
